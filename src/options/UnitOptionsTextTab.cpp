// The clip editor's text tab: one line of text over the clip with its font,
// colour, alignment and an optional background box. Every edit writes the
// record and sets the preview's text overlay from it the way the export
// sets its own, so the preview shows what the export draws.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "formats/Colors.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "platform/video/TVideoEngine.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QToolButton>

using namespace OptionsParts;

namespace {
const QColor kBarText(Qt::black), kBarNoText(0x80, 0x80, 0x80);
const QColor kGrey(0x80, 0x80, 0x80);

QString FirstLine(const QPlainTextEdit *memo)
{
    return memo->document()->firstBlock().text();
}
} // namespace

void TForm_Options::BuildTextAndImageEditing()
{
    connect(Edit_TextoOverlay, &QPlainTextEdit::textChanged, this, &TForm_Options::Edit_TextoOverlayChange);
    OnEvent(Edit_TextoOverlay, QEvent::KeyPress, [](QEvent *e) {
        // One line: a line break can only come in by pasting.
        const int key = static_cast<QKeyEvent *>(e)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    });
    OnEventDo(Edit_TextoOverlay, QEvent::FocusIn, [this] {
        VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Selection, false);
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    });
    for (QFrame *panel : {Panel_Op_TextOverlay, Panel_Op_Sonido, Panel_Op_Persistencia}) {
        panel->setMouseTracking(true);
        OnEventDo(panel, QEvent::MouseMove, [this] {
            if (Edit_TextoOverlay->hasFocus())
                return;
            VG_ConfigMarcaAgua->Player()->SetImageOverlayEnabled(ClipSlot::Selection, false);
            VG_ConfigMarcaAgua->RefreshPlayerOverlays();
        });
    }
    connect(Btn_TipoLetraOverlay, &QToolButton::clicked, this, &TForm_Options::Btn_TipoLetraOverlayClick);
    SetCaptionColour(Btn_TipoLetraOverlay, kGrey);
    OnEventDo(Btn_TipoLetraOverlay, QEvent::Enter, [this] {
        Btn_TipoLetraOverlay->raise();
        SetCaptionColour(Btn_TipoLetraOverlay, Qt::black);
    });
    OnEventDo(Btn_TipoLetraOverlay, QEvent::Leave, [this] { SetCaptionColour(Btn_TipoLetraOverlay, kGrey); });
    const std::pair<QToolButton *, int> alignments[] = {{Btn_Font_Left, 1}, {Btn_Font_Center, 2}, {Btn_Font_Rigth, 3}};
    for (const auto &[button, alignment] : alignments) {
        connect(button, &QToolButton::clicked, this, [this, alignment] { Btn_Font_AlignClick(alignment); });
        OnEventDo(button, QEvent::Enter, [button] { button->raise(); });
        OnEventDo(button, QEvent::Leave, [this] {
            for (QToolButton *b : {Btn_Font_Left, Btn_Font_Center, Btn_Font_Rigth})
                if (b->isChecked())
                    b->raise();
        });
    }
    OnEvent(Btn_FondoLetraOverlay, QEvent::MouseButtonPress, [this](QEvent *e) {
        Btn_FondoLetraOverlayMouseDown(static_cast<QMouseEvent *>(e)->button());
        return true;
    });
    OnEvent(Btn_FondoLetraOverlay, QEvent::MouseButtonRelease, [](QEvent *) { return true; });

    BuildImageEditing();
}

