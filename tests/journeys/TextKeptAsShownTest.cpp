// What a field shows is what its data file keeps: every text field whose
// text goes into a data file, given text every way a person gives it (typed,
// Ctrl+V, Shift+Insert, the middle button's paste, a drop), a character its
// file cannot hold refused on the way and more typed after, then left every
// way it is left (another row chosen, "+", "Aceptar", the window closed, a
// message box in between); the file is read from disk after each. On a real
// window system, where the middle button pastes the X selection and the
// boxes and notices are real windows.
#include "TextKeptAsShown.h"
#include "JourneyOutputs.h"
#include "JourneySteps.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "platform/MessageBoxes.h"
#include "shell/DeskTiles.h"
#include "teams/DeskRecords.h"

#include <QClipboard>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

using namespace journey;

namespace {

// ---------------------------------------------------------------- the analysis

// The analysis on the club's match with two passes tagged and saved.
struct Analysis {
    Club club;
    TForm_Lumo *a = nullptr;
    QString first, second; // the passes' captions
    QString firstNumber;

    void Begin()
    {
        ClubWithNewAnalysis(club);
        a = Form_Lumo;
        {
            ScriptedMessages boxes(QMessageBox::Ok);
            TagRivalPass(a, club);
            SeekMatch(a, 200);
            PickPlayer(a->TreeView_Equipo2, club.rivalSquad[5]);
            Key(a->windowHandle(), Qt::Key_P);
            Click(a->Btn_AplicLumo_Guardar2);
        }
        ASSERT_EQ(Events(a).size(), 2);
        first = Events(a)[0];
        second = Events(a)[1];
        const TextTable &grid = a->HyperGrid_Eventos;
        firstNumber = grid.Cell(EventCol::Number, FindEventRow(grid, FindNode(a->TreeView_Eventos, first)->Data()));
    }

    // The analysis shown again after it was closed: the match loaded, editing.
    void Reopen()
    {
        if (a->isVisible())
            return;
        LoadAnalysis(club);
        ASSERT_EVENTUALLY(a->isVisible(), 10000);
        ASSERT_TRUE(WaitInFront(a));
        Click(a->Btn_AplicLumo_Editar2);
    }

    std::vector<WayOut> WaysOut()
    {
        const auto save = [this] { Click(a->Btn_AplicLumo_Guardar2); };
        return {
            {"another event chosen",
             [this, save] {
                 ClickNode(a->TreeView_Eventos, second);
                 save();
             }},
            {"+ (a sequence marked)",
             [this, save] {
                 Click(a->BtnFrIniJug);
                 Click(a->BtnFrFinJug);
                 save();
             }},
            {"a message box in between", [save] {
                 BoxInBetween();
                 save();
             }},
            {"the window closed", [this] { ASSERT_TRUE(a->close()); }},
        };
    }
};
} // namespace

// The comment of an event, of the match, and a variable's explanation and
// hot key in the analysis window.
TEST(DISABLED_TextKeptAsShownChild, Analysis)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Analysis s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    TForm_Lumo *a = s.a;
    const auto variablePanel = [&s, a]() -> QWidget * {
        s.Reopen();
        if (a->Panel_InfoVariable->isVisible())
            return a->Panel_InfoVariable;
        RichTreeNode *pass = FindNode(a->TreeViewVariables_G1, QStringLiteral("Pase"));
        if (!pass)
            return nullptr;
        const QPoint at = NodePoint(a->TreeViewVariables_G1, pass);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(a->TreeViewVariables_G1->viewport()->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(a->TreeViewVariables_G1->viewport(), &move);
        if (!QTest::qWaitFor([a] { return a->BtnMOVIL_Variables->isVisible(); }, 3000))
            return nullptr;
        Click(a->BtnMOVIL_Variables, Qt::RightButton);
        return a->Panel_InfoVariable->isVisible() ? a->Panel_InfoVariable : nullptr;
    };
    const std::vector<FieldCase> fields = {
        {"event comment",
         [&s, a]() -> QWidget * {
             s.Reopen();
             ClickNode(a->TreeView_Eventos, s.first);
             Click(a->Memo_ComentarioEvento);
             return a->Memo_ComentarioEvento;
         },
         [&s] { return DollarTextToMemo(RecordField(s.club, "#EVENTOS REGISTRADOS#", s.firstNumber + u';', 16)); }},
        {"match comment",
         [&s, a]() -> QWidget * {
             s.Reopen();
             RichTreeNode *root = a->TreeView_Eventos->Items()->TopLevel(0);
             ClickNode(a->TreeView_Eventos, root->Text());
             Click(a->Memo_ComentarioEvento);
             return a->Memo_ComentarioEvento;
         },
         [&s] { return DollarTextToMemo(RecordSection(s.club, "#INFORMACION GENERAL#").value(5)); }},
        {"variable explanation",
         [&variablePanel, a]() -> QWidget * {
             if (!variablePanel())
                 return nullptr;
             Click(a->Memo_Observac_Variable);
             return a->Memo_Observac_Variable;
         },
         [&s] { return DollarTextToMemo(RecordField(s.club, "#VARIABLES/CATEGORIAS#", "Pase;", 7)); }},
        {"variable hot key",
         [&variablePanel, a]() -> QWidget * {
             if (!variablePanel())
                 return nullptr;
             Click(a->Edit_TeclaRapidaVar);
             return a->Edit_TeclaRapidaVar;
         },
         [&s] { return RecordField(s.club, "#VARIABLES/CATEGORIAS#", "Pase;", 10); },
         [](int n) { return QString(QChar(u'A' + n % 10)); }, QString(), false},
    };
    TryAll(fields, s.WaysOut());
}

