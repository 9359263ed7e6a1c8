// The clip editor's tab controls: the cover, initial-frame, image, text,
// persistence and (hidden) sound sub-panels and the preview's caption bar,
// their layouts, and the loading of the clip record into them. What the
// controls write into the record is each tab's own file's work
// (UnitOptionsCoverTab.cpp, UnitOptionsTextTab.cpp, ...).
#include "options/UnitOptions.h"
#include "app/LanguageTable.h"
#include "options/UnitOptionsParts.h"

#include "formats/Colors.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/InitialFrameDrawings.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/Glyphs.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBlock>
#include <QToolButton>

#include <cmath>

using namespace OptionsParts;

namespace {
// Neutral face for a colour button with nothing to show. It is also the fallback when the record's
// cover colour or a swatch background is converted, and the selector's colour while the chosen
// image slot has no image.
const QColor kNoColour(174, 174, 174);
const QColor kImage1Colour(81, 168, 255);
const QColor kImage2Colour(0x00, 0x80, 0x00);
// The image 1 bar has its own blue, apart from kImage1Colour on the selector button. Image 2 uses
// kImage2Colour in both places.
const QColor kBarImage1(0, 128, 255);
const QColor kGrey(0x80, 0x80, 0x80);
constexpr int kCaptionHeight = 22;
constexpr int kToolSize = 30, kSmallSize = 24;
// Length of the zoom track. Panel_Op_ImageOverlayResize centres the knob on it and steps past it
// by the same constant, so the two stay in line if it changes.
constexpr int kZoomLine = 70;
constexpr int kBarHeight = 3;
// Pixels a volume knob can travel. The tracks are made 8 longer, so that a knob 8 wide, placed by
// its left edge, still ends on the line at full volume.
constexpr int kSoundLine = 50;

// nearest(x): halves go to the even neighbour.
int Nearest(double x)
{
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4, while
    // std::round would give 3 and 4.
    return int(std::nearbyint(x));
}

// Common base for the tab buttons. Callers that need a smaller button or a raised frame change
// that afterwards, so the size and auto-raise set here are starting values. A button that fires an
// action instead of holding a state passes false for checkable.
QToolButton *MakeTool(QWidget *parent, const char *name, const QString &hint, bool checkable = true)
{
    auto *b = MakeNamed<QToolButton>(parent, name);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so a memo or spin box being edited does not
    // lose it to the button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(22, 22));
    b->resize(kToolSize, kToolSize);
    return b;
}

QFrame *MakeSeparator(QWidget *parent, const char *name)
{
    auto *f = MakeNamed<QFrame>(parent, name);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    f->resize(2, kToolSize);
    return f;
}

// A memo of a fixed number of lines: no wrapping, no scroll bars.
void MakeMemo(QPlainTextEdit *memo)
{
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves to the next control instead of putting a tab character into the text.
    memo->setTabChangesFocus(true);
}

// Colours a thin frame used as a line or bar. The style rule is tied to the frame's object name,
// so the frame must have been named before this is called; the rule then leaves child widgets
// alone. It replaces the whole style sheet, so a later call recolours the line without leftovers.
void SetLineLook(QFrame *line, const QColor &colour)
{
    line->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:none;}").arg(line->objectName(), colour.name()));
}

// Changes the caption colour and nothing else. Where a control must also stop taking input, the
// caller disables it separately, as LoadClipRecordIntoEditor does for the cover controls.
void SetBlackOrGrey(QWidget *w, bool black)
{
    SetCaptionColour(w, black ? QColor(Qt::black) : kGrey);
}

// A button of a group shows its down glyph while checked.
} // namespace

