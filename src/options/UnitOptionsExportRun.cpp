// The export run of the export panel: the clips chosen for export are
// re-encoded one after the other into their files, with a progress panel
// over the window, a run tree of the clips and their outcome, and a button
// that cancels the run or, at its end, finishes it.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "options/ClipExportRun.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QFrame>
#include <QHeaderView>

#include <cmath>

using namespace OptionsParts;

namespace {
// Run-tree pictures.
constexpr int kWaiting = 5, kFailed = 17, kExported = 18, kFolderDone = 23, kRunFolder = 29, kRunning = 30;
// Pending-tree state of a clip chosen for export.
constexpr int kChosenState = 10;
const QColor kBarColour(0x33, 0x66, 0x99);   // $00996633
const QColor kRunGrey(0x80, 0x80, 0x80);
const QColor kSuccess(0x00, 0xB7, 0x00);
constexpr int kPauseBetweenClips = 2500;

int ImageOfNode(const QTreeWidgetItem *node)
{
    return node ? node->data(0, ItemImageRole).toInt() : -1;
}

void SetLabelColour(QLabel *label, const QColor &colour)
{
    label->setStyleSheet(QStringLiteral("color:%1; font-weight:bold;").arg(colour.name()));
}

// A node keeps its own font colour when selected: the highlight is white,
// and the clip being encoded is the selected node, in red.
class RunTreeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant colour = index.data(Qt::ForegroundRole);
        if (colour.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, colour.value<QBrush>());
    }
};

void SetBarColour(QProgressBar *bar, const QColor &colour)
{
    bar->setStyleSheet(QStringLiteral("QProgressBar{border:1px solid #B4B4B4; background:white;}"
                                      "QProgressBar::chunk{background:%1;}")
                           .arg(colour.name()));
}
} // namespace

void TForm_Options::BuildExportRun()
{
    const QSize s = ImageList_ExportClips.Size();
    ImageList_ExportClips.Put(kFailed, Glyph(QStringLiteral("dialog-cancel"), s, QColor(0xC0, 0x20, 0x20)));
    ImageList_ExportClips.Put(kExported, Glyph(QStringLiteral("dialog-ok-apply"), s, QColor(0x00, 0x90, 0x00)));
    ImageList_ExportClips.Put(kFolderDone, Glyph(QStringLiteral("folder"), s, QColor(0x00, 0x90, 0x00)));
    ImageList_ExportClips.Put(kRunFolder, Glyph(QStringLiteral("folder"), s, kRunGrey));
    ImageList_ExportClips.Put(kRunning, Glyph(QStringLiteral("media-record"), s, Qt::red));

    // The re-encoder is a grabber of its own, never shown.
    VG_Reencoding = MakeNamed<TVideoEngine>(this, "VG_Reencoding");
    VG_Reencoding->hide();
    // Its player only ever decodes the couple of pictures a clip's overlays
    // are made from: one decoding thread is ready at once, where a pool of
    // them costs more to start than those pictures, and no frames around
    // them are decoded ahead for stepping.
    VG_Reencoding->Player()->SetDecoderThreads(1);
    VG_Reencoding->Player()->SetPrefetching(false);
    ClipReencoder *reencoder = VG_Reencoding->Reencoder();
    connect(reencoder, &ClipReencoder::OnReencodingStarted, this, &TForm_Options::VG_ReencodingReencodingStarted);
    connect(reencoder, &ClipReencoder::OnFrameProgress2, this,
            [this](qint64 position, qint64) { VG_ReencodingFrameProgress2(position); });
    connect(reencoder, &ClipReencoder::OnReencodingCompleted, this,
            &TForm_Options::VG_ReencodingReencodingCompleted);

    Panel_Alinear = MakeFlatPanel(Panel_REC_Clip_Tiempo, "Panel_Alinear", Qt::white, Qt::white);
    Image_HourGlass = MakeNamed<QLabel>(Panel_Alinear, "Image_HourGlass");
    Image_HourGlass->setAlignment(Qt::AlignCenter);
    Label_GrabandoClip = MakeNamed<QLabel>(Panel_Alinear, "Label_GrabandoClip");
    Label_GrabandoClip->setAlignment(Qt::AlignCenter);
    Label_GrabandoClip->setWordWrap(true);
    ProgressBar_GrabandoClipVideo = MakeNamed<QProgressBar>(Panel_Alinear, "ProgressBar_GrabandoClipVideo");
    ProgressBar_GrabandoClipVideo->setRange(0, 100);
    ProgressBar_GrabandoClipVideo->setTextVisible(false);
    TV2_ExportClips = MakeNamed<QTreeWidget>(Panel_Alinear, "TV2_ExportClips");
    TV2_ExportClips->setHeaderHidden(true);
    // A row is never cut short: a failed clip's reason is read whole, by
    // scrolling when the panel is narrower than it.
    TV2_ExportClips->header()->setStretchLastSection(false);
    TV2_ExportClips->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TV2_ExportClips->setFocusPolicy(Qt::NoFocus);
    TV2_ExportClips->setSelectionMode(QAbstractItemView::SingleSelection);
    TV2_ExportClips->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV2_ExportClips->setItemDelegate(new RunTreeDelegate(TV2_ExportClips));
    TV2_ExportClips->setStyleSheet(QStringLiteral("QTreeWidget{background:white; border:1px solid #C8C8C8;}"
                                                  "QTreeWidget::item:selected{background:white;}"));
    Btn_CancelarGrabacion->setToolTip(LangText[9830]);
    Btn_CancelarGrabacion->setIconSize(QSize(21, 21));
    Btn_CancelarGrabacion->resize(kButtonWidth + 20, kButtonHeight);
    SetTag(Btn_CancelarGrabacion, 0);
    connect(Btn_CancelarGrabacion, &QPushButton::clicked, this, &TForm_Options::Btn_CancelarGrabacionClick);
    // Hover: Tag 0 shows glyph 3 over 2, Tag 1 glyph 1 over 0.
    const auto glyph = [this](bool hot) {
        Btn_CancelarGrabacion->setIcon(
            Pictures().ImageList_Btn21x42.Get((TagOf(Btn_CancelarGrabacion) == 1 ? 0 : 2) + (hot ? 1 : 0)));
    };
    OnEventDo(Btn_CancelarGrabacion, QEvent::Enter, [glyph] { glyph(true); });
    OnEventDo(Btn_CancelarGrabacion, QEvent::Leave, [glyph] { glyph(false); });
    OnEventDo(Panel_REC_Clip_Tiempo, QEvent::Resize, [this] { Panel_REC_Clip_TiempoResize(); });

    m_runPause = new QTimer(this);
    m_runPause->setObjectName(QStringLiteral("PauseBetweenClips"));
    m_runPause->setSingleShot(true);
    m_runPause->setInterval(kPauseBetweenClips);
    connect(m_runPause, &QTimer::timeout, Timer_NuevaGrabacion, qOverload<>(&QTimer::start));
    connect(Timer_NuevaGrabacion, &QTimer::timeout, this, &TForm_Options::Timer_NuevaGrabacionTimer);
}