TEST(TextKeptAsShown, Analysis)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.Analysis");
}

// The hot key of a variable in the analysis window, in upper case as typed,
// given every character of the code page: kept as shown once the analysis
// is saved, or refused as typed (one a variable already has included).
TEST(DISABLED_TextKeptAsShownChild, AnalysisHotKeyTakesEveryCharacter)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Analysis s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    TForm_Lumo *a = s.a;
    const FieldCase hotKey{"variable hot key",
                           [&s, a]() -> QWidget * {
                               s.Reopen();
                               if (!a->Panel_InfoVariable->isVisible()) {
                                   RichTreeNode *pass = FindNode(a->TreeViewVariables_G1, QStringLiteral("Pase"));
                                   if (!pass)
                                       return nullptr;
                                   const QPoint at = NodePoint(a->TreeViewVariables_G1, pass);
                                   QMouseEvent move(QEvent::MouseMove, QPointF(at),
                                                    QPointF(a->TreeViewVariables_G1->viewport()->mapToGlobal(at)),
                                                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                                   QApplication::sendEvent(a->TreeViewVariables_G1->viewport(), &move);
                                   if (!QTest::qWaitFor([a] { return a->BtnMOVIL_Variables->isVisible(); }, 3000))
                                       return nullptr;
                                   Click(a->BtnMOVIL_Variables, Qt::RightButton);
                                   if (!a->Panel_InfoVariable->isVisible())
                                       return nullptr;
                               }
                               Click(a->Edit_TeclaRapidaVar);
                               return a->Edit_TeclaRapidaVar;
                           },
                           [&s] { return RecordField(s.club, "#VARIABLES/CATEGORIAS#", "Pase;", 10); }};
    const WayOut save{"saved", [a] { Click(a->Btn_AplicLumo_Guardar2); }};
    TryEveryCharacter(hotKey, save, 1, [](const std::function<void()> &one) { one(); });
}

TEST(TextKeptAsShown, AnalysisHotKeyTakesEveryCharacter)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.AnalysisHotKeyTakesEveryCharacter");
}

// An event's comment given by the middle button alone, with no key pressed
// after it: the event shows it again when chosen again, and so does the
// analysis opened anew once saved.
TEST(DISABLED_TextKeptAsShownChild, AMiddleButtonCommentComesBackWithItsEvent)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Analysis s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    TForm_Lumo *a = s.a;
    QPlainTextEdit *memo = a->Memo_ComentarioEvento;
    const QString comment = QString::fromUtf8("Presión tras pérdida");
    ClickNode(a->TreeView_Eventos, s.first);
    Click(memo->viewport());
    QApplication::clipboard()->setText(comment, QClipboard::Selection);
    Click(memo->viewport(), Qt::MiddleButton);
    ASSERT_EQ(memo->toPlainText(), comment);
    ClickNode(a->TreeView_Eventos, s.second);
    EXPECT_NE(memo->toPlainText(), comment);
    ClickNode(a->TreeView_Eventos, s.first);
    EXPECT_EQ(memo->toPlainText(), comment) << "chosen again";
    Click(a->Btn_AplicLumo_Guardar2);
    ASSERT_TRUE(a->close());
    s.Reopen();
    ClickNode(a->TreeView_Eventos, s.first);
    EXPECT_EQ(memo->toPlainText(), comment) << "opened anew";
}

