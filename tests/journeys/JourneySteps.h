#pragma once
// The steps a person takes through the program, shared by the journeys:
// each drives the real windows by their controls, in the user's order.
#include "EncipheredFixtures.h"
#include "JourneySupport.h"

#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "options/UnitOptions.h"
#include "setup/UnitConfig.h"
#include "analysis/Unit_Lumo.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "teams/RivalTeams.h"
#include "teams/TeamSeasonText.h"
#include "shell/Calend.h"
#include "shell/Startup.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitTransparent.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QComboBox>
#include <QDate>
#include <QTreeWidget>

namespace journey {

// The program's real start-up, up to the main window in front.
inline void StartUp()
{
    ShowMainWindow();
    ASSERT_EVENTUALLY(Form2->isActiveWindow(), 5000);
    ASSERT_EVENTUALLY(!FormSplash->isVisible(), 5000);
}

// The club the journeys work for.
struct Club {
    QString user = QStringLiteral("Analista");
    QString team = QStringLiteral("Atletico Sur");
    QString season = QStringLiteral("2026-2027");
    QString key = QStringLiteral("sur2026");
    QString rival = QStringLiteral("Rival Norte");
    QString variables = QStringLiteral("Club");
    QString date = QStringLiteral("05/09/2026");
    // Sporting names and shirt numbers of the squads.
    QStringList ownSquad, rivalSquad;
    Club()
    {
        for (int n = 1; n <= 14; ++n) {
            ownSquad << QStringLiteral("Sur%1").arg(n, 2, 10, QLatin1Char('0'));
            rivalSquad << QStringLiteral("Norte%1").arg(n, 2, 10, QLatin1Char('0'));
        }
    }
    QString TeamSeason() const { return team + " [" + season + "]"; }
    QString Folder() const { return Program().DataRoot + "Teams/" + TeamSeason() + "/"; }
    // The analysis record of the match the journeys analyse.
    QString Stem() const
    {
        const QString day = QDate::fromString(date, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("yyyy-MM-dd"));
        return "[" + day + "] [" + team + "] (0-0) [" + rival + "]";
    }
    QString Record() const { return Folder() + "Match_DataBase/" + Stem() + "/" + Stem() + ".lumos"; }
};

// Adds the players to the squad page on show: "+", the sporting name typed
// over the proposed one, then the shirt number in its own field.
inline void AddPlayers(TFormSujetos *d, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        Click(d->Btn_MasPlantilla);
        QWidget *name = QApplication::focusWidget();
        ASSERT_EQ(name, d->Edit_Jug_Seleccionado) << "the new player's name is open for typing";
        d->Edit_Jug_Seleccionado->selectAll();
        QTest::keyClicks(d->Edit_Jug_Seleccionado, names[i]);
        Click(d->Panel_Dorsal);
        ASSERT_EQ(QApplication::focusWidget(), d->EditDorsal);
        QTest::keyClicks(d->EditDorsal, QString::number(i + 1));
        d->TreeView_Plantilla->setFocus(Qt::MouseFocusReason);
    }
}

