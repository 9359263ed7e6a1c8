// Two saved analyses loaded together: the match whose video and squads are
// on screen is the match of every tag. Each way the current match changes
// (the load, "Editar" and "Buscar", a click in each team tree, an event of
// the other match, the other match's own line) is followed by each kind of
// tag (hot key, variable button, Shift and the hot key, the label combo);
// the analysis is saved and both records are read from disk: the match on
// screen has its events and the new tag, the other its own events alone.
#include "JourneySteps.h"

#include <QFileInfo>

using namespace journey;

namespace {

// The events of an analysis record on disk, one line each.
QStringList RecordEvents(const QString &record)
{
    QStringList lines;
    if (!ReadEncryptedTextFile(record, &lines))
        return {QStringLiteral("(unread)")};
    const int at = lines.indexOf(QStringLiteral("#EVENTOS REGISTRADOS#"));
    QStringList events;
    for (int i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith(u'#'); ++i)
        if (!lines[i].section(u';', 0, 0).isEmpty()) // the empty line after the last event
            events << lines[i];
    return events;
}

// The first node under the current match's line of the event tree.
RichTreeNode *FirstEventOfTheShownMatch(TForm_Lumo *a)
{
    RichTreeModel *tree = a->TreeView_Eventos->Items();
    RichTreeNode *root = tree->FindByData(a->CurrentMatchRef().toLongLong(), 0, 0);
    return root && root->Count() > 0 ? root->Item(0) : nullptr;
}

void ClickTreeNode(TrcTreeView *tree, RichTreeNode *node)
{
    ASSERT_NE(node, nullptr);
    for (int attempt = 0; attempt < 2 && tree->Selected() != node; ++attempt) {
        const QPoint at = NodePoint(tree, node);
        ASSERT_GE(at.y(), 0) << node->Text().toStdString() << " is not shown";
        Click(tree->viewport(), Qt::LeftButton, {}, at);
    }
    ASSERT_EQ(tree->Selected(), node) << node->Text().toStdString();
}

enum class Tag { HotKey, VariableButton, ShiftHotKey, LabelCombo };

const char *Name(Tag tag)
{
    switch (tag) {
    case Tag::HotKey: return "the hot key";
    case Tag::VariableButton: return "the variable button";
    case Tag::ShiftHotKey: return "Shift and the hot key";
    case Tag::LabelCombo: return "the label combo";
    }
    return "";
}

// The club's two matches, a week apart, each against a rival of its own,
// analysed and saved with one pass each: the first at frame 600, the
// second at frame 700 (neither event holds the frame a loaded match opens
// on, so that nothing but the ways below chooses an event).
struct TwoSavedMatches {
    Club first, second;
    QByteArray firstBytes, secondBytes;
    TForm_Lumo *a = nullptr;

    TwoSavedMatches()
    {
        second.date = QStringLiteral("12/09/2026");
        second.rival = QStringLiteral("Rival Este");
        for (int n = 0; n < second.rivalSquad.size(); ++n)
            second.rivalSquad[n] = QStringLiteral("Este%1").arg(n + 1, 2, 10, QLatin1Char('0'));
    }

    void Make()
    {
        ClubWithNewAnalysis(first);
        a = Form_Lumo;
        ScriptedMessages boxes(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(TagPass(first, 600));
        ASSERT_EQ(Events(a).size(), 1);
        Click(a->Btn_AplicLumo_Guardar2);
        a->hide();
        AddRivalWithSquad(second);
        const QString video = NumberedMatchVideo();
        NewAnalysis(second, video, [&](TFormConfig *w) { WizardPages(w, second, video); });
        ASSERT_EVENTUALLY(a->isVisible() && Events(a).isEmpty(), 10000);
        ASSERT_NO_FATAL_FAILURE(TagPass(second, 700));
        ASSERT_EQ(Events(a).size(), 1);
        Click(a->Btn_AplicLumo_Guardar2);
        a->hide();
        firstBytes = ReadAll(first.Record());
        secondBytes = ReadAll(second.Record());
        ASSERT_EQ(RecordEvents(first.Record()).size(), 1) << RecordEvents(first.Record()).join(" / ").toStdString();
        ASSERT_EQ(RecordEvents(second.Record()).size(), 1) << RecordEvents(second.Record()).join(" / ").toStdString();
    }

    // A pass of the rival's number 9 at `frame`, by the hot key.
    void TagPass(const Club &club, int frame)
    {
        SeekMatch(a, frame);
        PickPlayer(a->TreeView_Equipo2, club.rivalSquad[8]);
        if (!a->Btn_TeclasRapidas->isChecked())
            Click(a->Btn_TeclasRapidas);
        Key(a->windowHandle(), Qt::Key_P);
    }

    // Both records as saved, both loaded together.
    void Load()
    {
        for (const auto &[club, bytes] : {std::pair{&first, &firstBytes}, std::pair{&second, &secondBytes}}) {
            QFile file(club->Record());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(*bytes), bytes->size());
        }
        LoadAnalysis(first, 2);
        ASSERT_EVENTUALLY(a->isVisible() && a->TreeView_Eventos->Items()->TopLevelCount() == 2, 10000);
        ASSERT_TRUE(WaitInFront(a));
    }

