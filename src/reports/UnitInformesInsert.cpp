// Analysed sequences turned into report clips: the event selected in the
// analysis window becomes a clip node with its own clip-cover slide and its
// "DP" and "V" item rows; the clip cover's preview; the check that placed
// clips still find their videos; the new-search button.
#include "reports/UnitInformes.h"

#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "formats/Formats.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClips.h"
#include "reports/SlideFiles.h"
#include "setup/UnitConfig.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <memory>
#include <optional>

namespace {

// A frame rate cell as the clip rows keep it: eleven decimals when it reads
// as a number, else as it stands.
QString FrameRateCell(const QString &cell)
{
    // Trimming serves only the parse: a cell that doesn't read as a number is returned with its
    // spaces, just as it was stored.
    const std::optional<double> rate = ParseNumber(cell.trimmed());
    return rate ? FormatFrameRate(*rate) : cell;
}

// Largest whole number in a column; cells that hold anything else are skipped. The search starts
// from `none`, so a column without numbers gives `none`, and so does one whose numbers are all
// lower. With none = -1, the cells "3", "", "x" and "7" give 7.
qint64 HighestNumber(const TextTable &table, int column, qint64 none)
{
    qint64 best = none;
    for (int r = 0; r < table.RowCount(); ++r) {
        bool ok = false;
        const qint64 v = table.Cell(column, r).trimmed().toLongLong(&ok);
        if (ok)
            best = std::max(best, v);
    }
    return best;
}

} // namespace