// The start button, the news, the sign-in: a new profile, a new team-season
// protected by its key, the own team's squad; then the rival with its squad
// in the teams dialog. The desk shows the team-season afterwards.
inline void SignInAsANewClub(const Club &club)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    // The program in Spanish, whatever the machine's language.
    Click(Form2->ImageESP2->isVisible() ? Form2->ImageESP2 : Form2->ImageESP1);
    Click(Form2->BitBtnIni);
    ASSERT_TRUE(FormTransparent->Panel_InfoNovedades->isVisible()) << "the news come first";
    Click(FormTransparent->BitBtnAceptarNovedades);

    const bool signedIn = InModal<TFormSujetos>([] { Click(Form2->BitBtnIni); }, [&](TFormSujetos *d) {
        Click(d->Btn_NuevoUsuario);
        Type(d->Edit_Nuevo_UsuarioEquipo, club.user);
        // A new profile opens its options once.
        const bool options = InModal<TForm_Options>([&] { Key(d->Edit_Nuevo_UsuarioEquipo, Qt::Key_Return); },
                                                    [](TForm_Options *o) { o->reject(); });
        EXPECT_TRUE(options) << "the new profile's options";
        ASSERT_EQ(Program().CurrentUserName, club.user);
        Type(d->Edit_Nuevo_EquipoTemp, club.team);
        Type(d->Edit_Nuevo_TempEquipo, club.season);
        Click(d->Btn_Password);
        Type(d->Edit_Password, club.key);
        Key(d->Edit_Password, Qt::Key_Return);
        ASSERT_EQ(d->Label_CA->text(), "Repetir Clave");
        Type(d->Edit_Password, club.key);
        Key(d->Edit_Password, Qt::Key_Return);
        ASSERT_EQ(Program().SujetosMode, 2) << "the own team's page opens on the new team-season";
        // The squad page: its menu button shows its twin under the pointer.
        Hover(d->Btn_Menu_Plantilla);
        Click(d->Btn_Menu_Plantilla2);
        AddPlayers(d, club.ownSquad);
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(Program().TeamSeasonName, club.TeamSeason());
    EXPECT_EQ(Form2->Label_EQUIPO1->text(), club.team);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

// The sign-in asked for again from the desk: the teams button's right click,
// which opens it as the button goes down; `steps` work in it. False when no
// sign-in came.
inline bool SignInFromTheDesk(const std::function<void(TFormSujetos *)> &steps, int waitMs = 10000)
{
    return InModal<TFormSujetos>(
        [] { Click(Form2->Btn_Aplic_Equipo2, Qt::RightButton); },
        [&](TFormSujetos *d) {
            // The right button comes up over the desk, before the pointer moves on.
            QTest::mouseRelease(Form2->windowHandle(), Qt::RightButton, {},
                                InWindow(Form2->Btn_Aplic_Equipo2, Form2->Btn_Aplic_Equipo2->rect().center()));
            steps(d);
        },
        waitMs);
}

// Another club's team-season on disk, without a key; from `start` to `end`
// when they are given.
inline void AnotherTeamSeason(const QString &team, const QString &season, QDate start = {}, QDate end = {})
{
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
    ASSERT_TRUE(QDir().mkpath(place.Folder()));
    TeamSeasonText text;
    text.Lines = {"#DTA#", "#TAM#", "#E-T#" + place.teamSeason, "#LUMOS#"};
    if (start.isValid() && end.isValid())
        text.Lines << "#INI#" + FormatDate(start) << "#FIN#" + FormatDate(end);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
}

// The sporting names of the players a team-season file holds.
inline QStringList SavedOwnSquad(const Club &club)
{
    TeamSeasonText saved;
    EXPECT_TRUE(ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved));
    QStringList names;
    for (const QString &record : saved.Records(TeamTags::DEPORTISTAS))
        names << record.section(u';', 0, 0);
    return names;
}

// The sporting names of the players a rival's file holds.
inline QStringList SavedRivalSquad(const Club &club)
{
    TextTable teams(15, 3), players(15, 1);
    teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
    teams.SetCell(TableStore::TeamName, 2, club.rival);
    QStringList buffer;
    EXPECT_TRUE(LoadRivalTeamFile(club.rival, teams, players, buffer, TForm_Datos::CurrentPlace()));
    QStringList names;
    for (int r = 1; r < players.RowCount(); ++r)
        if (!players.Cell(1, r).isEmpty())
            names << players.Cell(1, r);
    return names;
}

// The teams button on the desk, the rivals page: "+", the rival's name
// typed in the list, its squad; OK.
inline void AddRivalWithSquad(const Club &club)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const bool opened = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [&](TFormSujetos *d) {
        Click(d->Btn_EquiposRivales);
        ASSERT_EQ(Program().SujetosMode, 3);
        Click(d->Btn_MasCompetic);
        auto *name = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(name, nullptr) << "the new rival's name is open for typing";
        name->selectAll();
        QTest::keyClicks(name, club.rival);
        Key(name, Qt::Key_Return);
        ASSERT_EVENTUALLY_EQ(d->TreeView_Competic->currentItem()->text(0), club.rival, 5000);
        Hover(d->Btn_Menu_Plantilla);
        Click(d->Btn_Menu_Plantilla2);
        AddPlayers(d, club.rivalSquad);
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

// The set-up button on the desk, "Nuevo análisis": the wizard, page by page.
inline void NewAnalysis(const Club &club, const QString &video, const std::function<void(TFormConfig *)> &pages)
{
    const bool opened = InModal<TFormConfig>([] { Click(Form2->Btn_Aplic_EditarLumo2); }, [&](TFormConfig *w) {
        Click(w->BtnMenuNuevoLumo);
        ASSERT_TRUE(w->Panel_NuevoLumo->isVisible());
        pages(w);
    });
    ASSERT_TRUE(opened);
}

// The analyst's own variables file, brought to the user's folder: the
// "Ataque" group with hot keys P (pass) and T (shot).
inline void BringVariablesFile(const Club &club)
{
    const QString folder = Program().DataRoot + "Users/" + club.user + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteEnciphered(folder + club.variables + ".var",
                                       {"#VARIABLES/CATEGORIAS#", "::GRUPO1::Ataque;$Jugadas$",
                                        "Pase;0;0;0;31;10;3;$$;PAS;0;P;clWhite;",
                                        "Tiro;0;0;0;32;8;2;$$;TIR;0;T;clYellow;", "::GRUPO2::;", "::GRUPO3::;",
                                        "::GRUPO4::;", "::GRUPO5::;"}));
}

// The names a tree shows under its top item (or at its top level).
inline QStringList TreeNames(QTreeWidget *tree)
{
    QStringList names;
    if (!tree)
        return names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        if (top->childCount() == 0)
            names << top->text(0);
        for (int c = 0; c < top->childCount(); ++c)
            names << top->child(c)->text(0);
    }
    return names;
}