// Runs once the sub-panels exist. The glyph lists are filled first because the buttons below fetch
// their icons from them while being made. Some controls exist already and are moved into their tab
// with setParent, the rest are created here. Positions are mostly left to the layout methods, and
// the two calls at the end need the buttons to be there.
void TForm_Options::BuildEditorTabControls()
{
    // ---- glyphs (ours; the indexes are the ones the buttons carry)
    const QColor tool = kNavy, down(255, 128, 0);
    const auto put22 = [this](int index, const char *name, const QColor &colour) {
        ImageList_Btn22.Put(index, Glyph(QString::fromLatin1(name), ImageList_Btn22.Size(), colour));
    };
    // Stores a two-state picture: the navy one at the given index and the orange one right after
    // it. Buttons are described by the first index alone, so 27 stands for the pair 27 and 28, and
    // a new pair must keep both slots free.
    const auto pair22 = [&](int up, const char *name) {
        put22(up, name, tool);
        put22(up + 1, name, down);
    };
    pair22(25, "cursor-arrow");
    pair22(27, "draw-ellipse");
    pair22(29, "draw-rectangle");
    pair22(31, "draw-highlight");
    pair22(33, "contrast");
    pair22(35, "draw-text");
    pair22(37, "draw-donut");
    // The fill glyphs are not an up/down pair. Index 40 is the picture without a style, and styles
    // 1 to 6 take 41 to 46, so style 3 uses styles[2] and lands on index 43. ShowCoverStyle counts
    // on this spacing.
    put22(40, "color-fill", kGrey);
    const QColor styles[] = {QColor(0x30, 0x30, 0x30), QColor(0x00, 0x40, 0x80), QColor(0x00, 0x66, 0x33),
                             QColor(0x80, 0x00, 0x00), QColor(0x55, 0x22, 0x77), QColor(0xB0, 0x60, 0x00)};
    for (int style = 1; style <= 6; ++style)
        put22(40 + style, "color-fill", styles[style - 1]);
    // These pairs use grey instead of navy for the released state, but keep the same order of
    // released first and pressed second.
    put22(47, "view-presentation", kGrey);
    put22(48, "view-presentation", down);
    put22(49, "insert-image", kGrey);
    put22(50, "insert-image", down);
    pair22(71, "document-open");
    pair22(73, "dialog-ok-apply");
    pair22(75, "dialog-cancel");
    pair22(77, "emblem-favorite");
    // Used by the two jump buttons, which swap the pictures themselves when the mouse enters or
    // leaves.
    put22(79, "media-seek-backward", tool);
    put22(80, "media-seek-backward", down);
    const auto put16 = [this](int index, const char *name, const QColor &colour) {
        ImageList_Btn16.Put(index, Glyph(QString::fromLatin1(name), ImageList_Btn16.Size(), colour));
    };
    // The 16-pixel alignment pairs run from right to left: 82 right, 84 centre, 86 left. The
    // alignment values in the record run the other way, 1 for left to 3 for right, so the index
    // cannot be worked out by simply adding the value.
    put16(82, "align-horizontal-right", tool);
    put16(83, "align-horizontal-right", down);
    put16(84, "align-horizontal-center", tool);
    put16(85, "align-horizontal-center", down);
    put16(86, "align-horizontal-left", tool);
    put16(87, "align-horizontal-left", down);

    // ---- cover tab
    const QString styleHint = LangText[8644];
    Btn_FondoUniforme = MakeTool(Panel_Op_Portada, "Btn_FondoUniforme", styleHint);
    Btn_FondoMas = MakeTool(Panel_Op_Portada, "Btn_FondoMas", QString(), false);
    Btn_FondoMas->setArrowType(Qt::UpArrow);
    Btn_FondoMenos = MakeTool(Panel_Op_Portada, "Btn_FondoMenos", QString(), false);
    Btn_FondoMenos->setArrowType(Qt::DownArrow);
    Btn_PortadaPredet = MakeTool(Panel_Op_Portada, "Btn_PortadaPredet", styleHint);
    Btn_PortadaImage = MakeTool(Panel_Op_Portada, "Btn_PortadaImage", styleHint);
    FlatPanel4 = MakeSeparator(Panel_Op_Portada, "FlatPanel4");
    FlatPanel5 = MakeSeparator(Panel_Op_Portada, "FlatPanel5");
    // A small button with the letter A, which previews a colour pair: PaintSwatch gives the face
    // the background colour and the letter the font colour. It is shared by the cover tab and the
    // text tab.
    const auto swatch = [](QWidget *parent, const char *name, const QString &hint) {
        QToolButton *b = MakeTool(parent, name, hint, false);
        b->setText(QStringLiteral("A"));
        b->setAutoRaise(false);
        b->resize(kSmallSize, kSmallSize);
        return b;
    };
    Btn_FondoLetraPortada1 = swatch(Panel_Op_Portada, "Btn_FondoLetraPortada1",
                                    LangText[8645]);
    Btn_TipoLetraPortada1 = swatch(Panel_Op_Portada, "Btn_TipoLetraPortada1",
                                   LangText[8646]);
    Btn_FondoLetraPortada2 = swatch(Panel_Op_Portada, "Btn_FondoLetraPortada2",
                                    LangText[8647]);
    Btn_TipoLetraPortada2 = swatch(Panel_Op_Portada, "Btn_TipoLetraPortada2",
                                   LangText[8648]);
    for (QToolButton *b : {Btn_TipoLetraPortada1, Btn_TipoLetraPortada2})
        b->setAutoRaise(true);
    MakeMemo(Edit_TextoPortada);
    MakeMemo(Edit_TextoPortadaSub);
    Edit_TextoPortada->setPlaceholderText(LangText[168]);
    Edit_TextoPortadaSub->setPlaceholderText(LangText[169]);
    // The tip is set before the loop further down, which copies it into the button's visible text.
    Btn_MoveToPortada->setToolTip(LangText[8651]);

    // ---- initial-frame tab
    FlatSpinEdit_SegFrameIni = MakeNamed<QDoubleSpinBox>(Panel_Op_FrameIni, "FlatSpinEdit_SegFrameIni");
    FlatSpinEdit_SegFrameIni->setDecimals(1);
    FlatSpinEdit_SegFrameIni->setSingleStep(0.1);
    // The spin box clamps to this range, so a longer length in the record is shown as 20.0
    // seconds. Loading blocks the signals, so that clamping alone sends no change notice.
    FlatSpinEdit_SegFrameIni->setRange(0, 20);
    Label_SegFrameIni = MakeNamed<QLabel>(Panel_Op_FrameIni, "Label_SegFrameIni");
    Label_SegFrameIni->setText(LangText[8667]);
    // Qt hides a widget when its parent changes, which is why show() follows once the button is
    // set up. The other controls moved into a tab in this method need the same.
    Btn_Cursor->setParent(Panel_Op_FrameIni);
    Btn_Cursor->setToolTip(LangText[8652]);
    Btn_Cursor->setAutoRaise(true);
    Btn_Cursor->setFocusPolicy(Qt::NoFocus);
    Btn_Cursor->setIconSize(QSize(22, 22));
    Btn_Cursor->resize(kToolSize, kToolSize);
    Btn_Cursor->setIcon(ImageList_Btn22.Get(25));
    Btn_Cursor->show();
    SetTag(Btn_Cursor, 1);
    // One row per drawing tool. The button field is a reference to the form's own pointer, so the
    // loop below fills in the member itself and not a copy. The hint is an index into LangText,
    // and the glyph is the first index of an up/down pair.
    struct ToolDef {
        QToolButton *&button;
        const char *name;
        int tag;
        int hint;
        int glyph;
    };
    const ToolDef tools[] = {
        {Btn_Elipse, "Btn_Elipse", 40, 8108, 27},
        {Btn_Corchetes, "Btn_Corchetes", 50, 8109, 29},
        {Btn_Focus60, "Btn_Focus60", 60, 8110, 31},
        {Btn_Focus61, "Btn_Focus61", 61, 8111, 37},
        {Btn_Oscurecer, "Btn_Oscurecer", 70, 8112, 33},
        {Btn_Texto, "Btn_Texto", 80, 8113, 35},
    };
    for (const ToolDef &t : tools) {
        t.button = MakeTool(Panel_Op_FrameIni, t.name, LangText[t.hint]);
        SetTag(t.button, t.tag);
        // Kept on the button so that ResetDrawingTools can release all the tools in one loop
        // without a second table of glyph indexes.
        t.button->setProperty("UpGlyph", t.glyph);
        t.button->setIcon(ImageList_Btn22.Get(t.glyph));
    }
    Btn_ColorDibujoPT = MakeFlatPanel(Panel_Op_FrameIni, "Btn_ColorDibujoPT", kClipSubPanelColour);
    Btn_ColorDibujoPT->resize(40, kToolSize);
    // Both small squares are children of the colour panel, so their positions count from its
    // corner. ShowDrawingColours decides where they stand and whether the second one is seen.
    Btn2_Color1DibujoPT = MakeTool(Btn_ColorDibujoPT, "Btn2_Color1DibujoPT", QString(), false);
    Btn2_Color2DibujoPT = MakeTool(Btn_ColorDibujoPT, "Btn2_Color2DibujoPT", QString(), false);
    for (QToolButton *b : {Btn2_Color1DibujoPT, Btn2_Color2DibujoPT}) {
        b->setAutoRaise(false);
        b->resize(16, 16);
    }
    Btn_BorrarTodosDibujosFI =
        MakeTool(Panel_Op_FrameIni, "Btn_BorrarTodosDibujosFI",
                 LangText[8653], false);
    Btn_BorrarTodosDibujosFI->setIcon(Glyph(QStringLiteral("edit-clear-all"), QSize(22, 22), tool));
    Btn_MoveToFrameINI->setToolTip(LangText[8651]);
    for (QToolButton *jump : {Btn_MoveToPortada, Btn_MoveToFrameINI}) {
        jump->setIcon(ImageList_Btn22.Get(79));
        jump->setIconSize(QSize(22, 22));
        jump->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Takes the text from the tool tip, so both tips must be set before this loop runs.
        jump->setText(jump->toolTip());
        jump->setFocusPolicy(Qt::NoFocus);
        // The pointer is captured by value because the loop variable is gone by the time the mouse
        // event arrives.
        OnEventDo(jump, QEvent::Enter, [this, jump] { jump->setIcon(ImageList_Btn22.Get(80)); });
        OnEventDo(jump, QEvent::Leave, [this, jump] { jump->setIcon(ImageList_Btn22.Get(79)); });
    }

    // ---- image tab
    Btn_SelectorImagen->setParent(Panel_Op_ImageOverlay);
    Btn_SelectorImagen->resize(kSmallSize, kSmallSize);
    Btn_SelectorImagen->setFocusPolicy(Qt::NoFocus);
    Btn_SelectorImagen->show();
    Btn_Cargar_ImageEscudo = MakeTool(Panel_Op_ImageOverlay, "Btn_Cargar_ImageEscudo", LangText[8654]);
    Btn_Cargar_ImageTickSI = MakeTool(Panel_Op_ImageOverlay, "Btn_Cargar_ImageTickSI", LangText[8568]);
    Btn_Cargar_ImageTickNO = MakeTool(Panel_Op_ImageOverlay, "Btn_Cargar_ImageTickNO", LangText[8569]);
    Btn_CargarImagenOvelay = MakeTool(Panel_Op_ImageOverlay, "Btn_CargarImagenOvelay", LangText[1103]);
    // This tag holds the kind of the image in the selected slot, with -1 for none. LoadImageTab
    // replaces it with the value from the record.
    SetTag(Btn_Cargar_ImageEscudo, -1);
    Btn_Imge_Left = MakeTool(Panel_Op_ImageOverlay, "Btn_Imge_Left", LangText[8656]);
    Btn_Imge_Center = MakeTool(Panel_Op_ImageOverlay, "Btn_Imge_Center", LangText[8666]);
    Btn_Imge_Rigth = MakeTool(Panel_Op_ImageOverlay, "Btn_Imge_Rigth", LangText[8657]);
    // This tag holds the image alignment, 3 being right, until LoadImageTab stores the record's
    // value.
    SetTag(Btn_Imge_Center, 3);
    Btn_ZoomMenos = MakeTool(Panel_Op_ImageOverlay, "Btn_ZoomMenos", QString(), false);
    Btn_ZoomMenos->setIcon(Glyph(QStringLiteral("zoom-out"), QSize(16, 16), tool));
    Btn_ZoomMas = MakeTool(Panel_Op_ImageOverlay, "Btn_ZoomMas", QString(), false);
    Btn_ZoomMas->setIcon(Glyph(QStringLiteral("zoom-in"), QSize(16, 16), tool));
    // MakeTool gave these the large size. They must be shrunk before the tab is laid out, since
    // Panel_Op_ImageOverlayResize steps by the widths it finds.
    for (QToolButton *b : {Btn_Imge_Left, Btn_Imge_Center, Btn_Imge_Rigth, Btn_ZoomMenos, Btn_ZoomMas}) {
        b->setIconSize(QSize(16, 16));
        b->resize(kSmallSize, kSmallSize);
    }
    Separador_Image1 = MakeSeparator(Panel_Op_ImageOverlay, "Separador_Image1");
    Separador_Image2 = MakeSeparator(Panel_Op_ImageOverlay, "Separador_Image2");
    LineZoomImage = MakeNamed<QFrame>(Panel_Op_ImageOverlay, "LineZoomImage");
    LineZoomImage->resize(kZoomLine, 2);
    SetLineLook(LineZoomImage, kGrey);
    PosZoomImage = MakeNamed<QLabel>(Panel_Op_ImageOverlay, "PosZoomImage");
    PosZoomImage->resize(8, 16);
    PosZoomImage->setStyleSheet(QStringLiteral("background:#3C3C3C; border-radius:2px;"));
    GaugeNivelTranparenciaImage = MakeNamed<QProgressBar>(Panel_Op_ImageOverlay, "GaugeNivelTranparenciaImage");
    // The gauge shows transparency as a percentage, the reverse of the alpha in the record: 0 is
    // fully opaque and 100 invisible.
    GaugeNivelTranparenciaImage->setRange(0, 100);
    GaugeNivelTranparenciaImage->setTextVisible(false);
    GaugeNivelTranparenciaImage->setToolTip(LangText[8641]);
    GaugeNivelTranparenciaImage->resize(86, 12);
    Image_Temp_MarcaAgua = MakeNamed<QLabel>(Panel_Op_ImageOverlay, "Image_Temp_MarcaAgua");
    Image_Temp_MarcaAgua->hide();

    // ---- text tab
    Btn_FondoLetraOverlay = swatch(Panel_Op_TextOverlay, "Btn_FondoLetraOverlay",
                                   LangText[8658]);
    // This tag says whether the text has an opaque box behind it: 1 for a box, 0 for none. It is
    // refreshed from the record on loading.
    SetTag(Btn_FondoLetraOverlay, 0);
    Btn_TipoLetraOverlay = swatch(Panel_Op_TextOverlay, "Btn_TipoLetraOverlay", styleHint);
    Btn_TipoLetraOverlay->setAutoRaise(true);
    Edit_TextoOverlay->setParent(Panel_Op_TextOverlay);
    MakeMemo(Edit_TextoOverlay);
    Edit_TextoOverlay->show();
    Btn_Font_Left = MakeTool(Panel_Op_TextOverlay, "Btn_Font_Left", LangText[8659]);
    Btn_Font_Center = MakeTool(Panel_Op_TextOverlay, "Btn_Font_Center", LangText[8660]);
    Btn_Font_Rigth = MakeTool(Panel_Op_TextOverlay, "Btn_Font_Rigth", LangText[8661]);
    for (QToolButton *b : {Btn_Font_Left, Btn_Font_Center, Btn_Font_Rigth}) {
        b->setIconSize(QSize(16, 16));
        b->resize(kSmallSize, kSmallSize);
    }

    // ---- persistence tab
    Image_Persistencia->setParent(Panel_Op_Persistencia);
    Image_Persistencia->setStyleSheet(QStringLiteral("background:white; border:1px solid #C8C8C8;"));
    Image_Persistencia->show();
    // The width of 10 is a placeholder. LayoutPersistenceBar gives the bars their rows, and
    // LoadPersistenceBars gives them their left edge and length.
    const auto bar = [this](const char *name) {
        auto *b = MakeNamed<QFrame>(Panel_Op_Persistencia, name);
        b->resize(10, kBarHeight);
        return b;
    };
    Panel_Persistencia_Texto = bar("Panel_Persistencia_Texto");
    Panel_Persistencia_Image1 = bar("Panel_Persistencia_Image1");
    Panel_Persistencia_Image2 = bar("Panel_Persistencia_Image2");
    // Grey goes with text that has no background box. LoadClipRecordIntoEditor turns the bar black
    // when the record asks for a box.
    SetLineLook(Panel_Persistencia_Texto, kGrey);
    SetLineLook(Panel_Persistencia_Image1, kBarImage1);
    SetLineLook(Panel_Persistencia_Image2, kImage2Colour);
    Linea_PosVideo_Persistencia = MakeNamed<QFrame>(Panel_Op_Persistencia, "Linea_PosVideo_Persistencia");
    SetLineLook(Linea_PosVideo_Persistencia, Qt::red);
    // The order is text, image 1, image 2, as in the arrays of LayoutPersistenceBar, where the
    // index also picks the row.
    QCheckBox *boxes[] = {Check_Text_SiempreVisible, Check_Image1_SiempreVisible, Check_Image2_SiempreVisible};
    const int boxHints[] = {8114, 8115, 8116};
    for (int i = 0; i < 3; ++i) {
        QCheckBox *box = boxes[i];
        box->setParent(Panel_Op_Persistencia);
        box->setText(QString());
        box->setToolTip(LangText[boxHints[i]]);
        box->show();
    }
    FlatCheckBox2 = MakeNamed<QCheckBox>(Panel_Op_Persistencia, "FlatCheckBox2");
    FlatCheckBox3 = MakeNamed<QCheckBox>(Panel_Op_Persistencia, "FlatCheckBox3");
    FlatCheckBox4 = MakeNamed<QCheckBox>(Panel_Op_Persistencia, "FlatCheckBox4");
    for (QCheckBox *hidden : {FlatCheckBox2, FlatCheckBox3, FlatCheckBox4})
        hidden->hide();

    // ---- sound tab (its button stays hidden)
    Btn_AudioVolumen = MakeTool(Panel_Op_Sonido, "Btn_AudioVolumen", QString());
    Btn_AudioVolumen->move(10, 10);
    LineZoomSonido = MakeNamed<QFrame>(Panel_Op_Sonido, "LineZoomSonido");
    // This tab has no layout method, so its controls get fixed places here. The track starts at x
    // 50, and LoadSoundTab measures the knob's position from the track's own x, so the line can be
    // moved without touching that sum.
    LineZoomSonido->setGeometry(50, 24, kSoundLine + 8, 2);
    PosZoomSonido = MakeNamed<QLabel>(Panel_Op_Sonido, "PosZoomSonido");
    PosZoomSonido->setGeometry(50, 17, 8, 16);
    Label_VolSonido = MakeNamed<QLabel>(Panel_Op_Sonido, "Label_VolSonido");
    Label_VolSonido->setGeometry(50 + kSoundLine + 16, 14, 40, 20);

    // ---- the preview's caption bar
    Panel_VideoAsociado2->show();
    BtnMaxFormVideo->setParent(Panel_VideoAsociado2);
    BtnMaxFormVideo->show();
    Btn_Audio_Mute->setParent(Panel_VideoAsociado2);
    Btn_Audio_Mute->setIconSize(QSize(16, 16));
    LineVol_Video = MakeNamed<QFrame>(Panel_VideoAsociado2, "LineVol_Video");
    SetLineLook(LineVol_Video, kGrey);
    PosVol_Video->setParent(Panel_VideoAsociado2);
    // The knob widget overlaps the line on both sides and has to lie above it, otherwise the line
    // would be drawn across it.
    PosVol_Video->raise();
    Image_Video_NoEncontrado = MakeNamed<QLabel>(Panel_VideoConfigMarcaAgua, "Image_Video_NoEncontrado");
    Image_Video_NoEncontrado->setPixmap(Glyph(QStringLiteral("video-missing"), QSize(48, 48), kGrey));
    Image_Video_NoEncontrado->resize(48, 48);
    Image_Video_NoEncontrado->hide();
    // Starts the video one pixel below the caption bar, so the bar's buttons are not covered.
    VG_ConfigMarcaAgua->move(1, kCaptionHeight + 1);

    // Both calls go last because they touch buttons created above. They put the tabs into the
    // state of an empty record: no tool pressed, the second drawing colour hidden, and no cover
    // style chosen with its arrows disabled.
    ResetDrawingTools(2);
    ShowCoverStyle(-1);
}

