// The clip editor (mode 10): its row of overlay tabs and their sub-panels,
// opening a clip, the preview's events and keys, and the editor's Accept,
// which saves the clip and hands over to the export panel.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "analysis/SkipOverlay.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "app/ProgramState.h"
#include "teams/TeamServices.h"
#include "widgets/Glyphs.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>

#include <utility>

using namespace OptionsParts;

namespace {
const QColor kTabFace(0xF0, 0xF0, 0xF0);
const QColor kPinnedCaption(255, 128, 0);
const QColor kPinnedBorder(149, 149, 149);
// Pixels. Their sum, 40, is the top edge of the sub-panels in Panel_Edit_OvelayResize, so the
// panels sit directly under the tab row.
constexpr int kTabTop = 10, kEditorTabHeight = 30;

// An application-wide event filter that hands events to a function.
class KeyTap : public QObject
{
public:
    // The owner becomes the QObject parent, so the filter is deleted along with it and Qt then
    // drops it from the application's filter list. The handler may therefore capture the owner.
    KeyTap(QObject *owner, std::function<bool(QObject *, QEvent *)> handler)
        : QObject(owner), m_handler(std::move(handler))
    {
    }
    // A true result stops the event from reaching its receiver; false lets it go on as usual.
    bool eventFilter(QObject *watched, QEvent *e) override { return m_handler(watched, e); }

private:
    std::function<bool(QObject *, QEvent *)> m_handler;
};

// One row per tab. The row index plus one is the tab number used throughout the editor, so the
// order here must match the buttons array in BuildClipEditor.
struct TabDef {
    const char *name;
    int caption; // language texts; no hint is 0
    int hint;
    const char *glyph;
};
const TabDef kTabs[] = {
    {"BtnMenu_Portada", 8620, 8627, "view-presentation"},
    {"BtnMenu_FrameINI", 8621, 8628, "draw-circle"},
    {"BtnMenu_Image1", 8622, 8629, "document-open"},
    {"BtnMenu_Image2", 8623, 8630, "document-open"},
    {"BtnMenu_Texto", 732, 8631, "format-text-color"},
    {"BtnMenu_Persistencia", 8625, 8632, "view-calendar-month"},
    {"BtnMenu_Sonido", 8626, 0, "audio-volume-high"},
};
} // namespace

