// What a field shows is what its data file keeps, for the fields of the
// set-up of an open analysis (its variables and its players) and of the
// analysis window's comment box once an analysis is opened again: each
// given text every way a person gives it, a character its file cannot hold
// refused on the way and more typed after, then left every way the window
// is left; the file is read from disk after each.
#include "TextKeptAsShown.h"
#include "JourneyOutputs.h"
#include "JourneySteps.h"

#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "setup/VariableSet.h"
#include "teams/RivalTeams.h"

#include <QMessageBox>
#include <QPlainTextEdit>

using namespace journey;

namespace {

// The set-up of the club's open analysis, opened from the analysis window
// for each case; its "Aceptar" hands its values to the analysis, which
// keeps them in its record and in the rival's file once saved.
struct MatchSetUp {
    Club club;
    TForm_Lumo *a = nullptr;
    TFormConfig *w = nullptr; // the set-up while it shows

    void Begin()
    {
        ClubWithNewAnalysis(club);
        a = Form_Lumo;
        Click(a->Btn_AplicLumo_Guardar2);
    }

    void Open() const
    {
        // The set-up button shows over the teams' header under the pointer.
        Hover(a->BtnPanelEquipos, QPoint(a->BtnPanelEquipos->width() / 2, a->BtnPanelEquipos->height() / 2));
        Hover(a->BtnPanelEquipos, QPoint(a->BtnPanelEquipos->width() / 3, a->BtnPanelEquipos->height() / 2));
        Click(a->Btn_Config);
    }

    std::vector<WayOut> WaysOut(const char *another, std::function<void()> choose)
    {
        const auto accept = [this] {
            Click(w->BitBtnAceptarS);
            Click(a->Btn_AplicLumo_Guardar2);
        };
        return DialogWaysOut(another, std::move(choose), accept, [this] { CloseDropping(w); });
    }

    void TryAll(const std::vector<FieldCase> &fields, const std::vector<WayOut> &ways)
    {
        TryAllInADialog<TFormConfig>([this] { Open(); }, w, fields, ways);
    }

    // ------------------------------------------------ the variables page

    // The first group's `index`-th variable chosen on the variables page.
    bool ChooseVariable(int index)
    {
        if (!w->PanelConfig_Variables->isVisible())
            Click(w->BtnConfig_VariablesBN);
        TrcTreeView *tree = w->GroupTree(0);
        RichTreeNode *node = tree->Items()->Nodes().value(index);
        if (!node)
            return false;
        if (tree->Selected() != node) {
            // On the node's caption: past it the row takes no click.
            tree->MakeVisible(node);
            Click(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->Items()->IndexOf(node)).center());
        }
        return tree->Selected() == node && w->PanelVarSelecc->isVisible();
    }
    // The first group's own panel (its name and description).
    bool ChooseGroup()
    {
        if (!w->PanelConfig_Variables->isVisible())
            Click(w->BtnConfig_VariablesBN);
        Click(w->BtnVariables[0]);
        return w->Panel_GrupoVariables_No->isVisible();
    }
    // A field of the first group's line (`variable` -1) or of its first
    // variable's line in the record.
    QString VariableField(int variable, int field) const
    {
        const QStringList section = RecordSection(club, kVariablesSectionTag);
        const int group = section.indexOf(QRegularExpression(QStringLiteral("^::GRUPO1::.*")));
        if (group < 0)
            return QStringLiteral("(none)");
        if (variable < 0)
            return section[group].mid(10).split(u';').value(field);
        return section.value(group + 1 + variable).split(u';').value(field);
    }

    // ------------------------------------------------ the teams page

    QString playerRef; // the player whose fields are tried, by its reference

