// The clip editor's cover tab: the cover's style (uniform colour 1-6, the
// default cover, a picture), its length, title and subtitle with their fonts
// and backgrounds, and the jump of the preview to the cover. Every control
// writes the clip's record at once and redraws the cover in the preview.
#include "options/UnitOptions.h"
#include "app/LanguageTable.h"
#include "options/UnitOptionsParts.h"

#include "app/ErrorLog.h"
#include "formats/Colors.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlayEditing.h"
#include "options/ClipOverlays.h"
#include "options/CoverPicture.h"
#include "platform/FileDialogs.h"
#include "platform/video/TVideoEngine.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QToolButton>

#include <exception>

using namespace OptionsParts;

namespace {
// Caption colour of cover controls that cannot be used at the moment, and of the font buttons
// while the mouse is not over them.
const QColor kGreyText(0x80, 0x80, 0x80);
// Stands in where the record holds no readable colour for the cover or for a text background.
const QColor kNoColour(174, 174, 174);

// A press on a button handled here: the press runs the handler and neither
// the press nor its release toggles the button by itself.
void OnPress(QWidget *w, std::function<void(Qt::MouseButton)> handler)
{
    OnEvent(w, QEvent::MouseButtonPress, [handler](QEvent *e) {
        handler(static_cast<QMouseEvent *>(e)->button());
        return true;
    });
    OnEvent(w, QEvent::MouseButtonRelease, [](QEvent *) { return true; });
    // Qt sends a double click in place of the second press. It is swallowed too, so a double click
    // runs the handler once and does not toggle the button.
    OnEvent(w, QEvent::MouseButtonDblClick, [](QEvent *) { return true; });
}

// Gives -1 when the line is missing or unreadable. The handlers here take a value above 0 as a
// cover that is on: 1 to 9 uniform, 10 the default cover, 20 a picture.
int CoverStyleOf(const QStringList &record)
{
    return int(ClipRecordInt(record, CoverLine::Style, -1));
}

// Runs a style handler; a failure is logged under its code and the window stays usable.
void Guarded(const char *code, const std::function<void()> &body)
{
    try {
        // Only the code is logged, not the exception's text. Record lines written before the
        // failure stay written.
        body();
    } catch (const std::exception &) {
        WriteLog(QStringLiteral("Exception: ") + QLatin1String(code));
    }
}
} // namespace