// ---------------------------------------------------------------- start

void TForm_Options::StartExportRun()
{
    // 1. The run tree: the folders holding chosen clips, and those clips.
    // The tree's selection goes, and with it the folder picker a selected
    // folder opened: it lies over the window, above the progress panel.
    TV_ExportClips->clearSelection();
    Panel_Select_Dir->hide();
    m_runningNode = nullptr;
    m_runStopped = false;
    TV2_ExportClips->setUpdatesEnabled(false);
    TV2_ExportClips->clear();
    int longest = 30, nodes = 0;
    for (int i = 0; i < TV_ExportClips->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *folder = TV_ExportClips->topLevelItem(i);
        QTreeWidgetItem *runFolder = nullptr;
        for (int j = 0; j < folder->childCount(); ++j) {
            const QTreeWidgetItem *clip = folder->child(j);
            if (clip->data(0, ItemStateImageRole).toInt() != kChosenState)
                continue;
            if (!runFolder) {
                runFolder = new QTreeWidgetItem(TV2_ExportClips, {folder->text(0)});
                runFolder->setData(0, ItemDataRole, folder->data(0, ItemDataRole));
                runFolder->setData(0, ItemImageRole, kRunFolder);
                runFolder->setIcon(0, ImageList_ExportClips.Get(kRunFolder));
                runFolder->setForeground(0, kRunGrey);
                longest = std::max(longest, int(folder->text(0).size()));
                ++nodes;
            }
            auto *node = new QTreeWidgetItem(runFolder, {clip->text(0)});
            node->setData(0, ItemDataRole, clip->data(0, ItemDataRole));
            node->setData(0, ItemImageRole, kWaiting);
            node->setIcon(0, ImageList_ExportClips.Get(kWaiting));
            node->setForeground(0, kSilver);
            longest = std::max(longest, int(clip->text(0).size()));
            ++nodes;
        }
    }
    TV2_ExportClips->sortItems(0, Qt::AscendingOrder);
    TV2_ExportClips->expandAll();
    TV2_ExportClips->clearSelection();
    TV2_ExportClips->setUpdatesEnabled(true);
    // 2. Sized by its longest text and its node count.
    TV2_ExportClips->resize(int(std::lround((longest + 1) * 6.2 + 80)), int(std::lround(nodes * 17.6 + 22)));
    // 3. The progress panel over the whole client area.
    Panel_REC_Clip_Tiempo->setGeometry(0, 0, Panel_Edit_Ovelay->width(), Panel_Edit_Ovelay->height());
    Label_GrabandoClip->setText(LangText[9831]);
    SetLabelColour(Label_GrabandoClip, kNavy);
    ProgressBar_GrabandoClipVideo->setValue(0);
    SetBarColour(ProgressBar_GrabandoClipVideo, kBarColour);
    Image_HourGlass->setPixmap(Glyph(QStringLiteral("view-refresh"), QSize(96, 96), kNavy));
    Panel_REC_Clip_Tiempo->show();
    Panel_REC_Clip_Tiempo->raise();
    // The panel stands for the whole window: the window's own buttons would
    // start the run a second time or close the window under it.
    ShowWindowButtons(false);
    SetTag(Btn_CancelarGrabacion, 0);
    Btn_CancelarGrabacion->setText(LangText[2002]);
    Btn_CancelarGrabacion->setToolTip(LangText[9830]);
    Btn_CancelarGrabacion->setIcon(Pictures().ImageList_Btn21x42.Get(2));
    Btn_CancelarGrabacion->show();
    TV2_ExportClips->show();
    Panel_REC_Clip_TiempoResize();
    // 4. The first clip.
    ExportStartedCount = 0;
    update();
    ExportNextClip();
}