void TForm_Options::BuildClipEditor()
{
    // The tab row: the cover tab exists already; the others join it.
    QPushButton **buttons[] = {&BtnMenu_Portada, &BtnMenu_FrameINI, &BtnMenu_Image1, &BtnMenu_Image2,
                               &BtnMenu_Texto, &BtnMenu_Persistencia, &BtnMenu_Sonido};
    for (int i = 0; i < 7; ++i) {
        QPushButton *&b = *buttons[i];
        // Only buttons that do not exist yet are created, so a tab built elsewhere keeps its
        // object and just gets its caption, icon and connections here.
        if (!b)
            b = MakeNamed<QPushButton>(Panel_Edit_Ovelay, kTabs[i].name);
        b->setText(QLatin1Char(' ') + LangText[kTabs[i].caption]);
        b->setToolTip(kTabs[i].hint ? LangText[kTabs[i].hint] : QString());
        b->setAutoDefault(false);
        // Without focus, pressing a tab leaves the keyboard focus where it was, and the focus
        // tests of the short-cut code are not disturbed.
        b->setFocusPolicy(Qt::NoFocus);
        // PaintTabButton reads this tag back to find the tab's icons.
        SetTag(b, i + 1);
        // The list holds two pictures per tab: the navy one at the tab number and the orange one 7
        // places higher. Tab 3, for example, uses entries 3 and 10.
        ImageList_Btn22.Put(i + 1, Glyph(QString::fromLatin1(kTabs[i].glyph), ImageList_Btn22.Size(), kNavy));
        ImageList_Btn22.Put(8 + i, Glyph(QString::fromLatin1(kTabs[i].glyph), ImageList_Btn22.Size(), kPinnedCaption));
        b->setIcon(ImageList_Btn22.Get(i + 1));
        b->installEventFilter(this);
        const int tab = i + 1;
        // The work is split between press and release: the press changes which tab is pinned, and
        // the release then shows the result. Release code relies on OverlayTab having been updated
        // already.
        connect(b, &QPushButton::pressed, this, [this, tab] { BtnMenuMouseDown(tab); });
        connect(b, &QPushButton::released, this, [this, tab] { BtnMenuMouseUp(tab); });
    }
    // The sound tab is also left out of TabButtons(), so the highlighting and pinning code passes
    // it by.
    BtnMenu_Sonido->hide();

    // The sub-panels; their controls are built with the tab controls.
    Panel_Op_FrameIni = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_Op_FrameIni", kClipSubPanelColour);
    Panel_Op_ImageOverlay = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_Op_ImageOverlay", kClipSubPanelColour);
    Panel_Op_TextOverlay = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_Op_TextOverlay", kClipSubPanelColour);
    Panel_Op_Persistencia = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_Op_Persistencia", kClipSubPanelColour);
    Panel_Op_Sonido = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_Op_Sonido", kClipSubPanelColour);
    for (QFrame *p : SubPanels())
        p->hide();
    // Hidden on its own because SubPanels() does not contain it.
    Panel_Op_Sonido->hide();

    // The jump buttons of the cover and initial-frame tabs.
    Btn_MoveToPortada = MakeNamed<QToolButton>(Panel_Op_Portada, "Btn_MoveToPortada");
    Btn_MoveToFrameINI = MakeNamed<QToolButton>(Panel_Op_FrameIni, "Btn_MoveToFrameINI");

    // The preview's caption bar, its full-screen button and the picture of a missing video.
    Panel_VideoAsociado2 = MakeNamed<QLabel>(Panel_VideoConfigMarcaAgua, "Panel_VideoAsociado2");
    Panel_VideoAsociado2->setText(LangText[1084]);
    Panel_VideoAsociado2->setAlignment(Qt::AlignCenter);
    SetFlatLook(Panel_VideoAsociado2, QColor(0x40, 0x40, 0x40), Qt::white, QColor(0x40, 0x40, 0x40));
    Panel_VideoAsociado2->hide();
    BtnMaxFormVideo = MakeNamed<QToolButton>(Panel_VideoConfigMarcaAgua, "BtnMaxFormVideo");
    BtnMaxFormVideo->setToolTip(LangText[8634]);
    BtnMaxFormVideo->setIcon(Glyph(QStringLiteral("view-fullscreen"), QSize(16, 16), Qt::white));
    BtnMaxFormVideo->setAutoRaise(true);
    BtnMaxFormVideo->hide();
    connect(BtnMaxFormVideo, &QToolButton::clicked, this, &TForm_Options::BtnMaxFormVideoClick);

    // The preview's events.
    connect(VG_ConfigMarcaAgua->View(), &VideoView::Clicked, this, &TForm_Options::VG_ConfigMarcaAguaClick);
    connect(VG_ConfigMarcaAgua->View(), &VideoView::MouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) { VG_ConfigMarcaAguaMouseMove_Video(); });
    connect(VG_ConfigMarcaAgua->Player(), &VideoPlayer::OnFrameProgress, this,
            &TForm_Options::VG_ConfigMarcaAguaFrameProgress);
    connect(VG_ConfigMarcaAgua->Player(), &VideoPlayer::OnPlayerStateChanged, this,
            [this](TPlayerState, TPlayerState state) { VG_ConfigMarcaAguaPlayerStateChanged(state); });
    BuildEditorTabControls();
    BuildTrimBar();
    BuildFrameIniEditing();
    BuildPersistenceEditing();
    BuildOverlayTabsEditing();
    // Short-cuts see every key of the application while the window lives.
    qApp->installEventFilter(new KeyTap(this, [this](QObject *watched, QEvent *e) {
        // The filter sees the events of all objects in the application, so anything but a key
        // press in a visible clip editor is turned away first.
        if (e->type() != QEvent::KeyPress || OptionsMode() != 10 || !isVisible())
            return false;
        // Once per key (at its first receiver), and only for keys typed in this window.
        QWidget *focus = QApplication::focusWidget();
        // A key press that a widget ignores travels on to its parents, and an application filter
        // sees each of those deliveries. Accepting only the focus widget, or the active window
        // when nothing has the focus, makes one key run its short-cut once.
        QObject *target = focus ? static_cast<QObject *>(focus) : QApplication::activeWindow();
        if (watched != target || (focus && focus->window() != this))
            return false;
        // True swallows the key. False hands it on to the focused widget, even when the short-cut
        // has already acted on it.
        return ApplicationEvents1ShortCut(static_cast<QKeyEvent *>(e));
    }));
}