// Connects the controls of the cover tab to their handlers and then lets BuildTextAndImageEditing
// do the same for the text and image tabs. The widgets must exist already, since their pointers
// are used at once. An event handler that returns true keeps the event from the widget; false lets
// the widget handle it as usual.
void TForm_Options::BuildOverlayTabsEditing()
{
    // ---- cover
    OnPress(Btn_FondoUniforme, [this](Qt::MouseButton b) { Btn_FondoUniformeMouseDown(b); });
    OnPress(Btn_PortadaPredet, [this](Qt::MouseButton b) { Btn_PortadaPredetMouseDown(b); });
    OnPress(Btn_PortadaImage, [this](Qt::MouseButton b) { Btn_PortadaImageMouseDown(b); });
    connect(Btn_FondoMas, &QToolButton::clicked, this, &TForm_Options::Btn_FondoMasClick);
    connect(Btn_FondoMenos, &QToolButton::clicked, this, &TForm_Options::Btn_FondoMenosClick);
    // Decimals and range are set before valueChanged is connected, so that a value they round or
    // clamp does not reach the record.
    FlatSpinEdit_SegPortada->setDecimals(1);
    FlatSpinEdit_SegPortada->setSingleStep(0.1);
    FlatSpinEdit_SegPortada->setRange(0, 20);
    FlatSpinEdit_SegPortada->setToolTip(LangText[8642]);
    connect(FlatSpinEdit_SegPortada, &QDoubleSpinBox::valueChanged, this, &TForm_Options::FlatSpinEdit_SegPortadaChange);
    connect(Edit_TextoPortada, &QPlainTextEdit::textChanged, this, &TForm_Options::Edit_TextoPortadaChange);
    connect(Edit_TextoPortadaSub, &QPlainTextEdit::textChanged, this, &TForm_Options::Edit_TextoPortadaSubChange);
    // Title: Enter only while there is one line; Down only from the first line.
    OnEvent(Edit_TextoPortada, QEvent::KeyPress, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return Edit_TextoPortada->document()->blockCount() > 1;
        if (key == Qt::Key_Down)
            return Edit_TextoPortada->textCursor().blockNumber() > 0;
        return false;
    });
    OnEvent(Edit_TextoPortada, QEvent::KeyRelease, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Edit_TextoPortada->document()->blockCount() < 3) {
            // After Enter the caret goes to the start of the second line. A title with a single
            // line has no block 1, and the caret then stays where it is.
            QTextCursor c(Edit_TextoPortada->document()->findBlockByNumber(1));
            if (c.block().isValid())
                Edit_TextoPortada->setTextCursor(c);
        }
        return false;
    });
    // Subtitle: one line; Enter would cut the line at the caret and lose its end.
    OnEvent(Edit_TextoPortadaSub, QEvent::KeyPress, [](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        return key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter;
    });
    connect(Btn_TipoLetraPortada1, &QToolButton::clicked, this, [this] { Btn_TipoLetraPortadaClick(1); });
    connect(Btn_TipoLetraPortada2, &QToolButton::clicked, this, [this] { Btn_TipoLetraPortadaClick(2); });
    for (QToolButton *font : {Btn_TipoLetraPortada1, Btn_TipoLetraPortada2}) {
        SetCaptionColour(font, kGreyText);
        OnEventDo(font, QEvent::Enter, [this, font] {
            // The style is read when the mouse enters, so the button turns black only while a
            // cover is on, whatever was chosen since the connection was made.
            if (CoverStyleOf(ExportClip_TXT) > 0) {
                font->raise();
                SetCaptionColour(font, Qt::black);
            }
        });
        OnEventDo(font, QEvent::Leave, [font] { SetCaptionColour(font, kGreyText); });
    }
    // These handlers need the mouse button, because the right one removes the background and the
    // others open the colour choice.
    OnPress(Btn_FondoLetraPortada1, [this](Qt::MouseButton b) { Btn_FondoLetraPortadaMouseDown(1, b); });
    OnPress(Btn_FondoLetraPortada2, [this](Qt::MouseButton b) { Btn_FondoLetraPortadaMouseDown(2, b); });
    connect(Btn_MoveToPortada, &QToolButton::clicked, this, &TForm_Options::Btn_MoveToPortadaClick);
    OnEvent(Panel_Op_Portada, QEvent::MouseButtonPress, [this](QEvent *e) {
        // A click beside the texts puts the caret after the title. Only the
        // left button's: the middle one pastes into the text it is pressed
        // on (its press comes through a text box to the panel), which keeps
        // the keyboard.
        if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            return false;
        Edit_TextoPortada->setFocus();
        Edit_TextoPortada->moveCursor(QTextCursor::End);
        return false;
    });
    OnEvent(LinePortadaPersistencia, QEvent::MouseButtonPress, [this](QEvent *) {
        LinePortadaPersistenciaMouseDown();
        return true;
    });

    BuildTextAndImageEditing();
}

// ---------------------------------------------------------------- styles

void TForm_Options::ShowCoverTextsEnabled(bool on, bool spinEnabled)
{
    // The length box is switched separately from the texts: after a length of 0 the texts are
    // disabled while the box still accepts a new value.
    FlatSpinEdit_SegPortada->setEnabled(spinEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{FlatSpinEdit_SegPortada, Label5})
        SetCaptionColour(w, on ? QColor(Qt::black) : kGreyText);
    for (QWidget *w : std::initializer_list<QWidget *>{Edit_TextoPortada, Edit_TextoPortadaSub}) {
        w->setEnabled(on);
        SetCaptionColour(w, on ? QColor(Qt::black) : kGreyText);
    }
    // Switching off also clears the two background swatches. Switching on leaves them as they are,
    // and the record's background lines are not changed in either case.
    if (!on) {
        ResetSwatch(Btn_FondoLetraPortada1);
        ResetSwatch(Btn_FondoLetraPortada2);
    }
}