// ---------------------------------------------------------------- layouts

void TForm_Options::Panel_Op_PortadaResize()
{
    QFrame *p = Panel_Op_Portada;
    const int w = p->width(), h = p->height();
    // The jump button covers the whole panel but for a one-pixel edge and is raised, so while it
    // is visible it hides the controls and takes the clicks meant for them.
    Btn_MoveToPortada->setGeometry(1, 1, w - 2, h - 2);
    Btn_MoveToPortada->raise();
    const int mid = h / 2;
    FlatSpinEdit_SegPortada->setGeometry(10, mid - 12, 55, 24);
    Label5->setGeometry(68, mid - 12, 28, 24);
    // The two arrows are strips 14 high that touch the fill button above and below. In a panel 58
    // high, mid is 29, and the three controls fill it exactly: 0 to 14, 14 to 44 and 44 to 58.
    Btn_FondoMas->setGeometry(100, mid - kToolSize / 2 - 14, kToolSize, 14);
    Btn_FondoUniforme->move(100, mid - kToolSize / 2);
    Btn_FondoMenos->setGeometry(100, mid + kToolSize / 2, kToolSize, 14);
    Btn_PortadaPredet->move(134, mid - kToolSize / 2);
    Btn_PortadaImage->move(168, mid - kToolSize / 2);
    FlatPanel4->move(204, mid - kToolSize / 2);
    // Title: swatch 10 right of the separator, font button 4 after, memo 6 after.
    Btn_FondoLetraPortada1->move(FlatPanel4->x() + FlatPanel4->width() + 10, mid - kSmallSize / 2);
    Btn_TipoLetraPortada1->move(Btn_FondoLetraPortada1->x() + kSmallSize + 4, mid - kSmallSize / 2);
    const int titleLeft = Btn_TipoLetraPortada1->x() + kSmallSize + 6;
    // Shares the space left between title and subtitle. With w = 900 the font button is at 244, so
    // the title starts at 274 and is (900 + 24 - 244) / 2 = 340 wide. The subtitle then starts at
    // 690 and gets 204, since its separator and swatches come out of its half.
    const int titleWidth = (w + Btn_TipoLetraPortada1->width() - Btn_TipoLetraPortada1->x()) / 2;
    Edit_TextoPortada->setGeometry(titleLeft, Edit_TextoPortada->y(), qMax(40, titleWidth), Edit_TextoPortada->height());
    // Sets the title's top and height but keeps the left edge and width just given, so it must
    // follow the setGeometry above.
    LayoutCoverTitle(Edit_TextoPortada->document()->blockCount() > 1);
    // Subtitle: separator 6 after the title, then the same steps, to 6 from the right.
    FlatPanel5->move(Edit_TextoPortada->x() + Edit_TextoPortada->width() + 6, mid - kToolSize / 2);
    Btn_FondoLetraPortada2->move(FlatPanel5->x() + FlatPanel5->width() + 10, mid - kSmallSize / 2);
    Btn_TipoLetraPortada2->move(Btn_FondoLetraPortada2->x() + kSmallSize + 4, mid - kSmallSize / 2);
    const int subLeft = Btn_TipoLetraPortada2->x() + kSmallSize + 6;
    // Takes what is left up to 6 pixels from the right edge. The minimum of 40 keeps the memo
    // usable in a narrow panel, at the price of running past the edge.
    Edit_TextoPortadaSub->setGeometry(subLeft, mid - 23 / 2, qMax(40, w - 6 - subLeft), 23);
}

