// The reports window's full-screen show: leaving it (and the full-screen
// design) and the clip buttons laid over a presentation slide's clip markers.
#include "reports/UnitInformes.h"
#include "app/LanguageTable.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "formats/Formats.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClips.h"
#include "reports/ReportShow.h"
#include "reports/SlideFiles.h"
#include "shell/MainWindowParts.h"
#include "platform/SystemHelpers.h"
#include "widgets/Glyphs.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <optional>
#include <utility>

namespace {

int TagOf(const QObject *o)
{
    const QVariant tag = o->property("Tag");
    return tag.isValid() ? tag.toInt() : -2;
}

} // namespace

void TForm_Informe1::BuildShow()
{
    // The slide area's own children keep Tag -2; clip buttons take their clip's number.
    for (QWidget *fixed : std::initializer_list<QWidget *>{SG_Diapositiva, SG_Foto, Panel_VG_Playlist})
        fixed->setProperty("Tag", -2);

    Min_DisenyoDiapo = new QAction(this);
    Min_DisenyoDiapo->setObjectName(QStringLiteral("Min_DisenyoDiapo"));
    addAction(Min_DisenyoDiapo);
    connect(Min_DisenyoDiapo, &QAction::triggered, this, &TForm_Informe1::Min_DisenyoDiapoExecute);

    // The template of the clip buttons: a white panel holding the play picture.
    Btn_ClickVideo000 = new QFrame(Panel_DisenioDiapo);
    Btn_ClickVideo000->setObjectName(QStringLiteral("Btn_ClickVideo000"));
    Btn_ClickVideo000->hide();
    Image_ClickVideo000 = new QLabel(Btn_ClickVideo000);
    Image_ClickVideo000->setObjectName(QStringLiteral("Image_ClickVideo000"));
    Image_ClickVideo000->setPixmap(Glyph(QStringLiteral("media-playback-start"), QSize(32, 32), QColor(0x30, 0x30, 0x30)));

    // The quick view of a clip's cover, over the slide.
    Panel_VistaRapida_DP = new QFrame(this);
    Panel_VistaRapida_DP->setObjectName(QStringLiteral("Panel_VistaRapida_DP"));
    Paint(Panel_VistaRapida_DP, Qt::white);
    Panel_VistaRapida_DP->hide();
    SG_VistaRapida_DP = new DiagramView(Panel_VistaRapida_DP);
    SG_VistaRapida_DP->setObjectName(QStringLiteral("SG_VistaRapida_DP"));
    SG_VistaRapida_DP->Graph().SetShowGrid(false);

    // The information bar answers the pointer over a playing clip as over a slide.
    connect(VG_Clip_Playlist, &TVideoEngine::OnMouseMove, this,
            [this](int, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { VG_Clip_PlaylistMouseMove(x, y); });

    PopupMenu_PRESENTACION = new QMenu(this);
    PopupMenu_PRESENTACION->setObjectName(QStringLiteral("PopupMenu_PRESENTACION"));
    const struct {
        QAction **action;
        const char *name;
        QString caption;
        std::function<void()> run;
    } kItems[] = {
        {&Anterior1, "Anterior1", LangText[2112], [this] { if (ShowRunning) ShowPreviousItem(); }},
        {&Siguiente1, "Siguiente1", LangText[2113], [this] { if (ShowRunning) ShowNextItem(); }},
        {&Diapositivainicial1, "Diapositivainicial1", LangText[8364],
         [this] { SelectShowItem(TV_Esquema->Items()->GetFirstNode()); }},
        {&Diapositivafinal1, "Diapositivafinal1", LangText[8365],
         [this] { SelectShowItem(TV_Esquema->Items()->NodeAt(TV_Esquema->Items()->Count() - 1)); }},
        {&GrabarPresentacion1, "GrabarPresentacion1", LangText[4340], [this] { Btn_Grabar_ExpoClick(); }},
        {&ConfigurarGrabacion1, "ConfigurarGrabacion1", LangText[8287],
         [this] { Btn_Audio_GrabarExpoClick(); }},
        {&VerEsquemadeDiapositivas1, "VerEsquemadeDiapositivas1", LangText[8366],
         [this] { MostrarEsquema->trigger(); }},
    };
    for (const auto &item : kItems) {
        *item.action = PopupMenu_PRESENTACION->addAction(item.caption);
        (*item.action)->setObjectName(QLatin1String(item.name));
        connect(*item.action, &QAction::triggered, this, item.run);
    }
    VerEsquemadeDiapositivas1->setShortcut(QKeySequence(Qt::Key_F2));
    connect(PopupMenu_PRESENTACION, &QMenu::aboutToShow, this, &TForm_Informe1::PopupMenu_PRESENTACIONPopup);
    connect(BtnMaxVideo_Clip, &QToolButton::clicked, this, &TForm_Informe1::BtnMaxVideo_ClipClick);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm_Informe1::ShowFocusMoved);
    BuildExposurePanel();
}

bool TForm_Informe1::ShowsOwnWindow(const QWindow *w) const
{
    if (!w)
        return false;
    // Menus and tips come and go over the show without taking it.
    if (w->type() == Qt::Popup || w->type() == Qt::ToolTip)
        return true;
    if (const VideoView *full = VG_Clip_Playlist->FullScreenView(); full && full->windowHandle() == w)
        return true;
    // The show's window, and the boxes asked over it.
    for (const QWindow *at = w; at; at = at->transientParent())
        if (at == windowHandle())
            return true;
    return false;
}