// The last step of each change to the cover's style or length. It works out where the clip starts,
// with the cover and the initial frame placed before the in frame: in frame 500, a cover of 75 and
// an initial frame of 50 give 375. CoverFrames must be up to date before the call. Overlays, trim
// bar, play position and jump buttons are then brought into line with the new start.
void TForm_Options::CloseCoverStyleChoice()
{
    ClipInFrame = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1) - CoverFrames - InitialFrameFrames;
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, p);
    DrawClipEditorTrimBar(false, ClipInFrame, ClipOutFrame);
    DrawClipEditorPlayPosition(p);
    UpdateCoverJumpButtons();
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

// Expects the style to be in the record already and leaves the final redraw to
// CloseCoverStyleChoice, which the callers run next. It fills in a missing length and title, draws
// the cover and enables its controls.
void TForm_Options::ChooseCoverStyle(int style)
{
    // The steps common to the three style buttons once a style is in line 60.
    const double rate = VG_ConfigMarcaAgua->PlayerFrameRate();
    // A length below 1 would give a cover without frames. That happens on a new cover, and after 0
    // was typed into the length box, which stores 0 in this line.
    if (ClipRecordInt(ExportClip_TXT, ClipLine::CoverLength, 0) < 1)
        SetRecordLine(ClipLine::CoverLength, QString::number(DefaultCoverFrames(rate)));
    CoverFrames = int(ClipRecordInt(ExportClip_TXT, ClipLine::CoverLength, 0));
    if (rate > 0) {
        // The box shows one decimal only, so its change handler must not run here. At 25 frames
        // per second a cover of 76 frames is 3.04 seconds and shows as 3.0; the handler would turn
        // that back into 75 frames and overwrite the record.
        const QSignalBlocker block(FlatSpinEdit_SegPortada);
        FlatSpinEdit_SegPortada->setValue(QString::number(CoverFrames / rate, 'f', 1).toDouble());
    }
    // A cover without a title takes the clip's overlay text as its title. The record is written
    // directly, so the box is filled with its signals blocked.
    if (ExportClip_TXT.value(CoverLine::Title1).isEmpty()) {
        const QString title = ExportClip_TXT.value(ClipLine::Text);
        SetRecordLine(CoverLine::Title1, title);
        const QSignalBlocker block(Edit_TextoPortada);
        Edit_TextoPortada->setPlainText(title);
    }
    RenderCoverOverlay(VG_ConfigMarcaAgua, style);
    VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Cover, true);
    ShowCoverStyle(style);
    ShowCoverTextsEnabled(true, true);
    // The two-line layout needs a second line that holds text. A line just opened with Enter and
    // still empty keeps the layout of one line.
    LayoutCoverTitle(Edit_TextoPortada->document()->blockCount() > 1
                     && !ExportClip_TXT.value(CoverLine::Title2).isEmpty());
    // Moves the preview to the frame just before the in frame, 499 for an in frame of 500. Without
    // an initial frame this is the last frame of the cover.
    VG_ConfigMarcaAgua->SetPlayerFramePosition(ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1) - 1);
}

