// The open matches of the analysis window: switching the current match,
// showing it (rate, periods, names, colours, crests, score, the team and
// variable trees, the competition and the video, relocating a moved one),
// the score and line-ups up to a match-sheet row, and the area under the
// event tree.
#include "analysis/Unit_Lumo.h"

#include "analysis/OpenMatches.h"
#include "analysis/Unit_LumoParts.h"
#include "widgets/WindowParts.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/RecordCodecs.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/VideoFileFilter.h"
#include "platform/video/TVideoEngine.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamServices.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <optional>
#include <stdexcept>

using namespace LumoParts;
using namespace EventCol;

namespace {

// Colours one widget through a style sheet whose selector is "#" plus its object name, so the
// colours stay off its children. The widget must have an object name, and the new sheet replaces
// any sheet set on it before. An invalid background is named #000000 and so paints black; an
// invalid text colour leaves the text colour out of the sheet.
void Paint(QWidget *w, const QColor &background, const QColor &text = QColor())
{
    QString css = QStringLiteral("background-color:%1;").arg(background.name());
    if (text.isValid())
        css += QStringLiteral("color:%1;").arg(text.name());
    w->setStyleSheet(QStringLiteral("#%1{%2}").arg(w->objectName(), css));
}

// Cuts the last extension only: "cup.final.xyz" gives "cup.final". A name without a dot, or with
// its only dot in front, comes back whole, so the result is empty only for an empty name.
QString Stem(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}
} // namespace

// ---------------------------------------------------------------- controls

