// The clip job record of the options window: a new record, its output name
// and its file; and the record's overlays on a grabber (the clip editor's
// preview or the re-encoder): applied, switched per frame, the frozen
// initial frame and the editor's selection frame. The values come from the
// window-free options/ClipJobRecord.h and options/ClipOverlays.h.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/InitialFrameDrawings.h"
#include "pictures/Pictures.h"
#include "platform/ProgramFolder.h"
#include "platform/RichTree.h"
#include "platform/SafeNames.h"
#include "platform/video/TVideoEngine.h"
#include "teams/TableStore.h"
#include "teams/Unit_DATOS.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QLabel>

#include <stdexcept>

using namespace OptionsParts;

namespace {
// Upper bound in milliseconds for the wait in CaptureSourceFrame. After 10 seconds without an
// answer the capture gives up and returns a null picture.
constexpr int kCaptureWaitMs = 10000;
constexpr int kFileNodeImage = 5;   // an existing video of the export folder

QImage PictureOf(const QLabel *label)
{
    return label ? label->pixmap().toImage() : QImage();
}

QSize VideoSize(const TVideoEngine *grabber)
{
    return QSize(grabber->VideoWidth(), grabber->VideoHeight());
}

// Null while the main form does not exist or has no current player, so a caller has to test the
// result before using it.
TVideoEngine *AnalysisPlayer()
{
    const TForm_Lumo *lumo = Form_Lumo.Existing();
    return lumo ? lumo->CurrentPlayer : nullptr;
}

// The own team's crest: its file in the team table, else the default crest.
QImage OwnTeamCrest()
{
    if (!Form_Datos)
        return {};
    const QString file = NormalizeStoredPath(Form_Datos->HG_Equipos.Cell(TableStore::TeamCrest, 1).trimmed());
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        // A file that exists but cannot be read as a picture falls through to the default crest,
        // just as a missing file does.
        const QImage crest = ReadPictureFile(file);
        if (!crest.isNull())
            return crest;
    }
    return PictureOf(Form_Datos->ImageEscudo_X_Defecto);
}

// Without Form_Datos both mark pictures stay null and the sizes keep their defaults. MarkControl
// is the size of the label on its form, while MarkPictureWidth is the pixel width of the picture
// in it; both are taken from the positive mark alone.
ClipMarkPictures MarkPictures()
{
    ClipMarkPictures p;
    p.Crest = OwnTeamCrest();
    if (Form_Datos) {
        p.Positive = PictureOf(Form_Datos->Image_Positivo);
        p.Negative = PictureOf(Form_Datos->Image_Negativo);
        p.MarkControl = Form_Datos->Image_Positivo->size();
        p.MarkPictureWidth = p.Positive.width();
    }
    return p;
}

// The message text goes to the log only; the user sees just the code, which is what links a report
// to its log line.
void ShowRecordError(const QString &code, const QString &message)
{
    WriteLog(QStringLiteral("Exception: ") + code + u' ' + message);
    ShowOptionsMessage(MsgIcon::Warning, QStringLiteral("Error code: ") + code, QStringLiteral("Error"));
}
} // namespace

// Collects the pictures afresh on every call, so a crest changed in the team table is picked up by
// the next call without any cache to reset.
ClipMarkPictures TForm_Options::ClipMarks() const
{
    return MarkPictures();
}

// Chooses the output folder and shows it with the file name in the two panels. InitClipRecord
// reads the folder and the name back from those panels, so this has to run before a record is
// built for them to be current.
void TForm_Options::SetClipOutputName(const QString &folder, const QString &text)
{
    QString destination = NormalizeStoredPath(folder);
    TVideoEngine *player = AnalysisPlayer();
    if (!QFileInfo(destination).isDir() && !player)
        destination = ProgramFolder();
    // A folder that does not exist is replaced by the program folder when no analysis player is
    // there, and by the folder of the player's video when one is. An empty path counts as not
    // existing.
    if (!QFileInfo(destination).isDir() && player)
        destination = QFileInfo(player->PlayerFileName()).absolutePath();
    if (!destination.isEmpty() && !destination.endsWith(u'/'))
        destination += u'/';
    ClipDestinationFolder = destination;
    Panel_Path_REC_Clip->setText(destination);
    Panel_FileNameClipVideo->setText(ClipOutputFileName(destination, text, ClipOutputExt));
}