// True when every name of `squad` shows somewhere among `shown`.
inline bool Offers(const QStringList &shown, const QStringList &squad)
{
    for (const QString &name : squad)
        if (!shown.join(u'|').contains(name))
            return false;
    return true;
}

// Waits for a player's picture to catch up with its position, as a person
// waits for the picture to come before looking at it.
inline void WaitPictureSettled(TVideoEngine *player)
{
    ASSERT_EVENTUALLY_EQ(ShownFrame(player), int(player->PlayerFramePosition()), 5000);
}

// The preview brought to frame `target` as a person does it: a click on the
// track bar near it, then the wheel one frame at a time, looking at the
// picture's number after each turn.
inline void SeekPreview(TFormConfig *w, int target)
{
    QWidget *bar = w->PanelTrackBar_ConfigVideo;
    const int x = qBound(1, int(double(target) / kVideoFrames * bar->width()), bar->width() - 2);
    Click(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
    for (int turns = 0; turns < 200; ++turns) {
        WaitPictureSettled(w->VG_ConfigVideo);
        const int shown = ShownFrame(w->VG_ConfigVideo);
        if (shown == target)
            break;
        Wheel(w->VG_ConfigVideo, shown < target ? 1 : -1);
    }
    ASSERT_EQ(ShownFrame(w->VG_ConfigVideo), target);
}

// The period picked in the marks row (shown under the pointer) and its
// start or end set where the preview stands.
inline void MarkPeriod(TFormConfig *w, const QString &period, int start, int end)
{
    SeekPreview(w, start);
    Hover(w->Panel_Btns_RefTemp);
    Choose(w->FCB_Ref_PeriodoX, period);
    Click(w->Btn_INI_RefTemp);
    SeekPreview(w, end);
    Click(w->Btn_FIN_RefTemp);
}

// The whole squad called up: its first player clicked, Shift and a click
// on the last, Enter.
inline void CallUpSquad(QTreeWidget *squad)
{
    ASSERT_NE(squad, nullptr);
    ASSERT_GT(squad->topLevelItemCount(), 0);
    squad->scrollToTop();
    QTreeWidgetItem *first = squad->topLevelItem(0);
    Click(squad->viewport(), Qt::LeftButton, {}, squad->visualItemRect(first).center());
    QTreeWidgetItem *last = squad->topLevelItem(squad->topLevelItemCount() - 1);
    squad->scrollToItem(last);
    Click(squad->viewport(), Qt::LeftButton, Qt::ShiftModifier, squad->visualItemRect(last).center());
    Key(squad, Qt::Key_Return);
}

inline void WizardPagesAfterTheFirst(TFormConfig *w, const Club &club, const QString &video);

// The new-analysis wizard, page by page: the teams and the date, the match
// video, both halves marked on exact frames, both squads called up, the
// analyst's variables file; finish.
inline void WizardPages(TFormConfig *w, const Club &club, const QString &video)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    // Page 1: the teams, the date.
    Click(w->Label_EquipoLocal);
    Choose(w->FCB_ConfigELocal, club.team);
    Click(w->Label_EquipoVisitante);
    Choose(w->FCB_ConfigEVisitante, club.rival);
    Click(w->Label_Fecha);
    Type(w->EditFechaComp, club.date);
    Click(w->EditLugarComp);
    EXPECT_EQ(w->Label_Fecha->text(), club.date);
    EXPECT_EQ(w->EditNombreArchivo->text(), club.Stem() + ".lumos");
    Snapshot(w, "p1");
    WizardPagesAfterTheFirst(w, club, video);
}