// Five panels for six tabs, as tabs 3 and 4 share the image panel. ShowPinnedTab computes indexes
// into this list, so a change of order must be made there too.
QList<QFrame *> TForm_Options::SubPanels() const
{
    return {Panel_Op_Portada, Panel_Op_FrameIni, Panel_Op_ImageOverlay, Panel_Op_TextOverlay, Panel_Op_Persistencia};
}

// The index is the tab number minus one. Callers look buttons up with value(), which gives a null
// pointer for a number outside 1 to 6.
QList<QPushButton *> TForm_Options::TabButtons() const
{
    return {BtnMenu_Portada, BtnMenu_FrameINI, BtnMenu_Image1, BtnMenu_Image2, BtnMenu_Texto, BtnMenu_Persistencia};
}

void TForm_Options::Panel_Edit_OvelayResize()
{
    // Five tabs of (width − 18) div 6 + 1 overlapping by one pixel, the last
    // filling the row to 10 pixels from the right; sub-panels under the row.
    const int w = Panel_Edit_Ovelay->width();
    // With a width of 618 this gives 101: the tabs start at 10, 110, 210, 310, 410 and 510, and
    // the last is 618 - 10 - 510 = 98 wide, ending at 608.
    const int tabWidth = (w - 18) / 6 + 1;
    int left = 10;
    const QList<QPushButton *> tabs = TabButtons();
    for (int i = 0; i < tabs.size(); ++i) {
        const int width = i + 1 < tabs.size() ? tabWidth : w - 10 - left;
        // The lower limit of 10 keeps a usable width when the panel is very narrow and the
        // formulas give zero or less.
        tabs[i]->setGeometry(left, kTabTop, qMax(10, width), kEditorTabHeight);
        left += tabWidth - 1;
    }
    // The sound tab lies exactly over the persistence tab and takes no space of its own in the
    // row.
    BtnMenu_Sonido->setGeometry(BtnMenu_Persistencia->geometry());
    const int rowWidth = w - 20;
    // The cover panel's height is the model for all of them; the cover panel itself only gets a
    // new position and width.
    for (QFrame *p : SubPanels() + QList<QFrame *>{Panel_Op_Sonido})
        p->setGeometry(10, kTabTop + kEditorTabHeight, rowWidth, Panel_Op_Portada->height());
    // The inner layouts run last, once the panels have their new sizes.
    Panel_Op_PortadaResize();
    LayoutFrameIniTab();
    Panel_Op_ImageOverlayResize();
    LayoutTextTab();
}

void TForm_Options::ShowOverlaySubPanel(int tab)
{
    // One repaint for the whole change.
    setUpdatesEnabled(false);
    for (QFrame *p : SubPanels())
        p->hide();
    QFrame *shown = nullptr;
    switch (tab) {
    case 1: shown = Panel_Op_Portada; break;
    case 2: shown = Panel_Op_FrameIni; break;
    case 3:
    // Both image tabs use one panel; SetImageSelector, called by OpenTab beforehand, marks which
    // image it stands for.
    case 4: shown = Panel_Op_ImageOverlay; break;
    case 5: shown = Panel_Op_TextOverlay; break;
    case 6: shown = Panel_Op_Persistencia; break;
    default: break;
    }
    if (shown) {
        shown->show();
        shown->raise();
    }
    setUpdatesEnabled(true);
}

// Marks the shared image panel as belonging to image 1 (tab 3) or image 2 (any other value). The
// tag 11 or 12 carries the choice and the colour shows the record's state.
void TForm_Options::SetImageSelector(int tab)
{
    const bool first = tab == 3;
    SetTag(Btn_SelectorImagen, first ? 11 : 12);
    Btn_SelectorImagen->setText(first ? QStringLiteral("1") : QStringLiteral("2"));
    const int kind = int(ClipRecordInt(ExportClip_TXT, first ? ClipLine::Image1Kind : ClipLine::Image2Kind, -1));
    // A negative kind, which is also the fallback passed for the record line, gives grey;
    // otherwise image 1 is blue and image 2 green.
    const QColor colour = kind < 0 ? QColor(174, 174, 174) : first ? QColor(81, 168, 255) : QColor(0x00, 0x80, 0x00);
    SetFlatLook(Btn_SelectorImagen, colour, Qt::white, colour);
}

