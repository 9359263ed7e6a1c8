// The export panel's pending-clip tree: node states and counters, the
// selection that previews a clip, relinking a moved video, selecting clips
// for export, the existing files of the folders, new and retargeted folders,
// renames, moves between folders, deletes and the format copy. Every change
// that saves a clip's job leaves its node as it was when the save fails.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "options/ClipFormatCopy.h"
#include "options/ClipJobRecord.h"
#include "options/ClipExportRun.h"
#include "options/ClipOverlays.h"
#include "platform/FileDialogs.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/SafeNames.h"
#include "platform/VideoFileFilter.h"
#include "platform/video/TVideoEngine.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QAction>
#include <QCheckBox>
#include <QScopedValueRollback>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidgetItemIterator>

#include <algorithm>

using namespace OptionsParts;

namespace {
// Node states (their state image index).
constexpr int kSaved = 8, kChosen = 10, kUnavailable = 11, kExistingFile = 13;
// Images of the nodes.
constexpr int kFolderImage = 0, kMissingFolderImage = 33, kMissingVideoImage = 7;
constexpr int kVideoFileImage = 5, kOtherFileImage = 22;
const QColor kGrey(0x80, 0x80, 0x80);
// The caption doubles as a marker: TV_ExportClipsDragOver compares against it to refuse drops on a
// folder that has not been given a path yet.
const QString kNewFolderCaption = QStringLiteral("Nuevo directorio de exportación");

// The number tells the kinds of node apart: 1 or more is a pending clip's job number, 0 a folder,
// and -1 a file found on disk. A null node reads as 0, so a caller that must tell "no node" from
// "folder" has to test the pointer itself.
int DataOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, ItemDataRole).toInt() : 0;
}

// A null node gives -1, which matches no image. A node whose role was never set gives 0, the same
// value as kFolderImage.
int ImageOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, ItemImageRole).toInt() : -1;
}

int StateOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, ItemStateImageRole).toInt() : -1;
}

// Depth is the whole test. The tree has two levels, folders on top and clips or files below, so a
// top-level node is a folder whatever its number says.
bool IsFolder(const QTreeWidgetItem *node)
{
    return node && !node->parent();
}

// Both tests matter: the parent rules out folders, and the number rules out listed files, which
// carry -1 and have no job file.
bool IsPendingClip(const QTreeWidgetItem *node)
{
    return node && node->parent() && DataOf(node) >= 1;
}

int NodeCount(const QTreeWidget *tree)
{
    int n = 0;
    // The iterator accepts only a non-const tree; the cast is for its constructor, and the walk
    // changes nothing. Folders, clips and listed files are counted alike.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        ++n;
    return n;
}

// A folder node's text as a folder path (the stored "\" read as "/").
QString FolderOf(const QTreeWidgetItem *folder)
{
    return NormalizeStoredPath(folder->text(0));
}

bool IsVideoFileName(const QString &name)
{
    static const QStringList kVideo{"wmv", "mp4", "avi", "mkv", "asf", "vob", "mov", "mts"};
    return kVideo.contains(name.right(3));
}
} // namespace

QString TForm_Options::ClipJobPath(int number) const
{
    // The number is padded to four digits: 7 gives Clip_0007.tmp_rec. A longer number is written
    // in full.
    return TmpRecFolder + QStringLiteral("Clip_%1.tmp_rec").arg(number, 4, 10, QLatin1Char('0'));
}

void TForm_Options::SetNodeImages(QTreeWidgetItem *node, int image, int selected, int state)
{
    // The roles are stored before the painting because PaintExportTreeLook reads the images back
    // from them instead of taking parameters.
    node->setData(0, ItemImageRole, image);
    node->setData(0, ItemSelectedImageRole, selected);
    node->setData(0, ItemStateImageRole, state);
    PaintExportTreeLook(node);
}

// Derives the icon and the edit and drag flags purely from the stored roles and the node's depth,
// so it can be run again on a node at any time with the same result.
void TForm_Options::PaintExportTreeLook(QTreeWidgetItem *node)
{
    QIcon icon(ImageList_ExportClips.Get(ImageOf(node)));
    icon.addPixmap(ImageList_ExportClips.Get(node->data(0, ItemSelectedImageRole).toInt()), QIcon::Selected);
    node->setIcon(0, icon);
    // Folders are never edited; clips and files may be renamed.
    Qt::ItemFlags flags = node->flags() | Qt::ItemIsDragEnabled;
    // A folder loses the edit flag and gains the drop flag. Other nodes keep whatever drop flag
    // they already had, so it is TV_ExportClipsDragOver that refuses a drop on a clip or a file.
    flags = IsFolder(node) ? (flags & ~Qt::ItemIsEditable) | Qt::ItemIsDropEnabled : flags | Qt::ItemIsEditable;
    node->setFlags(flags);
}

// Changes image pair and state together, because the counters, the double click and the popup test
// both. kChosen leaves the colour alone: its callers come from kSaved, which has already set
// black. Any other state is ignored and the node stays as it is.
void TForm_Options::SetClipNodeState(QTreeWidgetItem *node, int state)
{
    switch (state) {
    case kSaved:
        SetNodeImages(node, 3, 4, kSaved);
        node->setForeground(0, Qt::black);
        break;
    case kChosen:
        SetNodeImages(node, 1, 2, kChosen);
        break;
    case kUnavailable:
        SetNodeImages(node, kMissingVideoImage, kMissingVideoImage, kUnavailable);
        node->setForeground(0, kGrey);
        break;
    default:
        break;
    }
}