// The wizard from its first page on, once that page is filled: the video,
// the periods, both squads called up, the variables file; "Finalizar".
inline void WizardPagesAfterTheFirst(TFormConfig *w, const Club &club, const QString &video)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    Click(w->BtnSiguiente);
    ASSERT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    // Page 2: the match video, shown on its first frame.
    {
        ScriptedDialogs files;
        files.answers << ScriptedDialogs::File(video);
        Click(w->BtnCargarVideo);
    }
    ASSERT_EVENTUALLY_EQ(ShownFrame(w->VG_ConfigVideo), 1, 10000);
    Snapshot(w, "p2");
    Click(w->BtnSiguiente);

    // Page 3: both halves on exact frames.
    MarkPeriod(w, w->FCB_Ref_PeriodoX->itemText(0), 26, 500);
    MarkPeriod(w, w->FCB_Ref_PeriodoX->itemText(1), 526, 975);
    ASSERT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    Snapshot(w, "p3");
    Click(w->BtnSiguiente);

    // Page 4: both squads offered at once.
    Snapshot(w, "p4");
    EXPECT_TRUE(Offers(TreeNames(w->TreeView_EquipoA) + TreeNames(w->TreeView_EA_Plantilla), club.ownSquad))
        << TreeNames(w->TreeView_EquipoA).join(u',').toStdString();
    EXPECT_TRUE(Offers(TreeNames(w->TreeView_EquipoB) + TreeNames(w->TreeView_EB_Plantilla), club.rivalSquad))
        << TreeNames(w->TreeView_EquipoB).join(u',').toStdString();
    // Both squads called up.
    CallUpSquad(w->TreeView_EA_Plantilla);
    CallUpSquad(w->TreeView_EB_Plantilla);
    EXPECT_TRUE(Offers(TreeNames(w->TreeView_EquipoA), club.ownSquad));
    EXPECT_TRUE(Offers(TreeNames(w->TreeView_EquipoB), club.rivalSquad))
        << TreeNames(w->TreeView_EquipoB).join(u',').toStdString();
    Snapshot(w, "p4b");
    Click(w->BtnSiguiente);

    // Page 5: the variables file.
    Snapshot(w, "p5");
    Choose(w->FCB_File_Var, club.variables);
    Snapshot(w, "p5b");
    Click(w->BtnFinalizar);
}