void TForm_Informe1::ShowFocusMoved(QWindow *now)
{
    if (!ShowRunning || ShowEnding)
        return;
    if (now && now == windowHandle()) {
        ShowHadScreen = true;
        ShowLentScreen = false;
        return;
    }
    // A show started from elsewhere (the desk's tile) is taken only once it
    // has had the screen; one that opened a window itself (its recording's
    // options) only once it has had it back.
    if (!ShowHadScreen || ShowLentScreen || ShowsOwnWindow(now) || (!now && QApplication::activePopupWidget()))
        return;
    EndShow();
}

// The first or last item of the show, its clip buttons made again.
void TForm_Informe1::SelectShowItem(RichTreeNode *node)
{
    if (!node)
        return;
    RemoveClipButtons();
    TV_Esquema->Items()->SetSelected(node);
    Panel_VG_Playlist->hide();
    CreateClipButtons();
    FocusShownSlide();
}

// ---- Leaving the full-screen design or the show ----

void TForm_Informe1::Min_DisenyoDiapoExecute()
{
    SG_Foto->hide();
    RichTreeModel *items = TV_Esquema->Items();
    if (items->Selected()) {
        std::optional<RedrawLockGuard> lock;
        lock.emplace(RedrawLockOwner(), 31, this);
        ClipPlayMode = 2;
        Panel_EsquemaTV->move(Panel_EsquemaTV->x(), Panel_Menu_Informe->y() + Panel_Menu_Informe->height() - 1);
        QCoreApplication::processEvents();
        RestoreOutlineFromCopy();
        const bool fullDesign = (WindowMode() == 2 || WindowMode() == 3) && Btn_MaxVentana->property("Tag").toInt() == 1;
        if (fullDesign || ShowRunning) {
            Btn_MaxVentana->setProperty("Tag", 0);
            Panel_Info_ModoPresentac->hide();
            Paint(Panel_DisenioDiapo, QColor(0x40, 0x40, 0x40), Qt::white);
            LeaveFullScreen();
            // The analysis the show covered comes back beside the report,
            // perhaps with unsaved work: nothing else would show it again.
            // The panels are then laid out for it, as when it shows itself.
            if (std::exchange(ShowHidAnalysis, false) && Form_Lumo.Existing())
                Form_Lumo->show();
            ArrangeReportPanels(WindowMode());
            Panel_Menu_InformeResize();
            ShowRunning = false;
            Panel_DisenioDiapoResize();
            Panel2_DisenioDiapo->show();
            Panel_ProgressBar_Clip->hide();
            Btn_MaxVentana->raise();
            if (ReportKind == 2) {
                RemoveClipButtons();
                for (TGraphObject *o : SG_Diapositiva->Graph().Objects())
                    if (o->Tag() == SlideObjectTag::ClipMarker)
                        o->SetVisible(true);
            }
        }
        Panel_EsquemaTV->show();
        if (ReportKind == 1 && !Form_Lumo.IsVisible()) {
            Panel_Menu_VideoClipsPL->show();
            Panel_Menu_VideoClipsPL->raise();
            Panel_EsquemaTVResize();
        }
        if (const RichTreeNode *node = items->Selected();
            node && ReportKind == 2 && (node->ImageIndex() == 5 || node->ImageIndex() == 6) && node->HasChildren())
            RebuildTimelineClipPanels(HG_Diapos.Cell(dcRef, NodeRow(node)));
        DrawPresentationTimeline();
        SG_Diapositiva->Graph().SetCommandMode(2);
        if (PanelBotonesDiapo->isVisible())
            Panel_FormatoDlg->raise();
    }
    TimerDiapositiva->stop();
}

void TForm_Informe1::RestoreOutlineFromCopy()
{
    RichTreeModel *items = TV_Esquema->Items();
    RichTreeModel *copy = TV_Copia_Esquema->Items();
    if (copy->Count() == 0)
        return;
    const qint64 shown = items->Selected() ? items->Selected()->Data() : -1;
    // The node is selected quietly: whoever leaves the show shows it.
    const bool suspended = OutlineChangeSuspended;
    OutlineChangeSuspended = true;
    items->Assign(*copy);
    // The nodes open before the show open again.
    ReopenOutlineNodes();
    items->SetSelected(items->FindByData(shown));
    OutlineChangeSuspended = suspended;
    // An outline edited after the show must not come back as it was then.
    copy->Clear();
}

void TForm_Informe1::LeaveFullScreen()
{
    if (isWindow() && (windowState() & Qt::WindowFullScreen)) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (SavedGeometry.isValid())
            setGeometry(SavedGeometry);
    }
    if (SavedFormWidth > 0 && SavedFormHeight > 0)
        resize(SavedFormWidth, SavedFormHeight);
}

// ---- Clip buttons over a presentation slide ----

void TForm_Informe1::RemoveClipButtons()
{
    // A copy of the list: each button taken off the slide area leaves it.
    // (A playlist has none; a report of another kind may have left some.)
    const QList<QWidget *> children = Diapo_Disenyo->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        if (TagOf(w) >= -1) {
            w->hide();
            w->deleteLater();
            w->setParent(nullptr);
        }
    }
}