// The icon, face and caption depend on the arguments, but the border depends on OverlayTab: as
// soon as any tab is pinned, the darker border is used, whichever button is painted.
void TForm_Options::PaintTabButton(QPushButton *button, bool hot, const QColor &caption)
{
    const int tab = TagOf(button);
    button->setIcon(ImageList_Btn22.Get(hot ? 7 + tab : tab));
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1; color:%2; border:1px solid %3;}")
                              .arg((hot ? kClipSubPanelColour : kTabFace).name(), caption.name(),
                                   (OverlayTab > 0 ? kPinnedBorder : QColor(0xC8, 0xC8, 0xC8)).name()));
    // Neighbouring tabs overlap by one pixel, so the hot one is raised to show its whole border.
    if (hot)
        button->raise();
}

// Resets all tabs and panels to the plain look first. With a tab pinned it then restores that
// tab's look and stops, leaving the open panel alone; only without a pin does it open the given
// tab.
void TForm_Options::HighlightOverlayTab(int tab)
{
    for (QPushButton *b : TabButtons())
        PaintTabButton(b, false, QColor(0x80, 0x80, 0x80));
    for (QFrame *p : SubPanels())
        SetPanelLook(p, kClipSubPanelColour, QColor(0xC8, 0xC8, 0xC8));
    if (OverlayTab > 0) {
        if (QPushButton *pinned = TabButtons().value(OverlayTab - 1)) {
            pinned->setStyleSheet(QStringLiteral("QPushButton{background:%1; color:%2; border:1px solid %3;}")
                                      .arg(kSilver.name(), kPinnedCaption.name(), kPinnedBorder.name()));
            pinned->setIcon(ImageList_Btn22.Get(7 + OverlayTab));
        }
        for (QFrame *p : SubPanels())
            if (p->isVisible() || !p->isHidden())
                SetPanelLook(p, kClipSubPanelColour, kPinnedBorder);
        update();
        return;
    }
    OpenTab(tab);
}

// Prepares what the tab needs before its panel appears, then reloads the controls from the clip
// record. The reload happens on each opening, including by hovering.
void TForm_Options::OpenTab(int tab)
{
    if (tab == 3 || tab == 4)
        SetImageSelector(tab);
    if (tab == 6)
        LayoutPersistenceBar();
    ShowOverlaySubPanel(tab);
    LoadClipRecordIntoEditor();
    update();
}

void TForm_Options::BtnMenuMouseDown(int tab)
{
    // Pressing the pinned tab releases it, and pressing another moves the pin: with tab 3 pinned,
    // a press on 3 gives -1 and a press on 5 gives 5.
    OverlayTab = OverlayTab == tab ? -1 : tab;
    if (tab == 6) {
        DrawClipEditorTrimBar(false, ClipInFrame, ClipOutFrame);
        DrawClipEditorPlayPosition(VG_ConfigMarcaAgua->PlayerFramePosition());
    }
}

void TForm_Options::BtnMenuMouseUp(int tab)
{
    // Runs for both outcomes of the press. After an unpin it opens the tab in its plain look, and
    // nothing more is needed.
    HighlightOverlayTab(tab);
    if (OverlayTab <= 0)
        return;
    // The jump goes through the button so that its click handler does the work. click() also works
    // on a hidden button, which matters because UpdateCoverJumpButtons hides these at some
    // positions.
    if (tab == 1)
        Btn_MoveToPortada->click();
    else if (tab == 2)
        Btn_MoveToFrameINI->click();
    ShowPinnedTab(tab);
}

void TForm_Options::ShowPinnedTab(int tab)
{
    QPushButton *button = TabButtons().value(tab - 1);
    if (!button)
        return;
    // Turns a tab number into an index of SubPanels(): 1, 2 and 3 become 0, 1 and 2, tab 4 shares
    // index 2, and 5 and 6 become 3 and 4.
    QFrame *panel = SubPanels().value(tab == 4 ? 2 : tab >= 5 ? tab - 2 : tab - 1);
    if (panel)
        SetPanelLook(panel, kClipSubPanelColour, kPinnedBorder);
    OpenTab(tab);
    // Painted after the panel is open, giving the button its orange caption and icon and the face
    // colour of the sub-panel.
    PaintTabButton(button, true, kPinnedCaption);
}