void TForm_Options::Panel_REC_Clip_TiempoResize()
{
    QFrame *p = Panel_REC_Clip_Tiempo;
    const int w = p->width(), h = p->height();
    Btn_CancelarGrabacion->move(w / 2 - Btn_CancelarGrabacion->width() / 2, h - 20 - Btn_CancelarGrabacion->height());
    // The picture at half size when the panel is short.
    QSize picture(96, 96);
    if (h - TV2_ExportClips->height() < 300)
        picture /= 2;
    Image_HourGlass->resize(picture);
    Image_HourGlass->move(w / 2 - picture.width() / 2, picture.height() / 6);
    const int margin = w / 20;
    Label_GrabandoClip->setGeometry(10, Image_HourGlass->y() + picture.height() + picture.height() / 7, w - 20, 40);
    ProgressBar_GrabandoClipVideo->setGeometry(margin, Label_GrabandoClip->y() + Label_GrabandoClip->height() + 10,
                                               w - 2 * margin, 14);
    int bottom = ProgressBar_GrabandoClipVideo->y() + ProgressBar_GrabandoClipVideo->height();
    if (ExportSelectedCount > 0) {
        const int treeHeight = std::max(40, std::min(TV2_ExportClips->height(), h - picture.height() - 140));
        TV2_ExportClips->setGeometry(w / 2 - TV2_ExportClips->width() / 2, bottom + picture.height() / 4,
                                     std::min(TV2_ExportClips->width(), w - 20), treeHeight);
        bottom = TV2_ExportClips->y() + TV2_ExportClips->height();
    }
    // The inner panel centred 25 pixels above the middle.
    Panel_Alinear->setGeometry(0, std::max(0, h / 2 - 25 - (bottom + 1) / 2), w, bottom + 1);
}

// ---------------------------------------------------------------- one clip after another