void TForm_Informe1::CreateClipButtons()
{
    if (ReportKind != 2)
        return;
    if (VG_Clip_Informe && VG_Clip_Informe->PlayerState() == ps_Playing)
        VG_Clip_Informe->PausePlayer();
    RemoveClipButtons();
    const QString ref = HG_Diapos.Cell(dcRef, HG_Diapos.CurrentRow());
    const int zoom = SG_Diapositiva->Graph().Zoom();
    const TGraphObjectList &objects = SG_Diapositiva->Graph().Objects();
    for (int i = objects.Count() - 1; i >= 0; --i) {
        auto *node = dynamic_cast<TGraphNode *>(objects[i]);
        if (!node || node->Tag() != SlideObjectTag::ClipMarker)
            continue;
        const QString id = QString::number(node->ID());
        // The clip placed here: its row whose cover belongs to a child of the shown node.
        for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r) {
            if (HG_Clips_Diapo.Cell(ccInsertada, r) != QLatin1String("SI") || HG_Clips_Diapo.Cell(ccObjectID, r) != id)
                continue;
            const QString cover = HG_Clips_Diapo.Cell(ccDiapo, r);
            for (int d = 0; d < HG_Diapos.RowCount(); ++d)
                if (HG_Diapos.Cell(dcParent, d) == ref && !ref.isEmpty() && HG_Diapos.Cell(dcFile, d) == cover) {
                    HG_Clips_Diapo.SetCurrentRow(r);
                    break;
                }
        }
        node->SetVisible(false);
        const QRect b = ClipButtonRect(node->Left(), node->Top(), node->Width(), node->Height(), zoom);
        const int row = HG_Clips_Diapo.CurrentRow();
        bool numeric = false;
        const int num = HG_Clips_Diapo.Cell(ccNum, row).toInt(&numeric);
        const QString hint = QString(HG_Clips_Diapo.Cell(ccCaption, row)).replace(u'|', u'/');

        auto *button = new QFrame(Diapo_Disenyo);
        button->setObjectName(QStringLiteral("BtnClip_") + id);
        Paint(button, Qt::white);
        button->setFrameShape(QFrame::Panel);
        button->setGeometry(b);
        button->setProperty("Tag", numeric ? num : 0);
        button->setToolTip(hint);
        auto *picture = new QLabel(button);
        picture->setObjectName(QStringLiteral("Image_Clip_") + id);
        picture->setPixmap(Image_ClickVideo000->pixmap());
        picture->adjustSize();
        picture->setAttribute(Qt::WA_TranslucentBackground);
        picture->move((b.width() - picture->width()) / 2, (b.height() - picture->height()) / 2);
        picture->setProperty("Tag", button->property("Tag"));
        picture->setToolTip(hint);
        button->show();
        button->raise();
    }
}

// ---- Starting the show ----

void TForm_Informe1::PlayPresentacionExecute()
{
    RichTreeModel *items = TV_Esquema->Items();
    // A second start would copy the pruned outline over the full one.
    if (items->Count() == 0 || !items->Selected() || OutlineChangeSuspended || ShowRunning)
        return;
    std::optional<RedrawLockGuard> lock;
    try {
        SG_Foto->hide();
        SetSlideModified(true);
        SaveCurrentSlide(WindowMode(), CurrentSlideFile);
        const int image = items->Selected()->ImageIndex();
        if (image == 10 || image == 5 || image == 21)
            items->SetSelected(items->GetFirstNode());
        if (items->Selected() == items->GetFirstNode()) {
            ExposureCounter = 0;
            PanelInfo_TiempoPresetacion->setText(ExposureText(ExposureCounter));
        }
        PruneOutlineForShow();
        LastHandledNode = nullptr;
        TV_EsquemaChange(items->Selected());

        lock.emplace(RedrawLockOwner(), 39, this);
        // Off the screen for the show only: the analysis keeps its events and
        // its unsaved work, and nothing is asked.
        ShowHidAnalysis = Form_Lumo.IsVisible();
        if (ShowHidAnalysis)
            Form_Lumo->HideForScreen();
        RichTreeNode *node = items->Selected();
        if (WindowMode() != 3) {
            Btn_Informe_Diapo2Click();
        } else if (node && node->ImageIndex() == 22) {
            const QString file = HG_Diapos.Cell(dcFile, HG_Diapos.CurrentRow());
            for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r)
                if (HG_Clips_Diapo.Cell(ccDiapo, r) == file && HG_Clips_Diapo.Cell(ccTipoObjeto, r) == QLatin1String("DP")) {
                    HG_Clips_Diapo.SetCurrentRow(r);
                    SG_Diapositiva->Graph().Clear();
                    if (const QString path = SlidePath(file); !path.isEmpty() && QFileInfo::exists(path)) {
                        LoadOrCreateSlide(-1, file);
                        CurrentSlideFile = file;
                    }
                    break;
                }
            Panel_VG_Playlist->hide();
        }
        ShowRunning = true;
        ShowHadScreen = QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == windowHandle();
        ShowLentScreen = false;
        // A press that came before the show is no click of the show's.
        ShowCanvasPressed = ShowCanvasClickStarted = false;
        ClipPlayMode = ReportKind == 1 ? 4 : 2;
        Btn_MaxVentana->setProperty("Tag", 1);

        SavedFormWidth = width();
        SavedFormHeight = height();
        SavedGeometry = geometry();
        if (isWindow()) {
            setWindowState(windowState() | Qt::WindowFullScreen);
            if (const QScreen *s = screen(); s && isVisible())
                setGeometry(s->geometry());
        }
        LayOutShow();
        Paint(Panel_DisenioDiapo, Qt::black, Qt::white);
        for (QWidget *w : std::initializer_list<QWidget *>{Panel2_DisenioDiapo, Panel_BotonesVideo, PanelBotonesDiapo,
                                                           Panel_FormatoDlg, Panel_DatosGenerales})
            w->hide();
        Panel_ProgressBar_Clip->show();
        SG_Diapositiva->Graph().SetShowGrid(false);
        Panel_DisenioDiapo->raise();

        RefreshAutocompleteObjects();
        FitSlideToPanel();
        CreateClipButtons();
        Panel_EsquemaTV->hide();
        // What was selected while designing shows no handles in the show (nor
        // in its recording), and a right click finds nothing selected there.
        SG_Diapositiva->Graph().ClearSelection();
        SG_Diapositiva->Graph().SetCommandMode(0);
        for (QWidget *w : std::initializer_list<QWidget *>{Panel_DisenioDiapo, Diapo_Disenyo}) {
            w->show();
            w->raise();
        }
        NameShowRecording();
        SG_Diapositiva->setFocus();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: PLAY4411 ") + QString::fromLocal8Bit(e.what()));
    }
    CheckClipVideoFiles();
    if (lock && lock->Taken())
        DelayWithMessages(500);
}