void TForm_Options::BtnMenuMouseEnter(int tab)
{
    // Hovering opens a tab only while none is pinned; the overlay handling below runs in either
    // case.
    if (OverlayTab < 0) {
        HighlightOverlayTab(tab);
        if (QPushButton *button = TabButtons().value(tab - 1))
            PaintTabButton(button, true, Qt::black);
    }
    // The old selection is switched off before an image tab may mark its own image, and the
    // refresh at the end covers both changes.
    VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Selection, false);
    if (tab == 3 || tab == 4)
        HighlightOverlayAt(tab == 3 ? ClipSlot::Image1 : ClipSlot::Image2, 0, 0);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

// Chooses the jump buttons from where the preview stands before or after the clip's in frame. With
// in frame 100, 10 cover frames and 5 initial frames: above 100 both show, at 100 neither, from 96
// to 99 only the cover's, from 86 to 95 only the initial frame's. At 85 or below nothing changes.
void TForm_Options::UpdateCoverJumpButtons()
{
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    const qint64 l = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    const qint64 c = CoverFrames, i = InitialFrameFrames;
    // Leaves any drawing tool. Used inside the clip and on the cover, but not on the initial frame
    // or the in frame, where the current tool is kept.
    const auto releaseCursor = [this] {
        Btn_Cursor->setChecked(false);
        DrawingTool = -1;
    };
    const auto selectionOff = [this] {
        VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Selection, false);
    };
    if (p == l) {
        Btn_MoveToPortada->hide();
        Btn_MoveToFrameINI->hide();
    } else if (p > l) {
        Btn_MoveToPortada->show();
        Btn_MoveToFrameINI->show();
        releaseCursor();
        selectionOff();
    } else if (l - i < p) {
        Btn_MoveToPortada->show();
        Btn_MoveToFrameINI->hide();
        selectionOff();
    } else if (l - c - i < p) {
        Btn_MoveToPortada->hide();
        Btn_MoveToFrameINI->show();
        releaseCursor();
    }
}

void TForm_Options::SeekEditor(qint64 frame)
{
    // The player must move first, because UpdateCoverJumpButtons reads the position back from it.
    // The refresh comes last, after the overlays have been switched for the new frame.
    VG_ConfigMarcaAgua->SetPlayerFramePosition(frame);
    UpdateCoverJumpButtons();
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, frame);
    DrawClipEditorPlayPosition(frame);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

// ---------------------------------------------------------------- opening a clip

void TForm_Options::StartNewClip(const QString &video, qint64 frame, qint64 inFrame, qint64 outFrame,
                                 const QString &eventText, const QString &folder)
{
    // The analysis window's call: its video at its frame, the event's bounds and text.
    VG_ConfigMarcaAgua->ClosePlayer();
    VG_ConfigMarcaAgua->SetPlayerFileName(video);
    // On failure the previous video is already closed and the error is only logged; the clip
    // bounds, the text and the mode stay as they were.
    if (!VG_ConfigMarcaAgua->OpenPlayer()) {
        WriteLog(QStringLiteral("Exception: BCLP5230 ") + VG_ConfigMarcaAgua->LastError());
        return;
    }
    VG_ConfigMarcaAgua->PausePlayer();
    VG_ConfigMarcaAgua->SetPlayerFramePosition(frame);
    ClipInFrame = inFrame;
    ClipOutFrame = outFrame;
    Edit_TextoOverlay->setPlainText(eventText);
    // Only the first line of the event text goes into the name: "Goal", a line break and "Minute
    // 12" gives "Goal".
    SetClipOutputName(folder, eventText.section(u'\n', 0, 0));
    // The record is set up after the bounds, text and output name are in place, and before the
    // overlays are applied to the preview.
    InitClipRecord();
    ApplyClipOverlays(VG_ConfigMarcaAgua);
    ShowOptionsMode(10);
    OpenClipInEditor();
}