TEST(TextKeptAsShown, AMiddleButtonCommentComesBackWithItsEvent)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.AMiddleButtonCommentComesBackWithItsEvent");
}

namespace {
// ---------------------------------------------------------------- the teams dialog

// The club with its rival and squads, and a second rival to choose.
struct Teams {
    Club club;
    QString other = QStringLiteral("Rival Sur");
    TFormSujetos *d = nullptr; // the dialog while it shows
    int added = 0;             // rivals added by "+"

    void Begin()
    {
        SignInAsANewClub(club);
        AddRivalWithSquad(club);
        Club second = club;
        second.rival = other;
        AddRivalWithSquad(second);
    }

    // The rival's row and players as its file holds them.
    QStringList RivalRow(const QString &rival) const
    {
        TextTable teams(15, 3), players(15, 1);
        teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
        teams.SetCell(TableStore::TeamName, 2, rival);
        QStringList buffer;
        if (!LoadRivalTeamFile(rival, teams, players, buffer, TForm_Datos::CurrentPlace()))
            return {QStringLiteral("(unread)")};
        return teams.Row(2);
    }
    QString RivalPlayerCell(int player, int column) const
    {
        TextTable teams(15, 3), players(15, 1);
        teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
        teams.SetCell(TableStore::TeamName, 2, club.rival);
        QStringList buffer;
        if (!LoadRivalTeamFile(club.rival, teams, players, buffer, TForm_Datos::CurrentPlace()))
            return QStringLiteral("(unread)");
        return players.Cell(column, player);
    }
    // A header line of the team-season file, without its tag.
    QString OwnHeader(const QString &tag) const
    {
        TeamSeasonText saved;
        if (!ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved))
            return QStringLiteral("(unread)");
        for (const QString &line : saved.Lines)
            if (line.startsWith(tag))
                return line.mid(tag.size());
        return QStringLiteral("(none)");
    }

    void ChooseRival(const QString &name)
    {
        QTreeWidget *list = d->TreeView_Competic;
        QTreeWidgetItem *entry = list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        list->scrollToItem(entry);
        Click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
        ASSERT_EQ(list->currentItem(), entry);
    }
    // The player of the squad's row `row` (its order in the rival's file).
    void ChoosePlayer(int row)
    {
        QTreeWidget *squad = d->TreeView_Plantilla;
        QTreeWidgetItem *entry = nullptr;
        for (int i = 0; i < squad->topLevelItemCount() && !entry; ++i)
            if (squad->topLevelItem(i)->data(0, ItemDataRole).toInt() == row)
                entry = squad->topLevelItem(i);
        ASSERT_NE(entry, nullptr) << row;
        squad->scrollToItem(entry);
        Click(squad->viewport(), Qt::LeftButton, {}, squad->visualItemRect(entry).center());
        ASSERT_EQ(squad->currentItem(), entry);
    }
    // The dialog on the rivals page, the rival chosen; with its squad shown
    // and its first player chosen when asked.
    void RivalPage(bool squad)
    {
        Click(d->Btn_EquiposRivales);
        ChooseRival(club.rival);
        if (!squad)
            return;
        Hover(d->Btn_Menu_Plantilla);
        Click(d->Btn_Menu_Plantilla2);
        ChoosePlayer(1);
    }

    std::vector<WayOut> WaysOut(bool squad)
    {
        const auto accept = [this] { Click(d->BitBtnAceptarS); };
        std::vector<WayOut> ways = DialogWaysOut(
            squad ? "another player chosen" : "another rival chosen",
            [this, squad] {
                if (squad)
                    ChoosePlayer(2);
                else
                    ChooseRival(other);
            },
            accept, [this] { CloseDropping(d); });
        ways.push_back({"+", [this, squad, accept] {
                            if (squad) {
                                // The new player named, as the squad takes no two alike.
                                Click(d->Btn_MasPlantilla);
                                ASSERT_EQ(QApplication::focusWidget(), d->Edit_Jug_Seleccionado);
                                d->Edit_Jug_Seleccionado->selectAll();
                                QTest::keyClicks(d->Edit_Jug_Seleccionado, QStringLiteral("Nuevo %1").arg(++added));
                            } else {
                                Click(d->Btn_MasCompetic);
                                auto *name = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                                ASSERT_NE(name, nullptr) << "the new rival's name is open for typing";
                                name->selectAll();
                                QTest::keyClicks(name, QStringLiteral("Rival %1").arg(++added));
                                Key(name, Qt::Key_Return);
                            }
                            accept();
                        }});
        return ways;
    }