// The mode decides what becomes of the event. -1 adds a visible clip, which ends up selected; 0
// adds a hidden one; a positive mode adds a visible one tied to the slide object with that ID. For
// 0 and above the present selection is put back at the end and the clip gets a timeline panel.
void TForm_Informe1::InsertAnalysisSequence(RichTreeNode *target, int insertionMode)
{
    // An analysis window not made yet has no event chosen.
    if (!Form_Lumo.Existing() || !Form_Lumo->TreeView_Eventos || !Form_Lumo->TreeView_Eventos->Selected())
        return;
    const RichTreeNode *event = Form_Lumo->TreeView_Eventos->Selected();
    RichTreeModel *items = TV_Esquema->Items();
    // The loop doesn't stop at a match, so the last top-level node with one of these images
    // becomes the target.
    if (!target)
        for (int i = 0; i < items->TopLevelCount(); ++i) {
            RichTreeNode *n = items->TopLevel(i);
            if (n->ImageIndex() == 0 || n->ImageIndex() == 9 || n->ImageIndex() == 10)
                target = n;
        }
    // A clip under a slide never takes another clip: the slide holding it does.
    while (target && target->Level() > 1)
        target = target->Parent();
    // The node selected at the end: the one selected now, or the new clip.
    RichTreeNode *selectAtEnd = insertionMode >= 0 ? TV_Esquema->Selected() : nullptr;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept in an optional so that the lock can be released by hand at the end, before the cursor
    // is restored.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 362, this);
    // The earlier value is put back instead of false, so a caller that had already suspended the
    // outline keeps its suspension.
    const bool suspended = OutlineChangeSuspended;
    try {
        Btn_Informe_Diapo2Click();
        OutlineChangeSuspended = true;
        // Thrown to share the catch below: the user gets the warning, the failure is logged, and
        // the flag, lock and cursor are still put back.
        if (!target)
            throw std::runtime_error("no section to insert into");
        // With the target check above, this rules out both cases in which AddClipOutlineRow
        // returns null, so node is used below without a test.
        if (HighestNumber(HG_Diapos, dcRef, -1) >= 0) {
            const TextTable &events = Form_Lumo->HyperGrid_Eventos;
            const int eventRow = events.CurrentRow();
            const QString inCell = events.Cell(EventCol::Start, eventRow);
            const QString outCell = events.Cell(EventCol::End, eventRow);
            const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
            const int match = matches.CurrentRow();
            // Column 19 of the current match wins; column 10 is read only when that cell is empty.
            const QString rate = FrameRateCell(matches.Cell(19, match).isEmpty() ? matches.Cell(10, match)
                                                                                  : matches.Cell(19, match));
            const bool visible = insertionMode == -1 || insertionMode > 0;

            RichTreeNode *node = AddClipOutlineRow(target, event->Text(), visible,
                                                   insertionMode == -1 ? 22 : insertionMode > 0 ? 24 : 21);
            // A node's data is its row in HG_Diapos, the link between the tree and the table.
            const int row = int(node->Data());
            if (insertionMode < 0)
                selectAtEnd = node;

            const qint64 in = ClipCellFrame(inCell, 1), out = ClipCellFrame(outCell, 1);
            TVideoEngine *source = Form_Lumo->CurrentPlayer;
            if (source && !source->PlayerFileName().isEmpty())
                OpenClipInPlayer(VG_Clip_Playlist, source->PlayerFileName(), in);
            // The outline row was added without a file name, so the slide's name is read from the
            // table after this call, not kept from before it.
            LoadOrCreateSlide(10, HG_Diapos.Cell(dcFile, row));
            const QString slide = HG_Diapos.Cell(dcFile, row);

            // Both rows start as kOutlineColumns empty cells, so they can be filled by column
            // index in any order; columns not named below stay empty.
            QStringList cover(kOutlineColumns), clip(kOutlineColumns);
            cover[ccDiapo] = slide;
            cover[ccInicio] = inCell;
            // The cover stands for a single frame, so it ends where it starts: on the clip's first
            // frame.
            cover[ccFin] = inCell;
            cover[ccFrameRate] = rate;
            clip[ccDiapo] = slide;
            clip[ccPathVideo] = matches.Cell(9, match);
            clip[ccInicio] = inCell;
            clip[ccFin] = outCell;
            clip[ccFrameRate] = rate;
            clip[ccCaption] = event->Text();
            clip[ccText] = events.Cell(EventCol::Comment, eventRow);
            if (insertionMode > 0) {
                // DeleteTimelineClip relies on these two cells to find the marker on the slide,
                // and CheckClipVideoFiles looks only at rows marked "SI".
                clip[ccInsertada] = QStringLiteral("SI");
                clip[ccObjectID] = QString::number(insertionMode);
            }
            clip[ccArchivoLumos] = QFileInfo(matches.Cell(8, match)).fileName();
            // Both lists are passed by value, so the numbers given to the rows exist only in the
            // table; that is why ccNum is read back from there for the timeline panel.
            const int clipRow = AppendClipItemRows(cover, clip);
            if (insertionMode >= 0)
                HG_Clips_Diapo.SetCell(ccPanelID, clipRow,
                                       AddTimelineClipPanel(HG_Clips_Diapo.Cell(ccNum, clipRow).toInt(), event->Text(),
                                                            insertionMode > 0));
            ShowClipCoverPreview(slide);
            OutlineChangeSuspended = suspended;

            if (insertionMode == -1) {
                FitSlideToPanel();
                ArrangeKeyImageStrip();
                for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ})
                    Paint(marker, Qt::red);
            }
            LastHandledNode = nullptr;
            if (selectAtEnd) {
                // Selecting happens with the outline suspended and the handler is then called
                // directly, so it runs here even if the node was selected already.
                OutlineChangeSuspended = true;
                TV_Esquema->SetSelected(selectAtEnd);
                OutlineChangeSuspended = suspended;
                TV_EsquemaChange(selectAtEnd);
            }
            if (source && !source->PlayerFileName().isEmpty()) {
                // The player is put on the clip's first frame again just before the capture, so
                // the slide gets that picture wherever the steps above left the player.
                VG_Clip_Playlist->SetPlayerFramePosition(in);
                CaptureFrameIntoSlide(1, SG_Diapositiva, slide);
            }
            ArrangeReportPanels(WindowMode());
            if (insertionMode == -1)
                Form_Lumo->DrawClipTrimBar(in, out, true);
            SetOutlineModified(true);
        }
    } catch (const std::exception &) {
        ShowMessage(MsgIcon::Warning, LangText[8354],
                    LangText[1014], QMessageBox::Ok);
        WriteLog(QStringLiteral("Exception: INSE2344"));
    }
    // Reached after success and failure alike; an exception may have skipped the places above that
    // put the flag back.
    OutlineChangeSuspended = suspended;
    // From here on the drawing follows the current item row, which is the new clip's row only if
    // the insertion got that far.
    const int current = HG_Clips_Diapo.CurrentRow();
    DrawReportClipTrimBar(true, ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, current)),
                          ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, current)));
    DrawReportClipPlayPosition(VG_Clip_Playlist->PlayerFramePosition());
    DrawKeyImageMarks();
    lock.reset();
    QApplication::restoreOverrideCursor();
}

// If the slide can't be shown, the canvas is emptied and the tooltip, the sizing and the show are
// skipped; the panel then stays as visible or hidden as it was.
void TForm_Informe1::ShowClipCoverPreview(const QString &slide)
{
    const QString path = SlidePath(slide);
    if (path.isEmpty() || !LoadSlidePreview(SG_DiapoPortadaClip, path)) {
        SG_DiapoPortadaClip->Graph().Clear();
        return;
    }
    SG_DiapoPortadaClip->setToolTip(path);
    // Comes after the load because the thumbnail size is worked out from the page of the slide now
    // on the canvas.
    FitKeyImageThumbs();
    Panel_DiapoPortadaClip_00->show();
}