void TForm_Options::OpenClipInEditor()
{
    SetClipFrameBounds();
    if (OverlayTab > 0) {
        // The export panel hid the sub-panels: the pinned tab opens shown.
        HighlightOverlayTab(OverlayTab);
        // HighlightOverlayTab returns early when a tab is pinned, so the panel has to be opened
        // here.
        ShowPinnedTab(OverlayTab);
    }
    // Needed even though a pinned tab has just loaded the record: without a pin, no tab was opened
    // above.
    LoadClipRecordIntoEditor();
    // The caption's mute button and volume knob, and the preview's sound, as the record has them.
    ShowClipSound();
    DrawClipEditorTrimBar(false, ClipInFrame, ClipOutFrame);
    DrawClipEditorPlayPosition(VG_ConfigMarcaAgua->PlayerFramePosition());
    UpdateCoverJumpButtons();
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition());
}

// ---------------------------------------------------------------- preview events

void TForm_Options::VG_ConfigMarcaAguaClick()
{
    // The flag is read and cleared before any return, so a press that was used for drawing cancels
    // this click only and not the next one.
    const bool drew = std::exchange(m_pressWithTool, false);
    if (OptionsMode() != 10 || DrawingTool > 0 || drew || VG_ConfigMarcaAgua->PlayerState() == ps_Closed)
        return;
    if (VG_ConfigMarcaAgua->PlayerState() == ps_Playing) {
        VG_ConfigMarcaAgua->PausePlayer();
    } else {
        // At the end of the clip a click starts it again from the in frame.
        if (VG_ConfigMarcaAgua->PlayerFramePosition() >= ClipOutFrame)
            VG_ConfigMarcaAgua->SetPlayerFramePosition(ClipInFrame);
        VG_ConfigMarcaAgua->RunPlayer();
    }
    QApplication::restoreOverrideCursor();
}

void TForm_Options::VG_ConfigMarcaAguaFrameProgress(qint64 frame)
{
    // Progress that arrives when the player is no longer playing is dropped, so it cannot move the
    // drawn position after a pause.
    if (Panel_REC_Clip_Tiempo->isVisible() || VG_ConfigMarcaAgua->PlayerState() != ps_Playing)
        return;
    // Playing never runs past the clip's out frame.
    if (frame > ClipOutFrame) {
        // The out frame itself still plays. With an out frame of 250 and progress at 252, the
        // player pauses and goes back to 250, and the overlays and bar below use 250 too.
        VG_ConfigMarcaAgua->PausePlayer();
        VG_ConfigMarcaAgua->SetPlayerFramePosition(ClipOutFrame);
        frame = ClipOutFrame;
    }
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, frame);
    DrawClipEditorPlayPosition(frame);
}

void TForm_Options::VG_ConfigMarcaAguaPlayerStateChanged(TPlayerState state)
{
    // Pausing can leave the player on a frame that no progress event has drawn, as those are
    // ignored outside playing.
    if (state == ps_Paused)
        DrawClipEditorPlayPosition(VG_ConfigMarcaAgua->PlayerFramePosition());
    UpdateCoverJumpButtons();
    VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Selection, false);
}

void TForm_Options::VG_ConfigMarcaAguaMouseMove_Video()
{
    ShowVolumeKnob(false);
    // Worked out afresh on each mouse move: drawing needs a tool numbered 2 or higher and a
    // position no later than the in frame.
    DrawingArmed = DrawingTool >= 2
                   && VG_ConfigMarcaAgua->PlayerFramePosition() <= ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
}

void TForm_Options::BtnMaxFormVideoClick()
{
    // A second press (or Esc) gives the preview back.
    VG_ConfigMarcaAgua->SetDisplayFullScreen(0, !VG_ConfigMarcaAgua->DisplayFullScreen());
}

// ---------------------------------------------------------------- keys