// Fits the title memo to one or two lines without scroll bars: two lines take a smaller font and
// nearly the full panel height, one line a larger font and a centred box 23 high. Left edge and
// width are read back and kept, so it can also be called between resizes, as the loading does.
void TForm_Options::LayoutCoverTitle(bool twoLines)
{
    QFont f = Edit_TextoPortada->font();
    f.setPointSize(twoLines ? 8 : 10);
    Edit_TextoPortada->setFont(f);
    const int h = Panel_Op_Portada->height();
    if (twoLines)
        Edit_TextoPortada->setGeometry(Edit_TextoPortada->x(), 2, Edit_TextoPortada->width(), h - 4);
    else
        Edit_TextoPortada->setGeometry(Edit_TextoPortada->x(), (h - 23) / 2, Edit_TextoPortada->width(), 23);
}

void TForm_Options::LayoutFrameIniTab()
{
    QFrame *p = Panel_Op_FrameIni;
    const int w = p->width(), mid = p->height() / 2;
    Btn_MoveToFrameINI->setGeometry(1, 1, w - 2, p->height() - 2);
    Btn_MoveToFrameINI->raise();
    FlatSpinEdit_SegFrameIni->setGeometry(10, mid - 12, 55, 24);
    Label_SegFrameIni->setGeometry(68, mid - 12, 28, 24);
    // Seven buttons at steps of 32 take the row from 104 to 328, which puts the colour panel at
    // 334 and the clear button at 382. A tool added to the list moves both along.
    int left = 104;
    for (QToolButton *b : {Btn_Cursor, Btn_Elipse, Btn_Corchetes, Btn_Focus60, Btn_Focus61, Btn_Oscurecer, Btn_Texto}) {
        b->move(left, mid - kToolSize / 2);
        left += kToolSize + 2;
    }
    Btn_ColorDibujoPT->move(left + 6, mid - kToolSize / 2);
    Btn_BorrarTodosDibujosFI->move(Btn_ColorDibujoPT->x() + Btn_ColorDibujoPT->width() + 8, mid - kToolSize / 2);
}