// Builds a new record from the preview's video, the frame range, the output panels, the analysis
// player and the selected match and event. Without a video in the preview it does nothing.
// ExportClip_TXT is assigned only after BuildClipRecord has returned, so an exception leaves the
// previous record in place and shows the error code.
void TForm_Options::InitClipRecord()
{
    if (VG_ConfigMarcaAgua->PlayerFileName().isEmpty())
        return;
    try {
        ClipRecordInputs in;
        in.SourceVideo = VG_ConfigMarcaAgua->PlayerFileName();
        in.DestinationFolder = Panel_Path_REC_Clip->text();
        in.OutputName = Panel_FileNameClipVideo->text();
        in.FrameRate = VG_ConfigMarcaAgua->Player()->PlayerFrameRate();
        in.InFrame = QString::number(ClipInFrame);
        in.OutFrame = QString::number(ClipOutFrame);
        in.Video = VideoSize(VG_ConfigMarcaAgua);
        if (TVideoEngine *player = AnalysisPlayer()) {
            in.PlayerMuted = player->Player()->MuteAudioRendering();
            in.PlayerVolume = player->Player()->AudioVolume();
        }
        if (Form_Datos) {
            const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
            // A current row below 0 means that nothing is selected; the match then keeps its
            // default in the inputs, and the event below is treated the same way.
            if (matches.CurrentRow() >= 0)
                in.Match = matches.Cell(8, matches.CurrentRow());
        }
        if (const TForm_Lumo *lumo = Form_Lumo.Existing(); lumo && lumo->HyperGrid_Eventos.CurrentRow() >= 0)
            in.Event = lumo->HyperGrid_Eventos.Cell(0, lumo->HyperGrid_Eventos.CurrentRow());
        // A record entry is one line, so only the first line of the memo goes in: "Goal\nMinute
        // 12" gives "Goal".
        in.Text = Edit_TextoOverlay->toPlainText().section(u'\n', 0, 0);
        const ClipMarkPictures marks = MarkPictures();
        in.MarkControl = marks.MarkControl;
        in.MarkPictureWidth = marks.MarkPictureWidth;
        // The line count asked for is the larger of the present record's length and
        // kEditorRecordLines.
        const QStringList lines = BuildClipRecord(in, std::max(int(ExportClip_TXT.size()), kEditorRecordLines));
        ExportClip_TXT = lines;
    } catch (const std::exception &e) {
        ShowRecordError(QStringLiteral("GCEX8390"), QString::fromLocal8Bit(e.what()));
    }
}

// Stamps the date and time into the fifth line of the info memo and then writes the record as a
// job file. The stamp is set before the write and stays even if the write fails. The reason for a
// failure is in the result, and also in why when the caller passes one; on success why is left
// untouched.
WriteResult TForm_Options::SaveClipRecord(const QString &fileName, QString *why)
{
    if (Memo2_InfoGneral) {
        QStringList info = Memo2_InfoGneral->toPlainText().split(u'\n');
        // Line index 4 has to exist before it is assigned. A memo of two lines gets three empty
        // ones, and an empty memo, which splits into one empty entry, gets four.
        while (info.size() < 5)
            info << QString();
        const QDateTime now = QDateTime::currentDateTime();
        info[4] = FormatDate(now.date()) + QStringLiteral("  (")
                  + now.time().toString(QStringLiteral("hh:mm")) + u')';
        Memo2_InfoGneral->setPlainText(info.join(u'\n'));
    }
    const QString folder = TmpRecFolder.endsWith(u'/') ? TmpRecFolder.chopped(1) : TmpRecFolder;
    // With no folder set, WriteClipJob is not called at all and the caller gets a failed result
    // carrying the reason.
    const WriteResult written = TmpRecFolder.isEmpty() ? NotWritten(QStringLiteral("no user is signed in"))
                                                       : WriteClipJob(folder, fileName, ExportClip_TXT, nullptr);
    if (!written && why)
        *why = written.error;
    return written;
}