    // The rival's `index`-th called-up player chosen on the teams page.
    bool ChoosePlayer(int index, QString *ref = nullptr)
    {
        if (!w->PanelConfig_Equipos->isVisible())
            Click(w->BtnConfig_EquiposBN);
        QTreeWidget *callUp = w->TreeView_EquipoB;
        QTreeWidgetItem *team = callUp->topLevelItem(0);
        QTreeWidgetItem *player = team ? team->child(index) : nullptr;
        if (!player)
            return false;
        callUp->scrollToItem(player);
        Click(callUp->viewport(), Qt::LeftButton, {}, callUp->visualItemRect(player).center());
        if (ref)
            *ref = w->HG_Jug_EquiposConfig.Cell(TableStore::PlayerRef, player->data(0, ItemDataRole).toInt());
        return callUp->currentItem() == player && w->PanelJugSelecc->isVisible();
    }
    // The chosen player's `column` as the rival's file holds it.
    QString PlayerCell(int column) const
    {
        TextTable teams(15, 3), players(15, 1);
        teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
        teams.SetCell(TableStore::TeamName, 2, club.rival);
        QStringList buffer;
        if (!LoadRivalTeamFile(club.rival, teams, players, buffer, TForm_Datos::CurrentPlace()))
            return QStringLiteral("(unread)");
        const int row = players.FindRow(TableStore::PlayerRef, playerRef);
        return row < 0 ? QStringLiteral("(none)") : players.Cell(column, row);
    }
};

using Field = std::function<QWidget *(TFormConfig *)>;

// Two passes of the rival tagged in the club's open analysis: its
// number 9's at frame 100 and its number 6's at frame 200.
void TagTwoPasses(TForm_Lumo *a, const Club &club)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    TagRivalPass(a, club);
    SeekMatch(a, 200);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[5]);
    Key(a->windowHandle(), Qt::Key_P);
}

} // namespace

// The set-up's variables page: the first group's name and description, and
// its first variable's name, code, hot key and explanation; `which` of them
// (the set-up is opened anew for each case, and is slow to come).
void VariablesPage(const QStringList &which, bool everyCharacter = false)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    MatchSetUp s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    const auto variable = [&s](Field field) {
        return [&s, field]() -> QWidget * {
            if (!s.ChooseVariable(0))
                return nullptr;
            Click(field(s.w));
            return field(s.w);
        };
    };
    const auto group = [&s](Field field) {
        return [&s, field]() -> QWidget * {
            if (!s.ChooseGroup())
                return nullptr;
            Click(AreaOf(field(s.w)));
            return field(s.w);
        };
    };
    const auto stored = [&s](int variable, int field, bool memo = false) {
        return [&s, variable, field, memo] {
            const QString value = s.VariableField(variable, field);
            return memo ? DollarTextToMemo(value) : value;
        };
    };
    const std::vector<FieldCase> fields = {
        {"group name", group([](TFormConfig *w) { return w->EditNombreGrupoN_Variables; }), stored(-1, 0)},
        {"group description", group([](TFormConfig *w) { return w->MemoVariablesGrupo; }), stored(-1, 1, true)},
        {"variable name", variable([](TFormConfig *w) { return w->EditVariableSeleccionada; }), stored(0, 0)},
        Shaped({"variable code", variable([](TFormConfig *w) { return w->EditNombreCortoVariable; }), stored(0, 8)},
               [](int n) { return QStringLiteral("V%1").arg(n % 90 + 10); }),
        Shaped({"variable hot key", variable([](TFormConfig *w) { return w->Edit_TeclaRapidaVar; }), stored(0, 10)},
               [](int n) { return QString(QChar(u'A' + n % 10)); }),
        {"variable explanation", variable([](TFormConfig *w) { return w->Memo_Observac_Variable; }),
         stored(0, 7, true)},
    };
    const auto ways = s.WaysOut("another variable chosen", [&s] { EXPECT_TRUE(s.ChooseVariable(1)); });
    if (everyCharacter) {
        // A field that shapes its text (upper case), given every character
        // of the code page, as much at a time as it holds.
        for (const FieldCase &field : Chosen(fields, which))
            TryEveryCharacterInADialog<TFormConfig>([&s] { s.Open(); }, s.w, field, ways[1],
                                                    QLatin1String(field.name) == QLatin1String("variable code") ? 4 : 1);
        return;
    }
    s.TryAll(Chosen(fields, which), ways);
}

TEST(DISABLED_TextKeptAsShownSetUpChild, VariableGroup)
{
    VariablesPage({"group name", "group description", "variable name"});
}