// Places the swatches from the left and the alignment buttons from the right, then gives the memo
// what remains. With w = 600 the alignment buttons start at 514 and the memo at 68, so the memo is
// 514 - 6 - 68 = 440 wide.
void TForm_Options::LayoutTextTab()
{
    QFrame *p = Panel_Op_TextOverlay;
    const int w = p->width(), mid = p->height() / 2;
    Btn_FondoLetraOverlay->move(10, mid - kSmallSize / 2);
    Btn_TipoLetraOverlay->move(10 + kSmallSize + 4, mid - kSmallSize / 2);
    Btn_Font_Rigth->move(w - 10 - kSmallSize, mid - kSmallSize / 2);
    Btn_Font_Center->move(Btn_Font_Rigth->x() - kSmallSize - 2, mid - kSmallSize / 2);
    Btn_Font_Left->move(Btn_Font_Center->x() - kSmallSize - 2, mid - kSmallSize / 2);
    const int memoLeft = Btn_TipoLetraOverlay->x() + kSmallSize + 6;
    Edit_TextoOverlay->setGeometry(memoLeft, mid - 13, qMax(40, Btn_Font_Left->x() - 6 - memoLeft), 26);
}

void TForm_Options::Panel_Op_ImageOverlayResize()
{
    // From the centre outwards.
    QFrame *p = Panel_Op_ImageOverlay;
    const int w = p->width(), mid = p->height() / 2;
    const auto place = [mid](QWidget *c, int left) { c->move(left, mid - c->height() / 2); };
    place(Btn_Imge_Center, w / 2 - Btn_Imge_Center->width() / 2);
    int left = Btn_Imge_Center->x();
    // Listed from the centre outwards, so the leftmost control comes last. Subtracting a control's
    // own width before placing it leaves a gap of 4 to its right-hand neighbour. With w = 600 the
    // centre button is at 288, the left button at 260 and the selector ends up at 84.
    for (QWidget *c : std::initializer_list<QWidget *>{Btn_Imge_Left, Separador_Image1, Btn_CargarImagenOvelay,
                                                       Btn_Cargar_ImageTickNO, Btn_Cargar_ImageTickSI,
                                                       Btn_Cargar_ImageEscudo, Separador_Image2, Btn_SelectorImagen}) {
        left -= c->width() + 4;
        place(c, left);
    }
    int right = Btn_Imge_Center->x() + Btn_Imge_Center->width() + 2;
    place(Btn_Imge_Rigth, right);
    right += Btn_Imge_Rigth->width() + 8;
    place(Btn_ZoomMenos, right);
    right += Btn_ZoomMenos->width() + 2;
    place(LineZoomImage, right);
    place(PosZoomImage, right + kZoomLine / 2 - PosZoomImage->width() / 2);
    // Remembers the knob's middle position on the track. A resize puts the knob back there too, so
    // any offset it had is lost.
    SetTag(PosZoomImage, PosZoomImage->x());
    right += kZoomLine + 2;
    place(Btn_ZoomMas, right);
    right += Btn_ZoomMas->width() + 8;
    // The gauge stretches to 10 pixels from the right edge. With w = 600 it starts at 476 and is
    // 114 wide; the floor of 20 stops it from vanishing in a narrow panel.
    GaugeNivelTranparenciaImage->resize(qMax(20, w - 10 - right), GaugeNivelTranparenciaImage->height());
    place(GaugeNivelTranparenciaImage, right);
}