    // The own team's page: no rows to choose; its squad page shown instead.
    std::vector<WayOut> OwnWaysOut()
    {
        return DialogWaysOut(
            "the squad's page shown",
            [this] {
                Hover(d->Btn_Menu_Plantilla);
                Click(d->Btn_Menu_Plantilla2);
            },
            [this] { Click(d->BitBtnAceptarS); }, [this] { CloseDropping(d); });
    }

    // Every field × way in × way out, each in the dialog opened anew.
    void TryAllInTheDialog(const std::vector<FieldCase> &fields, const std::vector<WayOut> &ways)
    {
        TryAllInADialog<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, d, fields, ways);
    }
};
} // namespace

// A rival's observations, pitch, web address and short name; the own team's.
TEST(DISABLED_TextKeptAsShownChild, TeamData)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Teams t;
    ASSERT_NO_FATAL_FAILURE(t.Begin());
    BoxAnswerer answers;
    using Field = std::function<QWidget *(TFormSujetos *)>;
    // The field as a click on its caption opens it, when it is one that does.
    const auto rival = [&t](Field field, Field caption = {}) {
        return [&t, field, caption]() -> QWidget * {
            t.RivalPage(false);
            if (caption)
                Click(caption(t.d));
            else
                Click(AreaOf(field(t.d)));
            return field(t.d);
        };
    };
    const auto column = [&t](int c, bool memo) {
        return [&t, c, memo] {
            const QString cell = t.RivalRow(t.club.rival).value(c);
            return memo ? DollarTextToMemo(cell) : cell;
        };
    };
    std::vector<FieldCase> rivalFields = {
        {"rival observations", rival([](TFormSujetos *d) { return d->MemoGrupoSujetos; }),
         column(TableStore::TeamNotes, true)},
        {"rival pitch", rival([](TFormSujetos *d) { return d->Memo_CampoJuego; }), column(TableStore::TeamPitch, true)},
        {"rival web address", rival([](TFormSujetos *d) { return d->Edit_URL; }, [](TFormSujetos *d) { return d->Label_Edit_URL; }),
         column(TableStore::TeamWeb, false), [](int n) { return QStringLiteral("www.club%1.es").arg(n); },
         QStringLiteral("/x")},
        {"rival short name", rival([](TFormSujetos *d) { return d->Edit_NCorto; }, [](TFormSujetos *d) { return d->Label_NCorto; }),
         column(TableStore::TeamShortName, false), [](int n) { return QStringLiteral("R%1").arg(n % 90 + 10); },
         QString(), false},
    };
    rivalFields[2].asKept = AsTrimmed;
    t.TryAllInTheDialog(rivalFields, t.WaysOut(false));
}

TEST(TextKeptAsShown, TeamData)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.TeamData");
}

namespace {
using Field = std::function<QWidget *(TFormSujetos *)>;

// A field of the rival's squad page for its first player: opened by a click
// on its caption (or on itself), its file's column for that player.
FieldCase SquadField(Teams &t, const char *name, Field field, Field caption, int column, bool memo = false)
{
    FieldCase c{name,
                [&t, field, caption]() -> QWidget * {
                    t.RivalPage(true);
                    Click(caption ? caption(t.d) : AreaOf(field(t.d)));
                    return field(t.d);
                },
                [&t, column, memo] {
                    const QString cell = t.RivalPlayerCell(1, column);
                    return memo ? DollarTextToMemo(cell) : cell;
                }};
    return c;
}

} // namespace