// An empty result means that no name could be given. The early exit accepts a null why.
QString TForm_Options::NewClipRecordFileName(QString *why) const
{
    if (TmpRecFolder.isEmpty()) {
        if (why)
            *why = QStringLiteral("no user is signed in");
        return {};
    }
    return NextClipJobFileName(TmpRecFolder, why);
}

bool TForm_Options::ReadClipRecord(const QString &path, QString *why)
{
    // The file is read into a local list first, so that a failed read leaves the current record as
    // it was.
    QStringList record;
    if (!ReadClipJob(path, &record, why))
        return false;
    ExportClip_TXT = record;
    return true;
}

// Loads the contents of the record's overlays into the grabber: cover, initial frame with its
// drawings, text, then the two images. Which of them show at a given frame is decided separately
// by ApplyOverlayVisibility. Nothing is changed when the grabber has no file or the source video
// named in the record is gone. The call can block while the initial frame is captured.
void TForm_Options::ApplyClipOverlays(TVideoEngine *grabber)
{
    if (!grabber || grabber->PlayerFileName().isEmpty())
        return;
    const QString source = ClipRecordPath(ExportClip_TXT, ClipLine::SourceVideo);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    VideoPlayer *player = grabber->Player();
    const QSize video = VideoSize(grabber);

    RenderCoverOverlay(grabber, int(ClipRecordInt(ExportClip_TXT, ClipLine::CoverStyle, -1)));

    // Cleared even when the clip has no initial frame, so that the drawings of the clip handled
    // before do not stay in the table.
    HG_TablaXY.ClearCells();
    if (ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameOn, 0) > 0) {
        // The run's grabber is closed once its overlays are taken: it need
        // not decode its way back.
        const QImage frame = CaptureSourceFrame(grabber, ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1),
                                                grabber == VG_ConfigMarcaAgua);
        // The preview's own capture handler puts its frame in place.
        if (grabber != VG_ConfigMarcaAgua && !frame.isNull())
            LoadInitialFrameOverlay(grabber, int(ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameOn, 0)), frame);
        // The record line FirstDrawing goes to table row 0, the next one to row 1, and so on. A
        // record that is too short yields empty text for the missing lines. HighlightOverlayAt
        // later tests the mouse position against these rows.
        for (int line = ClipLine::FirstDrawing; line <= ClipLine::LastDrawing; ++line)
            HG_TablaXY.SetRow(line - ClipLine::FirstDrawing, DrawingRowCells(ExportClip_TXT.value(line)));
        RenderInitialFrameDrawings(grabber);
    }

    player->TextOverlay() = ClipTextOverlay(ExportClip_TXT, video, player->TextOverlay());
    grabber->RefreshPlayerOverlays();

    const ClipMarkPictures marks = MarkPictures();
    // Image number 1 or 2 picks the lines in the record, while slot is its place in the player.
    // The mark pictures are collected once before the loop and serve both images.
    for (int which : {1, 2}) {
        const int slot = which == 1 ? ClipSlot::Image1 : ClipSlot::Image2;
        player->ImageOverlay(slot) = ClipImageOverlay(ExportClip_TXT, which, video, marks, player->ImageOverlay(slot));
        grabber->RefreshPlayerOverlays();
    }
}