void TForm_Informe1::PruneOutlineForShow()
{
    RichTreeModel *items = TV_Esquema->Items();
    RememberOpenOutlineNodes();
    OutlineChangeSuspended = true;
    TV_Copia_Esquema->Items()->Assign(*items);
    TV_Copia_Esquema->FullExpand();
    // A presentation reaches its clips through their buttons: a selected clip gives way to its slide.
    RichTreeNode *shown = items->Selected();
    if (shown && ReportKind == 2 && shown->ImageIndex() >= 21 && shown->ImageIndex() <= 24 && shown->Parent())
        shown = shown->Parent();
    const qint64 shownRow = shown ? shown->Data() : -1;
    const QVector<RichTreeNode *> nodes = items->Nodes();
    for (qsizetype i = nodes.size() - 1; i >= 0; --i)
        if (ShowLeavesOut(nodes[i]->ImageIndex(), ReportKind))
            items->Delete(nodes[i]);
    RichTreeNode *again = items->FindByData(shownRow);
    items->SetSelected(again ? again : items->GetFirstNode());
    OutlineChangeSuspended = false;
}

void TForm_Informe1::LayOutShow()
{
    const QSize screen = SlideScreenSize();
    Panel_DisenioDiapo->setGeometry(0, 0, screen.width(), screen.height());
    Diapo_Disenyo->resize(Panel_DisenioDiapo->width(), Diapo_Disenyo->height());
}

void TForm_Informe1::NameShowRecording()
{
    if (CurrentOutlinePath.isEmpty() || !QFileInfo::exists(CurrentOutlinePath))
        return;
    // A name derived from an earlier report follows the report now open; one
    // chosen on the recording options page stays.
    const QString name = VG_Rec->RecordingFileName();
    if (name.isEmpty() || name == DerivedRecordingName) {
        DerivedRecordingName = RecordingNameFor(CurrentOutlinePath);
        VG_Rec->SetRecordingFileName(DerivedRecordingName);
    }
}

// ---- Moving through the show ----

void TForm_Informe1::ShowNextItem()
{
    RichTreeModel *items = TV_Esquema->Items();
    RichTreeNode *node = items->Selected();
    if (!node)
        return;
    SG_Foto->hide();
    Panel_VistaRapida_DP->hide();
    {
        std::optional<RedrawLockGuard> lock;
        lock.emplace(RedrawLockOwner(), 23, this);
        if (node->AbsoluteIndex() < items->Count() - 1) {
            if (VG_Clip_Playlist->PlayerState() == ps_Playing)
                VG_Clip_Playlist->PausePlayer();
            RemoveClipButtons();
            OutlineChangeSuspended = false;
            items->SetSelected(items->NodeAt(node->AbsoluteIndex() + 1));
            Panel_VG_Playlist->hide();
            Panel_VG_Playlist->lower();
            CreateClipButtons();
            FocusShownSlide();
        }
    }
    // The first "next" starts the exposure timer; "next" on the last item keeps it running.
    TimerDiapositiva->setInterval(500);
    if (!TimerDiapositiva->isActive())
        TimerDiapositiva->start();
}