// The names and positions of a rival's player.
TEST(DISABLED_TextKeptAsShownChild, SquadNames)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Teams t;
    ASSERT_NO_FATAL_FAILURE(t.Begin());
    BoxAnswerer answers;
    const std::vector<FieldCase> fields = {
        SquadField(t, "sporting name", [](TFormSujetos *d) { return d->Edit_Jug_Seleccionado; },
                   [](TFormSujetos *d) { return d->Panel_Identificacion; }, 1),
        SquadField(t, "first name", [](TFormSujetos *d) { return d->EditNombre; },
                   [](TFormSujetos *d) { return d->Panel_Nombre; }, 5),
        SquadField(t, "surname", [](TFormSujetos *d) { return d->EditApellidos; },
                   [](TFormSujetos *d) { return d->Panel_Apellidos; }, 6),
        SquadField(t, "position", [](TFormSujetos *d) { return d->FCB_Demarcacion; },
                   [](TFormSujetos *d) { return d->Panel_Demarcacion; }, 10),
        Shaped(SquadField(t, "shirt number", [](TFormSujetos *d) { return d->EditDorsal; },
                          [](TFormSujetos *d) { return d->Panel_Dorsal; }, 2),
               [](int n) { return QString::number(n % 89 + 10); }),
    };
    t.TryAllInTheDialog(fields, t.WaysOut(true));
}

TEST(TextKeptAsShown, SquadNames)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.SquadNames");
}

// The birth, height, weight and notes of a rival's player.
TEST(DISABLED_TextKeptAsShownChild, SquadData)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Teams t;
    ASSERT_NO_FATAL_FAILURE(t.Begin());
    BoxAnswerer answers;
    const std::vector<FieldCase> fields = {
        SquadField(t, "notes", [](TFormSujetos *d) { return d->MemoObservaciones; }, {}, 14, true),
        Shaped(SquadField(t, "birth", [](TFormSujetos *d) { return d->EditEdad; },
                          [](TFormSujetos *d) { return d->Panel_Nacimiento; }, 7),
               [](int n) { return QStringLiteral("%1/05/1990").arg(n % 28 + 1, 2, 10, QLatin1Char('0')); }),
        Shaped(SquadField(t, "height", [](TFormSujetos *d) { return d->EditAltura; },
                          [](TFormSujetos *d) { return d->Panel_Talla; }, 8),
               [](int n) { return QString::number(150 + n); }),
        Shaped(SquadField(t, "weight", [](TFormSujetos *d) { return d->EditPeso; },
                          [](TFormSujetos *d) { return d->Panel_Peso; }, 9),
               [](int n) { return QStringLiteral("%1,5").arg(50 + n); }),
    };
    t.TryAllInTheDialog(fields, t.WaysOut(true));
}

TEST(TextKeptAsShown, SquadData)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.SquadData");
}

// The own team's observations, pitch, web address and short name, which its
// team-season file keeps.
TEST(DISABLED_TextKeptAsShownChild, OwnTeam)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Teams t;
    ASSERT_NO_FATAL_FAILURE(t.Begin());
    BoxAnswerer answers;
    const auto own = [&t](Field field, Field caption = {}) {
        return [&t, field, caption]() -> QWidget * {
            Click(t.d->Btn_EquipoPropio);
            Click(caption ? caption(t.d) : AreaOf(field(t.d)));
            return field(t.d);
        };
    };
    const auto header = [&t](const char *tag, bool memo) {
        return [&t, tag, memo] {
            const QString value = t.OwnHeader(QLatin1String(tag));
            return memo ? DollarTextToMemo(value) : value;
        };
    };
    std::vector<FieldCase> fields = {
        {"observations", own([](TFormSujetos *d) { return d->MemoGrupoSujetos; }), header("#OBS#", true)},
        {"pitch", own([](TFormSujetos *d) { return d->Memo_CampoJuego; }), header("#CAM#", true)},
        {"web address", own([](TFormSujetos *d) { return d->Edit_URL; }, [](TFormSujetos *d) { return d->Label_Edit_URL; }),
         header("#WEB#", false), [](int n) { return QStringLiteral("www.sur%1.es").arg(n); }, QStringLiteral("/x")},
        {"short name", own([](TFormSujetos *d) { return d->Edit_NCorto; }, [](TFormSujetos *d) { return d->Label_NCorto; }),
         header("#COR#", false), [](int n) { return QStringLiteral("S%1").arg(n % 90 + 10); }, QString(), false},
    };
    fields[2].asKept = AsTrimmed;
    t.TryAllInTheDialog(fields, t.OwnWaysOut());
}

TEST(TextKeptAsShown, OwnTeam)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.OwnTeam");
}

