// Events out of the analysis window: the ";"-separated export of the event
// tree, and the clip jobs of an event (queued for the export panel, the
// panel opened on them, the queued mark taken away).
#include "analysis/Unit_Lumo.h"
#include "analysis/Unit_LumoParts.h"

#include "analysis/EventExport.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/Formats.h"
#include "options/ClipJobRecord.h"
#include "options/ExportClipTree.h"
#include "options/UnitOptions.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RichTree.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "app/ProgramState.h"
#include "teams/TeamServices.h"
#include "teams/PendingClipJobs.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"

#include <QFileInfo>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QToolButton>

#include <exception>
#include <memory>

using namespace LumoParts;

// The buttons are made from a table and the signals are wired last, once each sender exists. The
// context menu actions connected at the end are not made here, so they must exist before this
// runs.
void TForm_Lumo::CreateExportControls()
{
    // Each entry holds the address of a member pointer, so the loop can store the new button in
    // its own field; the hint is an index into LangText.
    const struct {
        QToolButton **button;
        const char *name;
        int hint;
        const char *glyph;
    } buttons[] = {
        {&Btn_ImportEvents, "Btn_ImportEvents", 8534, "document-open"},
        {&BtnExportarCSV, "BtnExportarCSV", 8535, "document-save-as"},
        {&Btn_PanelGrabac, "Btn_PanelGrabac", 8536, "media-record"},
    };
    for (const auto &b : buttons) {
        *b.button = MakeButton(PanelBotonesEventos, b.name, QString(), LangText[b.hint]);
        (*b.button)->setIcon(QIcon(Glyph(QString::fromLatin1(b.glyph), {16, 16}, QColor(0x60, 0x60, 0x60))));
    }
    // The grid's panel is laid out for every export but stays hidden.
    PanelExportar = MakePanel(Panel2Lumo, "PanelExportar");
    PanelExportar->hide();
    PanelCapExport = MakeHeader(PanelExportar, "PanelCapExport", LangText[8537]);
    Btn_CerrarExport = MakeButton(PanelExportar, "Btn_CerrarExport", QStringLiteral("×"), LangText[8538]);
    BtnExportarCSV2 = MakeButton(PanelExportar, "BtnExportarCSV2", QString(), LangText[8535]);
    HyperGrid_Export.setObjectName(QStringLiteral("HyperGrid_Export"));
    ExportCSVDialog = new FileDialog(DialogKind::SaveFile, QStringLiteral("ExportCSVDialog"), this);
    ExportCSVDialog->Title = LangText[8539];
    ExportCSVDialog->Filter = LangText[8146] + QStringLiteral(" (*.csv)|*.csv");
    ExportCSVDialog->DefaultExt = QStringLiteral("csv");

    // This one reacts to the press, not the click: the save dialog opens while the button is still
    // down, which is why the handler lifts it itself at the end.
    connect(BtnExportarCSV, &QToolButton::pressed, this, &TForm_Lumo::BtnExportarCSVMouseDown);
    connect(BtnExportarCSV2, &QToolButton::clicked, this, &TForm_Lumo::BtnExportarCSV2Click);
    connect(Btn_CerrarExport, &QToolButton::clicked, this, &TForm_Lumo::Btn_CerrarExportClick);
    connect(Btn_PanelGrabac, &QToolButton::clicked, this, &TForm_Lumo::Btn_PanelGrabacClick);
    connect(Btn_ImportEvents, &QToolButton::clicked, this, [] { ShowFeatureUnavailable(); });
    connect(GuardarParaExportar1, &QAction::triggered, this, &TForm_Lumo::GuardarParaExportar1Click);
    connect(Desmarcar1, &QAction::triggered, this, &TForm_Lumo::Desmarcar1Click);
    connect(AbrirenPaneldeExportacin1, &QAction::triggered, this, &TForm_Lumo::AbrirenPaneldeExportacin1Click);
    connect(Grabarclipdevdeo1, &QAction::triggered, this, &TForm_Lumo::Grabarclipdevdeo1Click);
}

// ---------------------------------------------------------------- CSV export

double TForm_Lumo::MatchFrameRateOf(const QString &matchRef) const
{
    if (!Form_Datos)
        return 0;
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    // An empty reference counts as not found without a search, and then gives the rate 0 like an
    // unknown one.
    const int row = matchRef.isEmpty() ? -1 : matches.FindRow(0, matchRef);
    if (row < 0)
        return 0;
    // An open player's rate goes before the stored ones, but a player reporting 0 falls through to
    // the row. With a player at 0, column 19 blank and column 10 holding 25, the result is 25.
    if (const TVideoEngine *player = MatchPlayer(row); player && player->PlayerFrameRate() > 0)
        return player->PlayerFrameRate();
    // A match without its player: the rate its row keeps.
    for (int col : {19, 10})
        if (const auto rate = ParseNumber(matches.Cell(col, row)); rate && *rate > 0)
            return *rate;
    // Zero stands for "rate unknown"; callers must not divide by it unchecked.
    return 0;
}