// Reads the node's job file into ExportClip_TXT, the one record shared by the preview, the renames
// and the moves. Whatever clip was there before is replaced, so unsaved changes to it must be
// written first. A failure is logged here, and the reason is handed on only when the caller passes
// a place for it.
bool TForm_Options::LoadClipOfNode(QTreeWidgetItem *node, QString *why)
{
    QString reason;
    if (!IsPendingClip(node))
        reason = QStringLiteral("no pending clip");
    else if (ReadClipRecord(ClipJobPath(DataOf(node)), &reason))
        return true;
    WriteLog(QStringLiteral("Exception: BCLP5200 ") + reason);
    if (why)
        *why = reason;
    return false;
}

// Writes ExportClip_TXT to the job file of this node. The record must therefore belong to the same
// node, normally through a LoadClipOfNode just before; otherwise one clip's data would land in
// another clip's job. The user is told of a failure here, so callers just return.
bool TForm_Options::SaveClipOfNode(QTreeWidgetItem *node)
{
    // Starts as a failure, so a folder or a listed file takes the same message path as a write
    // that went wrong.
    WriteResult written = NotWritten(QStringLiteral("not a pending clip"));
    if (IsPendingClip(node))
        written = SaveClipRecord(QFileInfo(ClipJobPath(DataOf(node))).fileName());
    if (written)
        return true;
    TellClipNotSaved(written);
    return false;
}

// ---------------------------------------------------------------- counters

void TForm_Options::UpdateExportClipCounters()
{
    if (TV_ExportClips->topLevelItemCount() == 0)
        return;
    TV_ExportClips->setUpdatesEnabled(false);
    // Nodes made by the scan take the panel's pictures and edit rules.
    for (QTreeWidgetItemIterator it(TV_ExportClips); *it; ++it)
        PaintExportTreeLook(*it);
    // Folders present or missing: a missing one makes its clips unavailable.
    for (int i = 0; i < TV_ExportClips->topLevelItemCount(); ++i) {
        QTreeWidgetItem *folder = TV_ExportClips->topLevelItem(i);
        // A folder node without text counts as missing, whatever its normalised path would lead
        // to.
        if (QFileInfo(FolderOf(folder)).isDir() && !folder->text(0).isEmpty()) {
            SetNodeImages(folder, kFolderImage, kFolderImage, StateOf(folder));
            continue;
        }
        SetNodeImages(folder, kMissingFolderImage, kMissingFolderImage, StateOf(folder));
        for (int j = 0; j < folder->childCount(); ++j) {
            QTreeWidgetItem *clip = folder->child(j);
            // Images 1 and 3 are the chosen and saved clips. The test passes over listed files,
            // which show 5 or 22, and clips already marked with image 7.
            if (ImageOf(clip) == 1 || ImageOf(clip) == 3)
                SetClipNodeState(clip, kUnavailable);
        }
    }
    // Counted after the marking, so a clip of a missing folder is never
    // counted as pending and counted again as unavailable.
    ExportSelectedCount = 0;
    SavedPendingCount = 0;
    // Saved clips under a missing folder must not make the button offer "select", so the parent's
    // image is checked apart from the count.
    bool savedUnderPresentFolder = false;
    for (int i = 0; i < TV_ExportClips->topLevelItemCount(); ++i) {
        QTreeWidgetItem *folder = TV_ExportClips->topLevelItem(i);
        for (int j = 0; j < folder->childCount(); ++j) {
            const int state = StateOf(folder->child(j));
            if (state == kChosen)
                ++ExportSelectedCount;
            else if (state == kSaved) {
                ++SavedPendingCount;
                if (ImageOf(folder) == kFolderImage)
                    savedUnderPresentFolder = true;
            }
        }
    }
    // The captions carry the counts: with 2 chosen and 3 saved clips the buttons end in " 2" and "
    // 3".
    FCB_ExportNow->setText(LangText[9833] + u' '
                           + QString::number(ExportSelectedCount));
    FCB_ExportSave->setText(LangText[9834] + u' '
                            + QString::number(SavedPendingCount));
    // Tag 0 makes the next click select, tag 1 makes it deselect. With 2 chosen and 3 saved clips
    // under a present folder it is 0; once all 5 are chosen no saved clip is left and it becomes
    // 1.
    SetTag(Btn_SelectAll, savedUnderPresentFolder ? 0 : 1);
    ExportPanelHover(nullptr, false);
    TV_ExportClips->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- preview

void TForm_Options::OpenClipSource(TVideoEngine *grabber, const QString &file, qint64 frame)
{
    // With no player or no such file nothing is touched, so the previous video and its overlays
    // stay as they were.
    if (!grabber || !QFileInfo(file).isFile())
        return;
    RedrawLockGuard lock(LockOwner(), 887, this);
    // 1. Every overlay of a clip off.
    VideoPlayer *player = grabber->Player();
    for (int slot : {int(ClipSlot::InitialFrame), int(ClipSlot::Drawings), int(ClipSlot::Cover), int(ClipSlot::Image1),
                     int(ClipSlot::Image2)})
        player->SetImageOverlayEnabled(slot, false);
    player->TextOverlay().Enabled = false;
    grabber->RefreshPlayerOverlays();
    // 2. Another video: opened paused, the panel re-fitted to its shape.
    if (grabber->PlayerFileName() != file || grabber->PlayerState() == ps_Closed) {
        if (grabber == VG_ConfigMarcaAgua)
            grabber->hide();
        grabber->ClosePlayer();
        player->SetSynchronizationRole(sr_Master);
        grabber->SetPlayerFileName(file);
        // After a failed open the frame, overlay and sound steps are skipped, since there is no
        // picture to apply them to. The preview was hidden above and it is up to the caller
        // whether it is shown again.
        if (!grabber->OpenPlayer()) {
            WriteLog(QStringLiteral("Exception: BCLP5230 ") + grabber->LastError());
            return;
        }
        grabber->PausePlayer();
        if (grabber == VG_ConfigMarcaAgua && !Panel_ExportClips->isHidden() && Panel_REC_Clip_Tiempo->isHidden())
            LayoutClipMode(11);
    }
    // 3. The frame, its overlays and the sound.
    grabber->SetPlayerFramePosition(frame);
    // Runs after the position is set, because the overlays are judged for the frame passed in.
    // Other players get the bare video.
    if (grabber == VG_ConfigMarcaAgua)
        UpdateOverlayVisibility(grabber, frame);
    grabber->RefreshPlayerOverlays();
    if (Btn_Audio_Mute->isChecked())
        grabber->SetMuteAudioRendering(true);
    else
        grabber->SetAudioVolume(TagOf(PosVol_Video));
    grabber->RefreshPlayerOverlays();
}

void TForm_Options::SetClipFrameBounds()
{
    // Works out the clip's range on the gauge from ExportClip_TXT. The cover and the initial frame
    // play before the clip, so their lengths move the start back: in frame 500 with a cover of 50
    // and an initial frame of 25 gives ClipInFrame 425. A length counts only while its own switch
    // in the record is 1 or more.
    CoverFrames = ClipRecordInt(ExportClip_TXT, ClipLine::CoverStyle, 0) >= 1
                      ? int(ClipRecordInt(ExportClip_TXT, ClipLine::CoverLength, 0))
                      : 0;
    InitialFrameFrames = ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameOn, 0) >= 1
                             ? int(ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameLength, 0))
                             : 0;
    // A damaged record's frames before the first are taken at the first, as
    // the export takes them.
    ClipInFrame = std::max<qint64>(1, ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1)) - CoverFrames
                  - InitialFrameFrames;
    ClipOutFrame = std::max<qint64>(1, ClipRecordInt(ExportClip_TXT, ClipLine::OutFrame, 1));
}