// The left button asks for a colour and makes the cover uniform; any other button switches the
// cover off and keeps its length.
void TForm_Options::Btn_FondoUniformeMouseDown(Qt::MouseButton button)
{
    Guarded("COLF3381", [&] {
        // Kept as text rather than as a number, so that cancelling puts back exactly what the line
        // held.
        const QString before = ExportClip_TXT.value(CoverLine::Style);
        if (button != Qt::LeftButton) {
            FlatSpinEdit_SegPortadaChange(-1);
            return;
        }
        const int style = CoverStyleOf(ExportClip_TXT);
        // A uniform style already chosen is kept and only its colour changes. Coming from no
        // cover, the default cover or a picture, the style starts at 1.
        if (style < 1 || style > 9)
            SetRecordLine(CoverLine::Style, QStringLiteral("1"));
        QColor colour = TextToQColor(ExportClip_TXT.value(CoverLine::Color).trimmed(), kNoColour);
        if (ChooseClipColour(colour)) {
            SetRecordLine(CoverLine::Color, QColorToText(colour));
            ChooseCoverStyle(CoverStyleOf(ExportClip_TXT));
        } else {
            // A cancelled colour leaves the cover as it was: the preview would
            // not show a cover that the export then drew.
            SetRecordLine(CoverLine::Style, before);
            ShowCoverStyle(CoverStyleOf(ExportClip_TXT));
        }
        CloseCoverStyleChoice();
    });
}

// No dialog is involved, so there is nothing to cancel or put back. A title colour turned black
// here stays black when another style is chosen later.
void TForm_Options::Btn_PortadaPredetMouseDown(Qt::MouseButton button)
{
    Guarded("COLF3383", [&] {
        if (button != Qt::LeftButton) {
            FlatSpinEdit_SegPortadaChange(-1);
            return;
        }
        SetRecordLine(CoverLine::Style, QStringLiteral("10"));
        // The stock cover is light: a light title (the new clip's silver, a
        // white one) would not read on it, so it turns black.
        if (IsLightColor(TextToQColor(ExportClip_TXT.value(CoverLine::TitleColor).trimmed(), QColor(0xC0, 0xC0, 0xC0))))
            SetRecordLine(CoverLine::TitleColor, QStringLiteral("clBlack"));
        ChooseCoverStyle(10);
        CloseCoverStyleChoice();
    });
}

void TForm_Options::Btn_PortadaImageMouseDown(Qt::MouseButton button)
{
    Guarded("COLF3393", [&] {
        if (button != Qt::LeftButton) {
            FlatSpinEdit_SegPortadaChange(-1);
            return;
        }
        // The dialog starts in the folder of the current cover picture if that file still exists;
        // otherwise no folder is suggested.
        const QFileInfo previous(ClipRecordPath(ExportClip_TXT, CoverLine::PictureFile));
        const QString file = OpenClipPicture(previous.isFile() ? previous.absolutePath() : QString());
        // Nothing has been written to the record yet, so a cancelled dialog only needs the display
        // set back to the current style.
        if (file.isEmpty()) {
            ShowCoverStyle(CoverStyleOf(ExportClip_TXT));
            return;
        }
        // File and style are both in the record before ChooseCoverStyle draws the cover.
        SetRecordLine(CoverLine::PictureFile, file);
        SetRecordLine(CoverLine::Style, QStringLiteral("20"));
        ChooseCoverStyle(20);
        CloseCoverStyleChoice();
    });
}

void TForm_Options::Btn_FondoMasClick()
{
    CycleUniformStyle(1);
}

void TForm_Options::Btn_FondoMenosClick()
{
    CycleUniformStyle(-1);
}

// Steps to the next or previous uniform style. Unlike ChooseCoverStyle, it neither moves the
// preview nor fills in an empty title.
void TForm_Options::CycleUniformStyle(int step)
{
    const int style = StepUniformCoverStyle(CoverStyleOf(ExportClip_TXT), step);
    SetRecordLine(CoverLine::Style, QString::number(style));
    ShowCoverStyle(style);
    RenderCoverOverlay(VG_ConfigMarcaAgua, style);
    if (ClipRecordInt(ExportClip_TXT, ClipLine::CoverLength, 0) < 1)
        SetRecordLine(ClipLine::CoverLength, QString::number(DefaultCoverFrames(VG_ConfigMarcaAgua->PlayerFrameRate())));
    // Has to follow the default set above and come before CloseCoverStyleChoice, which subtracts
    // CoverFrames to find the clip's start.
    CoverFrames = int(ClipRecordInt(ExportClip_TXT, ClipLine::CoverLength, 0));
    CloseCoverStyleChoice();
}

// ---------------------------------------------------------------- length