// The match player brought to frame `target`: Right and Left step a frame
// while paused; the picture is looked at after each.
inline void SeekMatch(TForm_Lumo *a, int target)
{
    TVideoEngine *player = a->CurrentPlayer;
    ASSERT_NE(player, nullptr);
    player->PausePlayer();
    player->SetPlayerFramePosition(target);
    WaitPictureSettled(player);
    ASSERT_EQ(ShownFrame(player), target);
}

// The middle of the part of a tree's viewport that is a node's row (scrolled
// into view first); (-1, -1) when it is not shown.
inline QPoint NodePoint(TrcTreeView *tree, RichTreeNode *node)
{
    tree->MakeVisible(node);
    QCoreApplication::processEvents();
    QRect row;
    for (int y = 1; y < tree->viewport()->height(); y += 2)
        for (int x = 2; x < tree->viewport()->width(); x += 4)
            if (tree->GetNodeAt(QPoint(x, y)) == node)
                row |= QRect(x, y, 1, 1);
    return row.isEmpty() ? QPoint(-1, -1) : row.center();
}

// The first node of a tree whose caption holds `name`.
inline RichTreeNode *FindNode(TrcTreeView *tree, const QString &name)
{
    for (RichTreeNode *node : tree->Items()->Nodes())
        if (node->Text().contains(name))
            return node;
    return nullptr;
}

// The row of the first node of a tree whose caption holds `name` clicked,
// unless it is the selected one already (a second click on a selected
// event opens its label for editing, which a person only does on purpose).
// A window that lays itself out anew under the first click of an area gets
// a second click, as a person gives it.
inline void ClickNode(TrcTreeView *tree, const QString &name, Qt::KeyboardModifiers keys = {})
{
    ASSERT_NE(tree, nullptr);
    RichTreeNode *found = nullptr;
    QStringList shown;
    for (RichTreeNode *node : tree->Items()->Nodes()) {
        shown << node->Text();
        if (!found && node->Text().contains(name))
            found = node;
    }
    ASSERT_NE(found, nullptr) << name.toStdString() << " is not in " << tree->objectName().toStdString() << ": "
                              << shown.join(u',').toStdString();
    for (int attempt = 0; attempt < 2 && tree->Selected() != found; ++attempt) {
        const QPoint at = NodePoint(tree, found);
        ASSERT_GE(at.y(), 0) << name.toStdString() << " is not shown";
        Click(tree->viewport(), Qt::LeftButton, keys, at);
    }
    ASSERT_EQ(tree->Selected(), found) << name.toStdString();
}

