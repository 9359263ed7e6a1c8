// The event search and the event matrix on a register of two matches.
#include "AnalysisFixture.h"

#include "analysis/EventSearch.h"

#include <gtest/gtest.h>

using namespace EventCol;

namespace {
// Two matches ("Atletico Sur" v "Rival Norte", short names ATL / RIV; then
// "Norte" v "Atletico Sur") and their events:
//  1 ATL sequence "Ataque" (Nº 1) with two sub-events "Ataque --> Pase" and
//    "Ataque --> Pase largo" (Nº 2, 3), the second marked red (147)
//  4 "Atletico Sur --> [9] Juan" "Ataque --> Pase" at frame 147, comment "buen pase"
//  5 RIV "Defensa", comment "presión alta"
//  6 "Sur --> [9] Juan" "Ataque" (a team only alike by name)
//  7 match 1: "Norte" "Ataque --> Pase"
struct Register {
    Register()
    {
        SetMatchRow(matches, 0, "Atletico Sur", "Rival Norte");
        SetMatchRow(matches, 1, "Norte", "Atletico Sur");
        matches.SetCell(4, 1, "19/09/2026");
        ResetEventGrid(grid);
        add(0, 1, "", "ATL", "Ataque", 100);
        add(0, 2, "1", "ATL", "Ataque --> Pase", 110);
        add(0, 3, "1", "ATL", "Ataque --> Pase largo", 120, "147");
        add(0, 4, "", "Atletico Sur --> [9] Juan", "Ataque --> Pase", 147, "", "buen pase");
        add(0, 5, "", "RIV", "Defensa", 300, "", "presión alta");
        add(0, 6, "", "Sur --> [9] Juan", "Ataque", 400);
        add(1, 1, "", "Norte", "Ataque --> Pase", 50);
    }
    void add(int match, int number, const QString &parent, const QString &subject, const QString &path, int start,
             const QString &mark = {}, const QString &comment = {})
    {
        ++key;
        const QStringList cells = SearchEventCells(match, number, parent, subject, path, start, key, mark, comment);
        grid.SetRow(key, cells);
    }
    QVector<int> Find(SearchQuery q) const { return FindEvents(grid, matches, q).rows; }
    TextTable grid{Count, 1}, matches{48, 1};
    int key = 0;
};

TeamPick Atletico(bool whole, QStringList players = {})
{
    return {"Atletico Sur", "ATL", whole, players};
}
} // namespace

TEST(EventSearch, LineFieldsAndCommentsOnly)
{
    Register r;
    const QStringList f = EventSearchLine(r.grid, 4, r.matches).split(';');
    ASSERT_EQ(f.size(), 32);   // 31 fields, each ended by ";"
    EXPECT_EQ(f[0], "00004");
    EXPECT_EQ(f[1], "4");
    EXPECT_EQ(f[11], "Atletico Sur --> [9] Juan");
    EXPECT_EQ(f[13], "Ataque --> Pase");
    EXPECT_EQ(f[18], "buen pase");
    EXPECT_EQ(f[27], "0");
    EXPECT_EQ(f[29], "Atletico Sur --> [9] Juan  |||  Ataque --> Pase");
    EXPECT_EQ(f[30], "12/09/2026Atletico SurRival Norte");
    const QStringList c = EventSearchLine(r.grid, 4, r.matches, true).split(';');
    EXPECT_EQ(c[8], "55");
    EXPECT_EQ(c[19], "kk");
    EXPECT_EQ(c[29], "55");
    EXPECT_EQ(c[13], "55");
    EXPECT_EQ(c[18], "buen pase");
}

TEST(EventSearch, KeysSortedPrunedAndRefused)
{
    EXPECT_EQ(SortedKeys({"beta", "Alpha", "ALPHA", "alpha2"}), QStringList({"Alpha", "alpha2", "beta"}));
    // A parent picked alone keeps only "path;": its bare path is inside it.
    EXPECT_EQ(VariableSearchKeys({{"Ataque", true}}), QStringList({"Ataque;"}));
    EXPECT_EQ(VariableSearchKeys({{"Ataque", true}, {"Ataque --> Pase", false}}),
              QStringList({"Ataque --> Pase;", "Ataque;"}));
    EXPECT_EQ(TeamSubjectKeys(Atletico(true)),
              QStringList({"Atletico Sur  |||", "Atletico Sur -->", "ATL -->", "ATL  |||"}));
    EXPECT_EQ(TeamSubjectKeys({"Atletico Sur", "", false, {"[9] Juan"}}), QStringList({"Atletico Sur --> [9] Juan"}));
    const struct {
        const char *text;
        bool refused;
    } texts[] = {{"1", true}, {" 12", true}, {"0", false}, {"-3", false}, {"a1", false}, {"", false}};
    for (const auto &t : texts)
        EXPECT_EQ(SearchTextRefused(t.text), t.refused) << t.text;
}