void TForm_Options::ExportNextClip()
{
    if (m_runStopped || ExportStartedCount > ExportSelectedCount)
        return;
    Timer_NuevaGrabacion->stop();
    SetBarColour(ProgressBar_GrabandoClipVideo, kBarColour);
    TV2_ExportClips->clearSelection();
    // The first waiting clip in the run tree's order; none left ends the run
    // (a clip turned unavailable since the count is never encoded twice).
    QTreeWidgetItem *next = nullptr;
    for (int i = 0; i < TV2_ExportClips->topLevelItemCount() && !next; ++i) {
        QTreeWidgetItem *folder = TV2_ExportClips->topLevelItem(i);
        for (int j = 0; j < folder->childCount() && !next; ++j)
            if (ImageOfNode(folder->child(j)) == kWaiting)
                next = folder->child(j);
    }
    if (!next) {
        FinishExportRun();
        return;
    }
    m_runningNode = next;
    TV2_ExportClips->setCurrentItem(next);
    next->setForeground(0, Qt::red);
    next->setIcon(0, ImageList_ExportClips.Get(kRunning));
    ExportClip_TXT.clear();
    ++ExportStartedCount;
    Label_GrabandoClip->setText(LangText[9832]
                                    .arg(ExportStartedCount)
                                    .arg(ExportSelectedCount));
    SetLabelColour(Label_GrabandoClip, kBarColour);
    QString why;
    m_clipFailure.clear();
    const bool read = ReadClipRecord(ClipJobPath(next->data(0, ItemDataRole).toInt()), &why);
    if (!read)
        m_clipFailure = ClipExportFailureReason(0, QStringList(), -1);
    if (!read || !StartClipReencoding()) {
        if (!why.isEmpty())
            WriteLog(QStringLiteral("Exception: GRVC7837 ") + why);
        // The clip failed before it started: it ends like any failed clip.
        QTimer::singleShot(0, this, [this, next] {
            if (m_runningNode == next)
                VG_ReencodingReencodingCompleted(QString(), false, QString());
        });
    }
}

bool TForm_Options::StartClipReencoding()
{
    if (!VG_Reencoding)
        return false;
    const ClipReencodingPlan plan = PlanClipReencoding(ExportClip_TXT);
    if (!plan.Error.isEmpty()) {
        WriteLog(QStringLiteral("Exception: GRVC7837 ") + plan.Error);
        m_clipFailure = ClipExportFailureReason(0, ExportClip_TXT, -1);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CoverFrames = int(plan.CoverFrames);
    InitialFrameFrames = int(plan.InitialFrames);
    ClipInFrame = plan.StartFrame;
    ClipOutFrame = plan.StopFrame;
    // The player stands on the frame the frozen frame is taken from, if
    // any: its decoding goes on while the cover is painted. The re-encoder
    // reads the source through meanwhile, and the cover is painted on a
    // thread of its own; whatever ends this clip's start waits for that
    // thread, and a clip that fails before its re-encoding starts drops the
    // read.
    const bool frozen = ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameOn, 0) > 0;
    ClipReencoder *reencoder = VG_Reencoding->Reencoder();
    reencoder->PrepareSource(plan.Source);
    PaintCoverAhead();
    const struct DropAhead {
        TForm_Options *Window;
        ~DropAhead() { Window->DropCoverAhead(); }
    } dropAhead{this};
    OpenClipSource(VG_Reencoding, plan.Source,
                   frozen ? ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1) : plan.StartFrame);
    // A clip whose re-encoding will not start lets go of what its start began.
    const auto abandon = [&] {
        reencoder->DropPreparedSource();
        VG_Reencoding->ClosePlayer();
        QApplication::restoreOverrideCursor();
    };
    // The open waits in an event loop: a run cancelled meanwhile (which
    // closed the video under it) starts nothing more, and its clip is not
    // judged against a closed video.
    if (m_runStopped) {
        abandon();
        return true;
    }
    // Frames the video does not have: the clip fails, nothing is encoded.
    if (const QString outside = ClipFrameRangeError(ExportClip_TXT, VG_Reencoding->PlayerFrameCount());
        !outside.isEmpty()) {
        m_clipFailure = ClipExportFailureReason(0, ExportClip_TXT, VG_Reencoding->PlayerFrameCount());
        abandon();
        WriteLog(QStringLiteral("Exception: GRVC7837 ") + outside);
        return false;
    }
    // A name taken since the clip was queued: the free one shows in the run tree.
    if (m_runningNode)
        m_runningNode->setText(0, QFileInfo(plan.Destination).fileName());

    VG_Reencoding->SetReencoding_SourceVideoClip(plan.Source);
    VG_Reencoding->SetReencoding_NewVideoClip(plan.Destination);
    VG_Reencoding->SetReencoding_Method(plan.Method);
    VG_Reencoding->SetReencoding_WMVOutput(plan.Method == rm_ASF);
    VG_Reencoding->SetReencoding_StartFrame(plan.StartFrame);
    VG_Reencoding->SetReencoding_StopFrame(plan.StopFrame);
    VG_Reencoding->SetReencoding_StartTime(-1);
    VG_Reencoding->SetReencoding_StopTime(-1);
    VG_Reencoding->SetReencoding_IncludeAudioStream(plan.Audio);
    VG_Reencoding->SetReencoding_IncludeVideoStream(true);
    VG_Reencoding->SetReencoding_UseVideoCompressor(FCB_UsarCompresorVideo->isChecked());
    VG_Reencoding->SetReencoding_UseAudioCompressor(FCB_UsarCompresorAudio->isChecked());
    if (FCB_UsarCompresorVideo->isChecked())
        VG_Reencoding->SetVideoCompressor(FCB_ListadoCompresoresVideo->currentIndex());
    if (FCB_UsarCompresorAudio->isChecked())
        VG_Reencoding->SetAudioCompressor(FCB_ListadoCompresoresAudio->currentIndex());
    VG_Reencoding->SetReencoding_UseFrameGrabber(true);
    VG_Reencoding->SetFrameSwitches(ClipFrameSwitches(ExportClip_TXT));
    // The re-encoding opens its files and decodes its first pictures while
    // the overlays are made here: the preview's, copied over once made. A
    // start refused by the re-encoder reports its completion (failed)
    // itself; its reason is logged there.
    reencoder->SetOverlaysToFollow(true);
    if (!VG_Reencoding->StartReencoding()) {
        VG_Reencoding->ClosePlayer();
        return true;
    }
    ApplyClipOverlays(VG_Reencoding);
    ApplyOverlayVisibility(VG_Reencoding, plan.StartFrame);
    VG_Reencoding->RefreshPlayerOverlays();
    // A run cancelled while the frozen frame was awaited has stopped the
    // re-encoding: the overlays go nowhere.
    reencoder->DeliverOverlays(VG_Reencoding->Player()->Overlays());
    VG_Reencoding->ClosePlayer();
    return true;
}