// Rebuilds the export grid from the tree as it stands and goes straight on to the save dialog. The
// panel is only given its place and size; nothing here shows it.
void TForm_Lumo::BtnExportarCSVMouseDown()
{
    BusyCursor busy;
    try {
        // The export panel takes the exact place of the timeline, or of the insert panel when the
        // timeline is hidden. Its position is mapped into Panel2Lumo, which must therefore be an
        // ancestor of both.
        QWidget *over = PanelCronograma->isVisible() ? PanelCronograma : PanelInsertEvent;
        PanelExportar->setGeometry(QRect(over->mapTo(Panel2Lumo, QPoint(0, 0)), over->size()));
        PanelCapExport->setGeometry(0, 0, PanelExportar->width(), PanelCapExport->height());
        Btn_CerrarExport->setGeometry(PanelExportar->width() - 22, 0, 22, PanelCapExport->height());
        // A flat copy of the tree in node order: level, key and caption are all the grid builder
        // gets to see of it, and it looks up the rest in the event grid by key.
        QVector<ExportNode> nodes;
        for (const RichTreeNode *n : TreeView_Eventos->Items()->Nodes())
            nodes.append({n->Level(), n->Data(), n->Text()});
        BuildEventExportGrid(HyperGrid_Export, nodes, HyperGrid_Eventos,
                             [this](const QString &ref) { return MatchFrameRateOf(ref); });
        BtnExportarCSV2Click();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: EXPC1101 ") + QString::fromLocal8Bit(e.what()));
    }
    // The button's look and the cursor come back on every way out.
    BtnExportarCSV->setDown(false);
}

// Saves what HyperGrid_Export holds at this moment and does not rebuild it. Events changed since
// the last BtnExportarCSVMouseDown are therefore not in the file when this is reached from the
// panel's own button.
void TForm_Lumo::BtnExportarCSV2Click()
{
    BusyCursor busy;
    const QStringList lines = EventExportLines(HyperGrid_Export);
    ExportCSVDialog->InitialDir = Program().DataRoot;
    ExportCSVDialog->FileName.clear();
    ModalBoxScope modal(this);
    if (!ExportCSVDialog->Execute(this))
        return;
    // The path written may differ from the name chosen in the dialog, so the log and the message
    // below use this one.
    const QString path = EventExportFileName(ExportCSVDialog->FileName);
    QString error;
    if (const WriteResult written = WriteEventExport(path, lines, &error); !written) {
        // The earlier file stays as it was; the user hears of it.
        WriteLog(QStringLiteral("Exception: EXPC1102 ") + path + QStringLiteral(": ") + error);
        ShowMessage(MsgIcon::Warning,
                    LangText[1996] + QStringLiteral(" EXPC1102\n") + path + WriteFaultLine(written),
                    LangText[1006]);
    }
}

void TForm_Lumo::Btn_CerrarExportClick()
{
    PanelExportar->hide();
}

// ---------------------------------------------------------------- clip jobs

RichTreeNode *TForm_Lumo::SelectedEventNode(int *row) const
{
    // Gives the selected node only if it is an event with a row in the grid. Match roots lie at
    // level 0 and yield null; the caller's row is written on success alone and otherwise keeps its
    // value.
    RichTreeNode *node = TreeView_Eventos->Items()->Selected();
    if (!node || node->Level() < 1)
        return nullptr;
    const int r = FindEventRow(HyperGrid_Eventos, node->Data());
    if (r < 0)
        return nullptr;
    if (row)
        *row = r;
    return node;
}

// Needs an open CurrentPlayer, which is not checked here, and a node and row of the same event:
// the caption comes from the node, the frames and the number from the row.
QStringList TForm_Lumo::EventClipRecord(const RichTreeNode *node, int row) const
{
    ClipRecordInputs in;
    in.SourceVideo = CurrentPlayer->PlayerFileName();
    // The clip goes beside its video: for /games/a.mp4 the folder is "/games/", with the closing
    // slash added because absolutePath leaves it off.
    in.DestinationFolder = QFileInfo(in.SourceVideo).absolutePath() + QLatin1Char('/');
    in.OutputName = ClipOutputFileName(in.DestinationFolder, node->Text(), QStringLiteral(".wmv"));
    in.FrameRate = CurrentPlayer->PlayerFrameRate();
    in.InFrame = HyperGrid_Eventos.Cell(EventCol::Start, row);
    in.OutFrame = HyperGrid_Eventos.Cell(EventCol::End, row);
    in.Video = QSize(CurrentPlayer->VideoWidth(), CurrentPlayer->VideoHeight());
    in.PlayerMuted = CurrentPlayer->MuteAudioRendering();
    in.PlayerVolume = CurrentPlayer->AudioVolume();
    if (Form_Datos) {
        const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        // Match and event number together identify the job later: PrepareClipExportPanel compares
        // the same column 8 and the same Number cell with the stored record, so both places must
        // change together.
        in.Match = matches.Cell(8, qMax(0, matches.CurrentRow()));
        in.MarkControl = Form_Datos->Image_Positivo->size();
        in.MarkPictureWidth = Form_Datos->Image_Positivo->pixmap().width();
    }
    in.Event = HyperGrid_Eventos.Cell(EventCol::Number, row);
    in.Text = node->Text();
    return BuildClipRecord(in, kAnalysisRecordLines);
}