void TForm_Options::FlatSpinEdit_SegPortadaChange(double seconds)
{
    // -1: a style button's off switch (any but the left button); the length stays.
    const bool offSwitch = seconds < 0;
    const qint64 in = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    if (!offSwitch) {
        // The record keeps the length in frames: 3.0 seconds at 25 frames per second are stored as
        // 75.
        const int frames = int(TrimNearest(VG_ConfigMarcaAgua->PlayerFrameRate() * seconds));
        SetRecordLine(ClipLine::CoverLength, QString::number(frames));
        // While no cover is on, a typed length is only stored. CoverFrames stays as it is, and the
        // next style button takes the length from the record.
        if (CoverStyleOf(ExportClip_TXT) > 0) {
            CoverFrames = frames;
            ClipInFrame = in - CoverFrames - InitialFrameFrames;
        }
    }
    // Both 0 seconds and the off switch remove the cover. After the off switch the stored length
    // comes back with the next style; after 0 the record holds 0 and the next style starts from
    // the default length.
    if (offSwitch || seconds == 0) {
        // Typing 0 moves the preview to the in frame, while the off switch leaves it where it is.
        if (!offSwitch)
            VG_ConfigMarcaAgua->SetPlayerFramePosition(in);
        SetRecordLine(CoverLine::Style, QStringLiteral("-1"));
        CoverFrames = 0;
        ClipInFrame = in - InitialFrameFrames;
        RenderCoverOverlay(VG_ConfigMarcaAgua, -1);
        ShowCoverStyle(-1);
        // The length stays usable so that a new one can be typed; only a
        // style button switches the cover on again.
        ShowCoverTextsEnabled(false, !offSwitch);
    }
    CloseCoverStyleChoice();
}

// ---------------------------------------------------------------- texts

void TForm_Options::WriteCoverTexts()
{
    // Reads the texts block by block, so anything beyond two title lines and one subtitle line
    // would be lost here; the change handlers cut the boxes down before they call this.
    const QTextDocument *title = Edit_TextoPortada->document();
    SetRecordLine(CoverLine::Title1, title->findBlockByNumber(0).text());
    // With a single line left, the second title line is emptied, or the removed text would still
    // be in the record.
    SetRecordLine(CoverLine::Title2, title->blockCount() > 1 ? title->findBlockByNumber(1).text() : QString());
    SetRecordLine(CoverLine::Subtitle, Edit_TextoPortadaSub->document()->findBlockByNumber(0).text());
    const int style = CoverStyleOf(ExportClip_TXT);
    // Without a cover the texts are still recorded, but there is nothing to redraw.
    if (style > 0) {
        RenderCoverOverlay(VG_ConfigMarcaAgua, style);
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    }
}