// ---------------------------------------------------------------- events

void TForm_Options::VG_ReencodingReencodingStarted()
{
    ProgressBar_GrabandoClipVideo->show();
    SetLabelColour(Label_GrabandoClip, kBarColour);
    Panel_REC_Clip_Tiempo->update();
}

void TForm_Options::VG_ReencodingFrameProgress2(qint64 position)
{
    if (!Panel_REC_Clip_Tiempo->isVisible() || !ProgressBar_GrabandoClipVideo->isVisible())
        return;
    if (ExportStartedCount > 0 && ExportSelectedCount > 0)
        ProgressBar_GrabandoClipVideo->setValue(
            qBound(0, ClipRunProgress(position, ClipInFrame, ClipOutFrame, ExportStartedCount, ExportSelectedCount),
                   100));
}

void TForm_Options::VG_ReencodingReencodingCompleted(const QString &, bool success, const QString &)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QTreeWidgetItem *node = m_runningNode;
    if (!node)
        return;
    m_runningNode = nullptr;
    if (success) {
        const QString job = ClipJobPath(node->data(0, ItemDataRole).toInt());
        if (QFileInfo::exists(job) && !QFile::remove(job)) {
            QApplication::beep();
            WriteLog(QStringLiteral("Exception: BTPR3457 ") + job);
        }
        node->setForeground(0, Qt::black);
        node->setData(0, ItemImageRole, kExported);
        node->setIcon(0, ImageList_ExportClips.Get(kExported));
        if (QTreeWidgetItem *folder = node->parent()) {
            folder->setForeground(0, Qt::black);
            folder->setData(0, ItemImageRole, kFolderDone);
            folder->setIcon(0, ImageList_ExportClips.Get(kFolderDone));
        }
    } else {
        node->setForeground(0, kSilver);
        node->setData(0, ItemImageRole, kFailed);
        node->setIcon(0, ImageList_ExportClips.Get(kFailed));
    }
    TV2_ExportClips->clearSelection();
    // A cancelled run only marks the clip.
    if (m_runStopped)
        return;
    if (!success) {
        // What the re-encoder met is logged; the user reads why beside the clip.
        QString why = m_clipFailure;
        if (why.isEmpty() && VG_Reencoding) {
            const ClipReencoder *reencoder = VG_Reencoding->Reencoder();
            WriteLog(QStringLiteral("Exception: GRVC7837 ") + reencoder->LastError());
            why = ClipExportFailureReason(reencoder->LastSystemError(), ExportClip_TXT, -1);
        }
        ShowClipFailure(node, why.isEmpty() ? ClipExportFailureReason(0, ExportClip_TXT, -1) : why);
    }
    m_clipFailure.clear();
    bool waiting = false;
    for (QTreeWidgetItemIterator it(TV2_ExportClips); *it && !waiting; ++it)
        waiting = (*it)->parent() && ImageOfNode(*it) == kWaiting;
    if (ExportStartedCount < ExportSelectedCount && waiting) {
        // The next clip after a pause and a second; timers, so Cancel can drop them.
        m_runPause->start();
        return;
    }
    FinishExportRun();
}