TEST(DISABLED_TextKeptAsShownSetUpChild, Variable)
{
    VariablesPage({"variable code", "variable hot key", "variable explanation"});
}

TEST(TextKeptAsShownSetUp, VariableGroup)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.VariableGroup");
}

TEST(TextKeptAsShownSetUp, Variable)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.Variable");
}

TEST(DISABLED_TextKeptAsShownSetUpChild, VariableCodeAndKeyTakeEveryCharacter)
{
    VariablesPage({"variable code", "variable hot key"}, true);
}

TEST(TextKeptAsShownSetUp, VariableCodeAndKeyTakeEveryCharacter)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.VariableCodeAndKeyTakeEveryCharacter");
}

// The set-up's teams page: a called-up rival player's sporting name, first
// name, surname, position and notes, which the rival's file keeps.
TEST(DISABLED_TextKeptAsShownSetUpChild, Players)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    MatchSetUp s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    // The field as a click on its panel opens it, then clicked.
    const auto player = [&s](Field field, Field panel) {
        return [&s, field, panel]() -> QWidget * {
            if (!s.ChoosePlayer(0, &s.playerRef))
                return nullptr;
            // An empty value shows neither its panel nor its box until the
            // player is opened for editing; a panel hides while its box shows.
            if (!AreaOf(field(s.w))->isVisible() && !(panel && panel(s.w)->isVisible()))
                Click(s.w->Btn_EditJug);
            if (panel && panel(s.w)->isVisible())
                Click(panel(s.w));
            Click(AreaOf(field(s.w)));
            return field(s.w);
        };
    };
    const auto cell = [&s](int column, bool memo = false) {
        return [&s, column, memo] {
            const QString value = s.PlayerCell(column);
            return memo ? DollarTextToMemo(value) : value;
        };
    };
    const Field names = [](TFormConfig *w) { return w->Panel_NombreApellidos; };
    const std::vector<FieldCase> fields = {
        {"sporting name", player([](TFormConfig *w) { return w->EditNombreCortoJug; },
                                 [](TFormConfig *w) { return w->Panel_NombreCortoJug; }),
         cell(1)},
        {"first name", player([](TFormConfig *w) { return w->EditNombre; }, names), cell(5)},
        {"surname", player([](TFormConfig *w) { return w->EditApellidos; }, names), cell(6)},
        {"position", player([](TFormConfig *w) { return w->FCB_Demarcacion; },
                            [](TFormConfig *w) { return w->Panel_Demarcacion; }),
         cell(10)},
        {"notes", player([](TFormConfig *w) { return w->Comentario_Jug; }, {}), cell(14, true)},
    };
    s.TryAll(fields, s.WaysOut("another player chosen", [&s] { EXPECT_TRUE(s.ChoosePlayer(1)); }));
}

TEST(TextKeptAsShownSetUp, Players)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.Players");
}

// The set-up's teams page: each team's notes for the match, which the
// match's record keeps on the team's line once the analysis is saved.
TEST(DISABLED_TextKeptAsShownSetUpChild, TeamNotes)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    MatchSetUp s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    const auto notes = [&s](QPushButton *TFormConfig::*side, QPlainTextEdit *TFormConfig::*memo) {
        return [&s, side, memo]() -> QWidget * {
            if (!s.w->PanelConfig_Equipos->isVisible())
                Click(s.w->BtnConfig_EquiposBN);
            Click(s.w->*side);
            Click(s.w->Btn_Observaciones);
            Click(s.w->*memo);
            return s.w->*memo;
        };
    };
    const auto stored = [&s](const char *team) {
        return [&s, team] {
            return DollarTextToMemo(RecordField(s.club, QStringLiteral("#EQUIPOS/DEPORTISTAS#"), QLatin1String(team), 3));
        };
    };
    const std::vector<FieldCase> fields = {
        {"home team's notes", notes(&TFormConfig::Btn_EquipoA, &TFormConfig::MemoObsEquipoA), stored("::EQUIPO1::")},
        {"away team's notes", notes(&TFormConfig::Btn_EquipoB, &TFormConfig::MemoObsEquipoB), stored("::EQUIPO2::")},
    };
    s.TryAll(fields, s.WaysOut("the other team shown", [&s] {
        Click(s.w->MemoObsEquipoA->isVisible() ? s.w->Btn_EquipoB : s.w->Btn_EquipoA);
    }));
}