// The short names the teams dialog puts in upper case, the own team's and a
// rival's, given every character of the code page: kept as shown.
TEST(DISABLED_TextKeptAsShownChild, ShortNamesTakeEveryCharacter)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Teams t;
    ASSERT_NO_FATAL_FAILURE(t.Begin());
    BoxAnswerer answers;
    const FieldCase own{"own short name",
                        [&t]() -> QWidget * {
                            Click(t.d->Btn_EquipoPropio);
                            Click(t.d->Label_NCorto);
                            return t.d->Edit_NCorto;
                        },
                        [&t] { return t.OwnHeader(QStringLiteral("#COR#")); }};
    const FieldCase rival{"rival short name",
                          [&t]() -> QWidget * {
                              t.RivalPage(false);
                              Click(t.d->Label_NCorto);
                              return t.d->Edit_NCorto;
                          },
                          [&t] { return t.RivalRow(t.club.rival).value(TableStore::TeamShortName); }};
    const WayOut accept{"Aceptar", [&t] { Click(t.d->BitBtnAceptarS); }};
    for (const FieldCase &field : {own, rival})
        TryEveryCharacterInADialog<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, t.d, field, accept, 3);
}

TEST(TextKeptAsShown, ShortNamesTakeEveryCharacter)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.ShortNamesTakeEveryCharacter");
}

namespace {
// The set-up of the open analysis: the author, the organisation, the place
// and the observations of the match, which its record keeps once the
// analysis is saved; `which` of them (the set-up is opened anew for each
// case, and is slow to come).
void SetUpOfTheMatch(const QStringList &which, bool everyCharacter = false)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Analysis s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    TForm_Lumo *a = s.a;
    TFormConfig *w = nullptr;
    using Field = std::function<QWidget *(TFormConfig *)>;
    const auto info = [&w](Field field, Field caption = {}) {
        return [&w, field, caption]() -> QWidget * {
            if (!w->Panel_Observaciones->isVisible())
                Click(w->BtnConfig_InfoBN);
            Click(caption ? caption(w) : AreaOf(field(w)));
            return field(w);
        };
    };
    const auto line = [&s](const char *section, int index, bool memo) {
        return [&s, section, index, memo] {
            const QString value = RecordSection(s.club, QLatin1String(section)).value(index);
            return memo ? DollarTextToMemo(value) : value;
        };
    };
    const auto teamField = [&s](const char *team, int field) {
        return [&s, team, field] {
            return RecordField(s.club, QStringLiteral("#EQUIPOS/DEPORTISTAS#"), QLatin1String(team), field);
        };
    };
    const auto shortName = [](int n) { return QStringLiteral("S%1").arg(n % 90 + 10); };
    const std::vector<FieldCase> fields = {
        {"author", info([](TFormConfig *w) { return w->EditAutor; }, [](TFormConfig *w) { return w->Label_TextAutor; }),
         line("#INFORMACION GENERAL#", 3, false)},
        {"organisation",
         info([](TFormConfig *w) { return w->EditOrganizacion; },
              [](TFormConfig *w) { return w->Label_TextoOrganizacion; }),
         line("#INFORMACION GENERAL#", 4, false)},
        {"place", info([](TFormConfig *w) { return w->EditLugarComp; }, [](TFormConfig *w) { return w->Label_Lugar; }),
         line("#COMPETICION#", 2, false)},
        {"observations", info([](TFormConfig *w) { return w->Memo_Observaciones_Compet; }),
         line("#INFORMACION GENERAL#", 5, true)},
        // Its letters are a list of its own, which refuses the others
        // quietly as they come.
        Shaped({"competition",
                info([](TFormConfig *w) { return w->EditCompeticion; },
                     [](TFormConfig *w) { return w->Label_Competicion; }),
                line("#COMPETICION#", 0, false)},
               [](int n) { return QStringLiteral("Copa Ñ %1").arg(n); }),
        Shaped({"short name on the teams page",
                [&w]() -> QWidget * {
                    if (!w->PanelConfig_Equipos->isVisible())
                        Click(w->BtnConfig_EquiposBN);
                    Click(w->Btn_EquipoB);
                    Click(w->Lab_NCorto_EquipoAB);
                    Click(w->EditNombreCortoEquipoAB);
                    return w->EditNombreCortoEquipoAB;
                },
                teamField("::EQUIPO2::", 1)},
               shortName),
    };
    // The set-up's "Aceptar" hands the values to the analysis, which keeps
    // them in its record once saved.
    const auto accept = [&w, a] {
        Click(w->BitBtnAceptarS);
        Click(a->Btn_AplicLumo_Guardar2);
    };
    const auto ways = DialogWaysOut(
        "another page shown", [&w] { Click(w->BtnConfig_EquiposBN); }, accept, [&w] { CloseDropping(w); });
    // The set-up button shows over the teams' header under the pointer.
    const auto openSetUp = [a] {
        Hover(a->BtnPanelEquipos, QPoint(a->BtnPanelEquipos->width() / 2, a->BtnPanelEquipos->height() / 2));
        Hover(a->BtnPanelEquipos, QPoint(a->BtnPanelEquipos->width() / 3, a->BtnPanelEquipos->height() / 2));
        Click(a->Btn_Config);
    };
    if (everyCharacter) {
        // A field that shapes its text, given every character of the code page.
        for (const FieldCase &field : Chosen(fields, which))
            TryEveryCharacterInADialog<TFormConfig>(openSetUp, w, field, ways[1], 3);
        return;
    }
    TryAllInADialog<TFormConfig>(openSetUp, w, Chosen(fields, which), ways);
}
} // namespace