void TForm_Options::ShowClipFailure(QTreeWidgetItem *node, const QString &why)
{
    node->setText(0, node->text(0) + QStringLiteral("  (") + why + u')');
    node->setToolTip(0, why);
    // The run tree grows to show the reason, within the panel.
    const int wanted = TV2_ExportClips->fontMetrics().horizontalAdvance(node->text(0)) + 80;
    const int widest = Panel_REC_Clip_Tiempo->width() - 20;
    if (wanted > TV2_ExportClips->width())
        TV2_ExportClips->resize(qMin(wanted, widest), TV2_ExportClips->height());
    Panel_REC_Clip_TiempoResize();
}

void TForm_Options::FinishExportRun()
{
    int successes = 0;
    for (QTreeWidgetItemIterator it(TV2_ExportClips); *it; ++it)
        successes += (*it)->parent() && ImageOfNode(*it) == kExported;
    const bool all = successes == ExportSelectedCount;
    Label_GrabandoClip->setText(ClipRunResultText(successes, ExportSelectedCount));
    if (all) {
        SetTag(Btn_CancelarGrabacion, 1);
        SetLabelColour(Label_GrabandoClip, kSuccess);
        Btn_CancelarGrabacion->setText(LangText[2114]);
        Btn_CancelarGrabacion->setToolTip(QString());
        SetBarColour(ProgressBar_GrabandoClipVideo, kSuccess);
        ProgressBar_GrabandoClipVideo->setValue(100);
    } else {
        SetTag(Btn_CancelarGrabacion, 0);
        SetLabelColour(Label_GrabandoClip, Qt::red);
        ProgressBar_GrabandoClipVideo->setValue(0);
    }
    Btn_CancelarGrabacion->setIcon(Pictures().ImageList_Btn21x42.Get(all ? 0 : 2));
    // The positive or negative mark instead of the hourglass.
    QLabel *mark = Form_Datos ? (all ? Form_Datos->Image_Positivo : Form_Datos->Image_Negativo) : nullptr;
    const QPixmap picture = mark ? mark->pixmap() : QPixmap();
    Image_HourGlass->setPixmap(!picture.isNull() ? picture
                                                 : Glyph(all ? QStringLiteral("dialog-ok-apply")
                                                             : QStringLiteral("dialog-cancel"),
                                                         Image_HourGlass->size(), all ? kSuccess : QColor(Qt::red)));
    Image_HourGlass->move(Panel_Alinear->width() / 2 - Image_HourGlass->width() / 2,
                          std::max(0, Label_GrabandoClip->y() - 40 - Image_HourGlass->height()));
}

void TForm_Options::Timer_NuevaGrabacionTimer()
{
    VG_ReencodingStop();
    ExportNextClip();
}

void TForm_Options::VG_ReencodingStop()
{
    VG_Reencoding->StopReencoding();
    VG_Reencoding->ClosePlayer();
}

void TForm_Options::Btn_CancelarGrabacionClick()
{
    // 1. The run ends: nothing more starts; a late completion only marks its clip.
    m_runStopped = true;
    m_runPause->stop();
    Timer_NuevaGrabacion->stop();
    VG_ReencodingStop();
    // 2. The pending clips again; none left closes the window.
    const int pending = ScanPendingClipExports();
    if (pending < 1) {
        accept();
        return;
    }
    // 3. Back to the export panel.
    TV_ExportClips->sortItems(0, Qt::AscendingOrder);
    TV_ExportClips->expandAll();
    UpdateExportClipCounters();
    if (TV_ExportClips->topLevelItemCount() > 0)
        TV_ExportClips->setCurrentItem(TV_ExportClips->topLevelItem(0));
    TV_ExportClips->setFocus();
    Btn_CancelarGrabacion->hide();
    TV2_ExportClips->hide();
    SetTag(BtnVerTodos, 0);
    Panel_REC_Clip_Tiempo->hide();
    ShowWindowButtons(true);
}

void TForm_Options::ShowWindowButtons(bool shown)
{
    for (QPushButton *b : {BitBtnAceptarO, BitBtnCancelarO, BitBtnAyudaO})
        b->setVisible(shown);
}