TEST(TextKeptAsShownSetUp, TeamNotes)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.TeamNotes");
}

// An analysis opened again shows its chosen event's stored comment in the
// comment box at once, before anything is clicked; and each event, and the
// match, shows its own when chosen.
TEST(DISABLED_TextKeptAsShownSetUpChild, AReopenedAnalysisShowsTheChosenComment)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    ASSERT_NO_FATAL_FAILURE(TagTwoPasses(a, club));
    const QStringList events = Events(a);
    ASSERT_EQ(events.size(), 2);
    const QString match = a->TreeView_Eventos->Items()->TopLevel(0)->Text();
    const std::pair<QString, QString> comments[] = {
        {match, QStringLiteral("Partido cerrado")},
        {events[0], QString::fromUtf8("Presión alta")},
        {events[1], QString::fromUtf8("Pérdida en salida")},
    };
    for (const auto &[node, comment] : comments) {
        ClickNode(a->TreeView_Eventos, node);
        Click(a->Memo_ComentarioEvento);
        TypeKeys(a->Memo_ComentarioEvento, comment);
    }
    Click(a->Btn_AplicLumo_Guardar2);
    ASSERT_TRUE(a->close());

    LoadAnalysis(club);
    ASSERT_EVENTUALLY(a->isVisible(), 10000);
    ASSERT_TRUE(WaitInFront(a));
    const RichTreeNode *chosen = a->TreeView_Eventos->Selected();
    ASSERT_NE(chosen, nullptr) << "the window shows a node chosen";
    QString expected;
    for (const auto &[node, comment] : comments)
        if (chosen->Text() == node)
            expected = comment;
    EXPECT_FALSE(expected.isEmpty()) << chosen->Text().toStdString();
    EXPECT_EQ(a->Memo_ComentarioEvento->toPlainText(), expected) << "shown at once, as the node is chosen";
    for (const auto &[node, comment] : comments) {
        ClickNode(a->TreeView_Eventos, node);
        EXPECT_EQ(a->Memo_ComentarioEvento->toPlainText(), comment) << node.toStdString();
    }
}

TEST(TextKeptAsShownSetUp, AReopenedAnalysisShowsTheChosenComment)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.AReopenedAnalysisShowsTheChosenComment");
}

namespace {
// The competition types of the own team's page in the teams dialog, which
// the team-season file keeps; their names are edited in place in the list.
struct Competitions {
    Club club;
    TFormSujetos *d = nullptr; // the dialog while it shows

    void Open() const { Click(Form2->Btn_Aplic_Equipo2); }

    // Two types added by "+" and named, each kept with "Aceptar".
    void Begin()
    {
        SignInAsANewClub(club);
        ASSERT_NO_FATAL_FAILURE(AddTwoCompetitionTypes());
        ASSERT_EQ(Names().size(), 2) << Names().join(u',').toStdString();
    }

    // The types' names as the file keeps them, in order.
    QStringList Names() const
    {
        TeamSeasonText saved;
        if (!ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved))
            return {QStringLiteral("(unread)")};
        QStringList names;
        for (const QString &record : saved.Records(TeamTags::COMPETIC))
            names << record.split(u';').value(1);
        return names;
    }

    // The type in row `row` of the list chosen.
    bool Choose(int row)
    {
        QTreeWidget *list = d->TreeView_Competic;
        QTreeWidgetItem *entry = list->topLevelItem(row);
        if (!entry)
            return false;
        if (list->currentItem() != entry)
            Click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
        return list->currentItem() == entry;
    }
};
} // namespace