void TForm_Options::Panel_VideoConfigMarcaAguaResize()
{
    QFrame *f = Panel_VideoConfigMarcaAgua;
    Panel_VideoAsociado2->setGeometry(0, 0, f->width(), kCaptionHeight);
    BtnMaxFormVideo->setGeometry(f->width() - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
    Btn_Audio_Mute->setGeometry(2, 0, kCaptionHeight, kCaptionHeight);
    // The knob widget set next reaches 4 pixels beyond this line at both ends: the line spans 30
    // to 88 and the knob widget 26 to 92.
    LineVol_Video->setGeometry(kCaptionHeight + 8, kCaptionHeight / 2, kSoundLine + 8, 1);
    PosVol_Video->setGeometry(kCaptionHeight + 4, 2, kSoundLine + 16, kCaptionHeight - 4);
    // The extra 10 moves the picture down by about half the caption bar, so it looks centred in
    // the area below the bar.
    Image_Video_NoEncontrado->move(f->width() / 2 - Image_Video_NoEncontrado->width() / 2,
                                   f->height() / 2 - Image_Video_NoEncontrado->height() / 2 + 10);
}

// Lines the persistence tab up with the trim bar's strip, so that a frame has the same x in both.
// It must run again when either is moved or resized, as the bars and the position line are
// measured from the track placed here.
void TForm_Options::LayoutPersistenceBar()
{
    // The track lies under the trim bar's clip strip; the boxes 5 pixels right of it.
    const int stripLeft = Image_Pos_EVC->mapTo(Panel_Edit_Ovelay, QPoint(0, 0)).x() - Panel_Op_Persistencia->x();
    const int h = Panel_Op_Persistencia->height();
    Image_Persistencia->setGeometry(stripLeft, 6, Image_Pos_EVC->width(), h - 12);
    QCheckBox *boxes[] = {Check_Text_SiempreVisible, Check_Image1_SiempreVisible, Check_Image2_SiempreVisible};
    QFrame *bars[] = {Panel_Persistencia_Texto, Panel_Persistencia_Image1, Panel_Persistencia_Image2};
    const int rowHeight = (h - 12) / 3;
    for (int i = 0; i < 3; ++i) {
        // Middle of the row. With h = 60 the rows are 16 high and their middles at 14, 30 and 46.
        // The offsets of 1 and 8 below centre a bar 3 high and a box 17 high on it.
        const int y = 6 + rowHeight * i + rowHeight / 2;
        bars[i]->move(bars[i]->x(), y - 1);
        bars[i]->raise();
        boxes[i]->setGeometry(Image_Persistencia->x() + Image_Persistencia->width() + 5, y - 8, 18, 17);
    }
    PlacePersistenceMarks();
    const qint64 count = VG_ConfigMarcaAgua->Player()->PlayerDuration();
    Linea_PosVideo_Persistencia->resize(2, Image_Persistencia->height());
    // Without a loaded video or a proper in and out point the line stays where it was. The last
    // condition also keeps the division below from dividing by zero.
    if (count > 0 && ClipInFrame > 0 && ClipOutFrame > ClipInFrame) {
        const qint64 p = VG_ConfigMarcaAgua->PlayerFramePosition();
        // Scales the frame position within the clip to the track. For a clip from 100 to 300 on a
        // track 400 wide, frame 150 gives 50 * 400 / 200 = 100 pixels from the left. The
        // multiplication comes first because the division drops the fraction.
        Linea_PosVideo_Persistencia->move(
            int((p - ClipInFrame) * Image_Persistencia->width() / (ClipOutFrame - ClipInFrame)) + Image_Persistencia->x(),
            Image_Persistencia->y());
    }
    Linea_PosVideo_Persistencia->raise();
}

// ---------------------------------------------------------------- swatches and tools

void TForm_Options::PaintSwatch(QToolButton *swatch, const QColor &face, const QColor &caption)
{
    swatch->setStyleSheet(QStringLiteral("QToolButton{background:%1; color:%2; border:1px solid #959595;"
                                         " font-weight:bold;}")
                              .arg(face.name(), caption.name()));
}

void TForm_Options::ResetSwatch(QToolButton *swatch)
{
    // With no colour chosen the letter takes the panel's own colour on the neutral face, instead
    // of a font colour that might be taken for a real setting.
    PaintSwatch(swatch, kNoColour, kClipSubPanelColour);
}

// Mode 2 shows both drawing colours, mode 1 the first one alone in the centre, and any other value
// a single blank square in the panel's colour. In a panel of 40 by 30 the two squares of 16 stand
// at (5, 4) and (19, 10), overlapping slightly at the corner.
void TForm_Options::ShowDrawingColours(int mode)
{
    const QRect panel = Btn_ColorDibujoPT->rect();
    const QSize s = Btn2_Color1DibujoPT->size();
    const QPoint centred(panel.width() / 2 - s.width() / 2, panel.height() / 2 - s.height() / 2);
    const auto fill = [](QToolButton *b, const QColor &c) {
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:1px solid #959595;}").arg(c.name()));
    };
    if (mode == 2) {
        Btn2_Color1DibujoPT->move(5, 4);
        fill(Btn2_Color1DibujoPT, DrawColour1);
        Btn2_Color2DibujoPT->move(panel.width() - s.width() - 5, panel.height() - s.height() - 4);
        fill(Btn2_Color2DibujoPT, DrawColour2);
        Btn2_Color2DibujoPT->show();
        return;
    }
    Btn2_Color1DibujoPT->move(centred);
    fill(Btn2_Color1DibujoPT, mode == 1 ? DrawColour1 : kClipSubPanelColour);
    Btn2_Color2DibujoPT->hide();
}

// Releases the tool buttons and drops a drawing in progress. The cursor button is left out of the
// loop. Mode 2 also blanks the colour squares; with other values they stay as they are.
void TForm_Options::ResetDrawingTools(int mode)
{
    for (QToolButton *b : {Btn_Elipse, Btn_Corchetes, Btn_Focus60, Btn_Focus61, Btn_Oscurecer, Btn_Texto})
        ShowPressed(b, false, ImageList_Btn22, b->property("UpGlyph").toInt());
    // Tool 1 survives the reset; any other tool falls back to -1, meaning none.
    if (DrawingTool != 1)
        DrawingTool = -1;
    DrawStartX = DrawStartY = DrawEndX = DrawEndY = 0;
    DrawingArmed = false;
    if (mode == 2)
        ShowDrawingColours(-1);
}

// Shows the length stored in the record in seconds, or 0.0 in grey when the initial frame is off.
// It also resets the drawing tools, so calling it ends a drawing in progress.
void TForm_Options::ShowInitialFrameLength()
{
    const bool on = ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameOn, -1) >= 1;
    const double rate = VG_ConfigMarcaAgua->PlayerFrameRate();
    {
        // Filling the box by code must not look like an edit by the user, which could write the
        // rounded seconds back as a new length.
        const QSignalBlocker block(FlatSpinEdit_SegFrameIni);
        // The record counts frames. At 25 frames a second, 37 frames are 1.48 seconds and show as
        // 1.5. The test of the rate avoids a division by zero while no video is loaded.
        const double seconds = on && rate > 0
                                   ? ClipRecordInt(ExportClip_TXT, ClipLine::InitialFrameLength, 0) / rate
                                   : 0.0;
        // Going through text rounds to the one decimal on display. Both conversions use a decimal
        // point whatever the user's locale, so the text reads back correctly.
        FlatSpinEdit_SegFrameIni->setValue(QString::number(seconds, 'f', 1).toDouble());
    }
    SetBlackOrGrey(FlatSpinEdit_SegFrameIni, on);
    SetBlackOrGrey(Label_SegFrameIni, on);
    ResetDrawingTools(2);
}

// ---------------------------------------------------------------- loading the record