// A player picked in a team tree by a click on its row.
inline void PickPlayer(TrcTreeView *tree, const QString &name)
{
    // Under the pointer the floating player button covers the row it is
    // over, so the user's click lands on that button, not on the row.
    TForm_Lumo *a = Form_Lumo.Existing();
    ASSERT_NE(a, nullptr);
    RichTreeNode *node = FindNode(tree, name);
    ASSERT_NE(node, nullptr) << name.toStdString();
    const QPoint at = NodePoint(tree, node);
    ASSERT_GE(at.y(), 0) << name.toStdString() << " is not shown";
    QTest::mouseMove(tree->viewport(), at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(tree->viewport()->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    ASSERT_EVENTUALLY(a->BtnMOVIL_Equipos->isVisible() && a->BtnMOVIL_Equipos->text() == node->Text(), 3000);
    Click(a->BtnMOVIL_Equipos);
    ASSERT_EQ(tree->Selected(), node) << name.toStdString();
}

// What the variable trees show: caption and icon of each variable.
inline QStringList VariableIcons(TForm_Lumo *a)
{
    QStringList rows;
    for (TrcTreeView *tree : {a->TreeViewVariables_G1, a->TreeViewVariables_G2, a->TreeViewVariables_G3,
                              a->TreeViewVariables_G4, a->TreeViewVariables_G5})
        for (RichTreeNode *node : tree->Items()->Nodes())
            rows << node->Text() + " #" + QString::number(node->ImageIndex());
    return rows;
}

// A pass of the rival's number 9 at frame 100: the player picked, the
// hot key P.
inline void TagRivalPass(TForm_Lumo *a, const Club &club)
{
    SeekMatch(a, 100);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[8]);
    Key(a->windowHandle(), Qt::Key_P);
}

// The events a stored analysis record lists: its lines that name `label`
// (-1 when the record cannot be read).
inline int RecordLinesNaming(const QString &record, const QString &label)
{
    QStringList lines;
    if (!ReadEncryptedTextFile(record, &lines))
        return -1;
    int count = 0;
    for (const QString &line : lines)
        count += line.contains(label) ? 1 : 0;
    return count;
}

// What the variables show with the hot keys hidden: each its own icon. The
// hot keys are shown again afterwards.
inline QStringList OwnVariableIcons(TForm_Lumo *a)
{
    const bool shown = a->Btn_TeclasRapidas->isChecked();
    if (shown)
        Click(a->Btn_TeclasRapidas);
    const QStringList icons = VariableIcons(a);
    if (shown)
        Click(a->Btn_TeclasRapidas);
    return icons;
}

// The new analysis of the club's match, from sign-in to the analysis
// window in front with the hot keys shown.
inline void ClubWithNewAnalysis(const Club &club)
{
    SignInAsANewClub(club);
    AddRivalWithSquad(club);
    const QString video = NumberedMatchVideo();
    ASSERT_FALSE(video.isEmpty());
    BringVariablesFile(club);
    NewAnalysis(club, video, [&](TFormConfig *w) { WizardPages(w, club, video); });
    ASSERT_EVENTUALLY(Form_Lumo->isVisible(), 10000);
    ASSERT_TRUE(WaitInFront(Form_Lumo));
    if (!Form_Lumo->Btn_TeclasRapidas->isChecked())
        Click(Form_Lumo->Btn_TeclasRapidas);
}

// What the team trees show of each player: caption and icon.
inline QStringList LineUps(TForm_Lumo *a)
{
    QStringList rows;
    for (TrcTreeView *tree : {a->TreeView_Equipo1, a->TreeView_Equipo2})
        for (RichTreeNode *node : tree->Items()->Nodes())
            rows << node->Text() + " #" + QString::number(node->ImageIndex());
    return rows;
}

// The captions of the events the analysis window lists, in order.
inline QStringList Events(TForm_Lumo *a)
{
    QStringList captions;
    for (RichTreeNode *node : a->TreeView_Eventos->Items()->Nodes())
        if (node->Level() > 0)
            captions << node->Text();
    return captions;
}

inline int SheetRows()
{
    return Form_Datos->HG_ActaDigital.RowCount() - 1;
}

// The set-up button, "Cargar": the team's matches listed, each of the
// first `count` taken to the selection by a double click; OK.
inline void LoadAnalysis(const Club &club, int count = 1)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const bool opened = InModal<TFormConfig>([] { Click(Form2->Btn_Aplic_EditarLumo2); }, [&](TFormConfig *w) {
        Click(w->BtnMenuCargarLumo);
        Choose(w->FCB_EquipoAnalisis, club.team);
        Snapshot(w, "b1");
        ASSERT_EVENTUALLY(w->TreeView_BuscarEquipo->topLevelItemCount() >= count, 5000);
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem *match = w->TreeView_BuscarEquipo->topLevelItem(i);
            DoubleClick(w->TreeView_BuscarEquipo->viewport(), w->TreeView_BuscarEquipo->visualItemRect(match).center());
        }
        ASSERT_EQ(w->TreeView_ListadoP->topLevelItemCount(), count);
        Snapshot(w, "b2");
        Click(w->BitBtnAceptarS);
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

} // namespace journey