void TForm_Options::RefreshTextOverlay()
{
    // The record's text overlay, as the export sets it (font always bold,
    // blanks round the text on its box), switched for the frame shown.
    VideoPlayer *player = VG_ConfigMarcaAgua->Player();
    player->TextOverlay() = ClipTextOverlay(
        ExportClip_TXT, QSize(VG_ConfigMarcaAgua->VideoWidth(), VG_ConfigMarcaAgua->VideoHeight()), player->TextOverlay());
    // Composed once per keystroke, so the field keeps up with the typing.
    if (!UpdateOverlayVisibility(VG_ConfigMarcaAgua, VG_ConfigMarcaAgua->PlayerFramePosition()))
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

void TForm_Options::ShowTextBarAndSwatch()
{
    const bool shown = !ExportClip_TXT.value(ClipLine::Text).isEmpty()
                       && ExportClip_TXT.value(ClipLine::TextTo).trimmed() != QLatin1String("0");
    const QString bar = QStringLiteral("background:%1; border:none;").arg((shown ? kBarText : kBarNoText).name());
    if (Panel_Persistencia_Texto->styleSheet() != bar)   // a new sheet re-polishes: only on a change
        Panel_Persistencia_Texto->setStyleSheet(bar);
    const TextOverlaySettings &overlay = VG_ConfigMarcaAgua->Player()->TextOverlay();
    if (shown && TagOf(Btn_FondoLetraOverlay) == 1)
        PaintSwatch(Btn_FondoLetraOverlay, overlay.BkColor, overlay.FontColor);
    else
        ResetSwatch(Btn_FondoLetraOverlay);
}

void TForm_Options::Edit_TextoOverlayChange()
{
    // A pasted line break: the first line stays.
    QTextDocument *doc = Edit_TextoOverlay->document();
    if (doc->blockCount() > 1) {
        const QSignalBlocker block(Edit_TextoOverlay);
        QTextCursor cut(doc->findBlockByNumber(1));
        cut.movePosition(QTextCursor::PreviousCharacter);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    // The record follows every change, a paste with the mouse included.
    Edit_TextoOverlayKeyUp();
}

void TForm_Options::Edit_TextoOverlayKeyUp()
{
    SetRecordLine(ClipLine::Text, FirstLine(Edit_TextoOverlay));
    RefreshTextOverlay();
    ShowTextBarAndSwatch();
}

void TForm_Options::Btn_TipoLetraOverlayClick()
{
    const TextOverlaySettings &overlay = VG_ConfigMarcaAgua->Player()->TextOverlay();
    QFont font = overlay.Font;
    QColor colour = overlay.FontColor;
    if (ChooseClipFont(font, colour)) {
        SetRecordLine(ClipLine::TextFont, font.family());
        SetRecordLine(ClipLine::TextColor, QColorToText(colour));
        if (font.pointSize() > 0)
            SetRecordLine(ClipLine::TextSize, QString::number(font.pointSize()));
        // The export draws the text bold whatever the dialog's style; the
        // preview keeps to the record, so it shows the same.
        RefreshTextOverlay();
        ShowTextBarAndSwatch();
    }
    Btn_TipoLetraOverlay->setChecked(false);
}

void TForm_Options::Btn_Font_AlignClick(int alignment)
{
    SetRecordLine(ClipLine::TextAlignment, QString::number(alignment));
    RefreshTextOverlay();
    ShowPressed(Btn_Font_Left, alignment == 1, ImageList_Btn16, 86);
    ShowPressed(Btn_Font_Center, alignment == 2, ImageList_Btn16, 84);
    ShowPressed(Btn_Font_Rigth, alignment == 3, ImageList_Btn16, 82);
}

void TForm_Options::Btn_FondoLetraOverlayMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        SetTag(Btn_FondoLetraOverlay, 0);
        ResetSwatch(Btn_FondoLetraOverlay);
    } else {
        QColor colour = VG_ConfigMarcaAgua->Player()->TextOverlay().BkColor;
        if (ChooseClipColour(colour)) {
            SetTag(Btn_FondoLetraOverlay, 1);
            SetRecordLine(ClipLine::TextBackground, QColorToText(colour));
        }
    }
    SetRecordLine(ClipLine::TextOpaque, QString::number(TagOf(Btn_FondoLetraOverlay)));
    RefreshTextOverlay();
    if (TagOf(Btn_FondoLetraOverlay) == 1) {
        const TextOverlaySettings &overlay = VG_ConfigMarcaAgua->Player()->TextOverlay();
        PaintSwatch(Btn_FondoLetraOverlay, overlay.BkColor, overlay.FontColor);
    }
}