void TForm_Informe1::ShowPreviousItem()
{
    RichTreeModel *items = TV_Esquema->Items();
    SG_Foto->hide();
    Panel_VistaRapida_DP->hide();
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 22, this);
    RichTreeNode *node = items->Selected();
    if (!node || node->AbsoluteIndex() == 0)
        return;
    if (VG_Clip_Playlist->PlayerState() == ps_Playing)
        VG_Clip_Playlist->PausePlayer();
    RemoveClipButtons();
    items->SetSelected(items->NodeAt(node->AbsoluteIndex() - 1));
    Panel_VG_Playlist->hide();
    Panel_VG_Playlist->lower();
    CreateClipButtons();
    FocusShownSlide();
}

// Showing a slide hides the canvas a moment, and the focus would go on to a
// title-bar button: in the show it comes back to the slide.
void TForm_Informe1::FocusShownSlide()
{
    if (ShowRunning)
        SG_Diapositiva->setFocus();
}

void TForm_Informe1::PlayCurrentItem()
{
    RichTreeModel *items = TV_Esquema->Items();
    if (!ShowRunning || items->Count() == 0)
        return;
    OutlineChangeSuspended = true;
    struct Resume {
        bool &flag;
        ~Resume() { flag = false; }
    } resume{OutlineChangeSuspended};
    if (VG_Clip_Playlist->PlayerState() == ps_Playing)
        VG_Clip_Playlist->PausePlayer();
    VG_Clip_Playlist->update();
    const int row = HG_Clips_Diapo.CurrentRow();
    const QString kind = HG_Clips_Diapo.Cell(ccTipoObjeto, row);
    if (kind == QLatin1String("DP")) {
        const int clip = row + 1;
        HG_Clips_Diapo.SetCurrentRow(clip);
        OpenClipInPlayer(VG_Clip_Playlist, HG_Clips_Diapo.Cell(ccPathVideo, clip),
                         ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, clip), 1));
        for (QWidget *w : std::initializer_list<QWidget *>{VG_Clip_Playlist, Panel_ProgressBar_Clip}) {
            w->show();
            w->raise();
        }
        RevealClipPlayer();
        RunClipOnceShown();
        VG_Clip_Playlist->setFocus();
    } else if (kind == QLatin1String("D")) {
        RichTreeNode *node = items->Selected();
        if (!node)
            return;
        if (node->Level() > 0 || !node->HasChildren())
            ShowNextItem();
        else
            items->SetSelected(node->GetFirstChild());
    }
}

void TForm_Informe1::RunClipOnceShown()
{
    VG_Clip_Playlist->RunPlayerOnceShown(RecorderState() == 1 ? VG_Rec->Recorder() : nullptr);
}

// Replays the current "V" clip while the player stands inside it; false otherwise.
bool TForm_Informe1::ReplayCurrentClip()
{
    const int row = HG_Clips_Diapo.CurrentRow();
    if (HG_Clips_Diapo.Cell(ccTipoObjeto, row) != QLatin1String("V"))
        return false;
    const qint64 in = ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1);
    const qint64 out = ClipCellFrame(HG_Clips_Diapo.Cell(ccFin, row), 1);
    if (!ClipReplayAllowed(VG_Clip_Playlist->PlayerFramePosition(), in, out))
        return false;
    VG_Clip_Playlist->SetPlayerFramePosition(in);
    ProgressBar_Clip->setValue(0);
    return true;
}

// ---- Leaving the show ----

// Esc in the show.
void TForm_Informe1::LeaveShow()
{
    if (VG_Clip_Playlist->PlayerState() == ps_Playing)
        VG_Clip_Playlist->PausePlayer();
    if (RecorderState() == 1) {
        Btn_Grabar_ExpoClick();
        TimerDiapositiva->stop();
    }
    ExposureCounter = 0;
    // In a presentation a first Esc closes an open clip or key image.
    if (ReportKind == 2
        && ((!VG_Clip_Playlist->PlayerFileName().isEmpty() && Panel_VG_Playlist->isVisible()) || SG_Foto->isVisible())) {
        VG_Clip_Playlist->PausePlayer();
        Panel_VG_Playlist->hide();
        Panel_VG_Playlist->lower();
        SG_Foto->hide();
        return;
    }
    EndShow();
    // A report opened only to play closes with its show, saved as its close
    // saves it: with its whole outline, which the show's end gave back.
    if (Tag == 1)
        BtnFormMaxClick();
}

void TForm_Informe1::EndShow()
{
    if (!ShowRunning || ShowEnding)
        return;
    const QScopedValueRollback<bool> ending(ShowEnding, true);
    if (VG_Clip_Playlist->PlayerState() == ps_Playing || VG_Clip_Playlist->RunPlayerPending())
        VG_Clip_Playlist->PausePlayer();
    // The recording first: what follows is no part of the show.
    if (RecorderState() == 1)
        Btn_Grabar_ExpoClick();
    TimerDiapositiva->stop();
    const qint64 remembered = VG_Clip_Playlist->PlayerFramePosition();
    ExposureCounter = 0;
    Panel_VG_Playlist->hide();
    Panel_VG_Playlist->lower();
    SG_Foto->hide();
    Panel_Menu_Informe->setProperty("Tag", 3);
    // The design's own leaving gives the outline back from the node shown:
    // with none, the full outline comes back all the same, its first node
    // chosen quietly.
    if (RichTreeModel *items = TV_Esquema->Items(); !items->Selected()) {
        RestoreOutlineFromCopy();
        const bool suspended = std::exchange(OutlineChangeSuspended, true);
        items->SetSelected(items->GetFirstNode());
        OutlineChangeSuspended = suspended;
    }
    Min_DisenyoDiapoExecute();
    Panel_EsquemaTV->show();
    Panel_EsquemaTV->raise();
    TV_Esquema->setContextMenuPolicy(Qt::DefaultContextMenu);
    LastHandledNode = nullptr;
    TV_EsquemaChange(TV_Esquema->Selected());
    if (!VG_Clip_Playlist->PlayerFileName().isEmpty())
        VG_Clip_Playlist->SetPlayerFramePosition(remembered);
    ShowRunning = false;
    // The show changes no slide (the one being designed was saved as it
    // started, and the canvas now holds a slide just read from its file):
    // leaving it leaves nothing to write.
    SetSlideModified(false);
    SG_Foto->hide();
    SG_Diapositiva->Graph().SetCommandMode(2);
}