TEST(DISABLED_TextKeptAsShownChild, SetUpAuthorAndOrganisation)
{
    SetUpOfTheMatch({"author", "organisation"});
}

TEST(DISABLED_TextKeptAsShownChild, SetUpPlaceAndObservations)
{
    SetUpOfTheMatch({"place", "observations"});
}

TEST(DISABLED_TextKeptAsShownChild, SetUpCompetition)
{
    SetUpOfTheMatch({"competition"});
}

// The match-data page's short names change only in a new analysis; in an
// open one, a side's short name is changed on the teams page.
TEST(DISABLED_TextKeptAsShownChild, SetUpShortNames)
{
    SetUpOfTheMatch({"short name on the teams page"});
}

// The same short name, in upper case as typed, given every character of the
// code page.
TEST(DISABLED_TextKeptAsShownChild, SetUpShortNameTakesEveryCharacter)
{
    SetUpOfTheMatch({"short name on the teams page"}, true);
}

TEST(TextKeptAsShown, SetUpShortNameTakesEveryCharacter)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.SetUpShortNameTakesEveryCharacter");
}

TEST(TextKeptAsShown, SetUpCompetition)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.SetUpCompetition");
}

TEST(TextKeptAsShown, SetUpShortNames)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.SetUpShortNames");
}

TEST(TextKeptAsShown, SetUpAuthorAndOrganisation)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.SetUpAuthorAndOrganisation");
}

TEST(TextKeptAsShown, SetUpPlaceAndObservations)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.SetUpPlaceAndObservations");
}