// Warns once, however many videos are gone: the search ends at the first row marked "SI" whose
// path is filled in but has no file. Cancel leaves the window as it is; OK returns to the outline
// and ends a running show.
void TForm_Informe1::CheckClipVideoFiles()
{
    bool moved = false;
    for (int r = 0; r < HG_Clips_Diapo.RowCount() && !moved; ++r) {
        const QString video = HG_Clips_Diapo.Cell(ccPathVideo, r);
        moved = !video.isEmpty() && !QFileInfo::exists(video) && HG_Clips_Diapo.Cell(ccInsertada, r) == QLatin1String("SI");
    }
    if (!moved)
        return;
    QApplication::beep();
    if (ShowMessage(MsgIcon::Warning,
                    LangText[8355],
                    LangText[1120], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    Min_DisenyoDiapoExecute();
    Panel_EsquemaTV->show();
    RebuildOutlineTree();
    if (ShowRunning) {
        ShowRunning = false;
        if (WindowMode() == 1) {
            PanelVideoClipInforme->hide();
            Panel_DatosGenerales->show();
        }
    }
    Btn_Informe_Info2Click();
}

void TForm_Informe1::Btn_NuevaBusquedaClipClick()
{
    PanelVideoClipInforme->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Program().ConfigMode = 2;
    {
        // The inner block destroys the window before the working set is trimmed. The wait cursor
        // covers only its construction and is gone before exec, so the user never works in the
        // window under it.
        std::unique_ptr<TFormConfig> setup(new TFormConfig(MainWindowWidget()));
        setup->ShowConfigMode(2);
        QApplication::restoreOverrideCursor();
        setup->exec();
    }
    TrimWorkingSet();
}

// Adds one clip to both the table and the tree and makes it current in both. Without a numbered
// row or a parent it returns null and changes nothing, so callers must test for that or rule it
// out first.
RichTreeNode *TForm_Informe1::AddClipOutlineRow(RichTreeNode *parent, const QString &text, bool visible, int image)
{
    const qint64 highestRef = HighestNumber(HG_Diapos, dcRef, -1);
    if (highestRef < 0 || !parent)
        return nullptr;
    const int row = HG_Diapos.RowCount();
    QStringList cells(kOutlineColumns);
    // One above the highest reference, so gaps aren't filled: 0, 1 and 4 are followed by 5.
    cells[dcRef] = QString::number(highestRef + 1);
    cells[dcLevel] = QString::number(parent->Level() + 1);
    // The parent is stored by its reference number, looked up through the parent node's row, and
    // not by the row itself.
    cells[dcParent] = HG_Diapos.Cell(dcRef, int(parent->Data()));
    cells[dcTexto] = text;
    cells[dcColorFont] = QStringLiteral("clSilver");
    cells[dcImageIndex] = visible ? QStringLiteral("22") : QStringLiteral("21");
    cells[dcSelectedIndex] = visible ? QStringLiteral("24") : QStringLiteral("23");
    cells[dcStateIndex] = QStringLiteral("3");
    cells[dcOculta] = visible ? QString() : QStringLiteral("SI");
    HG_Diapos.SetRow(row, cells);
    HG_Diapos.SetCurrentRow(row);

    TV_Esquema->BeginUpdate();
    RichTreeNode *node = TV_Esquema->Items()->AddChild(parent, text);
    // Must be the index of the row just added; callers go back from the node to its cells through
    // it.
    node->SetData(row);
    node->SetFontColor(visible ? QColor(0xC0, 0xC0, 0xC0) : QColor(0x80, 0x80, 0x80));
    node->SetImageIndex(image);
    node->SetSelectedIndex(visible ? 24 : 23);
    node->SetStateIndex(3);
    TV_Esquema->SetSelected(node);
    TV_Esquema->EndUpdate();
    return node;
}

// Appends the cover row and then the clip row, with consecutive numbers, and returns the clip's
// row, which also becomes current. If the next number is 7 and the table has 12 rows, the cover is
// row 12 with number 7, the clip row 13 with number 8, and 13 is returned.
int TForm_Informe1::AppendClipItemRows(QStringList cover, QStringList clip)
{
    const int num = NextItemNumber(HG_Clips_Diapo);
    cover[ccNum] = QString::number(num);
    cover[ccTipoObjeto] = QStringLiteral("DP");
    clip[ccNum] = QString::number(num + 1);
    clip[ccTipoObjeto] = QStringLiteral("V");
    const int coverRow = HG_Clips_Diapo.RowCount();
    HG_Clips_Diapo.SetRow(coverRow, cover);
    HG_Clips_Diapo.SetRow(coverRow + 1, clip);
    HG_Clips_Diapo.SetCurrentRow(coverRow + 1);
    return coverRow + 1;
}