// A competition type's name, edited in place on the own team's page.
TEST(DISABLED_TextKeptAsShownSetUpChild, CompetitionName)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    ScriptedDialogs colours; // a type named anew offers its colour: left as it is
    Competitions c;
    ASSERT_NO_FATAL_FAILURE(c.Begin());
    BoxAnswerer answers;
    const std::vector<FieldCase> fields = {
        {"competition name",
         [&c]() -> QWidget * {
             Click(c.d->Btn_EquipoPropio);
             if (!c.Choose(0))
                 return nullptr;
             Key(c.d->TreeView_Competic, Qt::Key_F2);
             return qobject_cast<QLineEdit *>(QApplication::focusWidget());
         },
         [&c] { return c.Names().value(0); }},
    };
    const auto accept = [&c] { Click(c.d->BitBtnAceptarS); };
    std::vector<WayOut> ways = DialogWaysOut(
        "another type chosen", [&c] { EXPECT_TRUE(c.Choose(1)); }, accept, [&c] { c.d->close(); });
    TryAllInADialog<TFormSujetos>([&c] { c.Open(); }, c.d, fields, ways);
}

TEST(TextKeptAsShownSetUp, CompetitionName)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.CompetitionName");
}

namespace {
// A ";"-field of the event record numbered `number` in the club's record.
QString SavedEventField(const Club &club, const QString &number, int field)
{
    for (const QString &line : RecordSection(club, QStringLiteral("#EVENTOS REGISTRADOS#")))
        if (line.startsWith(number + u';'))
            return line.split(u';').value(field);
    return QStringLiteral("(none)");
}
} // namespace

// The label of an event, typed into the event tree's completing box: kept
// when confirmed with Return, whatever comes after; dropped by Escape or
// by choosing another event before confirming, as the tree's own rule.
TEST(DISABLED_TextKeptAsShownSetUpChild, EventLabel)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    ASSERT_NO_FATAL_FAILURE(TagTwoPasses(a, club));
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        Click(a->Btn_AplicLumo_Guardar2);
    }
    BoxAnswerer answers;
    const QStringList events = Events(a);
    ASSERT_EQ(events.size(), 2);
    const qint64 key = FindNode(a->TreeView_Eventos, events[0])->Data();
    const QString number =
        a->HyperGrid_Eventos.Cell(EventCol::Number, FindEventRow(a->HyperGrid_Eventos, key));
    const auto node = [a, key] { return a->TreeView_Eventos->Items()->FindByData(key); };
    const auto other = [a, key] {
        for (RichTreeNode *n : a->TreeView_Eventos->Items()->Nodes())
            if (n->Level() > 0 && n->Data() != key)
                return n;
        return static_cast<RichTreeNode *>(nullptr);
    };
    const auto choose = [a](RichTreeNode *n) {
        if (n && a->TreeView_Eventos->Selected() != n)
            Click(a->TreeView_Eventos->viewport(), Qt::LeftButton, {}, NodePoint(a->TreeView_Eventos, n));
    };
    const std::vector<FieldCase> fields = {
        {"event label",
         [a, node, choose]() -> QWidget * {
             choose(node());
             if (a->TreeView_Eventos->Selected() != node())
                 return nullptr;
             // A second click on the chosen event opens its label.
             Click(a->TreeView_Eventos->viewport(), Qt::LeftButton, {}, NodePoint(a->TreeView_Eventos, node()));
             return QTest::qWaitFor([a] { return a->FCB_Autocompletar->isVisible(); }, 5000) ? a->FCB_Autocompletar
                                                                                              : nullptr;
         },
         [&club, number] { return SavedEventField(club, number, EventCol::Label); }},
    };
    const auto save = [a] { Click(a->Btn_AplicLumo_Guardar2); };
    const auto confirm = [a] { Key(a->FCB_Autocompletar->lineEdit(), Qt::Key_Return); };
    const std::vector<WayOut> ways = {
        {"Return, another event chosen",
         [=] {
             confirm();
             choose(other());
             save();
         }},
        {"Return", [=] {
             confirm();
             save();
         }},
        {"a message box in between, then Return",
         [=] {
             BoxInBetween();
             confirm();
             save();
         }},
        {"Escape",
         [=] {
             Key(a->FCB_Autocompletar->lineEdit(), Qt::Key_Escape);
             save();
         },
         false},
        {"another event chosen unconfirmed",
         [=] {
             choose(other());
             save();
         },
         false},
    };
    TryAll(fields, ways);
}

TEST(TextKeptAsShownSetUp, EventLabel)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownSetUpChild.EventLabel");
}