bool TForm_Options::ApplicationEvents1ShortCut(QKeyEvent *key)
{
    // In the clip tree and the three text boxes, keys keep their normal meaning, such as typing a
    // space or deleting a character.
    QWidget *focus = QApplication::focusWidget();
    if (focus == TV_ExportClips || focus == Edit_TextoOverlay || focus == Edit_TextoPortada
        || focus == Edit_TextoPortadaSub)
        return false;
    VideoPlayer *preview = VG_ConfigMarcaAgua->Player();
    const bool open = VG_ConfigMarcaAgua->PlayerState() != ps_Closed;
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    const qint64 l4 = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    const qint64 l5 = ClipRecordInt(ExportClip_TXT, ClipLine::OutFrame, 1);
    const double rate = VG_ConfigMarcaAgua->PlayerFrameRate();
    switch (key->key()) {
    case Qt::Key_Escape:
        // One step for each press: leave full screen, else pause, else cancel the editor.
        if (VG_ConfigMarcaAgua->DisplayFullScreen()) {
            VG_ConfigMarcaAgua->SetDisplayFullScreen(0, false);
            return true;
        }
        if (VG_ConfigMarcaAgua->PlayerState() == ps_Playing)
            VG_ConfigMarcaAgua->PausePlayer();
        else
            BitBtnCancelarO->click();
        return true;
    case Qt::Key_Space: {
        if (!isActiveWindow() || (Form_Lumo && TForm_Lumo::ModalBoxOpen) || !open)
            return false;
        RedrawLockGuard lock(LockOwner(), 76, this);
        // From the out frame onwards, Space first returns to the in frame. This has to precede the
        // play or pause below.
        if (p >= l5)
            VG_ConfigMarcaAgua->SetPlayerFramePosition(l4);
        if (VG_ConfigMarcaAgua->PlayerState() == ps_Playing)
            VG_ConfigMarcaAgua->PausePlayer();
        else
            VG_ConfigMarcaAgua->RunPlayer();
        return true;
    }
    case Qt::Key_End:
        // No seek at a frame rate of 1 or less or without a valid out frame.
        if (rate > 1 && l5 >= 1)
            SeekEditor(l5);
        return false;
    case Qt::Key_Home:
        // Repeated presses walk back through the stages. With in frame 100, 10 cover frames and 5
        // initial frames, a position in the clip goes to 99, then 94, then 85, where it stays.
        // Without initial frames the first stop is 100 itself.
        if (rate > 1 && l4 >= 1) {
            const qint64 c = CoverFrames, i = InitialFrameFrames;
            qint64 to = p;
            if (p > l4)
                to = i >= 1 ? l4 - 1 : l4;
            else if (l4 - i < p)
                to = l4 - i - 1;
            else if (l4 - c - i < p)
                to = l4 - c - i;
            SeekEditor(to);
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!isVisible())
            return false;
        const bool right = key->key() == Qt::Key_Right;
        if (open && rate > 0) {
            if (VG_ConfigMarcaAgua->PlayerState() == ps_Playing) {
                // While playing, the arrows skip by 5 seconds, or 30 with Shift. In other states
                // they move one frame, Left stopping at the in frame and Right at the out frame.
                const int seconds = (key->modifiers() & Qt::ShiftModifier) ? 30 : 5;
                ShowSkipOverlay(VG_ConfigMarcaAgua, right ? seconds : -seconds, l4, l5);
            } else if (!right && p > l4) {
                VG_ConfigMarcaAgua->SetPlayerFramePosition(p - 1);
            } else if (right && p < l5) {
                VG_ConfigMarcaAgua->SetPlayerFramePosition(p + 1);
            }
            // Read back from the player, since a skip's final position is not computed here.
            const qint64 now = VG_ConfigMarcaAgua->PlayerFramePosition();
            DrawClipEditorPlayPosition(now);
            UpdateOverlayVisibility(VG_ConfigMarcaAgua, now);
        }
        return false;
    }
    case Qt::Key_Delete: {
        // The selected element of the frozen frame, while the select tool is on.
        if (!PanelBotonesPlay_VideoPL->isVisible() || DrawingTool != 1
            || !preview->ImageOverlayEnabled(ClipSlot::Selection))
            return false;
        const int row = HG_TablaXY.CurrentRow();
        bool number = false;
        // toInt() sets number before the right side of && is evaluated. An empty or non-numeric
        // cell yields 0, so an unused row is not deleted.
        if (row >= 0 && row < 5 && HG_TablaXY.Cell(1, row).trimmed().toInt(&number) >= 1 && number) {
            HG_TablaXY.DeleteRow(row);
            // Deleting moves the lower rows up; the new row at the end keeps the grid at its
            // former row count, as Accept reads rows 0 to 4.
            HG_TablaXY.AppendRow();
            // The drawings are rendered from the changed grid before the selection is removed and
            // the preview refreshed.
            RenderInitialFrameDrawings(VG_ConfigMarcaAgua);
            preview->SetImageOverlayEnabled(ClipSlot::Selection, false);
            VG_ConfigMarcaAgua->RefreshPlayerOverlays();
        }
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- Accept

bool TForm_Options::AcceptClipEditor()
{
    // 1. The drawings' lines from the grid: every cell followed by ";".
    while (ExportClip_TXT.size() <= ClipLine::LastDrawing)
        ExportClip_TXT << QString();
    for (int row = 0; row < 5; ++row) {
        QString line;
        // An empty cell still adds its separator, so the later cells keep their places: "1", ""
        // and "30" give "1;;30;".
        for (const QString &cell : HG_TablaXY.Row(row))
            line += cell + u';';
        ExportClip_TXT[ClipLine::FirstDrawing + row] = line;
    }
    QString why;
    if (TagOf(Panel_Edit_Ovelay) != 0) {
        // 2. Opened from the export panel: saved under its node's number.
        QTreeWidgetItem *node = TV_ExportClips->currentItem();
        // Only a child node with a number of 1 or more stands for a saved clip; the number leads
        // to the file name under which the record is rewritten.
        if (node && node->parent() && node->data(0, ItemDataRole).toInt() >= 1) {
            const WriteResult written =
                SaveClipRecord(QFileInfo(ClipJobPath(node->data(0, ItemDataRole).toInt())).fileName());
            if (!written) {
                TellClipNotSaved(written);
                return false;
            }
        }
    } else {
        // 3. A new clip: nothing without a user.
        if (Program().CurrentUserName.isEmpty() || TmpRecFolder.isEmpty())
            return false;
        // The folder must exist before a record name is chosen and the record saved in it.
        if (const WriteResult made = MakeFolderInside(TmpRecFolder, DataFolder()); !made) {
            TellClipNotSaved(made);
            return false;
        }
        // Without a chosen destination, the clip goes beside its video: for "/v/a.mp4" the folder
        // becomes "/v/".
        if (ClipDestinationFolder.isEmpty())
            ClipDestinationFolder = QFileInfo(VG_ConfigMarcaAgua->PlayerFileName()).absolutePath() + u'/';
        if (ClipRecordFileName.isEmpty()) {
            QString eventText;
            const TForm_Lumo *lumo = Form_Lumo.Existing();
            if (lumo && lumo->TreeView_Eventos && lumo->TreeView_Eventos->Selected())
                eventText = lumo->TreeView_Eventos->Selected()->Text();
            SetClipOutputName(ClipDestinationFolder, eventText);
            const QString name = NewClipRecordFileName(&why);
            if (name.isEmpty()) {
                TellClipNotSaved(NotWritten(why));
                return false;
            }
            // Kept before the save is tried, so accepting again after a failed save writes to the
            // same name instead of asking for another.
            ClipRecordFileName = name;
        }
        if (const WriteResult written = SaveClipRecord(ClipRecordFileName); !written) {
            TellClipNotSaved(written);
            return false;
        }
        // Called only after the record has been saved, and only if a handler is set.
        if (NewClipSaved)
            NewClipSaved();
        // The tree is sorted, expanded and counted again only when the scan reports at least one
        // clip.
        if (ScanPendingClipExports() >= 1) {
            TV_ExportClips->sortItems(0, Qt::AscendingOrder);
            TV_ExportClips->expandAll();
            UpdateExportClipCounters();
        }
    }
    // 4. Back to the export panel.
    Btn_Audio_Mute->show();
    VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Selection, false);
    ShowOptionsMode(11);
    ShowClipInfo();
    return true;
}

// Shared by the failures of Accept. The raw error goes to the log, while the user gets the
// translated text with the line made from the result. The editor stays open, since the callers
// then return false.
void TForm_Options::TellClipNotSaved(const WriteResult &why)
{
    QApplication::beep();
    WriteLog(QStringLiteral("Exception: BCLP5220 ") + why.error);
    ShowOptionsMessage(MsgIcon::Warning, LangText[2345] + WriteFaultLine(why),
                       LangText[1014]);
}