void TForm_Options::Edit_TextoPortadaChange()
{
    // Two lines at most: what the user enters beyond them the field's rule
    // refuses with its notice; a text put in otherwise keeps its last two.
    {
        // Removing text emits textChanged again; the blocker keeps this handler from calling
        // itself.
        const QSignalBlocker block(Edit_TextoPortada);
        QTextDocument *doc = Edit_TextoPortada->document();
        while (doc->blockCount() > 2) {
            // Selects the first line together with its line break and removes both, so each pass
            // shortens the text by one block. "A\nB\nC" becomes "B\nC".
            QTextCursor c(doc->firstBlock());
            c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        if (Edit_TextoPortada->textCursor().blockNumber() > 1)
            Edit_TextoPortada->moveCursor(QTextCursor::End);
    }
    // The record follows every change (typing, pasting, cutting), not only keys.
    WriteCoverTexts();
    // Must come after WriteCoverTexts, because the second line is looked up in the record and not
    // in the box.
    LayoutCoverTitle(Edit_TextoPortada->document()->blockCount() > 1
                     && !ExportClip_TXT.value(CoverLine::Title2).isEmpty());
}

void TForm_Options::Edit_TextoPortadaSubChange()
{
    {
        // As for the title, the cuts below must not start this handler again. Here the first line
        // is the one that stays: "A\nB" becomes "A".
        const QSignalBlocker block(Edit_TextoPortadaSub);
        QTextDocument *doc = Edit_TextoPortadaSub->document();
        while (doc->blockCount() > 1) {
            // The last line goes, with the line break before it.
            QTextCursor cut(doc->lastBlock());
            cut.movePosition(QTextCursor::PreviousCharacter);
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
    }
    WriteCoverTexts();
}

// ---------------------------------------------------------------- fonts and backgrounds

QString TForm_Options::OpenClipPicture(const QString &folder)
{
    FileDialog dialog(DialogKind::OpenPicture, QStringLiteral("DlgOpen"), this);
    dialog.Filter = LangText[8135] + QStringLiteral("|*.bmp;*.jpg;*.wmf;*.jpeg");
    dialog.InitialDir = folder;
    // The flag is put back to its earlier value rather than to 0, so that a dialog opened while
    // another modal box is up does not clear the flag for that one.
    const int before = Form_Lumo ? TForm_Lumo::ModalBoxOpen : 0;
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 1;
    const bool chosen = dialog.Execute(this);
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = before;
    // An empty string means cancelled, which Btn_PortadaImageMouseDown relies on.
    return chosen ? dialog.FileName : QString();
}

// Font and colour go in as the dialog's starting values and come back changed only when the user
// confirms; after a cancel both are as they were.
bool TForm_Options::ChooseClipFont(QFont &font, QColor &colour)
{
    const int before = Form_Lumo ? TForm_Lumo::ModalBoxOpen : 0;
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 1;
    FontDialog dialog(QStringLiteral("FontDialog1"), this);
    dialog.Font = font;
    dialog.Color = colour;
    const bool chosen = dialog.Execute(this);
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = before;
    if (chosen) {
        font = dialog.Font;
        colour = dialog.Color;
    }
    return chosen;
}

// Edits the font of the title when which is 1 and of the subtitle otherwise. Without a cover no
// dialog opens and the button is merely released.
void TForm_Options::Btn_TipoLetraPortadaClick(int which)
{
    QToolButton *button = which == 1 ? Btn_TipoLetraPortada1 : Btn_TipoLetraPortada2;
    QToolButton *swatch = which == 1 ? Btn_FondoLetraPortada1 : Btn_FondoLetraPortada2;
    const int nameLine = which == 1 ? CoverLine::TitleFont : CoverLine::SubtitleFont;
    // Relies on each text having five consecutive record lines in the order font name, colour,
    // size, style, background. Moving one of them in the record breaks this arithmetic.
    const int colourLine = nameLine + 1, sizeLine = nameLine + 2, styleLine = nameLine + 3, backLine = nameLine + 4;
    const int style = CoverStyleOf(ExportClip_TXT);
    if (style > 0) {
        const QStringList &r = ExportClip_TXT;
        const int height = VG_ConfigMarcaAgua->VideoHeight();
        QFont font(r.value(nameLine).trimmed());
        // Without a stored size the title gets a 25th of the video's height and the subtitle a
        // 30th: 43 and 36 points for 1080 lines. The lower bound of 1 is there because Qt does not
        // accept a point size of 0 or less.
        font.setPointSize(int(qMax<qint64>(1, ClipRecordInt(r, sizeLine, height / (which == 1 ? 25 : 30)))));
        const int code = int(ClipRecordInt(r, styleLine, 0));
        // Style code 1 is bold, 2 is italic and 3 is both.
        font.setBold(code == 1 || code == 3);
        font.setItalic(code == 2 || code == 3);
        QColor colour = TextToQColor(r.value(colourLine).trimmed(), Qt::white);
        if (ChooseClipFont(font, colour)) {
            SetRecordLine(nameLine, font.family());
            SetRecordLine(colourLine, QColorToText(colour));
            // Qt reports -1 for a font whose size was set in pixels; the record then keeps its
            // previous size.
            if (font.pointSize() > 0)
                SetRecordLine(sizeLine, QString::number(font.pointSize()));
            const QString styleCode = FontStyleCode(font.bold(), font.italic(), font.underline(), font.strikeOut());
            if (!styleCode.isEmpty())
                SetRecordLine(styleLine, styleCode);
            RenderCoverOverlay(VG_ConfigMarcaAgua, style);
            // The swatch shows the text colour on its background, so a new text colour means
            // painting it again. An empty line or "-1" stands for no background.
            const QString back = ExportClip_TXT.value(backLine).trimmed();
            if (back != QLatin1String("-1") && !back.isEmpty())
                PaintSwatch(swatch, TextToQColor(back, kNoColour), colour);
            else
                ResetSwatch(swatch);
        }
    }
    // Runs on every path, so the button does not stay pressed after a cancel. setChecked does not
    // emit clicked, so this handler is not started again.
    button->setChecked(false);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

// The right button removes the background by writing "-1"; any other button asks for a colour.
// Without a cover the press has no effect.
void TForm_Options::Btn_FondoLetraPortadaMouseDown(int which, Qt::MouseButton button)
{
    const int style = CoverStyleOf(ExportClip_TXT);
    if (style <= 0)
        return;
    QToolButton *swatch = which == 1 ? Btn_FondoLetraPortada1 : Btn_FondoLetraPortada2;
    const int backLine = which == 1 ? CoverLine::TitleBackground : CoverLine::SubtitleBackground;
    const int colourLine = which == 1 ? CoverLine::TitleColor : CoverLine::SubtitleColor;
    if (button == Qt::RightButton) {
        ResetSwatch(swatch);
        SetRecordLine(backLine, QStringLiteral("-1"));
    } else {
        QColor colour = TextToQColor(ExportClip_TXT.value(backLine).trimmed(), Qt::black);
        if (ChooseClipColour(colour)) {
            SetRecordLine(backLine, QColorToText(colour));
            // The swatch previews the text as well, in its recorded colour or in white if none can
            // be read.
            PaintSwatch(swatch, colour, TextToQColor(ExportClip_TXT.value(colourLine).trimmed(), Qt::white));
        }
    }
    RenderCoverOverlay(VG_ConfigMarcaAgua, style);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

// ---------------------------------------------------------------- jumps

void TForm_Options::Btn_MoveToPortadaClick()
{
    const qint64 in = ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1);
    // A frame rate of 1 or less is taken as no usable video, and an in frame of 0 or less as no
    // place to jump to.
    if (VG_ConfigMarcaAgua->PlayerFrameRate() <= 1 || in <= 0)
        return;
    // The cover's last frame, or the in frame without a cover.
    VG_ConfigMarcaAgua->SetPlayerFramePosition(CoverStyleOf(ExportClip_TXT) <= 0 ? in : in - InitialFrameFrames - 1);
    VG_ConfigMarcaAgua->PausePlayer();
    // The overlays and the play mark follow the position the player reports after the jump, not
    // the one that was asked for.
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, p);
    DrawClipEditorPlayPosition(p);
    UpdateCoverJumpButtons();
}

// Jumps to the in frame, where the clip's own picture starts after the cover and the initial
// frame. Unlike Btn_MoveToPortadaClick, it does not pause the player.
void TForm_Options::LinePortadaPersistenciaMouseDown()
{
    VG_ConfigMarcaAgua->SetPlayerFramePosition(ClipRecordInt(ExportClip_TXT, ClipLine::InFrame, 1));
    const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
    // The range must be longer than 0, since its length is the divisor below. With a clip from 375
    // to 875 and the preview at 500, the gauge shows 125 * 100 / 500 = 25 percent.
    if (p > 0 && ClipInFrame > 0 && ClipOutFrame > ClipInFrame) {
        Gauge_ClipVideo_Posicion->setValue(int((p - ClipInFrame) * 100 / (ClipOutFrame - ClipInFrame)));
        DrawClipEditorTrimBar(true, ClipInFrame, ClipOutFrame);
    }
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, p);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    UpdateCoverJumpButtons();
}