void TForm_Options::OpenPendingClipInPreview()
{
    // The record in ExportClip_TXT, its video at the in frame, overlays on.
    OpenClipSource(VG_ConfigMarcaAgua, ClipRecordPath(ExportClip_TXT, ClipLine::SourceVideo),
                   ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1));
    VideoPlayer *player = VG_ConfigMarcaAgua->Player();
    // OpenClipSource has already run UpdateOverlayVisibility, but before this clip's bounds were
    // set and its overlays applied. The three image overlays are therefore switched off again, and
    // the visibility is worked out a second time once both are in place.
    for (int slot : {int(ClipSlot::InitialFrame), int(ClipSlot::Drawings), int(ClipSlot::Cover)})
        player->SetImageOverlayEnabled(slot, false);
    SetClipFrameBounds();
    ApplyClipOverlays(VG_ConfigMarcaAgua);
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
    UpdatePositionGauge();
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    // Opening another video hides the preview in OpenClipSource, so it has to be shown again here.
    VG_ConfigMarcaAgua->show();
}

void TForm_Options::WarnNoExportFolder()
{
    ShowOptionsMessage(MsgIcon::Warning, LangText[9835],
                       LangText[1014]);
}

void TForm_Options::TV_ExportClipsChanging()
{
    // Takes off just the three image overlays of the clip being left. TV_ExportClipsChange calls
    // this first and then removes the remaining images, the selection and the text as well.
    VideoPlayer *player = VG_ConfigMarcaAgua->Player();
    for (int slot : {int(ClipSlot::InitialFrame), int(ClipSlot::Drawings), int(ClipSlot::Cover)})
        player->SetImageOverlayEnabled(slot, false);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

void TForm_Options::TV_ExportClipsChange()
{
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    // ClipTreeUpdating holds this off while other methods move or delete nodes, when the current
    // item may change in passing. A node equal to LastSelectedClipNode is already on show; a
    // caller that wants it loaded again sets that pointer to null first.
    if (ClipTreeUpdating || Panel_ExportClips->isHidden() || !node || node == LastSelectedClipNode)
        return;
    TV_ExportClipsChanging();
    BusyCursor busy;
    // 1. The preview paused and bare.
    VG_ConfigMarcaAgua->PausePlayer();
    VG_ConfigMarcaAgua->hide();
    VideoPlayer *player = VG_ConfigMarcaAgua->Player();
    for (int slot : {int(ClipSlot::InitialFrame), int(ClipSlot::Drawings), int(ClipSlot::Cover), int(ClipSlot::Image1),
                     int(ClipSlot::Image2), int(ClipSlot::Selection)})
        player->SetImageOverlayEnabled(slot, false);
    player->TextOverlay().Enabled = false;
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();

    QColor highlight(0x00, 0x80, 0xFF);
    if (node->parent()) {
        // 2. A clip or a file of a folder: the folder picker gives way to the preview.
        Panel_Select_Dir->hide();
        // Under a missing folder nothing is loaded. The node is still remembered before the
        // return, so the warning does not come back until the selection moves or the pointer is
        // reset.
        if (ImageOf(node->parent()) == kMissingFolderImage) {
            WarnNoExportFolder();
            Memo2_InfoGneral->hide();
            Gauge_ClipVideo_Posicion->setValue(0);
            Panel_Select_Dir->hide();
            LastSelectedClipNode = node;
            return;
        }
        Memo2_InfoGneral->show();
        if (DataOf(node) < 1) {
            // A listed file has no record. Emptying this one keeps Aplicarformato1Click, which
            // needs a source video in it, from applying a format to the clip selected before.
            ExportClip_TXT.clear();
            const QString file = FolderOf(node->parent()) + node->text(0);
            if (ImageOf(node) == kOtherFileImage) {
                Panel2_ExportClips->setText(QLatin1Char(' ') + LangText[9811]);
                Panel_VideoConfigMarcaAgua->hide();
                Memo2_InfoGneral->hide();
                highlight = kSilver;
            } else {
                OpenClipSource(VG_ConfigMarcaAgua, file, 0);
                // The whole file is treated as the clip, from frame 1 to its last. The frame count
                // comes from the player, so the file has to be opened first.
                ClipInFrame = 1;
                ClipOutFrame = VG_ConfigMarcaAgua->PlayerFrameCount();
                Panel_VideoConfigMarcaAgua->show();
                VG_ConfigMarcaAgua->show();
                Panel2_ExportClips->setText(u' ' + file);
                highlight = QColor(0x54, 0xA9, 0xA9);
                ShowClipInfo();
            }
            // These controls edit or display a clip's record, which a listed file does not have.
            for (QWidget *w : std::initializer_list<QWidget *>{Btn_EditExport, Label_OpcionesAvanzadas,
                                                               Btn_Ver_OpAvanzadas, Panel2_Formato_REC, Panel_Formato_REC})
                w->hide();
        } else {
            highlight = QColor(0xFF, 0x80, 0x00);
            Panel_VideoConfigMarcaAgua->show();
            Panel2_ExportClips->setText(QLatin1Char(' ') + LangText[9811]);
            // The job is read first because the video's path comes from it. An unreadable job and
            // a missing video end alike, with the clip marked unavailable and no way to edit it.
            if (LoadClipOfNode(node) && QFileInfo(ClipRecordPath(ExportClip_TXT, ClipLine::SourceVideo)).isFile()) {
                OpenPendingClipInPreview();
                Memo2_InfoGneral->show();
                Btn_EditExport->show();
            } else {
                VG_ConfigMarcaAgua->hide();
                if (StateOf(node) != kUnavailable || ImageOf(node) != kMissingVideoImage)
                    SetClipNodeState(node, kUnavailable);
                Memo2_InfoGneral->hide();
                Btn_EditExport->hide();
                Gauge_ClipVideo_Posicion->setValue(0);
            }
            ShowClipSound();
            Label_OpcionesAvanzadas->show();
            Btn_Ver_OpAvanzadas->show();
            // The format panels keep the state the user last gave the advanced options: tag 1
            // shows them, another value hides them.
            Panel2_Formato_REC->setVisible(TagOf(Btn_Ver_OpAvanzadas) == 1);
            Panel_Formato_REC->setVisible(TagOf(Btn_Ver_OpAvanzadas) == 1);
            ShowClipInfo();
        }
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
        if (VG_ConfigMarcaAgua->isVisible())
            VG_ConfigMarcaAgua->setFocus();
    } else {
        // 3. A folder: the picker over the preview, in its export-folder use.
        // The title names a file only while one is selected.
        Panel2_ExportClips->setText(QLatin1Char(' ') + LangText[9811]);
        const QString folder = FolderOf(node);
        // The picker covers the preview and the info panel below it. Its height runs from the
        // preview's top to the info panel's bottom: with the preview at y 40 and an info panel at
        // 500 that is 100 high, it is 500 + 100 - 40 = 560.
        Panel_Select_Dir->setGeometry(Panel_Edit_Ovelay->x() + Panel_VideoConfigMarcaAgua->x(),
                                      Panel_Edit_Ovelay->y() + Panel_VideoConfigMarcaAgua->y(),
                                      Panel_VideoConfigMarcaAgua->width(),
                                      Panel_Info_Clip->y() + Panel_Info_Clip->height() - Panel_VideoConfigMarcaAgua->y());
        // A folder that no longer exists is passed as an empty path, so the picker is not sent to
        // a place it cannot show.
        ShowDirectorySelector(100, nullptr, QFileInfo(folder).isDir() ? folder : QString());
        Btn_SelectDir->setText(LangText[9836]);
        // The caption is longer than the picker's own: the button grows to show it.
        const int width = qMin(Panel_Select_Dir->width() - 8, Btn_SelectDir->sizeHint().width() + 16);
        Btn_SelectDir->setGeometry((Panel_Select_Dir->width() - width) / 2, Btn_SelectDir->y(), width,
                                   Btn_SelectDir->height());
        Btn_CerrarSelectDir->hide();
        Panel_Select_Dir->raise();
        Panel_REC_Clip_Tiempo->hide();
        if (ImageOf(node) == kMissingFolderImage)
            WarnNoExportFolder();
    }
    // 4. The highlight follows the node.
    QPalette palette = TV_ExportClips->palette();
    // Both colour groups are set so the highlight keeps its meaning when the window is not the
    // active one.
    palette.setColor(QPalette::Active, QPalette::Highlight, highlight);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    TV_ExportClips->setPalette(palette);
    Gauge_ClipVideo_Posicion->setStyleSheet(
        QStringLiteral("QProgressBar::chunk{background:%1;}").arg(highlight.name()));
    // 5.
    LastSelectedClipNode = node;
}

// ---------------------------------------------------------------- folders

void TForm_Options::ExportFolderChosen(const QString &chosen)
{
    // Retargets the current folder node and its pending clips to the chosen folder. Each clip's
    // job is rewritten first and only then are nodes changed, which splits the clips into those
    // saved and those that stay behind. ExportClip_TXT is used as working space, so afterwards it
    // holds the last clip read, not necessarily the one previewed.
    QTreeWidgetItem *folder = TV_ExportClips->currentItem();
    if (!IsFolder(folder) || chosen.isEmpty())
        return;
    // The final separator is needed twice: to match the paths of other folder nodes in the search
    // below, and because file names are appended to the folder directly.
    const QString path = chosen.endsWith(u'/') ? chosen : chosen + u'/';
    QList<QTreeWidgetItem *> moved, kept;
    for (int i = 0; i < folder->childCount(); ++i) {
        QTreeWidgetItem *clip = folder->child(i);
        if (!IsPendingClip(clip))
            continue;
        // Each clip is read afresh so that only its destination changes. One that cannot be read
        // or written joins the kept ones and does not stop the rest.
        if (LoadClipOfNode(clip)) {
            ExportClip_TXT[ClipLine::DestinationFolder] = path;
            if (SaveClipOfNode(clip)) {
                moved << clip;
                continue;
            }
        }
        kept << clip;
    }
    for (QTreeWidgetItem *clip : moved)
        if (ImageOf(clip) == kMissingVideoImage) {
            SetNodeImages(clip, 3, 4, StateOf(clip));
            clip->setForeground(0, Qt::black);
        }
    // One node per folder: a folder already in the tree takes the clips.
    QTreeWidgetItem *twin = nullptr;
    // The node itself is skipped, so choosing the folder it already names is not mistaken for a
    // duplicate.
    for (int i = 0; i < TV_ExportClips->topLevelItemCount() && !twin; ++i) {
        QTreeWidgetItem *other = TV_ExportClips->topLevelItem(i);
        if (other != folder && FolderOf(other) == path)
            twin = other;
    }
    // While all files are shown, a node that names another folder now lists
    // that folder's files, not those of the folder it named before.
    const bool filesShown = TagOf(BtnVerTodos) == 1;
    // Three outcomes. If all 3 clips are saved and no other node names the folder, this node is
    // simply renamed. If 2 of 3 are saved, a new node takes those 2 and the old one keeps the
    // third. If the folder already has a node, that one takes the saved clips, and the old node
    // goes only when nothing was kept.
    if (kept.isEmpty() && !twin) {
        folder->setText(0, path);
        SetNodeImages(folder, kFolderImage, kFolderImage, StateOf(folder));
        ListFolderFiles(folder, filesShown);
    } else if (!moved.isEmpty() || twin) {
        // The clips that could not be saved stay under the old folder.
        QTreeWidgetItem *target = twin;
        if (!target) {
            target = new QTreeWidgetItem(TV_ExportClips, {path});
            target->setData(0, ItemDataRole, 0);
            QFont bold = target->font(0);
            bold.setBold(true);
            target->setFont(0, bold);
            SetNodeImages(target, kFolderImage, kFolderImage, -1);
            ListFolderFiles(target, filesShown);
        }
        // The clip is detached before it is added, because Qt ignores an item that still has a
        // parent.
        for (QTreeWidgetItem *clip : moved)
            target->addChild(folder->takeChild(folder->indexOfChild(clip)));
        target->setExpanded(true);
        if (twin && kept.isEmpty()) {
            // The selection leaves the old node before it is deleted. Files still listed under it
            // go with it, since a tree item deletes its children.
            TV_ExportClips->setCurrentItem(twin);
            delete folder;
        }
    }
    TV_ExportClips->sortItems(0, Qt::AscendingOrder);
}

void TForm_Options::BtnNuevoDirClick()
{
    auto *folder = new QTreeWidgetItem(TV_ExportClips, {kNewFolderCaption});
    folder->setData(0, ItemDataRole, 0);
    QFont bold = folder->font(0);
    bold.setBold(true);
    folder->setFont(0, bold);
    folder->setForeground(0, Qt::black);
    SetNodeImages(folder, kMissingFolderImage, kMissingFolderImage, -1);
    TV_ExportClips->sortItems(0, Qt::AscendingOrder);
    // Selecting the node puts the folder picker over the preview, which is why the picker's own
    // selection is cleared after this line and not before.
    TV_ExportClips->setCurrentItem(folder);
    // Nothing is chosen until the user picks the new folder.
    ShellTreeView1->setCurrentIndex(QModelIndex());
    ShellTreeView1->clearSelection();
}

// Brings the listed files of one folder up to date. The old entries are always removed first, so
// calling it again does not list a file twice, and calling it with shown false just clears them.
// Pending clips under the folder are left alone.
void TForm_Options::ListFolderFiles(QTreeWidgetItem *folder, bool shown)
{
    if (!folder || DataOf(folder) != 0)
        return;
    // Runs backwards because each delete shifts the children after it.
    for (int i = folder->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *file = folder->child(i);
        if (DataOf(file) != -1)
            continue;
        // The pointer is cleared before the node is freed. Left alone it would dangle, and a new
        // node made at the same address would pass for the one already on show.
        if (LastSelectedClipNode == file)
            LastSelectedClipNode = nullptr;
        delete file;
    }
    // The empty text must stop here: QDir takes an empty path as the program's current directory
    // and would list its files.
    if (!shown || folder->text(0).isEmpty())
        return;
    // Hidden files are included, subfolders are not. A folder that does not exist gives an empty
    // list.
    const QFileInfoList files = QDir(FolderOf(folder)).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        auto *node = new QTreeWidgetItem(folder, {file.fileName()});
        // The -1 is what keeps these files apart from jobs: IsPendingClip rejects them, so they
        // cannot be chosen, moved or deleted through the tree.
        node->setData(0, ItemDataRole, -1);
        node->setForeground(0, kSilver);
        const int image = IsVideoFileName(file.fileName()) ? kVideoFileImage : kOtherFileImage;
        SetNodeImages(node, image, image, kExistingFile);
    }
}