TEST(EventSearch, FindsBySubjectsVariablesAndText)
{
    Register r;
    const auto subjects = [](const TeamPick &t) { return SortedKeys(TeamSubjectKeys(t)); };
    const struct {
        const char *name;
        SearchQuery query;
        QVector<int> rows;
        int matched;
    } cases[] = {
        // The whole team: its own events under the short name and its player's under the full one;
        // "Sur --> [9] Juan" and the other match's "Norte" are not the team.
        {"whole team, all of Ataque",
         {0, subjects(Atletico(true)), VariableSearchKeys({{"Ataque", true}, {"Ataque --> Pase", false},
                                                           {"Ataque --> Pase largo", false}})},
         {1, 2, 3, 4},
         4},
        // A parent alone: only events whose path is the parent's.
        {"parent alone", {0, subjects(Atletico(true)), VariableSearchKeys({{"Ataque", true}})}, {1}, 1},
        // A sub-event brings its sequence once, with its siblings shown through the tree.
        {"sub-event brings its sequence",
         {0, subjects(Atletico(true)), VariableSearchKeys({{"Ataque --> Pase largo", false}, {"Ataque", true}})},
         {1, 3},
         2},
        {"one player", {0, subjects(Atletico(false, {"[9] Juan"})), VariableSearchKeys({{"Ataque --> Pase", false}})},
         {4},
         1},
        {"no variable picked", {0, subjects(Atletico(true)), {}}, {}, 0},
        {"one variable (kind 2)", {2, subjects(Atletico(true)), {"Ataque --> Pase;"}}, {1, 2, 4}, 2},
        {"text, any case", {1, {}, {}, "PRESIÓN"}, {5}, 1},
        {"text in a team name finds the whole match", {1, {}, {}, "rival norte"}, {1, 2, 3, 4, 5, 6}, 6},
        {"empty text finds nothing", {1, {}, {}, ""}, {}, 0},
        {"a negative number is searched", {1, {}, {}, "-3"}, {}, 0},
    };
    for (const auto &c : cases) {
        const SearchResult found = FindEvents(r.grid, r.matches, c.query);
        EXPECT_EQ(found.rows, c.rows) << c.name;
        EXPECT_EQ(found.matched, c.matched) << c.name;
    }
}

TEST(EventSearch, CommentsOnlyAndColourFilter)
{
    Register r;
    SearchQuery q{1, {}, {}, "Rival Norte"};
    q.commentsOnly = true;
    // A team name is not in any comment.
    EXPECT_TRUE(r.Find(q).isEmpty());
    q.text = "buen";
    EXPECT_EQ(r.Find(q), QVector<int>({4}));

    // Red: only the event marked 147, not the one at frame 147.
    SearchQuery all{1, {}, {}, "Atletico"};
    all.red = true;
    EXPECT_EQ(r.Find(all), QVector<int>({3}));
    all.red = false;
    all.green = true;
    EXPECT_TRUE(r.Find(all).isEmpty());
}

TEST(EventSearch, MatrixCountsAndCellSearch)
{
    Register r;
    const QVector<MatrixRow> rows = MatrixVariableRows({{"Ataque", "Ataque", 0},
                                                        {"Ataque --> Pase", "Pase", 1},
                                                        {"Ataque --> Pase largo", "Pase largo", 1},
                                                        {"defensa", "defensa", 0}});
    EXPECT_EQ(rows[1].key, "  |||  Ataque --> Pase");
    EXPECT_EQ(rows[1].label, "    - Pase");
    TextTable m;
    BuildEventMatrixTable(m, rows, r.grid, r.matches);
    ASSERT_EQ(m.ColCount(), 4);
    EXPECT_EQ(m.Cell(0, 0), "Variables");
    EXPECT_EQ(m.Cell(1, 0), "12/09/2026\rAtletico Sur\rRival Norte");
    EXPECT_EQ(m.Cell(3, 0), "TOTAL");
    // Rows: Ataque (parent with its children), Pase (not "Pase largo"), Pase largo, defensa (case ignored).
    const QStringList match0 = {"5", "2", "1", "1"}, match1 = {"1", "1", "0", "0"}, total = {"6", "3", "1", "1"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.Cell(1, k + 1), match0[k]) << k;
        EXPECT_EQ(m.Cell(2, k + 1), match1[k]) << k;
        EXPECT_EQ(m.Cell(3, k + 1), total[k]) << k;
    }

    // One match: two columns, no total.
    TextTable one{48, 1};
    SetMatchRow(one, 0, "Atletico Sur", "Rival Norte");
    BuildEventMatrixTable(m, rows, r.grid, one);
    EXPECT_EQ(m.ColCount(), 2);
    EXPECT_EQ(m.Cell(1, 2), "2");

    // A cell lists what it counts: "Pase" in every match (TOTAL), in one, or nothing without a match key.
    SearchQuery cell{4};
    cell.matrixKey = rows[1].key;
    cell.subjectKeys = {MatchKey(r.matches, 0), MatchKey(r.matches, 1)};
    EXPECT_EQ(r.Find(cell), QVector<int>({1, 2, 4, 7}));
    cell.subjectKeys = {MatchKey(r.matches, 1)};
    EXPECT_EQ(r.Find(cell), QVector<int>({7}));
    cell.subjectKeys = {};
    EXPECT_TRUE(r.Find(cell).isEmpty());

    // An analysis without variables: the top-level captions without their clock.
    const QVector<MatrixRow> captions = MatrixCaptionRows({"(00:04)  Corner", "Falta", "(00:09)  corner"});
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0].key, "Corner");
    EXPECT_EQ(CountOccurrences("AB", "ABxABAB"), 3);
    EXPECT_EQ(CountOccurrences("", "AB"), 0);
}