void TForm_Lumo::CreateMatchViewControls()
{
    // Every control gets an object name here. Paint builds its style selector from that name, so
    // renaming one of the badges or pitch halves needs no change there, but leaving the name out
    // would lose its colour.
    PanelJugador1_TenisP = Make<QLabel>(PanelMarcador_Ppal, "PanelJugador1_TenisP");
    PanelJugador2_TenisP = Make<QLabel>(PanelMarcador_Ppal, "PanelJugador2_TenisP");
    PanelJugador1_TenisP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PanelJugador2_TenisP->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel_EA_Corto = Make<QLabel>(PanelMarcador_Ppal, "Panel_EA_Corto");
    Panel_EB_Corto = Make<QLabel>(PanelMarcador_Ppal, "Panel_EB_Corto");
    Image_Escudo_EA = Make<ClickLabel>(PanelMarcador_Ppal, "Image_Escudo_EA");
    Image_Escudo_EB = Make<ClickLabel>(PanelMarcador_Ppal, "Image_Escudo_EB");
    for (QLabel *l : {PanelJugador1_TenisP, PanelJugador2_TenisP, Panel_EA_Corto, Panel_EB_Corto})
        l->setStyleSheet(QStringLiteral("font-weight:bold;"));
    // The picture is stretched to the label's size, whatever the proportions of the file, so the
    // label's own size decides how a crest looks.
    for (ClickLabel *crest : {Image_Escudo_EA, Image_Escudo_EB}) {
        crest->setScaledContents(true);
        crest->setCursor(Qt::PointingHandCursor);
    }
    // The two badges start hidden but are still filled: LoadMatchIntoView gives them text, tooltip
    // and colours at each match, so they are up to date whenever they are shown.
    EA_CronoG = Make<QLabel>(PanelVideoPartido, "EA_CronoG");
    EB_CronoG = Make<QLabel>(PanelVideoPartido, "EB_CronoG");
    for (QLabel *badge : {EA_CronoG, EB_CronoG}) {
        badge->setAlignment(Qt::AlignCenter);
        badge->hide();
    }
    Panel_CampoA = Make<QFrame>(PanelCampo, "Panel_CampoA");
    Panel_CampoB = Make<QFrame>(PanelCampo, "Panel_CampoB");
    Panel_TipoCompetic = Make<ClickLabel>(PanelMarcador_Ppal, "Panel_TipoCompetic");
    Panel_TipoCompetic->setCursor(Qt::PointingHandCursor);
    Panel_EscudoCompetic = Make<QFrame>(PanelMarcador_Ppal, "Panel_EscudoCompetic");
    Image_InfoRap_Logo = Make<ClickLabel>(Panel_EscudoCompetic, "Image_InfoRap_Logo");
    Image_InfoRap_Logo->setScaledContents(true);
    Image_InfoRap_Logo->setCursor(Qt::PointingHandCursor);
    // Both buttons start hidden and are hidden again at each change of match by
    // HG_ListaMultiPartidosClick.
    BtnMOVIL_Equipos = MakeButton(PanelEquipos, "BtnMOVIL_Equipos", QString());
    BtnMOVIL_Variables = MakeButton(PanelVariables, "BtnMOVIL_Variables", QString());
    BtnMOVIL_Equipos->hide();
    BtnMOVIL_Variables->hide();
    Btn_VerActaDigital = MakeButton(PanelCronograma, "Btn_VerActaDigital", QString());
    Btn_VerActaDigital->setCheckable(true);

    Panel_TipoClip = Make<QFrame>(PanelVideoPartido, "Panel_TipoClip");
    Panel_TipoClip->resize(32, 32);
    Panel_TipoClip->hide();
    Image_TipoClip = Make<QLabel>(Panel_TipoClip, "Image_TipoClip");
    Image_TipoClip->resize(16, 16);
    // The strip holds the duration, the play buttons and the trim bar of one event.
    // PlaceCommentMemo shows it while an event is selected and hides it otherwise, which hides
    // these children with it.
    PanelDuracion_J = Make<QFrame>(PanelEventos, "PanelDuracion_J");
    Label_PanelDuracion = Make<QLabel>(PanelDuracion_J, "Label_PanelDuracion");
    BtnPlayJugada = MakeButton(PanelDuracion_J, "BtnPlayJugada", QStringLiteral("▶"));
    BtnPauseJugada = MakeButton(PanelDuracion_J, "BtnPauseJugada", QStringLiteral("❚❚"));
    Btn_IniClip = MakeButton(PanelDuracion_J, "Btn_IniClip", QStringLiteral("["));
    Btn_FinClip = MakeButton(PanelDuracion_J, "Btn_FinClip", QStringLiteral("]"));
    PanelTrackBar_ClipVideoPL = MakePanel(PanelDuracion_J, "PanelTrackBar_ClipVideoPL", kNeutralFrame, kNeutralFrame);
    // The two markers are children of the trim bar, so hiding the bar hides them and their
    // positions count from its left edge.
    PositionTrackBar_IniJ = MakePanel(PanelTrackBar_ClipVideoPL, "PositionTrackBar_IniJ", Qt::darkGray, Qt::darkGray);
    PositionTrackBar_FinJ = MakePanel(PanelTrackBar_ClipVideoPL, "PositionTrackBar_FinJ", Qt::darkGray, Qt::darkGray);
    Btn_EditorComenTec = MakeButton(PanelEventos, "Btn_EditorComenTec", QStringLiteral("…"));
    BtnContraer = MakeButton(PanelBotonesEventos, "BtnContraer", QStringLiteral("−"));
    BtnNoContraer = MakeButton(PanelBotonesEventos, "BtnNoContraer", QStringLiteral("+"));
    // The trim controls stay hidden until ShowCurrentEventPanel finds an event selected; it hides
    // them again when the selection is empty.
    for (QWidget *w : {static_cast<QWidget *>(Btn_IniClip), static_cast<QWidget *>(Btn_FinClip),
                       static_cast<QWidget *>(PanelTrackBar_ClipVideoPL)})
        w->hide();
    // These wait for the event tree: ShowCurrentEventPanel and ShowEventDurationAndStrokes turn
    // them on by what is selected and by whether the tree has nodes.
    for (QToolButton *b : {BtnPlayJugada, BtnPauseJugada, Btn_EditorComenTec, BtnContraer, BtnNoContraer})
        b->setEnabled(false);

    connect(Image_Escudo_EA, &ClickLabel::clicked, this, &TForm_Lumo::Image_Escudo_EAMouseDown);
    connect(Image_Escudo_EB, &ClickLabel::clicked, this, &TForm_Lumo::Image_Escudo_EBMouseDown);
    connect(Image_InfoRap_Logo, &ClickLabel::clicked, this, &TForm_Lumo::Image_InfoRap_LogoClick);
    connect(Panel_TipoCompetic, &ClickLabel::clicked, this, &TForm_Lumo::Panel_TipoCompeticClick);
    connect(Btn_VerActaDigital, &QToolButton::clicked, this, &TForm_Lumo::Btn_VerActaDigitalClick);

    // The event tree scrolls with the wheel and the keys; it shows no bars.
    TreeView_Eventos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TreeView_Eventos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TForm_Lumo::LayoutMatchViewControls()
{
    // Under the tree: the duration strip with its buttons and the trim bar.
    const int w = PanelEventos->width();
    // Once the play button panel exists, LayoutEventsFoot places the foot. Until then the strip is
    // put here, 24 pixels high with a margin of 4: in a panel 500 high it stands at y 472.
    if (PanelBotonesPlay_VideoPL)
        LayoutEventsFoot();
    else
        PanelDuracion_J->setGeometry(4, PanelEventos->height() - 4 - 24, w - 8, 24);
    // Has to come after the strip is placed, because the memo is measured from the strip's y while
    // an event is selected.
    PlaceCommentMemo();
}

void TForm_Lumo::PlaceCommentMemo()
{
    // The memo stands 11 pixels above a line: the panel's foot while a match
    // (or nothing) is chosen, the duration strip while an event is.
    const RichTreeNode *node = TreeView_Eventos->Selected();
    // Level 0 is the root of a match; anything deeper counts as an event here.
    const bool event = node && node->Level() > 0;
    const int y = event ? PanelDuracion_J->y() : PanelEventos->height();
    const int memoHeight = 54;
    // With y 500 the memo runs from 435 to 489, which leaves the 11 pixels. In a panel 300 wide it
    // takes 270: 4 of margin, the memo, 2 of gap, the button of 20 and 4 of margin make up the
    // 300.
    Memo_ComentarioEvento->setGeometry(4, y - memoHeight - 11, PanelEventos->width() - 8 - 22, memoHeight);
    Btn_EditorComenTec->setGeometry(Memo_ComentarioEvento->x() + Memo_ComentarioEvento->width() + 2,
                                    Memo_ComentarioEvento->y(), 20, 20);
    const int treeTop = FlatPanelEventos->y();
    // The tree's frame takes what is left above the memo and overlaps its top line by one pixel,
    // so the two borders show as one. In a very low panel the height would turn negative, hence
    // the floor at 0; the tree inside is 12 pixels lower than its frame.
    FlatPanelEventos->resize(FlatPanelEventos->width(), qMax(0, Memo_ComentarioEvento->y() + 1 - treeTop));
    TreeView_Eventos->resize(TreeView_Eventos->width(), qMax(0, FlatPanelEventos->height() - 12));
    // The search tree lies exactly where the event tree does, so either can be shown in the same
    // place without another layout.
    TreeView_EventosBusqueda->setGeometry(TreeView_Eventos->geometry());
    PanelDuracion_J->setVisible(event);
    if (PanelBotonesPlay_VideoPL)
        PanelBotonesPlay_VideoPL->setVisible(event);
}

// ---------------------------------------------------------------- switching

void TForm_Lumo::HG_ListaMultiPartidosClick(int matchRow)
{
    BusyCursor wait;
    // No switch while an analysis is being saved: the current match, the player and the trees stay
    // as they are until the save is over.
    if (SavingAnalysis || !MainWindow() || !Form_Datos)
        return;
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    if (matchRow < 0 || matchRow >= matches.RowCount())
        return;
    matches.SetCurrentRow(matchRow);
    // Column 8 holds the analysis file. Only its name is kept, and the folder for the captured
    // frames is named after it further down.
    LangText[LangTextArray::kCurrentAnalysisName] = FileNamePart(matches.Cell(8, matchRow));
    if (QWidget *still = findChild<QWidget *>(QStringLiteral("Panel_FotoPlay")))
        still->hide();

    // Only the current match's player is seen and heard.
    CurrentPlayer = MatchPlayer(matchRow);
    // Players are found by object name, VG_Partido and a number; a number without a player gives
    // null and is passed over. All are muted first, and the current one gets its sound back after
    // the loop according to PlayerMuted, so two matches are never heard together.
    for (int r = 0; r <= matches.RowCount(); ++r) {
        if (auto *player = findChild<TVideoEngine *>(QStringLiteral("VG_Partido%1").arg(r))) {
            player->SetMuteAudioRendering(true);
            // The current player is left as it is here; LoadMatchIntoView sizes, shows and raises
            // it once the rest of the match is in view.
            if (player != CurrentPlayer)
                player->hide();
        }
    }
    if (CurrentPlayer)
        CurrentPlayer->SetMuteAudioRendering(PlayerMuted);

    // The match folder receives the frames captured from its video.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString stem = Stem(LangText[LangTextArray::kCurrentAnalysisName]);
    // Without a valid season place there is no folder to work in, and the player's storage path is
    // not touched.
    if (place.IsValid()) {
        MakeFolderPath(place.Folder() + QStringLiteral("Match_DataBase"));
        // The analysis name becomes a folder name, so one that cannot be a path is refused here.
        // For an analysis called "Final.xyz" the folder is Match_DataBase/Final under the season's
        // folder.
        if (IsValidPathName(stem)) {
            const QString folder = place.Folder() + QStringLiteral("Match_DataBase/") + stem;
            MakeFolderPath(folder);
            if (CurrentPlayer)
                CurrentPlayer->SetStoragePath(folder);
        }
    }

    FitStillPictureToVideo();
    BtnMOVIL_Equipos->hide();
    BtnMOVIL_Variables->hide();
    // The subject picked belongs to the match left: nobody is picked in
    // the match shown until the user picks.
    PickSubject(nullptr, nullptr);
    // Goes with the subject just dropped: the description belonged to the match left as well.
    EventDescriptionText.clear();

    // The reference in column 0 is the same number each match root of the event tree carries as
    // its data, which is how a row of the table and a root of the tree are matched.
    const qint64 ref = matches.Cell(0, matchRow).toLongLong();
    RichTreeModel *tree = TreeView_Eventos->Items();
    // Every root gets its state again, not just the old and the new one, so exactly the roots with
    // this reference show as current whatever was marked before.
    for (int i = 0; i < tree->TopLevelCount(); ++i)
        tree->TopLevel(i)->SetStateIndex(tree->TopLevel(i)->Data() == ref ? kCurrentMatchRootState : kMatchRootState);
    // The selection is settled before the view is loaded, because LoadMatchIntoView ends by
    // showing the comment of whatever the event tree has selected.
    KeepSelectionInCurrentMatch();
    LoadMatchIntoView();
}

void TForm_Lumo::KeepSelectionInCurrentMatch()
{
    if (!Form_Datos)
        return;
    TextTable &grid = HyperGrid_Eventos;
    const int row = grid.CurrentRow();
    // Moves the grid off an event of another match. Row 0 and rows without a number are left
    // alone, as they hold no event that could belong to the wrong match.
    if (row > 0 && !grid.Cell(Number, row).isEmpty() && grid.Cell(Match, row) != CurrentMatchRef())
        grid.SetCurrentRow(EventListEnd(grid));
    const RichTreeNode *selected = TreeView_Eventos->Selected();
    // An empty selection stays empty, and a node of the current match stays selected; only a node
    // of another match is replaced.
    if (!selected || InCurrentMatch(selected))
        return;
    grid.SetCurrentRow(EventListEnd(grid));
    // The root of the current match takes the selection, found by its reference, so that the title
    // and the comment speak of the match shown.
    TreeView_Eventos->SetSelected(TreeView_Eventos->Items()->FindByData(CurrentMatchRef().toLongLong(), 0, 0));
}

void TForm_Lumo::LoadMatchIntoView()
{
    // Everything below reads the player without asking again, so a match whose player does not
    // exist is not loaded and the view keeps what it had.
    if (!MainWindow() || !Form_Datos || !CurrentPlayer)
        return;
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const int row = CurrentMatchRow();
    bool refOk = false;
    const int ref = matches.Cell(0, row).toInt(&refOk);
    // A reference that is empty, not a number or negative marks a row without a usable match; the
    // view is left before anything is changed.
    if (!refOk || ref < 0)
        return;
    BusyCursor wait;
    const auto cell = [&](int col) { return matches.Cell(col, row); };

    // 1. Rate and periods.
    VideoFrameRate = CurrentPlayer->PlayerFrameRate();
    // Sets the period frames that later steps rely on: the period graph, the match-sheet row of
    // step 6 and the first seek of step 10. It has to run before all of them.
    ReadTimeReferences(row);
    DrawPeriodGraph(0, GraficaPeriodosTiempo_P, CurrentPlayer);

    // 2-4. Names, colours and short names.
    PanelJugador1_TenisP->setText(cell(1) + u' ');
    PanelJugador2_TenisP->setText(u' ' + cell(2));
    Panel_CampoA->setToolTip(cell(1));
    EA_CronoG->setToolTip(cell(1));
    Panel_CampoB->setToolTip(cell(2));
    EB_CronoG->setToolTip(cell(2));
    QLabel *badges[2] = {EA_CronoG, EB_CronoG};
    QLabel *shortNames[2] = {Panel_EA_Corto, Panel_EB_Corto};
    // The columns come in pairs, one for each side: 23 and 24 hold the colours, 25 and 26 the
    // short names. Side 0 reads 23 and 25, side 1 reads 24 and 26.
    for (int side = 0; side < 2; ++side) {
        ShowTeamColour(side, TextToQColor(cell(23 + side)));
        TeamShortNames[side] = cell(25 + side);
        shortNames[side]->setText(TeamShortNames[side]);
        badges[side]->setText(TeamShortNames[side]);
    }

    // 5. Score.
    const ScorePair score = SplitScore(cell(3));
    PanelJ1_Puntos_P->setText(QString::number(score.a));
    PanelJ2_Puntos_P->setText(QString::number(score.b));

    // 6. The match-sheet row of the frame shown.
    SelectMatchSheetRowAtFrame(CurrentPlayer->PlayerFramePosition());

    // 7. Crests: the stored one, else the own team's, else none.
    ClickLabel *crests[2] = {Image_Escudo_EA, Image_Escudo_EB};
    // Columns 36 and 37 hold the crest files, and columns 1 and 2 the team names compared with the
    // main window's own team.
    for (int side = 0; side < 2; ++side) {
        const QString stored = NormalizeStoredPath(cell(36 + side));
        if (!stored.isEmpty() && QFileInfo(stored).isFile()) {
            LoadImageFile(stored, crests[side]);
        } else if (cell(1 + side) == MainWindow()->Label_EQUIPO1->text()) {
            // The own team's crest path is also written into the match row, so the next load takes
            // it from there as a stored crest, provided the file exists.
            const QString own = Form_Datos->HG_Equipos.Cell(TableStore::TeamCrest, 1);
            LoadImageFile(NormalizeStoredPath(own), crests[side]);
            matches.SetCell(36 + side, row, own);
        } else {
            // Without this the crest of the match shown before would stay beside the wrong team.
            crests[side]->clear();
        }
    }

    // 8. Trees.
    BuildTeamMarkerIcons(1);
    FillTeamTrees();
    LoadVariableTrees(ref);
    ResetTreeHighlights(1, 1);

    // 9. Competition: its colour strip and logo (the default ones without a
    // competition, so that another match's logo never stays).
    Panel_TipoCompetic->setToolTip(cell(5));
    Form_Datos->ShowCompetitionLogo(cell(5), Image_InfoRap_Logo, Panel_TipoCompetic);

    // 10. The video, relocated by the user when it moved.
    try {
        QString video = NormalizeStoredPath(cell(9));
        // False for an empty path and for a folder as well as for a missing file, so all three
        // lead to the question below.
        if (!QFileInfo(video).isFile()) {
            QApplication::beep();
            {
                ModalBoxScope modal(this);
                ShowMessage(MsgIcon::Warning,
                            LangText[1021] + u' ' + LangText[1022] + FileNamePart(cell(9)) + QStringLiteral(")."),
                            LangText[1120]);
            }
            FileDialog *open = DlgOpen();
            // The previous choice is cleared, and the folder the dialog starts in is created first
            // so that it exists when the dialog opens.
            open->FileName.clear();
            open->InitialDir = TForm_Datos::CurrentPlace().Folder() + QStringLiteral("Video_DataBase/");
            MakeFolderPath(open->InitialDir);
            open->Title = LangText[2014];
            open->Filter = VideoFileFilter(LangText[8134]);
            open->FilterIndex = 1;
            bool chosen = false;
            {
                ModalBoxScope modal(this);
                chosen = open->Execute(this);
            }
            // Cancelling ends the load here: steps 1 to 9 are done, the stored video path is
            // unchanged, and the player is not brought forward.
            if (!chosen)
                return;
            // The moved video opens at once and its new place reaches the
            // record with the next save.
            matches.SetCell(9, row, open->FileName);
            MarkMatchChanged(row);
            CurrentPlayer->SetPlayerFileName(open->FileName);
            // A video that will not open goes to the handler below, which shows the same kind of
            // message as any other failure of this step.
            if (!CurrentPlayer->OpenPlayer())
                throw std::runtime_error("the chosen video cannot be opened");
            // Step 1 read the rate and the periods before this video was open, so both are read
            // again; the seek just below depends on the new PeriodFrames.
            VideoFrameRate = CurrentPlayer->PlayerFrameRate();
            ReadTimeReferences(row);
            video = open->FileName;
        }
        const qint64 frame = CurrentPlayer->PlayerFramePosition();
        PlaceSeekMarker(frame);
        // A player still on frame 0 or 1 has not been moved yet, so it goes to PeriodFrames[1]:
        // with 1500 there it jumps to frame 1500, and with 0 or less it goes to 0. A player
        // standing on frame 8000 keeps its place, so coming back to a match does not lose the
        // position.
        if (CurrentPlayer->PlayerFrameRate() > 0 && (frame == 0 || frame == 1))
            CurrentPlayer->SetPlayerFramePosition(PeriodFrames[1] < 1 ? 0 : PeriodFrames[1]);
        // Runs after the seek, so the marker shows where the video ended up and not where it was.
        UpdateTimelinePositionMarker(1);
        CurrentPlayer->setGeometry(0, 0, PanelVideoPartido->width(), PanelVideoPartido->height());
        CurrentPlayer->show();
        // The video is raised over its neighbours first, then the transport and the button panel
        // over it. In the other order the video would cover its own controls.
        CurrentPlayer->raise();
        if (QWidget *transport = findChild<QWidget *>(QStringLiteral("PanelPlayPartido")))
            transport->raise();
        PanelBotonesPartido->raise();
    } catch (const std::exception &e) {
        // Qt keeps override cursors on a stack. One is taken off for the message and one put back
        // below, so the depth is unchanged when the BusyCursor of this method ends.
        QApplication::restoreOverrideCursor();
        QApplication::beep();
        {
            ModalBoxScope modal(this);
            ShowMessage(MsgIcon::Warning, LangText[1021], LangText[1119]);
        }
        WriteLog(QStringLiteral("Exception: VDEO9227 ") + QString::fromLocal8Bit(e.what()));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }

    // 11-12. Search marks, and the comment of what the event tree has chosen
    // (the match's own only when its root is the one chosen).
    if (TagOf(Panel_Menu_Lumo) == 1) {
        DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
        UpdateTimelinePositionMarker(1);
    }
    ShowSelectedComment();
}

void TForm_Lumo::ShowTeamColour(int side, const QColor &colour)
{
    // The colour of one side goes to three places and into TeamColors. The swatch takes it through
    // its palette, the pitch half and the badge through a style sheet; the badge also gets a text
    // colour chosen to be read on that background.
    QFrame *swatches[2] = {PanelColorJ1_P, PanelColorJ2_P};
    QLabel *badges[2] = {EA_CronoG, EB_CronoG};
    QFrame *pitchSides[2] = {Panel_CampoA, Panel_CampoB};
    TeamColors[side] = colour;
    QPalette pal = swatches[side]->palette();
    pal.setColor(QPalette::Window, colour);
    swatches[side]->setPalette(pal);
    Paint(pitchSides[side], colour);
    Paint(badges[side], colour, TextColorOn(colour));
}

// ---------------------------------------------------------------- trees

bool TForm_Lumo::FillTeamTree(TrcTreeView *tree, const QString &column, int selectedDefault, int rootSelected)
{
    // Fills one team tree from a call-up column: the first record names the team and becomes the
    // root, each later one becomes a player under it. Without records the method returns false and
    // the tree keeps its nodes, since the clearing comes after this test.
    const QVector<QStringList> records = TeamCallUpRecords(column);
    if (records.isEmpty())
        return false;
    RichTreeModel *items = tree->Items();
    items->Clear();
    RichTreeNode *root = items->AddChild(nullptr, records[0].value(0));
    root->SetImageIndex(10);
    root->SetSelectedIndex(rootSelected);
    const bool search = TagOf(Panel_Menu_Lumo) == 1;
    for (int i = 1; i < records.size(); ++i) {
        const QStringList &f = records[i];
        RichTreeNode *player = items->AddChild(root, f.value(0));
        // In search mode every player shows picture 153; otherwise the picture follows from the
        // player's own record.
        player->SetImageIndex(search ? 153 : CallUpImage(f));
        bool ok = false;
        // Field 5 gives the picture for a selected player. "154" or " 154 " is used as 154; an
        // empty field, a word or "-1" falls back to the default the caller passes for its side.
        const int selected = f.value(5).trimmed().toInt(&ok);
        player->SetSelectedIndex(ok && selected >= 0 ? selected : selectedDefault);
    }
    SetTreeNodeBold(root, true);
    return true;
}

void TForm_Lumo::FillTeamTrees()
{
    if (!Form_Datos)
        return;
    const TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    const int row = CurrentMatchRow();
    // Both call-ups are needed. With either one empty, neither tree is touched, so the two trees
    // never come from different matches through this method.
    if (m.Cell(27, row).isEmpty() || m.Cell(28, row).isEmpty())
        return;
    TreeView_Equipo1->BeginUpdate();
    TreeView_Equipo2->BeginUpdate();
    // A destructor ends the update, so the trees are released on every way out, an exception
    // included. A tree left between BeginUpdate and EndUpdate would no longer show its changes.
    struct Resume {
        TForm_Lumo *w;
        ~Resume()
        {
            // Expanded once the views know the new nodes.
            for (TrcTreeView *t : {w->TreeView_Equipo1, w->TreeView_Equipo2}) {
                t->EndUpdate();
                t->FullExpand();
                t->viewport()->update();
            }
        }
    } resume{this};
    // The last two numbers are the selected pictures of the side: 154 for players and 1 for the
    // root here, 155 and 2 for the other team.
    FillTeamTree(TreeView_Equipo1, m.Cell(27, row), 154, 1);
    FillTeamTree(TreeView_Equipo2, m.Cell(28, row), 155, 2);

    // The current subject is chosen again in the tree that holds it.
    if (TagOf(Panel_Menu_Lumo) == 0 && !EventSubjectText.isEmpty()) {
        // Clearing the trees destroyed the selected node, so the subject is looked up by its text,
        // the only part of it that outlives the rebuild.
        RichTreeNode *found = nullptr;
        TrcTreeView *trees[2] = {TreeView_Equipo1, TreeView_Equipo2};
        for (int side = 0; side < 2 && !found; ++side) {
            RichTreeNode *root = trees[side]->Items()->GetFirstNode();
            if (!root)
                continue;
            // The subject text starts with the short name, or with the root's text when there is
            // none. With the short name "ABC", "ABC" picks the root and "ABC --> Keeper" picks the
            // player Keeper. The search stops at the first hit, so the first team wins if both
            // have the same text.
            const QString team = TeamShortNames[side].isEmpty() ? root->Text() : TeamShortNames[side];
            if (EventSubjectText == team) {
                found = root;
            } else {
                for (int i = 0; i < root->Count() && !found; ++i)
                    if (EventSubjectText == team + QStringLiteral(" --> ") + root->Item(i)->Text())
                        found = root->Item(i);
            }
            if (found)
                trees[side]->SetSelected(found);
        }
        if (found)
            Destacar_EquipoJugador_Seleccionado();
    }
    BuildTeamMarkerIcons(1);
}

void TForm_Lumo::LoadVariableTrees(int matchRef)
{
    if (!Form_Datos)
        return;
    // Groups are numbered from 1 to 5 and this array from 0, hence the "group - 1" below.
    TrcTreeView *trees[5] = {TreeViewVariables_G1, TreeViewVariables_G2, TreeViewVariables_G3, TreeViewVariables_G4,
                             TreeViewVariables_G5};
    // All five trees are emptied before anything is read, so a failure halfway cannot leave
    // variables of the match shown before.
    for (TrcTreeView *t : trees) {
        t->BeginUpdate();
        t->Items()->Clear();
    }
    const TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    const int row = m.FindRow(0, QString::number(matchRef));
    try {
        // Holds the latest node of each level in the current group; a node of level n hangs from
        // last[n - 1]. The array and the five trees require MatchVariableNodes to give levels from
        // 0 to 15 and groups from 1 to 5.
        RichTreeNode *last[16] = {};
        int group = 0;
        for (const MatchVariableNode &v : MatchVariableNodes(Form_Datos->HyperGrid_Lumo_Variables,
                                                        QString::number(matchRef))) {
            // A new group starts without parents, otherwise its first child could be hung under a
            // node that lives in another tree.
            if (v.group != group) {
                std::fill(std::begin(last), std::end(last), nullptr);
                group = v.group;
            }
            RichTreeModel *items = trees[v.group - 1]->Items();
            RichTreeNode *node = nullptr;
            if (v.level == 0) {
                node = items->AddChild(nullptr, v.text);
                SetTreeNodeBold(node, true);
            } else if (last[v.level - 1]) {
                node = items->AddChild(last[v.level - 1], v.text);
            } else {
                continue; // a child without a parent above it
            }
            // Forgets this level and all below it before the new node is stored. For levels 0, 1,
            // 2, 1, 3 the second 1 clears the 2, so the 3 finds no parent and is skipped rather
            // than attached to the wrong branch.
            std::fill(std::begin(last) + v.level, std::end(last), nullptr);
            last[v.level] = node;
            node->SetImageIndex(v.image);
            node->SetSelectedIndex(v.image);
            // The variable's reference travels with the node, so the variable can be found again
            // from the tree without its text.
            node->SetData(v.ref);
            // Badge r belongs to the variable of row r of this window's table.
            if (v.hotKey)
                node->SetStateIndex(v.row);
        }
        // Draws the pictures that the state indexes set in the loop refer to; both use the
        // variable's row as the number, so they must come from the same list.
        DrawMatchHotKeyBadges(QString::number(matchRef));
        // The trees show the pictures the hot-key button stands for; a button
        // left down while the hot keys were turned off elsewhere comes up.
        if (Btn_TeclasRapidas && Btn_TeclasRapidas->isChecked() && Program().ShowHotKeysOption != 1)
            Btn_TeclasRapidas->setChecked(false);
        ShowVariableImages(true);
        QToolButton *groups[5] = {BtnVariables_G1, BtnVariables_G2, BtnVariables_G3, BtnVariables_G4, BtnVariables_G5};
        for (int g = 0; g < 5; ++g) {
            // Columns 41 to 45 describe the five groups. A match that is not in the table gives an
            // empty text, which replaces the tooltips of the match before.
            const QString cell = row >= 0 ? m.Cell(41 + g, row) : QString();
            groups[g]->setToolTip(GroupName(cell));
            trees[g]->setToolTip(GroupDescription(cell));
        }
    } catch (const std::exception &e) {
        QApplication::beep();
        {
            ModalBoxScope modal(this);
            ShowMessage(MsgIcon::Information, LangText[1050], LangText[1014]);
        }
        WriteLog(QStringLiteral("Exception: CVAR2777 ") + QString::fromLocal8Bit(e.what()));
    }
    // Also reached after a failure, because the handler above does not pass the exception on. The
    // updates begun at the top are closed here in both cases.
    for (TrcTreeView *t : trees) {
        t->EndUpdate();
        t->FullExpand();
    }
}

void TForm_Lumo::DrawMatchHotKeyBadges(const QString &matchRef)
{
    if (!MainWindow() || !Form_Datos)
        return;
    // Walks the same list as LoadVariableTrees and touches only variables with a hot key. White is
    // passed as the fallback for a colour text that gives none.
    for (const MatchVariableNode &v : MatchVariableNodes(Form_Datos->HyperGrid_Lumo_Variables, matchRef))
        if (v.hotKey)
            PutHotKeyBadge(Pictures().ImageList_TeclasRapidas, v.row, v.key, TextToQColor(v.colour, Qt::white));
}

// ---------------------------------------------------------------- score and sheet

void TForm_Lumo::SelectMatchSheetRowAtFrame(qint64 frame)
{
    if (!Form_Datos)
        return;
    TextTable &sheet = Form_Datos->HG_ActaDigital;
    const QString match = CurrentMatchRef();
    // PeriodFrames[1] must already belong to this match, so ReadTimeReferences comes first when a
    // match is loaded.
    const int row = MatchSheetRowAtFrame(sheet, match, frame, PeriodFrames[1]);
    sheet.SetCurrentRow(row);
    // Once goals or cards are on the sheet (also in a match loaded again),
    // the scoreboard shows the score of the sheet at the frame shown, not
    // the score the match was set up with.
    if (MatchSheetHasEntries(sheet, match)) {
        // Counts only up to the row just found, so moving the video back also takes the score
        // back. Without entries the labels keep what they show, which after a load is the set-up
        // score.
        const SheetTally tally = TallyMatchSheet(sheet, match, row);
        PanelJ1_Puntos_P->setText(QString::number(tally.goalsA));
        PanelJ2_Puntos_P->setText(QString::number(tally.goalsB));
    }
}

void TForm_Lumo::ShowScoreAndLineups(int /*ignored*/)
{
    if (!Form_Datos)
        return;
    // Declared before the tree guard below, so it is destroyed after it: the trees end their
    // updates first and the window's lock is given back last.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 60, this);
    // Rebuilds the trees from the call-ups, which removes the pictures and moves of earlier cards.
    // Without it, going back to a row before a card would leave the player marked.
    FillTeamTrees();
    // FillTeamTrees has already ended its own update, so a new one is opened for the changes made
    // by the cards.
    TreeView_Equipo1->BeginUpdate();
    TreeView_Equipo2->BeginUpdate();
    struct Resume {
        TForm_Lumo *w;
        ~Resume()
        {
            w->TreeView_Equipo1->EndUpdate();
            w->TreeView_Equipo2->EndUpdate();
        }
    } resume{this};
    const TextTable &sheet = Form_Datos->HG_ActaDigital;
    // Goals and cards are counted up to the sheet's current row, so that row has to be set before
    // this method is called.
    const SheetTally tally = TallyMatchSheet(sheet, CurrentMatchRef(), sheet.CurrentRow());
    TrcTreeView *trees[2] = {TreeView_Equipo1, TreeView_Equipo2};
    for (const SheetCard &card : tally.cards) {
        RichTreeModel *items = trees[card.team - 1]->Items();
        RichTreeNode *root = items->GetFirstNode();
        if (!root)
            continue;
        RichTreeNode *player = nullptr;
        // Players are matched by their shown name, and the first with that text is taken. A card
        // whose player is not in the tree is passed over.
        for (int i = 0; i < root->Count() && !player; ++i)
            if (root->Item(i)->Text() == card.player)
                player = root->Item(i);
        if (!player)
            continue;
        // Code 158 changes pictures only: 158, and 160 or 161 when selected, by team. Any other
        // code uses 162 with 164 or 165. Cards are applied in the order of the tally, so a later
        // card of the same player replaces the pictures of an earlier one.
        if (card.code == 158) {
            player->SetImageIndex(158);
            player->SetSelectedIndex(card.team == 1 ? 160 : 161);
        } else {
            // A sent-off player goes to the end of the team.
            items->MoveTo(player, root, RichTreeModel::Attach::AddChild);
            player->SetImageIndex(162);
            player->SetSelectedIndex(card.team == 1 ? 164 : 165);
        }
    }
    PanelJ1_Puntos_P->setText(QString::number(tally.goalsA));
    PanelJ2_Puntos_P->setText(QString::number(tally.goalsB));
    RefreshMatchRootCaptions();
}

void TForm_Lumo::RefreshMatchRootCaptions()
{
    // The sheet changed: each match root shows the score its sheet counts now,
    // in the tree shown and in the full tree kept while searching.
    const EventRegister reg = MakeRegister();
    // Both trees are brought up to date here, so leaving the search does not bring back an old
    // score.
    for (TrcTreeView *tree : {TreeView_Eventos, TreeView_EventosBusqueda}) {
        RichTreeModel *items = tree->Items();
        for (int i = 0; i < items->TopLevelCount(); ++i) {
            RichTreeNode *root = items->TopLevel(i);
            const QString caption = reg.RootCaption(int(root->Data()));
            // Only a caption that differs is written, which spares the tree needless changes when
            // the score stayed the same.
            if (root->Text() != caption)
                root->SetText(caption);
        }
    }
    // The title repeats a root's caption only while a root is selected; for an event it is made
    // from other nodes and needs no refresh.
    if (const RichTreeNode *selected = TreeView_Eventos->Selected(); selected && selected->Level() == 0)
        UpdateMatchTitle();
}

void TForm_Lumo::Btn_VerActaDigitalClick()
{
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
}

// ---------------------------------------------------------------- event panel

void TForm_Lumo::UpdateMatchTitle()
{
    const RichTreeNode *node = TreeView_Eventos->Selected();
    QString title;
    if (!node) {
        title = LangText[9025];
    } else if (node->Level() == 0) {
        title = node->Text();
    } else {
        const bool wide = PanelTituloPartido->width() >= 350;
        // A node of level 1 is its own sequence; a deeper one takes its parent. From a width of
        // 350 the title shows the label and the sequence, while at 349 there is only room for the
        // selected node's own text.
        const RichTreeNode *sequence = node->Level() == 1 ? node : node->Parent();
        if (wide)
            title = LangText[9023] + QStringLiteral(":  ") + sequence->Text();
        else
            title = node->Text();
    }
    PanelTituloPartido->setText(title);
}

void TForm_Lumo::ShowCurrentEventPanel()
{
    // While the tree is being rebuilt its selection is not settled, so nothing is laid out or
    // shown from it.
    if (TreeRebuilding)
        return;
    const RichTreeNode *node = TreeView_Eventos->Selected();
    // Decides first whether the duration strip is visible; the children shown further down can
    // only appear inside a visible strip.
    PlaceCommentMemo();
    ShowSelectedComment();
    if (node && node->Level() == 0) {
        Memo_ComentarioEvento->raise();
        FlatPanelEventos->raise();
        // The trim controls are not hidden one by one for a match, because the strip around them
        // is hidden already.
        BtnPlayJugada->setEnabled(false);
        BtnPauseJugada->setEnabled(false);
        Label_PanelDuracion->clear();
    } else if (node) {
        // The node carries the event's number, which finds its row in the grid. If there is no
        // such row the trim bar is not redrawn.
        const int row = FindEventRow(HyperGrid_Eventos, node->Data());
        if (row > 0)
            DrawClipTrimBar(CellNumber(HyperGrid_Eventos, Start, row), CellNumber(HyperGrid_Eventos, End, row));
        for (QWidget *w : {static_cast<QWidget *>(Btn_IniClip), static_cast<QWidget *>(Btn_FinClip),
                           static_cast<QWidget *>(Label_PanelDuracion),
                           static_cast<QWidget *>(PanelTrackBar_ClipVideoPL),
                           static_cast<QWidget *>(PositionTrackBar_IniJ),
                           static_cast<QWidget *>(PositionTrackBar_FinJ)})
            w->show();
    }
    // With nothing selected the comment box still takes the click and the
    // keyboard, and discards what is typed: a disabled box would leave the
    // keys where they were, where Space or an arrow acts on the video.
    Memo_ComentarioEvento->setReadOnly(node == nullptr);
    Btn_EditorComenTec->setEnabled(node != nullptr);
    if (!node) {
        BtnPlayJugada->setEnabled(false);
        BtnPauseJugada->setEnabled(false);
        for (QWidget *w : {static_cast<QWidget *>(Btn_IniClip), static_cast<QWidget *>(Btn_FinClip),
                           static_cast<QWidget *>(PanelTrackBar_ClipVideoPL)})
            w->hide();
    }
    // Collapsing and expanding concern the whole tree, so these two buttons depend on its having
    // nodes and not on a selection.
    const bool any = TreeView_Eventos->Items()->Count() > 0;
    BtnContraer->setEnabled(any);
    BtnNoContraer->setEnabled(any);
    UpdateMatchTitle();
}

void TForm_Lumo::ShowEventDurationAndStrokes()
{
    const RichTreeNode *node = TreeView_Eventos->Selected();
    // A match root or an empty selection gives -1, which fails the row test below and clears the
    // duration.
    const int row = node && node->Level() > 0 ? FindEventRow(HyperGrid_Eventos, node->Data()) : -1;
    const double rate = CurrentPlayer ? CurrentPlayer->PlayerFrameRate() : VideoFrameRate;
    // Guards the division below: a rate under one half, such as that of a player without a video,
    // rounds to 0 and no duration is shown.
    const qint64 rounded = qRound64(rate);
    // An event needs a positive length both in the grid and in the current start and end, and its
    // type must not be 4. The same answer switches the play buttons.
    const bool show = row > 0 && rounded != 0
                      && CellNumber(HyperGrid_Eventos, End, row) - CellNumber(HyperGrid_Eventos, Start, row) > 0
                      && CurrentEventEnd - CurrentEventStart > 0
                      && HyperGrid_Eventos.Cell(Type, row) != QLatin1String("4");
    if (show) {
        // The length in frames divided by the rate gives seconds: from 1000 to 1250 at 25 frames a
        // second makes 10, and 260 frames make 10.4, rounded to 10.
        const qint64 seconds = qRound64(double(CurrentEventEnd - CurrentEventStart) / rate);
        Label_PanelDuracion->setText(LangText[9012] + QStringLiteral(": ") + MatchClockText(seconds, 2));
    } else {
        Label_PanelDuracion->clear();
    }
    BtnPlayJugada->setEnabled(show);
    BtnPauseJugada->setEnabled(show);
}

void TForm_Lumo::RefreshEventPanel()
{
    // The order matters: the first call places the strip and clears the duration for a match, the
    // second then has the last word on the duration text and the play buttons.
    ShowCurrentEventPanel();
    ShowEventDurationAndStrokes();
}

// ---------------------------------------------------------------- lifecycle

void TForm_Lumo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Only a show asked for by the program counts as opening the window.
    if (!event->spontaneous())
        FormShow();
}

void TForm_Lumo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The same event reports gaining and losing the front, so the window's present state decides
    // which of the two handlers runs.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
}

void TForm_Lumo::FormShow()
{
    // The reports window lays out its menu again beside this one once it
    // has its menu layout.
    TakeKeyboard();
}

void TForm_Lumo::TakeKeyboard()
{
    // Left to the window system, the keyboard would go to the first control
    // that takes it (the feedback button of the top bar), or stay with a
    // field of an earlier session: a Space for the video would press that
    // button too. Given to the window itself (now, or as it next comes in
    // front), the keys are the window's own and Tab goes on from there.
    setFocus(Qt::OtherFocusReason);
}

void TForm_Lumo::FormActivate()
{
    TrimWorkingSet();
    if (MainWindow()) {
        // The title and its style are copied at each activation, so a change made in the main
        // window meanwhile appears here when the user comes back.
        LabelTitulo01FormLumo->setText(MainWindow()->LabelTitulo01->text());
        LabelTitulo01FormLumo->setStyleSheet(MainWindow()->LabelTitulo01->styleSheet() + QStringLiteral("padding-left:6px;"));
        LayoutPanelInsides();
    }
}

void TForm_Lumo::FormDeactivate()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}