void TForm_Options::BtnVerTodosClick()
{
    if (TV_ExportClips->topLevelItemCount() == 0)
        return;
    RedrawLockGuard lock(LockOwner(), 245, this);
    // Set while nodes come and go, so that a change of current item does not start loading
    // previews halfway through.
    ClipTreeUpdating = true;
    TV_ExportClips->setUpdatesEnabled(false);
    QTreeWidgetItem *keep = TV_ExportClips->currentItem();
    if (TagOf(BtnVerTodos) == 0) {
        SetTag(BtnVerTodos, 1);
        for (int i = TV_ExportClips->topLevelItemCount() - 1; i >= 0; --i)
            ListFolderFiles(TV_ExportClips->topLevelItem(i), true);
    } else {
        SetTag(BtnVerTodos, 0);
        // The current file is about to be deleted, so the selection falls back to its folder.
        if (keep && DataOf(keep) == -1)
            keep = keep->parent();
        // The files are gathered first and deleted afterwards, so the iterator never stands on a
        // node that has just been freed.
        QList<QTreeWidgetItem *> files;
        for (QTreeWidgetItemIterator it(TV_ExportClips); *it; ++it)
            if (DataOf(*it) == -1)
                files << *it;
        for (QTreeWidgetItem *file : files) {
            if (LastSelectedClipNode == file)
                LastSelectedClipNode = nullptr;
            delete file;
        }
        if (keep)
            TV_ExportClips->setCurrentItem(keep);
    }
    ExportPanelHover(nullptr, false);
    TV_ExportClips->sortItems(0, Qt::AscendingOrder);
    TV_ExportClips->setUpdatesEnabled(true);
    ClipTreeUpdating = false;
    // A current folder is shown afresh. Both the flag above and LastSelectedClipNode have to be
    // reset first, or TV_ExportClipsChange would return at once.
    if (IsFolder(TV_ExportClips->currentItem())) {
        LastSelectedClipNode = nullptr;
        TV_ExportClipsChange();
    }
}