// ---- The show's keys ----

namespace {

bool IsTextField(const QWidget *w)
{
    if (!w)
        return false;
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

} // namespace

bool TForm_Informe1::ShowKeyPress(int key)
{
    if ((DimmingOverlay() && DimmingOverlay()->isVisible()) || (Form_Lumo && TForm_Lumo::ModalBoxOpen))
        return false;
    // Typed into a text field, the key is the field's.
    const bool typing = IsTextField(QApplication::focusWidget()) || TV_Esquema->IsEditing();
    RunShowKey(key);
    // The keys the show moves, plays, pauses and leaves with.
    static const QList<int> kShowKeys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Left,
                                         Qt::Key_Right};
    return !typing && kShowKeys.contains(key);
}

void TForm_Informe1::RunShowKey(int key)
{
    QWidget *focus = QApplication::focusWidget();
    const bool typing = IsTextField(focus);
    const bool ownWindowActive = QApplication::activeWindow() == this;
    RichTreeModel *items = TV_Esquema->Items();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        if (typing || TV_Esquema->IsEditing() || !items->Selected() || Panel_DatosGenerales->isVisible())
            return;
        if (!ShowRunning) {
            // Outside the show Enter and Space belong to the window that has them.
            if (ownWindowActive && ReportKind == 1 && Panel_VG_Playlist->isVisible())
                VG_Clip_PlaylistClick();
            return;
        }
        const int image = items->Selected()->ImageIndex();
        if (ReportKind == 1 && (image == 0 || image == 9 || image == 6)) {
            ShowNextItem();
            return;
        }
        if (ReportKind == 2 && !Panel_VG_Playlist->isVisible() && !SG_Foto->isVisible()) {
            ShowNextItem();
            return;
        }
        if (HG_Clips_Diapo.Cell(ccTipoObjeto, HG_Clips_Diapo.CurrentRow()) != QLatin1String("V")) {
            PlayCurrentItem();
            FindNextKeyImage(VG_Clip_Playlist->PlayerFramePosition());
            QCoreApplication::processEvents();
        } else if (VG_Clip_Playlist->PlayerState() == ps_Playing || VG_Clip_Playlist->RunPlayerPending()) {
            // A clip about to start counts as playing: the key stops it.
            VG_Clip_Playlist->PausePlayer();
        } else if (VG_Clip_Playlist->PlayerState() == ps_Paused) {
            if (ReportKind == 2 || image == 22) {
                Panel_VG_Playlist->show();
                Panel_VG_Playlist->raise();
                VG_Clip_Playlist->RunPlayer();
                FindNextKeyImage(VG_Clip_Playlist->PlayerFramePosition());
            }
        }
        return;
    }
    case Qt::Key_Escape: {
        if (TV_Esquema->IsEditing() || Panel_DatosGenerales->isVisible())
            return;
        // A clip shown full screen goes back to its panel first, and only that.
        if (VG_Clip_Playlist->DisplayFullScreen()) {
            VG_Clip_Playlist->SetDisplayFullScreen(ScreenIndex(), false);
            return;
        }
        {
            std::optional<RedrawLockGuard> lock;
            lock.emplace(RedrawLockOwner(), 32, this);
            if (ShowRunning)
                LeaveShow();
            else if (ownWindowActive)
                Min_DisenyoDiapo->trigger();
        }
        if (items->Selected())
            FitSlideToPanel();
        return;
    }
    case Qt::Key_Left:
        // Only a clip playing or on show restarts: one left in the player by
        // the design (trimmed there) is not the show's, and Left goes back.
        if (ShowRunning && !((Panel_VG_Playlist->isVisible() || VG_Clip_Playlist->PlayerState() == ps_Playing)
                             && ReplayCurrentClip()))
            ShowPreviousItem();
        return;
    case Qt::Key_Right:
        if (ShowRunning)
            ShowNextItem();
        return;
    case Qt::Key_Delete:
        if (ownWindowActive && !typing)
            EditDeleteExecute();
        return;
    case Qt::Key_R:
        if (!typing)
            ReplayCurrentClip();
        return;
    default:
        return;
    }
}

int TForm_Informe1::ScreenIndex() const
{
    const int index = int(QGuiApplication::screens().indexOf(screen()));
    return index < 0 ? 0 : index;
}

// ---- Clip buttons, the quick view, the show's menu and mouse ----