namespace {
// The record of the one clip queued for export, as its job file holds it.
QStringList QueuedClip()
{
    QDirIterator files(Program().DataRoot, {QStringLiteral("*.tmp_rec")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList record;
    if (!files.hasNext() || !ReadClipJob(files.next(), &record))
        return {QStringLiteral("(unread)")};
    return record;
}
} // namespace

// The clip editor's cover title and subtitle and its text over the clip,
// which the clip's job file keeps.
TEST(DISABLED_TextKeptAsShownChild, ClipEditor)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Analysis s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    TForm_Lumo *a = s.a;
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        QueueEvent(a, s.first);
    }
    BoxAnswerer answers;
    TForm_Options *o = nullptr;
    using Field = std::function<QWidget *(TForm_Options *)>;
    // The clip in the editor, on the tab of the field.
    const auto tab = [&o](Field tabButton, Field field) {
        return [&o, tabButton, field]() -> QWidget * {
            QTreeWidget *clips = o->TV_ExportClips;
            ClickRow(clips, clips->topLevelItem(0)->child(0));
            Click(o->Btn_EditExport);
            Click(tabButton(o));
            if (o->ExportClip_TXT.value(ClipLine::CoverStyle).toInt() < 1 && tabButton(o) == o->BtnMenu_Portada) {
                ScriptedDialogs colours;
                colours.answers << ScriptedDialogs::Colour(QColor(0, 0, 128));
                Click(o->Btn_FondoUniforme);
            }
            Click(AreaOf(field(o)));
            return field(o);
        };
    };
    const auto line = [](int index) { return [index] { return QueuedClip().value(index); }; };
    // The title's two lines are two lines of the job.
    const auto title = [] {
        const QStringList record = QueuedClip();
        const QString second = record.value(CoverLine::Title2);
        return record.value(CoverLine::Title1) + (second.isEmpty() ? QString() : u'\n' + second);
    };
    std::vector<FieldCase> fields = {
        {"cover title",
         tab([](TForm_Options *o) { return o->BtnMenu_Portada; }, [](TForm_Options *o) { return o->Edit_TextoPortada; }),
         title},
        {"cover subtitle",
         tab([](TForm_Options *o) { return o->BtnMenu_Portada; }, [](TForm_Options *o) { return o->Edit_TextoPortadaSub; }),
         line(CoverLine::Subtitle)},
        {"text over the clip",
         tab([](TForm_Options *o) { return o->BtnMenu_Texto; }, [](TForm_Options *o) { return o->Edit_TextoOverlay; }),
         line(ClipLine::Text)},
    };
    // The memos' texts go to the job as they are: the title's two lines
    // (a third pushes the first out; an empty second is none), the
    // subtitle's and the overlay's one line.
    fields[0].asKept = [](const QString &shown) {
        QStringList lines = shown.split(u'\n');
        while (lines.size() > 2)
            lines.removeFirst();
        if (lines.size() == 2 && lines[1].isEmpty())
            lines.removeLast();
        return lines.join(u'\n');
    };
    fields[1].asKept = AsShown;
    fields[2].asKept = AsShown;
    const auto accept = [&o] { Click(o->BitBtnAceptarO); };
    const auto ways = DialogWaysOut(
        "another tab shown", [&o] { Click(o->BtnMenu_FrameINI); }, accept, [&o] { o->close(); });
    TryAllInADialog<TForm_Options>([a] { Click(a->Btn_PanelGrabac); }, o, fields, ways);
}

TEST(TextKeptAsShown, ClipEditor)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.ClipEditor");
}

// A note on the desk: the team-season file keeps it as the desk saves its
// sections (soon after a change, and at once on a new note).
TEST(DISABLED_TextKeptAsShownChild, DeskNote)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    BoxAnswerer answers;
    DeskNotes *notes = Form2->Desk_Notas;
    Click(notes->AddButton);
    ASSERT_EQ(notes->Tiles().size(), 1);
    const QString name = notes->Tiles()[0]->objectName();
    const auto memoOf = [notes](const QString &tile) {
        return notes->Tile(tile)->findChild<QPlainTextEdit *>("Memo_" + tile);
    };
    const auto stored = [&club, name] {
        TeamSeasonText saved;
        if (!ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved))
            return QStringLiteral("(unread)");
        for (const QString &record : saved.Records(TeamTags::NOTAS))
            if (ReadNoteRecord(record).name == name)
                return DollarTextToMemo(ReadNoteRecord(record).text);
        return QStringLiteral("(none)");
    };
    const std::vector<FieldCase> fields = {
        {"note",
         [notes, &memoOf, name]() -> QWidget * {
             // Scrolled to, as the notes added since may have taken the view.
             notes->ScrollBox->ensureWidgetVisible(notes->Tile(name));
             Click(AreaOf(memoOf(name)));
             return memoOf(name);
         },
         stored},
    };
    // The desk saves soon after a change: each way waits for the file to
    // settle as a person would for the desk to be written.
    const auto settled = [stored, &memoOf, name] {
        (void)QTest::qWaitFor([&] { return stored() == memoOf(name)->toPlainText(); }, 5000);
    };
    const std::vector<WayOut> ways = {
        {"+ (another note)",
         [notes, settled] {
             Click(notes->AddButton);
             settled();
         }},
        {"another note chosen",
         [notes, &memoOf, name, settled] {
             for (QFrame *tile : notes->Tiles())
                 if (tile->objectName() != name) {
                     Click(AreaOf(memoOf(tile->objectName())));
                     break;
                 }
             settled();
         }},
        {"a message box in between",
         [settled] {
             BoxInBetween();
             settled();
         }},
    };
    TryAll(fields, ways);
    // Left by leaving the program, at once after typing.
    Try(fields[0], kWaysIn[3], {"the program left", [] {
                                    Click(Form2->BtnFormMax);
                                    ASSERT_TRUE(Form2->ExitConfirmed());
                                }},
        100);
}

TEST(TextKeptAsShown, DeskNote)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownChild.DeskNote");
}