// Moves to the frame, asks for its capture and runs a nested event loop until the answer with the
// right id arrives or the time limit passes. Other events, user input included, are handled
// meanwhile. The result is null when the capture fails or times out. On the preview, the handler
// connected in BuildClipPanels receives the same signal.
QImage TForm_Options::CaptureSourceFrame(TVideoEngine *grabber, qint64 frame, bool returnAfter)
{
    VideoPlayer *player = grabber->Player();
    const qint64 before = player->PlayerFramePosition();
    // The run opens its grabber on this frame: the capture waits for that
    // move's picture rather than asking for it again.
    if (returnAfter || before != frame)
        player->SetPlayerFramePosition(frame);
    QEventLoop loop;
    QImage picture;
    int wanted = -1;
    bool done = false;
    const QMetaObject::Connection c = connect(
        player, &VideoPlayer::OnFrameCaptureCompleted, &loop,
        [&](const QImage &bitmap, int, int, qint64, double, int, const QString &, bool success, int id) {
            // Several captures can be answered through this one signal; those with another id
            // belong to other requests and must not end this wait.
            if (id != wanted)
                return;
            done = true;
            if (success)
                picture = bitmap;
            loop.quit();
        });
    wanted = player->CaptureFrameTo(fc_TBitmap);
    if (wanted >= 0 && !done) {
        // The timer is tied to the loop object, so when the picture comes first the timer dies
        // with the loop on return.
        QTimer::singleShot(kCaptureWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The handler writes to local variables by reference. An answer arriving after the time limit
    // must not find it still connected.
    disconnect(c);
    if (returnAfter)
        player->SetPlayerFramePosition(before);
    return picture;
}

void TForm_Options::VG_ConfigMarcaAguaFrameCaptureCompleted(const QImage &frameBitmap, int destType, bool success)
{
    // The frozen frame is handed over as a picture, not through the clipboard.
    if (!success || destType != fc_TBitmap)
        return;
    // The record's on/off value goes along: when it is 0 or missing, LoadInitialFrameOverlay
    // switches the frozen frame and its drawings off instead of loading the picture.
    LoadInitialFrameOverlay(VG_ConfigMarcaAgua, int(ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameOn, 0)),
                            frameBitmap);
}

// With on at 0 or below, switches off the initial frame and the drawings over it. Otherwise it
// stores the picture at the size of the video. A null picture or a video without a size is logged
// and leaves the slot's previous picture in place; the exception does not leave this method.
void TForm_Options::LoadInitialFrameOverlay(TVideoEngine *grabber, int on, const QImage &frame)
{
    if (!grabber)
        return;
    VideoPlayer *player = grabber->Player();
    if (on <= 0) {
        player->SetImageOverlayEnabled(ClipSlot::InitialFrame, false);
        player->SetImageOverlayEnabled(ClipSlot::Drawings, false);
        grabber->RefreshPlayerOverlays();
        return;
    }
    try {
        const QSize video = VideoSize(grabber);
        if (frame.isNull() || video.isEmpty())
            throw std::runtime_error("no picture of the initial frame");
        ImageOverlaySlot &slot = player->ImageOverlay(ClipSlot::InitialFrame);
        // The picture has to cover the whole video, so one of another size is stretched without
        // keeping its shape: 960x540 becomes 1920x1080 on a video of that size. Both branches end
        // in RGB32, which has no alpha channel.
        slot.Picture = frame.size() == video
                           ? frame.convertToFormat(QImage::Format_RGB32)
                           : frame.scaled(video, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        SetFullFrameAttributes(slot);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: FOTO2998 ") + QString::fromLocal8Bit(e.what()));
    }
    grabber->RefreshPlayerOverlays();
}

// The guarded way to ApplyOverlayVisibility. It returns false, with the overlays untouched, when
// there is no grabber, when the editor panel has been hidden, or when the tree's current node is
// an existing video, to which the record's overlays do not belong.
bool TForm_Options::UpdateOverlayVisibility(TVideoEngine *grabber, qint64 frame)
{
    if (!grabber || Panel_Edit_Ovelay->isHidden())
        return false;
    if (QTreeWidgetItem *node = TV_ExportClips->currentItem())
        if (node->data(0, ItemImageRole).toInt() == kFileNodeImage)
            return false;
    ApplyOverlayVisibility(grabber, frame);
    return true;
}

// Sets every overlay and the volume for one frame from the record. It makes no checks, so the
// grabber must not be null. The drawings follow the initial frame's switch, because they are drawn
// over that frozen picture.
void TForm_Options::ApplyOverlayVisibility(TVideoEngine *grabber, qint64 frame)
{
    const AlwaysVisibleBoxes always{Check_Image1_SiempreVisible->isChecked(), Check_Image2_SiempreVisible->isChecked(),
                                    Check_Text_SiempreVisible->isChecked()};
    const ClipOverlayVisibility v = OverlayVisibilityAt(ExportClip_TXT, CoverFrames, InitialFrameFrames, always, frame);
    VideoPlayer *player = grabber->Player();
    player->SetImageOverlayEnabled(ClipSlot::Cover, v.Cover);
    player->SetImageOverlayEnabled(ClipSlot::InitialFrame, v.InitialFrame);
    player->SetImageOverlayEnabled(ClipSlot::Drawings, v.InitialFrame);
    player->SetAudioVolume(v.Volume);
    player->SetImageOverlayEnabled(ClipSlot::Image1, v.Image1);
    player->SetImageOverlayEnabled(ClipSlot::Image2, v.Image2);
    player->TextOverlay().Enabled = v.Text;
    grabber->RefreshPlayerOverlays();
}

// Draws the selection frame around the drawing or image at a point of the preview. A disabled
// overlay cannot be selected. For a slot other than the drawings and the two images, the box stays
// empty and the selection is switched off.
void TForm_Options::HighlightOverlayAt(int slot, int x, int y)
{
    VideoPlayer *player = VG_ConfigMarcaAgua->Player();
    const auto selectionOff = [&] {
        player->SetImageOverlayEnabled(ClipSlot::Selection, false);
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    };
    if (!player->ImageOverlayEnabled(slot)) {
        selectionOff();
        return;
    }
    QRect box;
    int margin = 0;
    QColor colour;
    if (slot == ClipSlot::Drawings) {
        SelectedDrawingRow = -1;
        // During a recording, or without the select tool, the selected row is forgotten but the
        // selection overlay is left as it is.
        if (Panel_REC_Clip_Tiempo->isVisible() || !Btn_Cursor->isChecked())
            return;
        margin = 20;
        for (int row = 0; row < 5; ++row) {
            // Empty or unreadable corners count 0.
            const auto cell = [&](int col) { return HG_TablaXY.Cell(col, row).trimmed().toInt(); };
            // The two corners may be stored in either order, so they are sorted first. Corners
            // (200,150) and (80,40) give 80 to 200 by 40 to 150; the point (100,100) is inside,
            // and the box becomes 140 by 130 with the margin. The comparisons are strict, so a row
            // with empty cells is never hit. The first matching row wins where drawings overlap.
            const int minX = std::min(cell(2), cell(4)), maxX = std::max(cell(2), cell(4));
            const int minY = std::min(cell(3), cell(5)), maxY = std::max(cell(3), cell(5));
            if (minX < x && x < maxX && minY < y && y < maxY) {
                SelectedDrawingRow = row;
                HG_TablaXY.SetCurrentRow(row);
                box = QRect(minX, minY, maxX - minX + margin, maxY - minY + margin);
                // A red drawing gets a white frame, since a red one would not stand out from it.
                colour = HG_TablaXY.Cell(6, row) == QLatin1String("clRed") ? Qt::white : Qt::red;
                break;
            }
            SelectedDrawingRow = -1;
            // Row 5 lies after the five drawing rows 0 to 4 and stands for no drawing selected.
            HG_TablaXY.SetCurrentRow(5);
            player->SetImageOverlayEnabled(ClipSlot::Selection, false);
        }
    } else if (slot == ClipSlot::Image1 || slot == ClipSlot::Image2) {
        margin = 8;
        const ImageOverlaySlot &image = player->ImageOverlay(slot);
        // A width or height of 0 in a slot means the picture's own size.
        const int w = image.Width > 0 ? image.Width : image.Picture.width();
        const int h = image.Height > 0 ? image.Height : image.Picture.height();
        box = QRect(image.Left, image.Top, w + margin, h + margin);
        colour = slot == ClipSlot::Image1 ? QColor(81, 168, 255) : QColor(Qt::darkGreen);
    }
    if (box.isEmpty()) {
        selectionOff();
        return;
    }
    const SelectionFrame frame = SelectionFramePicture(box, margin, colour);
    ImageOverlaySlot &selection = player->ImageOverlay(ClipSlot::Selection);
    // The slot is switched off while its fields change and on again once all of them are set.
    selection.Enabled = false;
    selection.Picture = frame.Picture;
    selection.Left = frame.Left;
    selection.Top = frame.Top;
    selection.Width = 0;
    selection.Height = 0;
    selection.Transparent = true;
    selection.UseTransparentColor = true;
    selection.TransparentColorValue = kOverlayKeyColor;
    // Drawn unblended: a blend value of 0 would hide the brackets.
    selection.AlphaBlend = false;
    selection.AlphaBlendValue = 255;
    selection.Enabled = true;
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}