void TForm_Informe1::Btn_ClickVideo000MouseDown(QWidget *sender, Qt::MouseButton button)
{
    QWidget *clipButton = sender->objectName().startsWith(QLatin1String("Image_Clip_")) ? sender->parentWidget() : sender;
    const int tag = TagOf(clipButton);
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 187, this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (button == Qt::LeftButton) {
        PanelVideoClipInforme->hide();
        if (VG_Clip_Informe)
            VG_Clip_Informe->hide();
        Paint(clipButton, QColor(0xC0, 0xC0, 0xC0));
        const int row = HG_Clips_Diapo.FindRow(ccNum, QString::number(tag));
        if (row >= 0) {
            HG_Clips_Diapo.SetCurrentRow(row);
            if (row > 0 && HG_Clips_Diapo.Cell(ccDiapo, row - 1) == HG_Clips_Diapo.Cell(ccDiapo, row)
                && HG_Clips_Diapo.Cell(ccTipoObjeto, row - 1) == QLatin1String("DP"))
                HG_Clips_Diapo.SetCurrentRow(row - 1);
        }
        PlayCurrentItem();
    } else if (button == Qt::RightButton) {
        ShowQuickView(clipButton, tag);
    }
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::ShowQuickView(QWidget *clipButton, int tag)
{
    TDiagramGraph &g = SG_VistaRapida_DP->Graph();
    g.Clear();
    for (int r = 1; r < HG_Clips_Diapo.RowCount(); ++r) {
        if (HG_Clips_Diapo.Cell(ccNum, r) != QString::number(tag) || HG_Clips_Diapo.Cell(ccTipoObjeto, r - 1) != QLatin1String("DP"))
            continue;
        const QString slide = SlidePath(HG_Clips_Diapo.Cell(ccDiapo, r - 1));
        if (slide.isEmpty() || !QFileInfo::exists(slide))
            return;
        try {
            g.LoadFromFile(slide);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Exception: VRAP4412 ") + QString::fromLocal8Bit(e.what()));
            return;
        }
        g.SetCommandMode(0);
        SG_VistaRapida_DP->setToolTip(clipButton->toolTip());
        const QSize page = SlidePageExtent(g);
        if (page.width() <= 0 || page.height() <= 0)
            return;
        const int panelWidth = Diapo_Disenyo->width() / 6;
        const int zoom = (panelWidth + 2) * 100 / page.width();
        g.SetZoom(zoom);
        const QSize canvas(page.width() * zoom / 100, page.height() * zoom / 100);
        SG_VistaRapida_DP->setGeometry(1, 1, canvas.width(), canvas.height());
        Panel_VistaRapida_DP->resize(canvas + QSize(2, 2));
        const QPoint corner = clipButton->mapTo(this, QPoint(0, 0));
        const QRect area(Diapo_Disenyo->mapTo(this, QPoint(0, 0)), Diapo_Disenyo->size());
        Panel_VistaRapida_DP->move(
            QuickViewPosition(QRect(corner, clipButton->size()), Panel_VistaRapida_DP->size(), area));
        Panel_VistaRapida_DP->show();
        Panel_VistaRapida_DP->raise();
        // The pointer's hover state follows the panel now under it.
        for (int i = 0; i < 2; ++i)
            QCursor::setPos(QCursor::pos() + QPoint(1, 1));
        return;
    }
}

void TForm_Informe1::PopupMenu_PRESENTACIONPopup()
{
    RichTreeModel *items = TV_Esquema->Items();
    for (QAction *a : {Anterior1, Siguiente1, Diapositivainicial1, Diapositivafinal1})
        a->setEnabled(true);
    const RichTreeNode *node = items->Selected();
    if (node && node->AbsoluteIndex() == 0) {
        Anterior1->setEnabled(false);
        Diapositivainicial1->setEnabled(false);
    }
    if (node && node->AbsoluteIndex() == items->Count() - 1) {
        Siguiente1->setEnabled(false);
        Diapositivafinal1->setEnabled(false);
    }
}

void TForm_Informe1::AyudaExecute()
{
    if (!ShowRunning)
        return;
    Panel_Info_ModoPresentac->setVisible(!Panel_Info_ModoPresentac->isVisible());
    // Where it stood, unless that covers the slide's title now.
    const int x = Panel_Info_ModoPresentac->x();
    PlaceExposurePanel(x <= 10 ? 0 : x < Panel_DisenioDiapo->width() / 2 ? 1 : 2);
    Panel_Info_ModoPresentac->raise();
    if (Panel_Info_ModoPresentac->isVisible())
        PanelInfo_TiempoPresetacion->setText(ExposureText(ExposureCounter));
}

void TForm_Informe1::Diapo_DisenyoResize()
{
    Panel_VG_Playlist->setGeometry(Diapo_Disenyo->rect());
}

void TForm_Informe1::BtnMaxVideo_ClipClick()
{
    VG_Clip_Playlist->SetDisplayFullScreen(ScreenIndex(), true);
}

// The slide canvas during the show: the top edge shows the exposure panel,
// a left click advances, a right click on nothing opens the show's menu.
void TForm_Informe1::ShowCanvasMouseMove(const QPoint &at)
{
    if (!ShowRunning)
        return;
    if (at.y() > 9) {
        Panel_Info_ModoPresentac->hide();
        return;
    }
    const int third = Panel_DisenioDiapo->width() / 3;
    PlaceExposurePanel(at.x() < third ? 0 : at.x() < 2 * third ? 1 : 2);
    PanelInfo_TiempoPresetacion->setText(ExposureText(ExposureCounter));
    Panel_Info_ModoPresentac->show();
    Panel_Info_ModoPresentac->raise();
}

void TForm_Informe1::VG_Clip_PlaylistMouseMove(int x, int y)
{
    if (!ShowRunning)
        return;
    // The thirds are the design panel's; the top edge is the video's.
    const QPoint inPanel = Panel_DisenioDiapo->mapFromGlobal(VG_Clip_Playlist->mapToGlobal(QPoint(x, y)));
    ShowCanvasMouseMove(QPoint(inPanel.x(), y));
}

void TForm_Informe1::ShowCanvasMouseUp(Qt::MouseButton button, const QPoint &globalAt)
{
    Panel_VistaRapida_DP->hide();
    if (!ShowRunning)
        return;
    if (button == Qt::RightButton && SG_Diapositiva->Graph().SelectedObjects().IsEmpty())
        PopupMenu_PRESENTACION->popup(globalAt);
    else if (button == Qt::LeftButton)
        ShowNextItem();
}

bool TForm_Informe1::ShowEvent(QObject *watched, QEvent *event)
{
    if (!Panel_Info_ModoPresentac || !PanelInfo_TiempoPresetacion || !VG_Clip_Playlist)
        return false; // still being built
    const QEvent::Type type = event->type();
    // The window watches the application and, for some of its controls, the
    // control too: their events come here twice. The show takes each key
    // and click once.
    const bool input = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::MouseButtonPress
                       || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (input && event == ShowInputSeen.event && watched == ShowInputSeen.watched && type == ShowInputSeen.type)
        return false;
    struct Seen {
        TForm_Informe1 *w;
        QObject *watched;
        QEvent *event;
        QEvent::Type type;
        bool input;
        ~Seen()
        {
            if (input)
                w->ShowInputSeen = {watched, event, type};
        }
    } seen{this, watched, event, type, input};
    if (type == QEvent::KeyPress) {
        // An open menu owns the keys: the Esc that closes it closes nothing else.
        if (QApplication::activePopupWidget())
            return false;
        // Every window's keys, seen once (by the widget they go to).
        auto *w = qobject_cast<QWidget *>(watched);
        QWidget *target = QApplication::focusWidget();
        if (!w || !(w == target || (!target && w->isWindow())))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // In the show its keys are its own: the control that has the focus
        // (a title-bar button the focus went to while the slide was changed)
        // neither moves the focus with an arrow nor is pressed by Enter or
        // Space, and the key is not passed on to be taken once more.
        const bool inShow = ShowRunning; // Esc leaves it on the way
        if (ShowKeyPress(key->key()) && inShow) {
            key->accept();
            return true;
        }
        return false;
    }
    if (watched == Diapo_Disenyo && type == QEvent::Resize) {
        Diapo_DisenyoResize();
        return false;
    }
    if (watched == SG_Diapositiva) {
        if (type == QEvent::MouseMove) {
            ShowCanvasMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (type == QEvent::MouseButtonPress) {
            ShowCanvasPressed = ShowCanvasClickStarted = ShowRunning;
        } else if (type == QEvent::MouseButtonDblClick) {
            // The second press of a double click counts when its first press
            // did: the double click that played the report from its desk tile
            // lands on the show with its second press.
            ShowCanvasPressed = ShowRunning && ShowCanvasClickStarted;
        } else if (type == QEvent::MouseButtonRelease) {
            const auto *m = static_cast<QMouseEvent *>(event);
            if (std::exchange(ShowCanvasPressed, false))
                ShowCanvasMouseUp(m->button(), m->globalPosition().toPoint());
            else
                Panel_VistaRapida_DP->hide();
        }
        return false;
    }
    if (watched == SG_Foto && type == QEvent::MouseButtonPress) {
        SG_FotoMouseDown();
        return true;
    }
    if (watched == SG_VistaRapida_DP && type == QEvent::MouseButtonRelease) {
        Panel_VistaRapida_DP->hide();
        return false;
    }
    if (VG_Clip_Playlist->DisplayFullScreen() && watched == static_cast<QObject *>(VG_Clip_Playlist->FullScreenView())
        && type == QEvent::MouseButtonDblClick) {
        VG_Clip_Playlist->SetDisplayFullScreen(ScreenIndex(), false);
        return true;
    }
    auto *w = qobject_cast<QWidget *>(watched);
    // The timeline's clip pictures share the "Image_Clip_" names: only those inside a clip button count.
    const auto isButton = [](const QWidget *b) { return b && b->objectName().startsWith(QLatin1String("BtnClip_")); };
    if (!w || !(isButton(w) || (w->objectName().startsWith(QLatin1String("Image_Clip_")) && isButton(w->parentWidget()))))
        return false;
    if (type == QEvent::MouseButtonPress) {
        Btn_ClickVideo000MouseDown(w, static_cast<QMouseEvent *>(event)->button());
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        Panel_VistaRapida_DP->hide();
        return true;
    }
    return false;
}