    // The match whose squads the team trees show.
    const Club *Shown() const
    {
        const RichTreeNode *rival = a->TreeView_Equipo2->Items()->GetFirstNode();
        if (!rival)
            return nullptr;
        return rival->Text() == first.rival ? &first : rival->Text() == second.rival ? &second : nullptr;
    }
    const Club *Other(const Club *shown) const { return shown == &first ? &second : &first; }
};

// One way the current match changes; `side` is the team tree whose player
// the tag is for.
struct Way {
    const char *name;
    std::function<void(TwoSavedMatches &)> go;
    int side = 2;
};

const std::vector<Way> &Ways()
{
    static const std::vector<Way> ways = {
        {"the load, then Editar", [](TwoSavedMatches &m) { Click(m.a->Btn_AplicLumo_Editar2); }},
        {"Editar, Buscar, Editar",
         [](TwoSavedMatches &m) {
             Click(m.a->Btn_AplicLumo_Editar2);
             Click(m.a->Btn_AplicLumo_Buscar2);
             Click(m.a->Btn_AplicLumo_Editar2);
         }},
        {"Editar, a player of the own team", [](TwoSavedMatches &m) { Click(m.a->Btn_AplicLumo_Editar2); }, 1},
        {"Editar, a player of the rival", [](TwoSavedMatches &m) { Click(m.a->Btn_AplicLumo_Editar2); }, 2},
        {"Editar, an event of the other match",
         [](TwoSavedMatches &m) {
             Click(m.a->Btn_AplicLumo_Editar2);
             const Club *other = m.Other(m.Shown());
             RichTreeModel *tree = m.a->TreeView_Eventos->Items();
             for (int i = 0; i < tree->TopLevelCount(); ++i)
                 if (tree->TopLevel(i)->Text().contains(other->date) && tree->TopLevel(i)->Count() > 0)
                     ClickTreeNode(m.a->TreeView_Eventos, tree->TopLevel(i)->Item(0));
         }},
        {"Editar, the other match's own line",
         [](TwoSavedMatches &m) {
             Click(m.a->Btn_AplicLumo_Editar2);
             ClickNode(m.a->TreeView_Eventos, m.Other(m.Shown())->date);
         }},
    };
    return ways;
}

// The tag of a player of the match shown, at frame 900 of its video (the
// label combo: the event chosen gets the label "Tiro").
void TagByWay(TwoSavedMatches &m, const Way &way, Tag tag)
{
    TForm_Lumo *a = m.a;
    const Club *shown = m.Shown();
    ASSERT_NE(shown, nullptr);
    TrcTreeView *team = way.side == 1 ? a->TreeView_Equipo1 : a->TreeView_Equipo2;
    const QString player = way.side == 1 ? shown->ownSquad[3] : shown->rivalSquad[8];
    SeekMatch(a, 900);
    PickPlayer(team, player);
    // The hot keys are off after a search: the person turns them on.
    if ((tag == Tag::HotKey || tag == Tag::ShiftHotKey) && !a->Btn_TeclasRapidas->isChecked())
        Click(a->Btn_TeclasRapidas);
    switch (tag) {
    case Tag::HotKey:
        Key(a->windowHandle(), Qt::Key_P);
        break;
    case Tag::VariableButton: {
        RichTreeNode *pass = FindNode(a->TreeViewVariables_G1, QStringLiteral("Pase"));
        ASSERT_NE(pass, nullptr);
        const QPoint at = NodePoint(a->TreeViewVariables_G1, pass);
        QTest::mouseMove(a->TreeViewVariables_G1->viewport(), at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(a->TreeViewVariables_G1->viewport()->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(a->TreeViewVariables_G1->viewport(), &move);
        ASSERT_EVENTUALLY(a->BtnMOVIL_Variables->isVisible(), 3000);
        Click(a->BtnMOVIL_Variables);
        break;
    }
    case Tag::ShiftHotKey:
        QTest::keyPress(a->windowHandle(), Qt::Key_Shift);
        Key(a->windowHandle(), Qt::Key_P, Qt::ShiftModifier);
        QTest::keyRelease(a->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
        break;
    case Tag::LabelCombo: {
        // The event the window has chosen; with a match's own line chosen,
        // the first event of the match shown.
        RichTreeNode *event = a->TreeView_Eventos->Selected();
        if (!event || event->Level() == 0)
            ASSERT_NO_FATAL_FAILURE(ClickTreeNode(a->TreeView_Eventos, event = FirstEventOfTheShownMatch(a)));
        // A second click on the chosen event opens its label.
        Click(a->TreeView_Eventos->viewport(), Qt::LeftButton, {}, NodePoint(a->TreeView_Eventos, event));
        ASSERT_EVENTUALLY(a->FCB_Autocompletar->isVisible(), 5000);
        a->FCB_Autocompletar->lineEdit()->selectAll();
        QTest::keyClicks(a->FCB_Autocompletar->lineEdit(), QStringLiteral("Tiro"));
        Key(a->FCB_Autocompletar->lineEdit(), Qt::Key_Return);
        break;
    }
    }
    ASSERT_EQ(m.Shown(), shown) << "the tag keeps the match shown";
}

// One case: both matches loaded, the way, the tag, a save; both records read.
void TagAfterAWay(TwoSavedMatches &m, const Way &w, Tag tag, int n)
{
    ASSERT_NO_FATAL_FAILURE(m.Load());
    ScriptedMessages boxes(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(w.go(m));
    const Club *shown = m.Shown();
    ASSERT_NE(shown, nullptr);
    const QStringList shownBefore = RecordEvents(shown->Record());
    const QStringList otherBefore = RecordEvents(m.Other(shown)->Record());
    ASSERT_NO_FATAL_FAILURE(TagByWay(m, w, tag));
    Click(m.a->Btn_AplicLumo_Guardar2);
    Snapshot(m.a, QStringLiteral("two_matches_%1").arg(n));

    // The match on screen: its events and one more (the label combo: one
    // of its own relabelled), for the player of its squad.
    const QStringList shownAfter = RecordEvents(shown->Record());
    QStringList added = shownAfter;
    for (const QString &line : shownBefore)
        added.removeOne(line);
    ASSERT_EQ(added.size(), 1) << shownAfter.join(" / ").toStdString();
    if (tag == Tag::LabelCombo) {
        EXPECT_EQ(shownAfter.size(), shownBefore.size());
        EXPECT_TRUE(added[0].contains(QStringLiteral("Tiro"))) << added[0].toStdString();
    } else {
        EXPECT_EQ(shownAfter.size(), shownBefore.size() + 1);
        const QString player = w.side == 1 ? shown->ownSquad[3] : shown->rivalSquad[8];
        EXPECT_TRUE(added[0].contains(player)) << added[0].toStdString();
    }
    // The other match: its own events alone.
    EXPECT_EQ(RecordEvents(m.Other(shown)->Record()), otherBefore);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

void TagAfterEachWay(int way)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    TwoSavedMatches m;
    ASSERT_NO_FATAL_FAILURE(m.Make());
    const Way &w = Ways()[size_t(way)];
    for (Tag tag : {Tag::HotKey, Tag::VariableButton, Tag::ShiftHotKey, Tag::LabelCombo}) {
        SCOPED_TRACE(std::string(w.name) + ", " + Name(tag));
        TagAfterAWay(m, w, tag, 10 * way + int(tag));
        // Saved or not, the analysis closes for the next case.
        ScriptedMessages unsaved(QMessageBox::No);
        m.a->hide();
    }
}

} // namespace

TEST(TwoMatchesTagged, AfterTheLoadAndEditar)
{
    TagAfterEachWay(0);
}

TEST(TwoMatchesTagged, AfterEditarBuscarEditar)
{
    TagAfterEachWay(1);
}

TEST(TwoMatchesTagged, AfterAClickInTheOwnTeamsTree)
{
    TagAfterEachWay(2);
}

TEST(TwoMatchesTagged, AfterAClickInTheRivalsTree)
{
    TagAfterEachWay(3);
}

TEST(TwoMatchesTagged, AfterAnEventOfTheOtherMatch)
{
    TagAfterEachWay(4);
}

TEST(TwoMatchesTagged, AfterTheOtherMatchsOwnLine)
{
    TagAfterEachWay(5);
}