// ---------------------------------------------------------------- choosing clips

void TForm_Options::TV_ExportClipsDblClick()
{
    // The first click of a double click on the selected clip armed a label
    // edit: it must not open under the relink's message and file dialog.
    const QScopedValueRollback<bool> noLabelEdit(TV_ExportClips->LabelEditsHeld, true);
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    if (!node || DataOf(node) == -1 || StateOf(node) == kExistingFile)
        return;
    // A clip under a missing folder shows the same missing image as one whose video has moved. The
    // parent's image tells them apart, and only the second case can be mended by picking a video.
    if (IsPendingClip(node) && ImageOf(node->parent()) == kFolderImage && ImageOf(node) == kMissingVideoImage) {
        // Relink a clip whose video has moved: the box says which video is
        // missing, as the list's tip does.
        const QString missing = node->toolTip(0);
        ShowOptionsMessage(MsgIcon::Information, missing.isEmpty() ? LangText[9837] : LangText[9837] + u'\n' + missing,
                           LangText[1004]);
        // Read before the dialog opens, so a damaged job ends here and the user is not asked for a
        // file that could not be stored.
        if (!LoadClipOfNode(node))
            return;
        FileDialog *open = DlgOpen();
        open->FileName.clear();
        open->InitialDir = TForm_Datos::CurrentPlace().Folder() + QStringLiteral("Video_DataBase/");
        open->Title = LangText[2014];
        open->Filter = VideoFileFilter(LangText[8134]);
        open->FilterIndex = 1;
        if (!open->Execute(this) || !QFileInfo(open->FileName).isFile())
            return;
        // Only the video's path is replaced; the frames, overlays and name of the clip stay as
        // recorded. The node turns to saved after the job has been written.
        ExportClip_TXT[ClipLine::SourceVideo] = open->FileName;
        if (!SaveClipOfNode(node))
            return;
        SetClipNodeState(node, kSaved);
        OpenPendingClipInPreview();
        // As on selection: the clip's info values and "Editar..." come back.
        Memo2_InfoGneral->show();
        Btn_EditExport->show();
        ShowClipSound();
        ShowClipInfo();
        UpdateExportClipCounters();
        return;
    }
    // Toggles between saved and chosen. An unavailable clip matches neither branch and stays as it
    // is.
    if (StateOf(node) == kSaved)
        SetClipNodeState(node, kChosen);
    else if (StateOf(node) == kChosen && (ImageOf(node) == 1 || ImageOf(node) == 3))
        SetClipNodeState(node, kSaved);
    UpdateExportClipCounters();
}