// The queued state is kept twice, as "3" in the event's row and as state 3 on its node, and both
// must agree. The match is not marked as changed here; callers do that.
void TForm_Lumo::MarkEventQueued(RichTreeNode *node, int row)
{
    HyperGrid_Eventos.SetCell(EventCol::Adjusted, row, QStringLiteral("3"));
    TreeView_Eventos->Items()->BeginUpdate();
    node->SetStateIndex(3);
    TreeView_Eventos->Items()->EndUpdate();
    TreeView_Eventos->viewport()->update();
}

void TForm_Lumo::GuardarParaExportar1Click()
{
    int row = -1;
    RichTreeNode *node = CurrentPlayer ? SelectedEventNode(&row) : nullptr;
    if (!node)
        return;
    BusyCursor busy;
    QString why;
    WriteResult written;
    const QString user = Program().CurrentUserName;
    try {
        const QStringList record = EventClipRecord(node, row);
        // The record stays in ExportClip_TXT when no user is set, as the return below comes before
        // the clearing. With a user it is cleared after the write attempt, whether that succeeded
        // or not.
        ExportClip_TXT = record;
        if (user.isEmpty())
            return;
        const QString folder = ClipJobFolder(Program().DataRoot, user);
        // Preset so that an empty file name still carries a fault into the result; a missing name
        // and a failed write then share the one report below.
        WriteFault fault = WriteFault::Other;
        const QString name = NextClipJobFileName(folder, &why, &fault);
        written = name.isEmpty() ? WriteResult{fault, why} : WriteClipJob(folder, name, record);
        ExportClip_TXT.clear();
    } catch (const std::exception &e) {
        written = NotWritten(QString::fromLocal8Bit(e.what()));
    }
    if (!written) {
        // The event keeps its mark: nothing is queued.
        WriteLog(QStringLiteral("Exception: GCEX8391 ") + written.error);
        ShowMessage(MsgIcon::Warning,
                    QStringLiteral("Error code: GCEX8391") + WriteFaultLine(written),
                    LangText[1006]);
        return;
    }
    // Only reached once the job file is written, so an event never shows as queued here without
    // its job.
    MarkEventQueued(node, row);
    MarkMatchChanged();
}

// Takes back the mark in the grid and on the node; the job file itself is left in its folder.
void TForm_Lumo::Desmarcar1Click()
{
    RichTreeNode *node = TreeView_Eventos->Items()->Selected();
    if (!node)
        return;
    const int row = node->Level() >= 1 ? FindEventRow(HyperGrid_Eventos, node->Data()) : -1;
    if (row >= 0) {
        const QString mark = HyperGrid_Eventos.Cell(EventCol::Adjusted, row);
        // Only "3" and "4" go back to "2". An event with another mark, say "1", keeps it.
        if (mark == QLatin1String("3") || mark == QLatin1String("4")) {
            HyperGrid_Eventos.SetCell(EventCol::Adjusted, row, QStringLiteral("2"));
            node->SetStateIndex(2);
        }
    }
    MarkMatchChanged();
}