void TForm_Options::ShowCoverStyle(int style)
{
    // All released first, then the style's button.
    ShowPressed(Btn_FondoUniforme, false, ImageList_Btn22, 40);
    Btn_FondoUniforme->setIcon(ImageList_Btn22.Get(40));
    PaintSwatch(Btn_FondoUniforme, kNoColour, kNoColour);
    ShowPressed(Btn_PortadaPredet, false, ImageList_Btn22, 47);
    ShowPressed(Btn_PortadaImage, false, ImageList_Btn22, 49);
    // The arrows have a use with a uniform fill alone, so they start disabled and are enabled
    // again in that branch.
    Btn_FondoMas->setEnabled(false);
    Btn_FondoMenos->setEnabled(false);
    if (style >= 1 && style <= 6) {
        const QColor face = TextToQColor(ExportClip_TXT.value(ClipLine::CoverColor).trimmed(), kNoColour);
        Btn_FondoUniforme->setChecked(true);
        // Set directly because the pressed picture depends on the style: style 4 shows glyph 44,
        // not the one after the released glyph.
        Btn_FondoUniforme->setIcon(ImageList_Btn22.Get(40 + style));
        PaintSwatch(Btn_FondoUniforme, face, face);
        Btn_FondoMas->setEnabled(true);
        Btn_FondoMenos->setEnabled(true);
    } else if (style == 10) {
        ShowPressed(Btn_PortadaPredet, true, ImageList_Btn22, 47);
    } else if (style == 20) {
        ShowPressed(Btn_PortadaImage, true, ImageList_Btn22, 49);
    }
}

// Copies the current clip record into the tabs, with signals blocked around the text and spin
// boxes so that loading does not count as editing. The order matters towards the end: the
// persistence bars look at the text memo, so they come after the text tab.
void TForm_Options::LoadClipRecordIntoEditor()
{
    // Does nothing while the export panel is open. isHidden() asks about the panel's own state, so
    // a panel that is switched on inside a hidden parent still counts as open.
    if (!Panel_ExportClips->isHidden())
        return;
    const QStringList &r = ExportClip_TXT;
    const double rate = VG_ConfigMarcaAgua->PlayerFrameRate();

    // Cover texts.
    {
        const QSignalBlocker block(Edit_TextoPortada);
        QString title = r.value(ClipLine::CoverTitle1);
        // The record keeps the title's two lines apart, and the memo shows them as one text with a
        // line break. The second is added when it is not empty, so a one-line title does not get a
        // blank line that would switch the layout to two lines.
        if (!r.value(62).isEmpty())
            title += u'\n' + r.value(62);
        Edit_TextoPortada->setPlainText(title);
        // Brings the start of the text into view, as the memo has no scroll bars to get back to
        // it.
        Edit_TextoPortada->moveCursor(QTextCursor::Start);
    }
    {
        const QSignalBlocker block(Edit_TextoPortadaSub);
        Edit_TextoPortadaSub->setPlainText(r.value(69));
        Edit_TextoPortadaSub->moveCursor(QTextCursor::Start);
    }
    // Cover style and the controls it enables.
    const int style = int(ClipRecordInt(r, ClipLine::CoverStyle, -1));
    ShowCoverStyle(style);
    const bool cover = style >= 1;
    for (QWidget *w : std::initializer_list<QWidget *>{FlatSpinEdit_SegPortada, Label5, Edit_TextoPortada,
                                                       Edit_TextoPortadaSub}) {
        w->setEnabled(cover);
        SetBlackOrGrey(w, cover);
    }
    // Shows the background and font colour of a cover text. Without a cover, or with a background
    // that is empty or -1, the swatch goes neutral even if a font colour is stored.
    const auto loadSwatch = [&](QToolButton *swatch, int backgroundLine, int colourLine) {
        const QString background = r.value(backgroundLine).trimmed();
        if (cover && background != QLatin1String("-1") && !background.isEmpty())
            PaintSwatch(swatch, TextToQColor(background, kNoColour),
                        TextToQColor(r.value(colourLine).trimmed(), Qt::white));
        else
            ResetSwatch(swatch);
    };
    loadSwatch(Btn_FondoLetraPortada1, 68, 65);
    loadSwatch(Btn_FondoLetraPortada2, 74, 71);
    // Uses the record's second title line rather than the memo's line count, and falls back to the
    // one-line layout when there is no cover.
    LayoutCoverTitle(cover && !r.value(62).isEmpty());
    // Frames cannot be turned into seconds without a frame rate, so the box then keeps its earlier
    // value. At 25 frames a second, a length of 75 shows as 3.0.
    if (rate > 0) {
        const QSignalBlocker block(FlatSpinEdit_SegPortada);
        const double seconds = ClipRecordInt(r, ClipLine::CoverLength, 0) / rate;
        FlatSpinEdit_SegPortada->setValue(QString::number(seconds, 'f', 1).toDouble());
    }
    ShowInitialFrameLength();

    // Text tab.
    const QString text = r.value(ClipLine::Text);
    // The record line is compared with the memo's first line alone, and further memo lines are
    // kept. With "Old" and "Second" in the memo and "New" in the record, the memo becomes "New"
    // and "Second". When they already match it is left untouched, which saves the cursor and the
    // undo history.
    if (Edit_TextoOverlay->toPlainText().section(u'\n', 0, 0) != text) {
        const QSignalBlocker block(Edit_TextoOverlay);
        QStringList lines = Edit_TextoOverlay->toPlainText().split(u'\n');
        // Safe on an empty memo too, because splitting an empty text still gives one empty entry.
        lines[0] = text;
        Edit_TextoOverlay->setPlainText(lines.join(u'\n'));
    }
    const int alignment = int(ClipRecordInt(r, ClipLine::TextAlignment, 2));
    ShowPressed(Btn_Font_Left, alignment == 1, ImageList_Btn16, 86);
    ShowPressed(Btn_Font_Center, alignment == 2, ImageList_Btn16, 84);
    ShowPressed(Btn_Font_Rigth, alignment == 3, ImageList_Btn16, 82);
    // A reference into the player's settings, so the colours assigned below take effect there
    // without being handed back. An empty line in the record means white text on black.
    TextOverlaySettings &overlay = VG_ConfigMarcaAgua->Player()->TextOverlay();
    const QString fontColour = r.value(ClipLine::TextColor).trimmed();
    overlay.FontColor = fontColour.isEmpty() ? QColor(Qt::white) : TextToQColor(fontColour, Qt::white);
    const QString background = r.value(ClipLine::TextBackground).trimmed();
    overlay.BkColor = background.isEmpty() ? QColor(Qt::black) : TextToQColor(background, Qt::black);
    const int box = int(ClipRecordInt(r, ClipLine::TextOpaque, 0));
    SetTag(Btn_FondoLetraOverlay, box);
    if (box == 1) {
        SetLineLook(Panel_Persistencia_Texto, Qt::black);
        PaintSwatch(Btn_FondoLetraOverlay, overlay.BkColor, overlay.FontColor);
    } else {
        SetLineLook(Panel_Persistencia_Texto, kGrey);
        ResetSwatch(Btn_FondoLetraOverlay);
    }

    LoadImageTab();
    LoadSoundTab();
    // These bars depend on the clip's limits and on the track's size on screen, so they are
    // skipped while the tab is not visible or the clip has no end.
    if (Panel_Op_Persistencia->isVisible() && ClipInFrame >= 0 && ClipOutFrame > 0)
        LoadPersistenceBars();
}