void TForm_Options::Btn_SelectAllClick()
{
    TV_ExportClips->setUpdatesEnabled(false);
    const bool select = TagOf(Btn_SelectAll) == 0;
    for (QTreeWidgetItemIterator it(TV_ExportClips); *it; ++it) {
        QTreeWidgetItem *node = *it;
        if (!IsPendingClip(node))
            continue;
        // Takes only clips that are saved and show an available image, so unavailable ones are
        // never put up for export. Clearing needs no image test.
        if (select && StateOf(node) == kSaved && (ImageOf(node) == 1 || ImageOf(node) == 3))
            SetClipNodeState(node, kChosen);
        else if (!select && StateOf(node) == kChosen)
            SetClipNodeState(node, kSaved);
    }
    // A provisional value: in a tree with nodes, UpdateExportClipCounters sets the tag again from
    // the states it finds.
    SetTag(Btn_SelectAll, select ? 1 : 0);
    TV_ExportClips->setUpdatesEnabled(true);
    UpdateExportClipCounters();
}

bool TForm_Options::TV_ExportClipsKeyDown(QKeyEvent *key)
{
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    // On a folder no key is claimed: false leaves the key to the tree's own handling. True means
    // it was used here.
    if (!node || !node->parent())
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        TV_ExportClipsDblClick();
        return true;
    case Qt::Key_Escape:
        // Tag 1 forces the clearing branch of Btn_SelectAllClick, so Escape never selects,
        // whatever the button was offering.
        SetTag(Btn_SelectAll, 1);
        Btn_SelectAllClick();
        return true;
    case Qt::Key_Space:
        // Space is consumed even when there is nothing to play, so it does not reach the tree.
        if (VG_ConfigMarcaAgua->isVisible() && VG_ConfigMarcaAgua->PlayerState() != ps_Closed) {
            if (VG_ConfigMarcaAgua->PlayerState() == ps_Playing)
                VG_ConfigMarcaAgua->PausePlayer();
            else
                VG_ConfigMarcaAgua->RunPlayer();
        }
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- rename and move

bool TForm_Options::TV_ExportClipsEditing(QTreeWidgetItem *node)
{
    if (IsFolder(node))
        return false;
    // The old name is kept for TV_ExportClipsEdited, which needs it to find the file on disk after
    // the user has typed a new one.
    if (DataOf(node) == -1)
        RenamedFileOldName = node->text(0);
    return true;
}

void TForm_Options::TV_ExportClipsEdited(QTreeWidgetItem *node, const QString &typed)
{
    if (!node || !node->parent())
        return;
    if (DataOf(node) == -1) {
        // An existing file: renamed on disk, never over another file.
        const QString folder = FolderOf(node->parent());
        const QString name = typed.trimmed();
        // An unchanged name needs no work, and without an old name there is no file to rename.
        if (name == RenamedFileOldName || RenamedFileOldName.isEmpty())
            return;
        if (!IsValidPathName(name)) {
            QApplication::beep();
            return;
        }
        // This early test exists to give a clear message. The rename below makes its own refusal
        // for a file that appears after it.
        if (QFileInfo::exists(folder + name)) {
            ShowOptionsMessage(MsgIcon::Warning,
                               LangText[9838],
                               LangText[1014]);
            return;
        }
        // Through the one write path: never through a link in either
        // place, never over a file made there in the meantime.
        if (!QFileInfo::exists(folder + RenamedFileOldName)
            || !RenameFileInside(folder + RenamedFileOldName, folder + name, QString())) {
            QApplication::beep();
            return;
        }
        // The text changes only after the disk has, so each refusal above leaves the node with its
        // old name.
        node->setText(0, name);
        RenamedFileOldName = QStringLiteral("kk");
        TV_ExportClips->sortItems(0, Qt::AscendingOrder);
        return;
    }
    if (!IsPendingClip(node))
        return;
    const std::optional<QString> name = NormalizedClipName(typed.trimmed());
    if (!name) {
        QApplication::beep();
        return;
    }
    // Loaded again because ExportClip_TXT may hold another clip's record, and saving that under
    // this node would overwrite its job.
    if (!LoadClipOfNode(node))
        return;
    ExportClip_TXT[ClipLine::OutputName] = *name;
    if (!SaveClipOfNode(node))
        return;
    node->setText(0, *name);
    // The format controls follow the new extension: "Gol.avi" selects AVI with tag 3, and a name
    // with another ending is treated as WMV with tag 1.
    const bool avi = name->right(4).toUpper() == QLatin1String(".AVI");
    (avi ? FRB_AVI : FRB_WMV)->setChecked(true);
    SetTag(Panel_Formato_REC, avi ? 3 : 1);
    SetCaptionColour(Label_Recomendado_WMV, avi ? kSilver : QColor(0xFF, 0x00, 0x00));
    ClipOutputExt = avi ? QStringLiteral(".avi") : QStringLiteral(".wmv");
    TV_ExportClips->sortItems(0, Qt::AscendingOrder);
}

bool TForm_Options::TV_ExportClipsDragOver(QTreeWidgetItem *target) const
{
    // Accepts a pending clip over a different folder that has a real path. TV_ExportClipsDragDrop
    // asks the same question again, so these rules hold for the drop as well as for the cursor.
    QTreeWidgetItem *dragged = TV_ExportClips->currentItem();
    return IsPendingClip(dragged) && IsFolder(target) && !target->text(0).isEmpty() && target != dragged->parent()
           && target->text(0) != kNewFolderCaption;
}

void TForm_Options::TV_ExportClipsDragDrop(QTreeWidgetItem *target)
{
    QTreeWidgetItem *clip = TV_ExportClips->currentItem();
    if (!TV_ExportClipsDragOver(target) || !LoadClipOfNode(clip))
        return;
    ExportClip_TXT[ClipLine::DestinationFolder] = target->text(0);
    // The job is written before the node moves, so a failed save leaves the clip under its old
    // folder in the tree too.
    if (!SaveClipOfNode(clip))
        return;
    // Taking the clip out makes the tree pick another current item; the flag keeps that from
    // loading a different clip.
    ClipTreeUpdating = true;
    QTreeWidgetItem *from = clip->parent();
    from->takeChild(from->indexOfChild(clip));
    target->addChild(clip);
    target->setExpanded(true);
    TV_ExportClips->setCurrentItem(clip);
    ClipTreeUpdating = false;
    // Marks the clip as already on show, so the next selection event for it does not reload the
    // preview.
    LastSelectedClipNode = clip;
}

// ---------------------------------------------------------------- delete

void TForm_Options::RemoveExportNode(QTreeWidgetItem *node)
{
    // Cleared before the delete so that no pointer to a freed node remains. Callers pass clips, or
    // folders already without children, so no remembered child is lost along with it.
    if (LastSelectedClipNode == node)
        LastSelectedClipNode = nullptr;
    delete node;
}

void TForm_Options::Eliminar1Click()
{
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    // While a label is being edited, a delete request belongs to the text and must not remove the
    // clip.
    if (!node || TV_ExportClips->IsEditing())
        return;
    // Only the job files of the pending-clip folder are ever deleted.
    const auto deleteJob = [this](QTreeWidgetItem *clip, const char *code) {
        const QString path = ClipJobPath(DataOf(clip));
        // A job file that is already gone counts as deleted, so a single clip without one can
        // still be taken off the list. False means the file is still there, and the caller keeps
        // the node.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            QApplication::beep();
            ShowOptionsMessage(MsgIcon::Warning, LangText[1080], LangText[1014]);
            WriteLog(QStringLiteral("Exception: ") + QLatin1String(code) + u' ');
            return false;
        }
        return true;
    };
    bool closing = false;
    const auto afterRemoval = [&] {
        // With one folder and one clip there are 2 nodes; deleting the clip leaves 1, so there is
        // nothing left to export and the dialog is set to close. The flag makes this happen once
        // even when a whole folder is being emptied.
        if (!closing && NodeCount(TV_ExportClips) < 2) {
            closing = true;
            if (TFormSujetos *teams = OpenTeamsDialog())
                teams->Btn_PanelGrabacion->hide();
        }
    };
    ClipTreeUpdating = true;
    // A listed file matches neither branch, so nothing on disk is removed for it.
    if (IsPendingClip(node)) {
        if (deleteJob(node, "BCLP5210")) {
            RemoveExportNode(node);
            afterRemoval();
        }
    } else if (IsFolder(node)) {
        if (ShowOptionsMessage(MsgIcon::Warning,
                               LangText[8104],
                               LangText[1014], QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok) {
            // Backwards, because each removed clip shifts the ones after it. A clip whose job
            // cannot be deleted stays, and so does its folder, which then still has a child.
            for (int i = node->childCount() - 1; i >= 0; --i) {
                QTreeWidgetItem *clip = node->child(i);
                // Clips whose job file is already gone stay listed.
                if (!IsPendingClip(clip) || !QFileInfo::exists(ClipJobPath(DataOf(clip))))
                    continue;
                if (deleteJob(clip, "BCLP5213")) {
                    RemoveExportNode(clip);
                    afterRemoval();
                }
            }
        }
    }
    // Folders left without children go.
    for (int i = TV_ExportClips->topLevelItemCount() - 1; i >= 0; --i)
        if (TV_ExportClips->topLevelItem(i)->childCount() == 0)
            RemoveExportNode(TV_ExportClips->topLevelItem(i));
    // Released before the refresh below, since TV_ExportClipsChange does nothing while it is set.
    ClipTreeUpdating = false;
    if (closing) {
        reject();
        return;
    }
    UpdateExportClipCounters();
    // Called directly because the current item may have changed while the flag was holding the
    // selection handler off.
    TV_ExportClipsChange();
}

// ---------------------------------------------------------------- popup and format copy

void TForm_Options::TV_ExportClipsPopup(const QPoint &point)
{
    QTreeWidgetItem *node = TV_ExportClips->itemAt(point);
    if (!node)
        return;
    // The menu is reused, so both entries are put back to a known state before this node decides
    // what it offers.
    Copiarformato1->setVisible(false);
    Aplicarformato1->setVisible(false);
    Copiarformato1->setEnabled(true);
    Aplicarformato1->setEnabled(true);
    Eliminar1->setText(IsFolder(node) ? LangText[9839] : LangText[9818]);
    // Made current before the records are compared: the menu actions work on the current node and
    // on ExportClip_TXT, not on the point that was clicked.
    TV_ExportClips->setCurrentItem(node);
    // Images 1 to 4 are those of saved and chosen clips; an unavailable clip shows 7 and gets no
    // format entries.
    if (IsPendingClip(node) && ImageOf(node) >= 1 && ImageOf(node) <= 4) {
        Copiarformato1->setVisible(true);
        Aplicarformato1->setVisible(true);
        // Clips are matched by their in and out frames: a copy taken from 100 to 250 is not
        // offered to a clip that also runs from 100 to 250.
        const bool sameClip = ExportClipTXT_Copia.value(ClipLine::InFrame) == ExportClip_TXT.value(ClipLine::InFrame)
                              && ExportClipTXT_Copia.value(ClipLine::OutFrame) == ExportClip_TXT.value(ClipLine::OutFrame);
        Aplicarformato1->setEnabled(!ExportClipTXT_Copia.value(ClipLine::SourceVideo).isEmpty() && !sameClip);
    }
    PopupMenu_ExportClips->popup(TV_ExportClips->viewport()->mapToGlobal(point));
}

void TForm_Options::Copiarformato1Click()
{
    // Takes a copy of the record's lines, so selecting other clips afterwards does not change the
    // format waiting to be applied.
    ExportClipTXT_Copia = static_cast<const QStringList &>(ExportClip_TXT);
}

void TForm_Options::Aplicarformato1Click()
{
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    if (!node || ExportClip_TXT.value(ClipLine::SourceVideo).isEmpty()
        || ExportClipTXT_Copia.value(ClipLine::SourceVideo).isEmpty())
        return;
    QStringList record = ExportClip_TXT;
    QString why;
    // Steps 1-11 on a copy: a record the rescaling cannot use changes nothing.
    if (!ApplyCopiedFormat(ExportClipTXT_Copia, record, &why)) {
        WriteLog(QStringLiteral("Exception: GCEX8390 ") + why);
        ShowOptionsMessage(MsgIcon::Warning, QStringLiteral("Error code: GCEX8390"), QStringLiteral("Error"));
        return;
    }
    // SaveClipOfNode writes ExportClip_TXT itself, so the new record has to be put there before
    // saving. This copy allows it to be put back if the write fails.
    const QStringList before = ExportClip_TXT;
    ExportClip_TXT = record;
    // 14. Saved first: a failed save leaves the clip and its node as they were.
    if (IsPendingClip(node) && !SaveClipOfNode(node)) {
        ExportClip_TXT = before;
        return;
    }
    node->setText(0, record.value(ClipLine::OutputName));
    // The last four characters decide: "Gol.wmv" gives ".WMV". A name with neither ending leaves
    // the format buttons as they were.
    const QString ext = record.value(ClipLine::OutputName).right(4).toUpper();
    if (ext == QLatin1String(".AVI"))
        FRB_AVI->setChecked(true);
    else if (ext == QLatin1String(".WMV"))
        FRB_WMV->setChecked(true);
    // 12, 13.
    SetClipFrameBounds();
    UpdatePositionGauge();
    ShowClipInfo();
    ApplyClipOverlays(VG_ConfigMarcaAgua);
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}