// Builds the panel and hands it over to the caller, who must delete it. Null comes back only when
// an event's job is wanted and no user is set. With findEventJob the selection ends on that job if
// it is found, otherwise on the first item.
TForm_Options *TForm_Lumo::PrepareClipExportPanel(bool findEventJob)
{
    auto *options = new TForm_Options(this);
    options->ShowOptionsMode(11);
    ScanPendingClipExports();
    QTreeWidget *tree = options->TV_ExportClips;
    tree->sortItems(0, Qt::AscendingOrder);
    tree->expandAll();
    QTreeWidgetItem *first = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr;
    // Counts nodes of every level, so a single group with two clips gives 3. A tree of one node or
    // none gets no selection.
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++nodes;
    if (!findEventJob) {
        if (nodes > 1 && first)
            tree->setCurrentItem(first);
        options->UpdateExportClipCounters();
        return options;
    }
    options->UpdateExportClipCounters();
    const QString user = Program().CurrentUserName;
    if (user.isEmpty()) {
        delete options;
        return nullptr;
    }
    // The event's job: the one whose record names this match's file and
    // this event's number.
    int found = 0;
    // With no event selected, found stays 0 and the panel simply opens on its first item.
    int row = -1;
    if (SelectedEventNode(&row) && Form_Datos) {
        const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        const QString matchFile = matches.Cell(8, qMax(0, matches.CurrentRow()));
        const QString number = HyperGrid_Eventos.Cell(EventCol::Number, row);
        options->ClipTreeUpdating = true;
        const PendingClipScan scan = ScanClipJobFolder(ClipJobFolder(Program().DataRoot, user));
        for (const PendingClipJob &job : scan.jobs) {
            if (job.record.value(ClipLine::Match) == matchFile && job.record.value(ClipLine::Event) == number) {
                found = job.number;
                break;
            }
        }
    }
    if (nodes > 1 && first)
        tree->setCurrentItem(first);
    // Lowered before the found job is selected: the first item is chosen under the flag, the job's
    // own item without it.
    options->ClipTreeUpdating = false;
    // Job numbers start above 0 here, since 0 means none found. Top-level items are passed over by
    // the parent test, so job 12 selects the child whose stored number is 12.
    if (found > 0)
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->parent() && (*it)->data(0, ItemDataRole).toInt() == found) {
                tree->setCurrentItem(*it);
                break;
            }
    return options;
}

void TForm_Lumo::OpenClipExportPanel(bool findEventJob)
{
    // The count is taken before any panel is built, so with nothing pending only the message
    // appears. Its icon turns to a warning when there are damaged jobs to tell of.
    if (ScanPendingClipExports() == 0) {
        ShowMessage(DamagedClipJobsText().isEmpty() ? MsgIcon::Information : MsgIcon::Warning, NoPendingClipsText(),
                    LangText[1004]);
        return;
    }
    ModalBoxScope modal(this);
    // The panel also has this window as its Qt parent; deleting it through the pointer first takes
    // it off the parent's list, so it is not deleted twice.
    std::unique_ptr<TForm_Options> options(PrepareClipExportPanel(findEventJob));
    if (options)
        options->exec();
    // Freed before the working set is trimmed, so that the panel's memory can go with it.
    options.reset();
    TrimWorkingSet();
}

void TForm_Lumo::Btn_PanelGrabacClick()
{
    OpenClipExportPanel(false);
}

void TForm_Lumo::AbrirenPaneldeExportacin1Click()
{
    OpenClipExportPanel(true);
}

void TForm_Lumo::Grabarclipdevdeo1Click()
{
    int row = -1;
    RichTreeNode *node = CurrentPlayer ? SelectedEventNode(&row) : nullptr;
    if (!node)
        return;
    BusyCursor busy;
    const QString video = CurrentPlayer->PlayerFileName();
    if (video.isEmpty())
        return;
    auto options = std::make_unique<TForm_Options>(this);
    // A cell without a number gives -1. The two tags then take 1 instead, while StartNewClip still
    // receives the -1.
    const qint64 start = CellNumber(HyperGrid_Eventos, EventCol::Start, row, -1);
    const qint64 end = CellNumber(HyperGrid_Eventos, EventCol::End, row, -1);
    SetTag(PositionTrackBar_IniJ, int(start < 0 ? 1 : start));
    SetTag(PositionTrackBar_FinJ, int(end < 0 ? 1 : end));
    options->StartNewClip(video, CurrentPlayer->PlayerFramePosition(), start, end, node->Text(),
                          QFileInfo(video).absolutePath());
    if (options->VG_ConfigMarcaAgua->PlayerState() == ps_Closed)
        return;  // the video would not open (logged): no editor, no mark
    options->VG_ConfigMarcaAgua->SetMuteAudioRendering(options->Btn_Audio_Mute->isChecked());
    // Sent to recording from here on, also when the editor is cancelled.
    MarkEventQueued(node, row);
    // The autosave waits while the editor is open: the mark is saved as soon
    // as its job is, so that no job outlives its event's mark.
    options->NewClipSaved = [this] {
        // Marked first, so that if a save is already running and the call below is skipped, the
        // change still stands for a later one.
        MarkMatchChanged();
        if (!SavingAnalysis)
            Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    };
    busy.Restore();  // the editor is worked with the normal cursor
    // The editor draws its trim bar only while shown: once more when it is.
    TForm_Options *editor = options.get();
    // The zero timer fires only once exec runs its event loop, that is with the editor on its way
    // to the screen. With the editor as context, the call is dropped if it is destroyed first.
    QTimer::singleShot(0, editor, [editor] { editor->OpenClipInEditor(); });
    {
        ModalBoxScope modal(this);
        options->exec();
    }
    options.reset();
    // Needed also after a cancel: the event was marked as queued before the editor opened, and
    // NewClipSaved may never have run.
    MarkMatchChanged();
}