// Shows one image slot at a time, chosen by the selector button's tag. Both slots have the same
// fields in the record, the second a fixed distance further on, so one offset serves for all the
// reads. It must be called again after the selector changes.
void TForm_Options::LoadImageTab()
{
    const bool second = TagOf(Btn_SelectorImagen) == ClipSlot::Image2;
    const int off = second ? ClipLine::kImage2Offset : 0;
    const int kind = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Kind + off, -1));
    const int alignment = int(ClipRecordInt(ExportClip_TXT, ClipLine::Image1Alignment + off, 1));
    const qint64 alpha = ClipRecordInt(ExportClip_TXT, ClipLine::Image1Alpha + off, 255);
    SetTag(Btn_Cargar_ImageEscudo, kind);
    SetTag(Btn_Imge_Center, alignment);
    // Alpha 255 becomes 0, alpha 0 becomes 100, and 128 gives 49.8, shown as 50. The bounds catch
    // an alpha outside 0 to 255 in the record.
    GaugeNivelTranparenciaImage->setValue(qBound(0, Nearest(100.0 - alpha * 100.0 / 255.0), 100));
    // A slot without an image is grey whichever slot it is; otherwise the colour tells the slots
    // apart, blue for the first and green for the second.
    const QColor selector = kind < 0 ? kNoColour : second ? kImage2Colour : kImage1Colour;
    SetFlatLook(Btn_SelectorImagen, selector, Qt::white, selector);
    ShowPressed(Btn_Cargar_ImageEscudo, kind == 1, ImageList_Btn22, 77);
    ShowPressed(Btn_Cargar_ImageTickSI, kind == 2, ImageList_Btn22, 73);
    ShowPressed(Btn_Cargar_ImageTickNO, kind == 3, ImageList_Btn22, 75);
    ShowPressed(Btn_CargarImagenOvelay, kind == 4, ImageList_Btn22, 71);
    ShowPressed(Btn_Imge_Left, alignment == 1, ImageList_Btn16, 86);
    ShowPressed(Btn_Imge_Center, alignment == 2, ImageList_Btn16, 84);
    ShowPressed(Btn_Imge_Rigth, alignment == 3, ImageList_Btn16, 82);
}

void TForm_Options::LoadSoundTab()
{
    const int v = VG_ConfigMarcaAgua->AudioVolume();
    // A volume of 10 or less out of 65535 counts as muted, and the icon, line, knob and number all
    // follow this one test.
    const bool on = v > 10;
    Btn_AudioVolumen->setIcon(Glyph(on ? QStringLiteral("audio-volume-high") : QStringLiteral("audio-volume-muted"),
                                    QSize(22, 22), kNavy));
    const QColor knob = on ? QColor(60, 60, 60) : kSilver;
    SetLineLook(LineZoomSonido, on ? kGrey : kSilver);
    PosZoomSonido->setStyleSheet(QStringLiteral("background:%1;").arg(knob.name()));
    LineZoomSonido->setEnabled(on);
    PosZoomSonido->setEnabled(on);
    // Scales 0 to 65535 to the 50 pixels of travel: 32768 puts the knob 25 pixels from the line's
    // start, and the label below reads 50. Both divisions drop the fraction, so 100 appears at
    // full volume alone.
    PosZoomSonido->move(int(qint64(v) * kSoundLine / 65535) + LineZoomSonido->x(), PosZoomSonido->y());
    Label_VolSonido->setText(QString::number(qint64(v) * 100 / 65535));
    SetCaptionColour(Label_VolSonido, knob);
}

// Places the bars for the span in which the text and the images are seen. It is not purely a
// display step: spans that do not fit the clip are corrected in the record itself, which is why
// the record is taken by a reference that can be changed.
void TForm_Options::LoadPersistenceBars()
{
    QStringList &r = ExportClip_TXT;
    const int left = Image_Persistencia->x(), width = Image_Persistencia->width();
    const qint64 in = ClipInFrame, out = ClipOutFrame;
    const auto x = [&](qint64 f) { return PersistenceX(f); };
    const auto place = [&](QFrame *bar, QCheckBox *box, int fromLine, bool present) {
        if (!present) {
            // Parks the bar of a missing item left of the track, ending 5 pixels before it, so it
            // stays visible without suggesting a span.
            bar->setGeometry(left - 15, bar->y(), 10, kBarHeight);
            box->setChecked(false);
            return;
        }
        // A window outside the clip is brought inside it, and written back.
        qint64 from = ClipRecordInt(r, fromLine, 0), to = ClipRecordInt(r, fromLine + 1, 0);
        // The two ends are checked separately. For a clip from 100 to 300, a span of 50 to 200
        // becomes 100 to 200, while 350 to 380 has both ends outside and becomes the whole clip.
        if (from < in || from > out)
            from = in;
        if (to < in || to > out)
            to = out;
        // A short record is filled up with empty lines first, since writing past the end of a
        // QStringList is not allowed.
        while (r.size() <= fromLine + 1)
            r << QString();
        r[fromLine] = QString::number(from);
        r[fromLine + 1] = QString::number(to);
        const int barLeft = x(from);
        bar->setGeometry(barLeft, bar->y(), x(to) - barLeft, kBarHeight);
        // The box is ticked when the bar covers the track exactly, so it is worked out from pixels
        // and not from a flag in the record. On a narrow track a span a few frames short of the
        // clip can therefore tick it as well.
        box->setChecked(bar->x() == left && bar->width() == width);
    };
    // Both the record and the memo's first line must hold text, so the bar is parked as soon as
    // either is empty.
    const bool textPresent = !r.value(ClipLine::Text).isEmpty()
                             && !Edit_TextoOverlay->toPlainText().section(u'\n', 0, 0).isEmpty();
    place(Panel_Persistencia_Texto, Check_Text_SiempreVisible, ClipLine::TextFrom, textPresent);
    if (ClipInFrame > 0) {
        place(Panel_Persistencia_Image1, Check_Image1_SiempreVisible, ClipLine::Image1From,
              r.value(ClipLine::Image1Kind).trimmed() != QLatin1String("-1"));
        place(Panel_Persistencia_Image2, Check_Image2_SiempreVisible, ClipLine::Image1From + ClipLine::kImage2Offset,
              r.value(ClipLine::Image2Kind).trimmed() != QLatin1String("-1"));
    }
}
