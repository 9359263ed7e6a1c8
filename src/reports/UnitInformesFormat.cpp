// The slide format panel: a fold-out dialog at the right end of the slide
// tool bar whose stacked sections format the selected slide objects (line,
// fill, text, alignment, order, rotation, position and size, template
// utilities; the background section for the slide background), the
// read-back of an object's values into the sections, the copy-format tool
// and the background colour and picture.
#include "reports/UnitInformes.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphSurface.h"
#include "formats/Colors.h"
#include "pictures/Pictures.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SystemHelpers.h"
#include "platform/video/TVideoEngine.h"
#include "reports/SlideDesigner.h"
#include "reports/SlideFiles.h"
#include "reports/SlideFormatOps.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"
#include "widgets/TextFilters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

namespace {

namespace Tag = SlideObjectTag;

// The fold button takes this width less a square of kDialogHeader, 202 - 26 = 176, and
// Btn_MaxVentana fills that square. The controls in BuildFormatPanel are placed with plain numbers
// that suit this width, so a change here means laying the sections out again.
constexpr int kDialogWidth = 202;
constexpr int kDialogHeader = 26;
// Height of a folded section, and at the same time its state: FormatSectionExpanded takes a
// section as unfolded when it is taller than this. There is no separate flag, so code that resizes
// a section also folds or unfolds it.
constexpr int kSectionHeader = 17;
const QColor kCaptionUnfolded = Qt::white, kCaptionFolded(0xA0, 0xA0, 0xA0);
const QColor kSectionFace(0x3C, 0x3C, 0x3C);

// The button takes no keyboard focus, so a click leaves the focus where it was, for instance in
// the font size box or the text editor.
QToolButton *FormatButton(QWidget *parent, const char *name, const QRect &at, const QString &hint,
                          const QString &caption = QString(), bool toggle = false)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    b->setToolTip(hint);
    b->setText(caption);
    b->setCheckable(toggle);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolButton *GlyphButton(QWidget *parent, const char *name, const QRect &at, const QString &hint, const char *glyph,
                         bool toggle = false)
{
    QToolButton *b = FormatButton(parent, name, at, hint, QString(), toggle);
    b->setIcon(QIcon(Glyph(QLatin1String(glyph), QSize(16, 16), QColor(0x30, 0x30, 0x30))));
    return b;
}

// The range goes in before the value because a spin box clamps a value to the range in force. Both
// are set before the caller connects a signal, so building a box doesn't run a change handler.
QSpinBox *NumberBox(QWidget *parent, const char *name, const QRect &at, int max, int value, const QString &hint)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setGeometry(at);
    s->setRange(0, max);
    s->setValue(value);
    s->setToolTip(hint);
    return s;
}

// A caption longer than its control gets a smaller font rather than being cut.
void FitCaption(QWidget *control)
{
    // Goes down half a point at a time and measures again after each step, until the caption fits
    // or the size is 6 points or less. A 9 point font takes at most six steps. A font sized in
    // pixels reports -1 points, so it is left as it is.
    QFont font = control->font();
    while (control->sizeHint().width() > control->width() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        control->setFont(font);
    }
}

// The first row below the widget, in its parent's coordinates, so one more than the bottom() of
// its geometry. A control at y 46 with height 24 gives 70, which can be used directly as the
// height of a section that ends there.
int Bottom(const QWidget *w)
{
    return w->y() + w->height();
}

// Solid is what remains when none of the three is pressed, so Btn_Linea1 needn't be passed. The
// four style buttons exclude each other, so the order of the tests doesn't decide anything.
TPenStyle PenStyleOfButtons(const QToolButton *none, const QToolButton *dash, const QToolButton *dot)
{
    if (none->isChecked())
        return TPenStyle::psClear;
    if (dash->isChecked())
        return TPenStyle::psDash;
    if (dot->isChecked())
        return TPenStyle::psDot;
    return TPenStyle::psSolid;
}

// Reads a picture file the program can show as a node's picture; empty
// (and the reason) when it is none or can't be decoded.
TGraphPicture ReadNodePicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const TGraphPicture picture = TGraphPicture::FromFileBytes(file.readAll());
    if (picture.IsEmpty())
        return {};
    // A metafile is let through without the decoding test; the other kinds must give an image
    // here, or the file counts as unreadable.
    if (picture.GetKind() != TGraphPicture::Kind::Metafile && picture.ToImage().isNull())
        return {};
    return picture;
}

} // namespace

QColor TForm_Informe1::SwatchColor(const QToolButton *button)
{
    // The button's "Color" property is the store of the colour, and the icon only shows it. The
    // line, fill and font swatches get a colour in BuildFormatPanel, before anything can read
    // them; a button without the property would give an invalid colour.
    return button->property("Color").value<QColor>();
}

// Keeps the colour and its picture in step, so a swatch should be changed through here and not by
// setting the property alone. It only changes the button: writing the colour into the selected
// objects is left to the caller.
void TForm_Informe1::SetSwatchColor(QToolButton *button, const QColor &colour)
{
    button->setProperty("Color", colour);
    QPixmap swatch(14, 14);
    swatch.fill(colour);
    QPainter p(&swatch);
    p.setPen(Qt::gray);
    // A one pixel outline reaches one pixel past the given width and height, so 13 by 13 frames
    // the whole 14 by 14 swatch.
    p.drawRect(0, 0, 13, 13);
    p.end();
    button->setIcon(QIcon(swatch));
}

// ---- Building -------------------------------------------------------------

void TForm_Informe1::BuildFormatPanel()
{
    // Builds the sections folded and on top of each other; their places come later from
    // RestackFormatDialog. Panel_FormatoDlg, Btn_MaxVentana, cbxFontName, Edit_TextObjeto and
    // Btn_CopyFormat must exist by now, since they are used or moved into the panel here. Start
    // values are set before the signals are connected, so that building the panel doesn't write to
    // the slide.
    QFrame *dlg = Panel_FormatoDlg;
    dlg->resize(kDialogWidth, 34);
    Panel2_FormatoDlg = new QFrame(dlg);
    Panel2_FormatoDlg->setObjectName(QStringLiteral("Panel2_FormatoDlg"));
    Panel2_FormatoDlg->setGeometry(0, 0, kDialogWidth, kDialogHeader);
    {
        QPalette pal = Panel2_FormatoDlg->palette();
        pal.setColor(QPalette::Button, QColor(0x5A, 0x5A, 0x5A));
        pal.setColor(QPalette::ButtonText, Qt::white);
        Panel2_FormatoDlg->setPalette(pal);
    }
    Btn_FormatoDlg = FormatButton(Panel2_FormatoDlg, "Btn_FormatoDlg", QRect(0, 0, kDialogWidth - kDialogHeader, kDialogHeader),
                                  LangText[8289], QStringLiteral("  ") + LangText[8290]);
    // "Tag" is the panel's state, 0 folded and 1 unfolded, read by Btn_FormatoDlgClick and
    // RestackFormatDialog. The other two properties hold numbers of language texts, not the texts,
    // so ApplyFormatPanelTexts can look them up again.
    Btn_FormatoDlg->setProperty("Tag", 0);
    Btn_FormatoDlg->setProperty("CaptionText", 8290);
    Btn_FormatoDlg->setProperty("HintText", 8289);
    Btn_FormatoDlg->setAutoRaise(true);
    Btn_FormatoDlg->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Btn_FormatoDlg->setIconSize(ImageList_Btn.Size());
    Btn_FormatoDlg->setIcon(QIcon(ImageList_Btn.Get(22)));
    Btn_FormatoDlg->installEventFilter(this);
    connect(Btn_FormatoDlg, &QToolButton::clicked, this, &TForm_Informe1::Btn_FormatoDlgClick);
    // Qt hides a widget when it gets a new parent, so the show() below is needed. The same goes
    // for cbxFontName and Edit_TextObjeto in the text section.
    Btn_MaxVentana->setParent(Panel2_FormatoDlg);
    Btn_MaxVentana->setGeometry(kDialogWidth - kDialogHeader, 0, kDialogHeader, kDialogHeader);
    Btn_MaxVentana->show();

    // A section: its header (caption, unfold and fold buttons) and its body.
    auto section = [this, dlg](QFrame *&panel, const char *name, const char *suffix, const QString &caption) {
        // The names tie the parts together: the section is "PFD_" plus the suffix, its caption
        // "PFD2_", its buttons "PFDMas_" and "PFDMenos_". SetFormatSectionExpanded cuts four
        // characters from the section's name to get the suffix, so "PFD_Linea" leads to
        // "PFDMas_Linea", and FormatPanelEvent knows a caption by "PFD2_". A section named
        // otherwise would not fold.
        panel = new QFrame(dlg);
        panel->setObjectName(QLatin1String(name));
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, kSectionFace);
        pal.setColor(QPalette::WindowText, Qt::white);
        // The section's buttons keep their light face: their captions dark.
        pal.setColor(QPalette::ButtonText, Qt::black);
        panel->setPalette(pal);
        panel->setGeometry(0, kDialogHeader - 1, kDialogWidth, kSectionHeader);
        auto *header = new QLabel(QStringLiteral(" ") + caption, panel);
        header->setObjectName(QStringLiteral("PFD2_") + QLatin1String(suffix));
        header->setGeometry(0, 0, kDialogWidth, kSectionHeader);
        header->setStyleSheet(QStringLiteral("color: %1;").arg(kCaptionFolded.name()));
        header->installEventFilter(this);
        QToolButton *more = GlyphButton(panel, "", QRect(kDialogWidth - kSectionHeader - 1, 0, kSectionHeader, kSectionHeader),
                                        LangText[8291], "go-down");
        more->setObjectName(QStringLiteral("PFDMas_") + QLatin1String(suffix));
        // Both buttons lie on the same spot, and the one raised last is the one to be seen and
        // clicked. A new section is folded, so the unfold button goes on top;
        // SetFormatSectionExpanded raises the other one when the section opens.
        QToolButton *less = GlyphButton(panel, "", more->geometry(), LangText[8292], "go-up");
        less->setObjectName(QStringLiteral("PFDMenos_") + QLatin1String(suffix));
        more->raise();
        QFrame *s = panel;
        connect(more, &QToolButton::clicked, this, [this, s] { SetFormatSectionExpanded(s, true); });
        connect(less, &QToolButton::clicked, this, [this, s] { SetFormatSectionExpanded(s, false); });
        return panel;
    };

    // 1 Line.
    QFrame *p = section(PFD_Linea, "PFD_Linea", "Linea", LangText[8293]);
    Color_Linea = FormatButton(p, "Color_Linea", QRect(4, 20, 30, 22), LangText[8294]);
    SetSwatchColor(Color_Linea, Qt::black);
    Grosor_Linea = NumberBox(p, "Grosor_Linea", QRect(38, 20, 56, 22), 50, 3, LangText[8295]);
    // Typed keys are discarded: only the arrows change the thickness.
    if (auto *edit = Grosor_Linea->findChild<QLineEdit *>())
        edit->setReadOnly(true);
    LineaHeight = new QFrame(p);
    LineaHeight->setObjectName(QStringLiteral("LineaHeight"));
    LineaHeight->setAutoFillBackground(true);
    LineaHeight->setGeometry(100, 28, 96, 3);
    Btn_Linea0 = GlyphButton(p, "Btn_Linea0", QRect(4, 46, 46, 24), LangText[8296], "draw-eraser", true);
    Btn_Linea1 = GlyphButton(p, "Btn_Linea1", QRect(52, 46, 46, 24), LangText[8297], "draw-line", true);
    Btn_Linea2 = GlyphButton(p, "Btn_Linea2", QRect(100, 46, 46, 24), LangText[8298], "draw-path", true);
    Btn_Linea3 = GlyphButton(p, "Btn_Linea3", QRect(148, 46, 46, 24), LangText[8299], "draw-freehand", true);
    // Exclusive among themselves because they share a parent, so one line style stays pressed. The
    // two arrow buttons added next have the same parent but are not exclusive, so each end of a
    // link can be switched on its own.
    for (QToolButton *b : {Btn_Linea0, Btn_Linea1, Btn_Linea2, Btn_Linea3})
        b->setAutoExclusive(true);
    Btn_Linea1->setChecked(true);
    // The arrow buttons start hidden over the places of the dash and dot buttons.
    // PrepareFormatPanel swaps them in when the object is a link and takes them away again for a
    // node.
    Btn_LineaOrigen = GlyphButton(p, "Btn_LineaOrigen", QRect(100, 46, 46, 24), LangText[8300],
                                  "draw-arrow-back", true);
    Btn_LineaFinal = GlyphButton(p, "Btn_LineaFinal", QRect(148, 46, 46, 24), LangText[8301],
                                 "draw-arrow-forward", true);
    for (QToolButton *b : {Btn_LineaOrigen, Btn_LineaFinal}) {
        b->setChecked(true);
        b->hide();
    }
    // Connected to clicked, which a setChecked from code doesn't emit, so reading an object back
    // can press these buttons without writing to it. The thickness box below reports changes from
    // code too, which is why Grosor_LineaChange tests OutlineChangeSuspended.
    for (QToolButton *b : {Btn_Linea0, Btn_Linea1, Btn_Linea2, Btn_Linea3, Btn_LineaOrigen, Btn_LineaFinal})
        connect(b, &QToolButton::clicked, this, &TForm_Informe1::Set_Linea);
    connect(Color_Linea, &QToolButton::clicked, this, &TForm_Informe1::Color_LineaClick);
    connect(Grosor_Linea, &QSpinBox::valueChanged, this, &TForm_Informe1::Grosor_LineaChange);

    // 2 Fill.
    p = section(PFD_Relleno, "PFD_Relleno", "Relleno", LangText[8302]);
    Color_Relleno = FormatButton(p, "Color_Relleno", QRect(4, 20, 64, 22), QString(), LangText[740]);
    Color_Relleno->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SetSwatchColor(Color_Relleno, Qt::white);
    Btn_ImageRelleno = FormatButton(p, "Btn_ImageRelleno", QRect(72, 20, 96, 22), QString(), QLatin1Char(' ') + LangText[8303]);
    Btn_MargenImagen = GlyphButton(p, "Btn_MargenImagen", QRect(172, 20, 24, 22),
                                   LangText[8304], "transform-crop");
    Relleno_Trasparente = new QCheckBox(LangText[8305], p);
    Relleno_Trasparente->setObjectName(QStringLiteral("Relleno_Trasparente"));
    Relleno_Trasparente->setGeometry(4, 46, 96, 20);
    Relleno_Trasparente->setChecked(true);
    // While this is 1, Relleno_TrasparenteClick ignores clicks. GetRelleno sets it to 0 once it
    // has loaded an object, so the box does nothing until the first read-back.
    Relleno_Trasparente->setProperty("Tag", 1);
    Image_Proporcional = new QCheckBox(LangText[8306], p);
    Image_Proporcional->setObjectName(QStringLiteral("Image_Proporcional"));
    Image_Proporcional->setGeometry(102, 46, 96, 20);
    for (QCheckBox *box : {Relleno_Trasparente, Image_Proporcional})
        FitCaption(box);
    // The margin boxes lie below the normal unfolded height of the section, which is
    // Bottom(Relleno_Trasparente) + 10 = 46 + 20 + 10 = 76. They come into view when
    // Btn_MargenImagen makes the section taller.
    FSE_Up = NumberBox(p, "FSE_Up", QRect(4, 76, 94, 22), 100, 0, LangText[8307]);
    FSE_Rigth = NumberBox(p, "FSE_Rigth", QRect(102, 76, 94, 22), 100, 0, LangText[8308]);
    FSE_Down = NumberBox(p, "FSE_Down", QRect(4, 100, 94, 22), 100, 0, LangText[8309]);
    FSE_Left = NumberBox(p, "FSE_Left", QRect(102, 100, 94, 22), 100, 0, LangText[8310]);
    for (QSpinBox *s : {FSE_Up, FSE_Rigth, FSE_Down, FSE_Left}) {
        s->setPrefix(s == FSE_Up ? QStringLiteral("↑ ") : s == FSE_Down ? QStringLiteral("↓ ")
                     : s == FSE_Left ? QStringLiteral("← ") : QStringLiteral("→ "));
        s->setSuffix(QStringLiteral(" %"));
        // The four boxes share one handler, which reads them together. FSE_Up's "Tag" serves as
        // the guard for the whole group while GetRelleno fills them.
        connect(s, &QSpinBox::valueChanged, this, &TForm_Informe1::FSE_UpChange);
    }
    connect(Color_Relleno, &QToolButton::clicked, this, &TForm_Informe1::Color_RellenoClick);
    connect(Btn_ImageRelleno, &QToolButton::clicked, this, &TForm_Informe1::Btn_ImageRellenoClick);
    connect(Relleno_Trasparente, &QCheckBox::clicked, this, &TForm_Informe1::Relleno_TrasparenteClick);
    // The state of the Shift key is taken at the moment of the click and passed on, since it
    // chooses between two ways of sizing.
    connect(Image_Proporcional, &QCheckBox::clicked, this,
            [this] { Image_ProporcionalClick(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(Btn_MargenImagen, &QToolButton::clicked, this, [this] {
        // Grows the section to 100 + 22 + 10 = 132, past the 76 of the plain unfolded state.
        // GetRelleno uses that difference to tell whether the margin boxes are in view and need
        // loading.
        PFD_Relleno->resize(kDialogWidth, Bottom(FSE_Down) + 10);
        RestackFormatDialog();
    });

    // 3 Text.
    p = section(PFD_Texto, "PFD_Texto", "Texto", LangText[732]);
    Color_Fuente = FormatButton(p, "Color_Fuente", QRect(4, 20, 26, 22), LangText[8311]);
    SetSwatchColor(Color_Fuente, Qt::black);
    cbxFontName->setParent(p);
    cbxFontName->setGeometry(32, 20, 110, 22);
    cbxFontName->show();
    cbxFontSize = new QComboBox(p);
    cbxFontSize->setObjectName(QStringLiteral("cbxFontSize"));
    cbxFontSize->setEditable(true);
    TakesAnyText(cbxFontSize); // a size of a slide's text, kept as a number
    cbxFontSize->addItems({"8", "10", "12", "14", "16", "18", "20", "24", "28", "32", "36", "40", "44", "48", "54", "60"});
    cbxFontSize->setEditText(QStringLiteral("14"));
    // The last usable size. The text of the box can be empty or half typed, so
    // ApplyFormatPanelToSelection takes the size from here and not from the text.
    cbxFontSize->setProperty("Tag", 14);
    cbxFontSize->setGeometry(144, 20, 54, 22);
    Btn_Font_Negrita = FormatButton(p, "Btn_Font_Negrita", QRect(4, 46, 22, 22), LangText[8312], LangText[8129], true);
    Btn_Font_Cursiva = FormatButton(p, "Btn_Font_Cursiva", QRect(28, 46, 22, 22), LangText[8313], LangText[8130], true);
    Btn_Font_Subrayada = FormatButton(p, "Btn_Font_Subrayada", QRect(52, 46, 22, 22), LangText[8314], LangText[8131],
                                      true);
    Btn_Font_Left = GlyphButton(p, "Btn_Font_Left", QRect(104, 46, 22, 22), LangText[8315],
                                "format-justify-left", true);
    Btn_Font_Center = GlyphButton(p, "Btn_Font_Center", QRect(128, 46, 22, 22), LangText[8316],
                                  "format-justify-center", true);
    Btn_Font_Rigth = GlyphButton(p, "Btn_Font_Rigth", QRect(152, 46, 22, 22), LangText[8317],
                                 "format-justify-right", true);
    Btn_Font_Up = GlyphButton(p, "Btn_Font_Up", QRect(104, 70, 22, 22), LangText[8318], "align-vertical-top", true);
    Btn_Font_Middle = GlyphButton(p, "Btn_Font_Middle", QRect(128, 70, 22, 22), LangText[8319],
                                  "align-vertical-center", true);
    Btn_Font_Down = GlyphButton(p, "Btn_Font_Down", QRect(152, 70, 22, 22), LangText[8320],
                                "align-vertical-bottom", true);
    for (QToolButton *b : {Btn_Font_Left, Btn_Font_Center, Btn_Font_Rigth, Btn_Font_Up, Btn_Font_Middle, Btn_Font_Down})
        b->setAutoExclusive(true);
    // Two radio groups: the exclusivity works among siblings, so each group gets its own parent.
    auto *vertical = new QWidget(p);
    vertical->setGeometry(104, 70, 72, 22);
    for (QToolButton *b : {Btn_Font_Up, Btn_Font_Middle, Btn_Font_Down}) {
        b->setParent(vertical);
        // Turns a place in the section into a place in the new parent, which starts at x 104: the
        // button at 152 goes to 48.
        b->move(b->x() - 104, 0);
    }
    auto *horizontal = new QWidget(p);
    horizontal->setGeometry(104, 46, 72, 22);
    for (QToolButton *b : {Btn_Font_Left, Btn_Font_Center, Btn_Font_Rigth}) {
        b->setParent(horizontal);
        b->move(b->x() - 104, 0);
    }
    Btn_Font_Center->setChecked(true);
    Btn_Font_Middle->setChecked(true);
    // This panel is the lowest part of the text section. Its bottom, 96 + 86 = 182, and its left
    // margin of 4 make the unfolded height of 186 in SetFormatSectionExpanded.
    Panel_TextObjeto = new QFrame(p);
    Panel_TextObjeto->setObjectName(QStringLiteral("Panel_TextObjeto"));
    Panel_TextObjeto->setGeometry(4, 96, kDialogWidth - 8, 86);
    Edit_TextObjeto->setParent(Panel_TextObjeto);
    Edit_TextObjeto->setGeometry(0, 0, Panel_TextObjeto->width(), 60);
    Edit_TextObjeto->show();
    Btn_EditorCoemenTec = FormatButton(Panel_TextObjeto, "Btn_EditorCoemenTec", QRect(0, 62, 90, 22),
                                       LangText[716], QLatin1Char(' ') + LangText[8321]);
    Btn_EditorCoemenTec->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Btn_EditorCoemenTec->setIcon(QIcon(ImageList_Btn.Get(70)));
    Btn_EditorCoemenTec->installEventFilter(this);
    connect(Btn_EditorCoemenTec, &QToolButton::clicked, this, &TForm_Informe1::Btn_EditorCoemenTecClick);
    connect(Color_Fuente, &QToolButton::clicked, this, &TForm_Informe1::Color_FuenteClick);
    // textActivated comes only from a choice by the user. The size box is connected to
    // currentTextChanged, which also fires on each typed character and on changes from code, so
    // its handler depends on OutlineChangeSuspended.
    connect(cbxFontName, &QComboBox::textActivated, this, &TForm_Informe1::cbxFontNameChange);
    connect(cbxFontSize, &QComboBox::currentTextChanged, this, &TForm_Informe1::cbxFontSizeChange);
    for (QComboBox *box : {cbxFontName, cbxFontSize})
        box->installEventFilter(this);
    // The operation numbers ForEachSlideObject gets when a button ends up pressed or released.
    // When clicked arrives the button has already changed, so isChecked() gives the new state:
    // pressing Btn_Font_Negrita sends 8, releasing it sends 11.
    const struct {
        QToolButton *button;
        int down, up;
    } toggles[] = {{Btn_Font_Negrita, 8, 11}, {Btn_Font_Cursiva, 9, 12}, {Btn_Font_Subrayada, 10, 13}};
    for (const auto &t : toggles) {
        QToolButton *b = t.button;
        const int down = t.down, up = t.up;
        connect(b, &QToolButton::clicked, this, [this, b, down, up] {
            ForEachSlideObject(b->isChecked() ? down : up, true);
            SetSlideModified(true);
        });
    }
    const struct {
        QToolButton *button;
        int op;
    } aligns[] = {{Btn_Font_Left, 14}, {Btn_Font_Center, 15}, {Btn_Font_Rigth, 16},
                  {Btn_Font_Up, 17},   {Btn_Font_Middle, 18}, {Btn_Font_Down, 19}};
    for (const auto &a : aligns) {
        // Copied out of the table because the table is gone by the time a click arrives; the slot
        // may hold only values.
        const int op = a.op;
        connect(a.button, &QToolButton::clicked, this, [this, op] {
            ForEachSlideObject(op, true);
            SetSlideModified(true);
        });
    }

    // 4 Alignment: the first four on the horizontal axis, then the vertical.
    p = section(PFD_Alinear, "PFD_Alinear", "Alinear", LangText[8322]);
    const struct {
        QToolButton **button;
        const char *name;
        int hint; // language text
        const char *glyph;
        // The two arguments of AlignSlideSelection; in each row one of them is 0. The spacing
        // buttons work on the other argument than their three neighbours: Btn_Alinear_V_Up to
        // Btn_Alinear_V_Down use v, but Btn_Alinear_V_Space passes 4 as h, and the H buttons are
        // the mirror image.
        int h, v;
    } alignButtons[] = {
        {&Btn_Alinear_V_Up, "Btn_Alinear_V_Up", 8261, "align-vertical-top", 0, 1},
        {&Btn_Alinear_V_Center, "Btn_Alinear_V_Center", 8262, "align-vertical-center", 0, 2},
        {&Btn_Alinear_V_Down, "Btn_Alinear_V_Down", 8263, "align-vertical-bottom", 0, 3},
        {&Btn_Alinear_V_Space, "Btn_Alinear_V_Space", 8264, "distribute-horizontal", 4, 0},
        {&Btn_Alinear_H_Left, "Btn_Alinear_H_Left", 8257, "align-horizontal-left", 1, 0},
        {&Btn_Alinear_H_Center, "Btn_Alinear_H_Center", 8258, "align-horizontal-center", 2, 0},
        {&Btn_Alinear_H_Rigth, "Btn_Alinear_H_Rigth", 8259, "align-horizontal-right", 3, 0},
        {&Btn_Alinear_H_Space, "Btn_Alinear_H_Space", 8260, "distribute-vertical", 0, 4},
    };
    int i = 0;
    // The table holds the addresses of the members, so the loop can fill them while it builds the
    // row. Eight buttons of 24 pixels from x 4 end at 196, inside the width of 202.
    for (const auto &a : alignButtons) {
        *a.button = GlyphButton(p, a.name, QRect(4 + i++ * 24, 20, 24, 24), LangText[a.hint], a.glyph);
        const int h = a.h, v = a.v;
        connect(*a.button, &QToolButton::clicked, this, [this, h, v] { AlignSlideSelection(h, v); });
    }

    // 5 Order.
    p = section(PFD_Ordenar, "PFD_Ordenar", "Ordenar", LangText[8323]);
    Btn_BringToFront = FormatButton(p, "Btn_BringToFront", QRect(4, 20, 94, 24), QString(), LangText[8254]);
    Btn_SendToBack = FormatButton(p, "Btn_SendToBack", QRect(102, 20, 94, 24), QString(), LangText[8255]);
    connect(Btn_BringToFront, &QToolButton::clicked, this, &TForm_Informe1::EditBringToFrontExecute);
    connect(Btn_SendToBack, &QToolButton::clicked, this, &TForm_Informe1::EditSendToBackExecute);

    // 6 Rotation and flips (the flips laid out disabled).
    p = section(PFD_Girar, "PFD_Girar", "Girar", LangText[8324]);
    Btn_Girar_90D = GlyphButton(p, "Btn_Girar_90D", QRect(4, 20, 46, 24), LangText[8266], "object-rotate-right");
    Btn_Girar_90I = GlyphButton(p, "Btn_Girar_90I", QRect(52, 20, 46, 24), LangText[8267], "object-rotate-left");
    Btn_Voltear_V = GlyphButton(p, "Btn_Voltear_V", QRect(100, 20, 46, 24), LangText[8268], "object-flip-vertical");
    Btn_Voltear_H = GlyphButton(p, "Btn_Voltear_H", QRect(148, 20, 46, 24), LangText[8269],
                                "object-flip-horizontal");
    Btn_Voltear_V->setEnabled(false);
    Btn_Voltear_H->setEnabled(false);
    connect(Btn_Girar_90D, &QToolButton::clicked, this, &TForm_Informe1::Btn_Girar_90DClick);
    connect(Btn_Girar_90I, &QToolButton::clicked, this, &TForm_Informe1::Btn_Girar_90IClick);
    connect(Btn_Voltear_V, &QToolButton::clicked, this, &TForm_Informe1::Btn_Voltear_VClick);
    connect(Btn_Voltear_H, &QToolButton::clicked, this, &TForm_Informe1::Btn_Voltear_HClick);

    // 7 Position and size.
    p = section(PFD_Posicion, "PFD_Posicion", "Posicion", LangText[8325]);
    const struct {
        QLabel **label;
        const char *name;
        int hint; // language text
    } positions[] = {
        {&Btn_Pos_X, "Btn_Pos_X", 8326},
        {&Btn_Pos_Y, "Btn_Pos_Y", 8327},
        {&Btn_Height, "Btn_Height", 8328},
        {&Btn_Width, "Btn_Width", 8329},
    };
    i = 0;
    for (const auto &pos : positions) {
        auto *l = new QLabel(p);
        l->setObjectName(QLatin1String(pos.name));
        l->setToolTip(LangText[pos.hint]);
        l->setGeometry(4 + i++ * 38, 20, 36, 22);
        l->setFrameShape(QFrame::Panel);
        *pos.label = l;
    }
    // Two buttons on one spot again: GetPosicion raises the one that fits the selection, so the
    // locked or unlocked state is shown by the stacking order.
    Btn_Bloqueado = GlyphButton(p, "Btn_Bloqueado", QRect(160, 20, 36, 22), LangText[8270], "object-locked");
    Btn_DesBloqueado = GlyphButton(p, "Btn_DesBloqueado", QRect(160, 20, 36, 22), LangText[8271],
                                   "object-unlocked");
    Btn_Bloqueado->raise();
    connect(Btn_Bloqueado, &QToolButton::clicked, this, &TForm_Informe1::Btn_BloqueadoClick);
    connect(Btn_DesBloqueado, &QToolButton::clicked, this, &TForm_Informe1::Btn_DesBloqueadoClick);

    // 8 Template utilities.
    p = section(PFD_Plantilla, "PFD_Plantilla", "Plantilla", LangText[8330]);
    Btn_NoSeleccionable = GlyphButton(p, "Btn_NoSeleccionable", QRect(4, 20, 94, 24),
                                      LangText[8331], "object-locked");
    Btn_TodoSeleccionable = GlyphButton(p, "Btn_TodoSeleccionable", QRect(102, 20, 94, 24),
                                        LangText[8332], "edit-select-all");
    connect(Btn_NoSeleccionable, &QToolButton::clicked, this, &TForm_Informe1::Btn_NoSeleccionableClick);
    connect(Btn_TodoSeleccionable, &QToolButton::clicked, this, &TForm_Informe1::Btn_TodoSeleccionableClick);

    // The background section (fixed height), in place of the fill section.
    p = section(PFD_RellnoFondo, "PFD_RellnoFondo", "RellnoFondo", LangText[8302]);
    // Hides the unfold and fold buttons, as this section keeps one height. It must run before the
    // section's own buttons are created, or they would be found and hidden with them.
    for (auto *b : p->findChildren<QToolButton *>())
        b->hide();
    Btn_ColorFondo = FormatButton(p, "Btn_ColorFondo", QRect(4, 20, 194, 22), QString(), LangText[8274]);
    Btn_InsertImageFondo = FormatButton(p, "Btn_InsertImageFondo", QRect(4, 44, 194, 22), QString(),
                                        QLatin1Char(' ') + LangText[8275]);
    FRB_AplicarFondoTodas = new QRadioButton(LangText[8333], p);
    FRB_AplicarFondoTodas->setObjectName(QStringLiteral("FRB_AplicarFondoTodas"));
    FRB_AplicarFondoTodas->setGeometry(4, 70, 194, 20);
    FRB_AplicarFondoDiapoActual = new QRadioButton(LangText[8334], p);
    FRB_AplicarFondoDiapoActual->setObjectName(QStringLiteral("FRB_AplicarFondoDiapoActual"));
    FRB_AplicarFondoDiapoActual->setGeometry(4, 92, 194, 20);
    FRB_AplicarFondoDiapoActual->setChecked(true);
    for (QRadioButton *r : {FRB_AplicarFondoTodas, FRB_AplicarFondoDiapoActual})
        FitCaption(r);
    p->resize(kDialogWidth, 118);
    p->hide();
    connect(Btn_ColorFondo, &QToolButton::clicked, this, &TForm_Informe1::Btn_ColorFondoClick);
    connect(Btn_InsertImageFondo, &QToolButton::clicked, this, &TForm_Informe1::Btn_InsertImageFondoClick);
    connect(FRB_AplicarFondoTodas, &QRadioButton::clicked, this, &TForm_Informe1::FRB_AplicarFondoTodasMouseUp);

    // The stacked sections stay hidden until RestackFormatDialog shows them, which it does only
    // with the panel unfolded.
    for (QFrame *s : {PFD_Linea, PFD_Relleno, PFD_Texto, PFD_Alinear, PFD_Ordenar, PFD_Girar, PFD_Posicion, PFD_Plantilla})
        s->hide();
    Btn_CopyFormat->installEventFilter(this);
}

bool TForm_Informe1::FormatPanelEvent(QObject *watched, QEvent *event)
{
    // Btn_FormatoDlg gets this event filter early in BuildFormatPanel, so events can arrive while
    // later members are not there yet. PFD_Plantilla is the last of the eight stacked sections to
    // be created and so stands for the rest.
    if (!Btn_CopyFormat || !PFD_Plantilla)
        return false; // still being built
    const QEvent::Type type = event->type();
    if (watched == Btn_CopyFormat) {
        // Handled on the press, before the button would change its own state.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // Other mouse buttons do nothing, but their presses are swallowed as well. Qt reports
            // a double click as a press, a release and then the double click, so
            // Btn_CopyFormatMouseDown runs twice, first with false and then with true.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                Btn_CopyFormatMouseDown(type == QEvent::MouseButtonDblClick);
            return true;
        }
        // The release is kept from the button as its press was. Other events, such as entering and
        // leaving, go through to it.
        return type == QEvent::MouseButtonRelease;
    }
    if (watched == Btn_FormatoDlg && (type == QEvent::Enter || type == QEvent::Leave)) {
        const bool enter = type == QEvent::Enter;
        // Without a selection the panel can't be unfolded, so the button isn't lit up. Leaving has
        // no such test: the selection may have gone in the meantime, and the lit state must still
        // be removed.
        if (enter && SG_Diapositiva->Graph().SelectedObjects().IsEmpty())
            return false;
        Btn_FormatoDlg->setIcon(QIcon(ImageList_Btn.Get(enter ? 23 : 22)));
        Btn_FormatoDlg->setStyleSheet(enter ? QStringLiteral("color: white;") : QString());
        return false;
    }
    if (watched == Btn_EditorCoemenTec && (type == QEvent::Enter || type == QEvent::Leave)) {
        Btn_EditorCoemenTec->setIcon(QIcon(ImageList_Btn.Get(type == QEvent::Enter ? 71 : 70)));
        return false;
    }
    if ((watched == cbxFontName || watched == cbxFontSize) && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        auto *box = static_cast<QComboBox *>(watched);
        box->setStyleSheet(type == QEvent::FocusIn ? QStringLiteral("QComboBox { background: white; }") : QString());
        return false;
    }
    if (type == QEvent::MouseButtonDblClick && watched->objectName().startsWith(QLatin1String("PFD2_"))) {
        // The caption is a direct child of its section, so its parent is the frame to fold. The
        // event is consumed, while the hover and focus cases above return false so that the
        // controls still handle them.
        auto *section = qobject_cast<QFrame *>(static_cast<QWidget *>(watched)->parentWidget());
        if (section)
            SetFormatSectionExpanded(section, !FormatSectionExpanded(section));
        return true;
    }
    return false;
}

// ---- Folding ------------------------------------------------------------------

void TForm_Informe1::Btn_FormatoDlgClick()
{
    SetFormatPanelExpanded(Btn_FormatoDlg->property("Tag").toInt() == 0 ? 1 : 0);
}

// Folding shrinks the panel to the height of the tool bar; unfolding prepares it for the first
// selected object and stacks the sections. The read-back methods compare the panel's height with
// the bar's to see whether it is open, so the height is a second form of the state beside "Tag",
// and both must change together.
void TForm_Informe1::SetFormatPanelExpanded(int expanded)
{
    if (!Btn_FormatoDlg)
        return;
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const TGraphObjectList &selected = g.SelectedObjects();
    const bool background = !selected.IsEmpty() && Tag::IsBackground(selected[0]->Tag());
    const int bar = PanelBotonesDiapo->height();
    if (expanded == 0) {
        Btn_FormatoDlg->setProperty("Tag", 0);
        Btn_FormatoDlg->setProperty("HintText", background ? 8335 : 8336);
        Panel_FormatoDlg->resize(kDialogWidth, bar);
        PanelVideoClipInforme->hide();
        if (VG_Clip_Informe)
            VG_Clip_Informe->PausePlayer();
        Diapo_Disenyo->move(Panel_DisenioDiapo->width() / 2 - Diapo_Disenyo->width() / 2, Diapo_Disenyo->y());
    } else {
        // Leaves before "Tag" changes, so a click with nothing selected keeps the panel folded.
        if (selected.IsEmpty())
            return;
        // Must come before RestackFormatDialog, which returns at once unless this is 1, and the
        // panel would then stay at the height of the bar.
        Btn_FormatoDlg->setProperty("Tag", 1);
        Btn_FormatoDlg->setProperty("HintText", background ? 8338 : 8337);
        // PrepareFormatPanel fits the panel to the background section only when it is taller than
        // the bar. One extra pixel is enough to count as unfolded.
        if (background)
            Panel_FormatoDlg->resize(kDialogWidth, bar + 1);
        PrepareFormatPanel(selected[0]->Tag(), selected[0]);
        RestackFormatDialog();
        Panel_FormatoDlg->raise();
    }
    ApplyFormatPanelTexts();
    FitSlideToPanel();
    HideInsertPalettes();
    // A second pass on purpose when unfolding. During the first one the panel still had the height
    // of the bar, so GetLinea, GetPosicion and GetTexto returned without reading; now that it has
    // been stacked they can fill the open sections.
    if (!selected.IsEmpty())
        PrepareFormatPanel(selected[0]->Tag(), selected[0]);
}

void TForm_Informe1::ApplyFormatPanelTexts()
{
    if (!Btn_FormatoDlg)
        return;
    // The language texts the button shows now, kept so that a language switch finds them.
    Btn_FormatoDlg->setText(QStringLiteral("  ") + LangText[Btn_FormatoDlg->property("CaptionText").toInt()]);
    Btn_FormatoDlg->setToolTip(LangText[Btn_FormatoDlg->property("HintText").toInt()]);
    // The same text numbers that BuildFormatPanel gives each section, here used to set the
    // captions again. Change both places together. A section that isn't built yet is simply not
    // found and is passed over.
    static const struct {
        const char *suffix;
        int text;
    } kSections[] = {{"Linea", 8293},   {"Relleno", 8302}, {"Texto", 732},     {"Alinear", 8322},    {"Ordenar", 8323},
                     {"Girar", 8324},   {"Posicion", 8325}, {"Plantilla", 8330}, {"RellnoFondo", 8302}};
    for (const auto &s : kSections) {
        const QString suffix = QLatin1String(s.suffix);
        if (auto *header = findChild<QLabel *>(QStringLiteral("PFD2_") + suffix))
            header->setText(QLatin1Char(' ') + LangText[s.text]);
        if (auto *unfold = findChild<QToolButton *>(QStringLiteral("PFDMas_") + suffix))
            unfold->setToolTip(LangText[8291]);
        if (auto *fold = findChild<QToolButton *>(QStringLiteral("PFDMenos_") + suffix))
            fold->setToolTip(LangText[8292]);
    }
}

bool TForm_Informe1::FormatSectionExpanded(const QFrame *section) const
{
    return section && section->height() > kSectionHeader;
}

// Opens or closes one section by its height, raises the matching button, recolours the caption and
// moves the sections below. A null section is ignored. Closing works on a disabled section too,
// which PrepareFormatPanel relies on.
void TForm_Informe1::SetFormatSectionExpanded(QFrame *section, bool unfold)
{
    if (!section)
        return;
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    auto *more = section->findChild<QToolButton *>(QStringLiteral("PFDMas_") + section->objectName().mid(4));
    auto *less = section->findChild<QToolButton *>(QStringLiteral("PFDMenos_") + section->objectName().mid(4));
    auto *header = section->findChild<QLabel *>(QStringLiteral("PFD2_") + section->objectName().mid(4));
    if (unfold) {
        // A single selected link has no fill, so its fill section can't be opened, not even by a
        // double click on the caption. With several objects selected it can.
        if (section == PFD_Relleno && selected.Count() == 1 && selected[0]->IsLink())
            return;
        // The lowest control the open section should show, plus ten pixels. The line section
        // becomes 46 + 24 + 10 = 80 high and the position section 20 + 22 + 10 = 52. A control
        // added below its reference would be cut off unless the reference is changed too.
        const QWidget *reference = section == PFD_Linea      ? static_cast<QWidget *>(Btn_Linea0)
                                   : section == PFD_Relleno  ? static_cast<QWidget *>(Relleno_Trasparente)
                                   : section == PFD_Texto    ? static_cast<QWidget *>(Panel_TextObjeto)
                                   : section == PFD_Alinear  ? static_cast<QWidget *>(Btn_Alinear_V_Up)
                                   : section == PFD_Ordenar  ? static_cast<QWidget *>(Btn_BringToFront)
                                   : section == PFD_Girar    ? static_cast<QWidget *>(Btn_Girar_90D)
                                   : section == PFD_Posicion ? static_cast<QWidget *>(Btn_Pos_Y)
                                                             : static_cast<QWidget *>(Btn_NoSeleccionable);
        int height = Bottom(reference) + 10;
        if (section == PFD_Texto)
            height = Bottom(Panel_TextObjeto) + Panel_TextObjeto->x();
        section->resize(kDialogWidth, height);
        if (less)
            less->raise();
        if (header)
            header->setStyleSheet(QStringLiteral("color: %1;").arg(kCaptionUnfolded.name()));
        // Comes after the resize because GetPosicion does nothing while its section has the folded
        // height. GetTexto below has the same condition.
        if (section == PFD_Posicion)
            GetPosicion();
        RestackFormatDialog();
        if (section == PFD_Texto)
            GetTexto();
    } else {
        section->resize(kDialogWidth, kSectionHeader);
        if (more)
            more->raise();
        if (header)
            header->setStyleSheet(QStringLiteral("color: %1;").arg(kCaptionFolded.name()));
        RestackFormatDialog();
    }
}

void TForm_Informe1::RestackFormatDialog()
{
    // With the panel folded there is nothing to stack. The sections keep their heights, so those
    // left open come back open when the panel unfolds.
    if (Btn_FormatoDlg->property("Tag").toInt() != 1)
        return;
    // Neighbouring sections share a border: each starts on the last pixel row of the one before,
    // and the first on the last row of the header. With all eight folded the tops are 25, 41, 57
    // and so on, and the panel ends at 25 + 7 * 16 + 17 = 154.
    int top = kDialogHeader - 1;
    int bottom = kDialogHeader;
    for (QFrame *s : {PFD_Linea, PFD_Relleno, PFD_Texto, PFD_Alinear, PFD_Ordenar, PFD_Girar, PFD_Posicion, PFD_Plantilla}) {
        s->move(0, top);
        s->show();
        bottom = top + s->height();
        top = bottom - 1;
    }
    Panel_FormatoDlg->resize(kDialogWidth, bottom);
    // The background section lies over the stack, so it is raised again after the others are
    // shown, and the panel must be at least tall enough for it.
    if (PFD_RellnoFondo->isVisible()) {
        PFD_RellnoFondo->raise();
        Panel_FormatoDlg->resize(kDialogWidth, std::max(Panel_FormatoDlg->height(), Bottom(PFD_RellnoFondo)));
    }
}

// ---- Preparing for an object ------------------------------------------------------

void TForm_Informe1::PrepareFormatPanel(int tag, TGraphObject *object)
{
    // Sets the panel up for one object: the tag decides the caption and which sections apply, then
    // the values are read back. It also runs with the panel folded; the caption and the enabled
    // sections are then right, while the methods that need an open panel return early. With no
    // selection, an empty slide or command mode 0 nothing changes.
    if (!Btn_FormatoDlg || !object)
        return;
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const TGraphObjectList &selected = g.SelectedObjects();
    if (selected.IsEmpty() || g.Objects().IsEmpty() || g.CommandMode() == 0)
        return;
    // The background is tested before the number ranges. A tag that fits none of the three keeps
    // the caption it had.
    if (Tag::IsBackground(tag))
        Btn_FormatoDlg->setProperty("CaptionText", 8339);
    else if (tag >= -1 && tag <= 199)
        Btn_FormatoDlg->setProperty("CaptionText", 8340);
    else if (tag >= 200 && tag <= 299)
        Btn_FormatoDlg->setProperty("CaptionText", 8341);
    ApplyFormatPanelTexts();
    if (tag >= -1 && tag <= 199) {
        PFD_RellnoFondo->hide();
        PFD_Relleno->setEnabled(true);
        Edit_TextObjeto->clear();
        if (object->IsLink()) {
            // For a link the solid button stretches over its dash neighbour: 100 + 46 - 52 = 94
            // wide. The two arrow buttons split the place of Btn_Linea3, 23 pixels each at x 148
            // and 171. Btn_Linea2 and Btn_Linea3 are hidden but keep their geometry, so it can
            // still be measured.
            Btn_Linea1->resize(Btn_Linea2->x() + Btn_Linea2->width() - Btn_Linea1->x(), Btn_Linea1->height());
            for (QToolButton *b : {Btn_Linea0, Btn_Linea2, Btn_Linea3})
                b->hide();
            Btn_Linea1->show();
            Btn_LineaOrigen->show();
            Btn_LineaFinal->show();
            // The ends sit beside the widened button.
            Btn_LineaOrigen->move(Btn_Linea3->x(), Btn_Linea1->y());
            Btn_LineaFinal->move(Btn_Linea3->x() + Btn_Linea3->width() / 2, Btn_Linea1->y());
            Btn_LineaOrigen->resize(Btn_Linea3->width() / 2, Btn_Linea1->height());
            Btn_LineaFinal->resize(Btn_Linea3->width() / 2, Btn_Linea1->height());
        } else if (object->IsNode()) {
            // Undoes the stretching done for a link; Btn_Linea0 is not resized here, so its width
            // is the original one.
            Btn_Linea1->resize(Btn_Linea0->width(), Btn_Linea1->height());
            for (QToolButton *b : {Btn_Linea0, Btn_Linea1, Btn_Linea2, Btn_Linea3})
                b->show();
            Btn_LineaOrigen->hide();
            Btn_LineaFinal->hide();
        }
        // Several objects have no common values to show, so the controls keep what they had and no
        // section is folded or disabled. The line buttons above already follow the object passed
        // in.
        if (selected.Count() > 1)
            return;
        // The values are read before sections are folded below, as three of these methods skip a
        // closed section. A node then loses the rotation section, a link the fill and position
        // sections; each is folded before it is disabled, so that no open but dead section is
        // left.
        GetLinea();
        GetPosicion();
        GetTexto();
        GetRelleno();
        if (selected[0]->IsNode()) {
            PFD_Relleno->setEnabled(true);
            PFD_Posicion->setEnabled(true);
            SetFormatSectionExpanded(PFD_Girar, false);
            PFD_Girar->setEnabled(false);
        } else {
            SetFormatSectionExpanded(PFD_Relleno, false);
            SetFormatSectionExpanded(PFD_Posicion, false);
            PFD_Relleno->setEnabled(false);
            PFD_Posicion->setEnabled(false);
            PFD_Girar->setEnabled(true);
        }
        RestackFormatDialog();
    } else if (tag >= 200 && tag <= 299) {
        // Objects with these tags get no read-back here: the fill is closed and disabled, and
        // rotation is allowed.
        SetFormatSectionExpanded(PFD_Relleno, false);
        PFD_Relleno->setEnabled(false);
        PFD_Girar->setEnabled(true);
    } else if (Tag::IsBackground(tag)) {
        // Covers the stacked sections from the row where the first of them starts. An unfolded
        // panel is cut to the end of this section, 25 + 118 = 143; a folded one, as high as the
        // bar, is left alone.
        PFD_RellnoFondo->move(0, kDialogHeader - 1);
        PFD_RellnoFondo->show();
        PFD_RellnoFondo->raise();
        if (Panel_FormatoDlg->height() > PanelBotonesDiapo->height())
            Panel_FormatoDlg->resize(kDialogWidth, Bottom(PFD_RellnoFondo));
    }
}

// ---- Reading an object back ---------------------------------------------------------

namespace {

// Suspends the write-back handlers for as long as it lives.
struct SuspendOutlineChange {
    // The flag is cleared at the end, not put back to its earlier value, so two of these must not
    // be nested: the inner one would switch the handlers on while the outer one still needs them
    // off. Grosor_LineaChange, cbxFontNameChange and cbxFontSizeChange test the flag.
    explicit SuspendOutlineChange(bool &flag) : m_flag(flag) { m_flag = true; }
    ~SuspendOutlineChange() { m_flag = false; }
    bool &m_flag;
};

} // namespace

void TForm_Informe1::GetLinea()
{
    // Reads only into an open panel and an open section, and only from a single object. The guard
    // below keeps the setValue calls from writing the pen straight back through
    // Grosor_LineaChange.
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    if (Panel_FormatoDlg->height() == PanelBotonesDiapo->height() || !FormatSectionExpanded(PFD_Linea)
        || selected.Count() != 1)
        return;
    SuspendOutlineChange guard(OutlineChangeSuspended);
    TGraphObject *o = selected[0];
    const TGraphPen pen = o->Pen();
    const QColor colour = GraphColor(pen.Color);
    auto showBar = [&](int height) {
        LineaHeight->resize(LineaHeight->width(), height);
        // Centres the bar on the thickness box. With the box at y 20 and 22 high, a thickness of 3
        // puts it at 20 + 11 - 1 = 30. The bar is held to 30 pixels even if the box says 50, and
        // then runs from 16 to 46, where the style buttons start.
        LineaHeight->move(LineaHeight->x(), Grosor_Linea->y() + Grosor_Linea->height() / 2 - height / 2);
        LineaHeight->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
        LineaHeight->show();
        SetSwatchColor(Color_Linea, colour);
        Color_Linea->show();
    };
    switch (pen.Style) {
    case TPenStyle::psSolid:
        Btn_Linea1->setChecked(true);
        Grosor_Linea->setEnabled(true);
        // A solid pen of width 0 is shown as 1, because 0 in this box stands for no line.
        Grosor_Linea->setValue(std::max(1, pen.Width));
        showBar(Grosor_Linea->value() < 30 ? Grosor_Linea->value() : 30);
        break;
    case TPenStyle::psDash:
    case TPenStyle::psDot:
        (pen.Style == TPenStyle::psDash ? Btn_Linea2 : Btn_Linea3)->setChecked(true);
        // Dashed and dotted lines are kept one pixel wide, so the box shows 1 and is locked.
        // Set_Linea writes the same width.
        Grosor_Linea->setValue(1);
        Grosor_Linea->setEnabled(false);
        showBar(1);
        break;
    case TPenStyle::psClear:
        Btn_Linea0->setChecked(true);
        Grosor_Linea->setValue(0);
        Grosor_Linea->setEnabled(false);
        LineaHeight->hide();
        Color_Linea->hide();
        break;
    default:
        break;
    }
    if (o->IsLink()) {
        const auto *link = static_cast<const TGraphLink *>(o);
        // The buttons know only two states, so an end of whatever style other than lsNone shows as
        // pressed.
        Btn_LineaOrigen->setChecked(link->BeginStyle() != TLinkBeginEndStyle::lsNone);
        Btn_LineaFinal->setChecked(link->EndStyle() != TLinkBeginEndStyle::lsNone);
    }
}

void TForm_Informe1::GetPosicion()
{
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    if (!Btn_Pos_X || selected.IsEmpty() || Panel_FormatoDlg->height() == PanelBotonesDiapo->height()
        || !FormatSectionExpanded(PFD_Posicion))
        return;
    // Unlike the line and the text, this works for several objects too: the numbers describe the
    // extent of the whole selection. The lock button is set before the test below, so it is right
    // even when the numbers are cleared.
    const SelectionExtent e = ReadSelectionExtent(selected);
    (e.lockInFront ? Btn_Bloqueado : Btn_DesBloqueado)->raise();
    // Cleared only when both are negative; an object partly off one edge, say x -5 and y 10, still
    // shows its numbers. Height and width are differences, so y 40 and bottom 140 show 100.
    if (e.x < 0 && e.y < 0) {
        for (QLabel *l : {Btn_Pos_X, Btn_Pos_Y, Btn_Height, Btn_Width})
            l->clear();
        return;
    }
    Btn_Pos_X->setText(QStringLiteral("  %1").arg(e.x));
    Btn_Pos_Y->setText(QStringLiteral("  %1").arg(e.y));
    Btn_Height->setText(QStringLiteral("  %1").arg(e.bottom - e.y));
    Btn_Width->setText(QStringLiteral("  %1").arg(e.right - e.x));
}

void TForm_Informe1::GetTexto()
{
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    if (Panel_FormatoDlg->height() == PanelBotonesDiapo->height() || !FormatSectionExpanded(PFD_Texto)
        || selected.Count() != 1)
        return;
    SuspendOutlineChange guard(OutlineChangeSuspended);
    TGraphObject *o = selected[0];
    const TGraphFont font = o->Font();
    cbxFontName->setEditText(font.Name);
    const int size = FontSizeOfHeight(font.Height);
    // Set by hand because cbxFontSizeChange, which would keep it up to date, returns early while
    // the guard is alive. Without this line the next fill or font colour change would apply the
    // previous object's size.
    cbxFontSize->setProperty("Tag", size);
    cbxFontSize->setEditText(QString::number(size));
    SetSwatchColor(Color_Fuente, GraphColor(font.Color));
    Btn_Font_Negrita->setChecked(font.Style.Has(TFontStyle::fsBold));
    Btn_Font_Cursiva->setChecked(font.Style.Has(TFontStyle::fsItalic));
    Btn_Font_Subrayada->setChecked(font.Style.Has(TFontStyle::fsUnderline));
    // Only nodes have an alignment and a layout, so for a link the buttons keep their last state.
    // Values other than the two tested fall to the centre and middle buttons.
    if (o->IsNode()) {
        const auto *n = static_cast<const TGraphNode *>(o);
        (n->Alignment() == TAlignment::taLeftJustify    ? Btn_Font_Left
         : n->Alignment() == TAlignment::taRightJustify ? Btn_Font_Rigth
                                                        : Btn_Font_Center)->setChecked(true);
        (n->Layout() == TTextLayout::tlTop      ? Btn_Font_Up
         : n->Layout() == TTextLayout::tlBottom ? Btn_Font_Down
                                                : Btn_Font_Middle)->setChecked(true);
    }
    Edit_TextObjeto->setPlainText(o->Text());
}

void TForm_Informe1::GetRelleno()
{
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    // Has no test for an open panel, so the fill controls follow the first selected object even
    // while folded. Only the margins further down depend on the section's height.
    if (selected.IsEmpty())
        return;
    TGraphObject *o = selected[0];
    SetSwatchColor(Color_Relleno, GraphColor(o->Brush().Color));
    Relleno_Trasparente->setProperty("Tag", 1);
    const auto *node = o->IsNode() ? static_cast<const TGraphNode *>(o) : nullptr;
    // The swatch holds the object's colour only if the node shows its background; otherwise, and
    // for a link, it is set to white and the object counts as transparent.
    if (node && node->NodeOptions().Has(TGraphNodeOption::gnoShowBackground)) {
        Relleno_Trasparente->setChecked(false);
    } else {
        Relleno_Trasparente->setChecked(true);
        SetSwatchColor(Color_Relleno, Qt::white);
    }
    Relleno_Trasparente->setProperty("Tag", 0);
    // Taller than 46 + 20 + 10 = 76 means that Btn_MargenImagen has opened the margin boxes.
    // FSE_Up's "Tag" blocks FSE_UpChange meanwhile: each setValue would otherwise write a half
    // loaded set of margins into the node and mark the slide as modified.
    if (node && PFD_Relleno->height() > Bottom(Relleno_Trasparente) + 10) {
        FSE_Up->setProperty("Tag", 1);
        const TBackgroundMargins m = node->BackgroundMargins();
        FSE_Up->setValue(m.Top);
        FSE_Left->setValue(m.Left);
        FSE_Rigth->setValue(m.Right);
        FSE_Down->setValue(m.Bottom);
        FSE_Up->setProperty("Tag", 0);
    }
}

// ---- Writing the sections into the selection ---------------------------------------

TPenStyle TForm_Informe1::FollowLineStyleButtons()
{
    // Makes the thickness box, the preview bar and the colour button agree with the pressed style,
    // and returns that style. It touches only the panel, not the slide, so
    // TakeVisibleLineForDrawing can use it alone and Set_Linea can run it before looking at the
    // selection.
    const QColor colour = SwatchColor(Color_Linea);
    auto placeBar = [&](int height) {
        LineaHeight->resize(LineaHeight->width(), height);
        LineaHeight->move(LineaHeight->x(), Grosor_Linea->y() + Grosor_Linea->height() / 2 - height / 2);
        LineaHeight->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
        LineaHeight->show();
        Color_Linea->show();
    };
    const TPenStyle style = PenStyleOfButtons(Btn_Linea0, Btn_Linea2, Btn_Linea3);
    SuspendOutlineChange guard(OutlineChangeSuspended);
    // No line puts the box at 0 and hides the colour, though the swatch keeps it for later. The
    // thickness isn't remembered: going from solid 5 to no line and back to solid gives 1, through
    // the raise from 0 in the next branch.
    if (style == TPenStyle::psClear) {
        Grosor_Linea->setValue(0);
        Grosor_Linea->setEnabled(false);
        LineaHeight->hide();
        Color_Linea->hide();
    } else if (style == TPenStyle::psSolid) {
        Grosor_Linea->setEnabled(true);
        if (Grosor_Linea->value() <= 0)
            Grosor_Linea->setValue(1);
        placeBar(std::min(30, Grosor_Linea->value()));
    } else {
        Grosor_Linea->setValue(1);
        Grosor_Linea->setEnabled(false);
        placeBar(1);
    }
    return style;
}

void TForm_Informe1::TakeVisibleLineForDrawing()
{
    if (PenStyleOfButtons(Btn_Linea0, Btn_Linea2, Btn_Linea3) != TPenStyle::psClear)
        return;
    // Pressing the button from code releases Btn_Linea0 but emits no clicked, so Set_Linea doesn't
    // run and the selected objects keep their pens. FollowLineStyleButtons then raises the
    // thickness from 0 to 1.
    Btn_Linea1->setChecked(true);
    FollowLineStyleButtons();
}

void TForm_Informe1::Set_Linea()
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const TGraphObjectList &selected = g.SelectedObjects();
    const QColor colour = SwatchColor(Color_Linea);
    // The controls follow the style button even without a selection.
    const TPenStyle style = FollowLineStyleButtons();
    if (selected.IsEmpty())
        return;
    g.BeginUpdate();
    for (TGraphObject *o : selected) {
        o->BeginUpdate();
        TGraphPen pen = o->Pen();
        pen.Color = QColorToColorValue(colour);
        pen.Style = style;
        // A solid line takes the width of the box, dashed and dotted lines take 1, and a cleared
        // pen keeps the width it had.
        if (style == TPenStyle::psSolid)
            pen.Width = Grosor_Linea->value();
        else if (style != TPenStyle::psClear)
            pen.Width = 1;
        o->SetPen(pen);
        o->EndUpdate();
        if (o->IsLink()) {
            auto *link = static_cast<TGraphLink *>(o);
            // A pressed end button gives the simple arrow and a released one gives no arrow. Both
            // ends are written whichever line control was used, so in a selection of several links
            // they all get the same ends.
            link->SetBeginStyle(Btn_LineaOrigen->isChecked() ? TLinkBeginEndStyle::lsArrowSimple : TLinkBeginEndStyle::lsNone);
            link->SetEndStyle(Btn_LineaFinal->isChecked() ? TLinkBeginEndStyle::lsArrowSimple : TLinkBeginEndStyle::lsNone);
        }
    }
    g.EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::Grosor_LineaChange()
{
    // FollowLineStyleButtons changes this box itself, under the guard. Without the test its
    // setValue would come back here and start Set_Linea again in the middle of the first run.
    if (OutlineChangeSuspended)
        return;
    // Stepping down from 1 to 0 turns the line off: Btn_Linea0 is pressed, and Set_Linea then
    // clears the pens and locks the box.
    if (Grosor_Linea->value() <= 0)
        Btn_Linea0->setChecked(true);
    Set_Linea();
}

void TForm_Informe1::ApplyFormatPanelToSelection()
{
    // Writes the panel's fill, line and font into the whole selection, not just the value that was
    // changed. With several objects selected, differences between them in these properties are
    // levelled to what the panel shows. Alignment, text and link ends are left alone.
    TDiagramGraph &g = SG_Diapositiva->Graph();
    const TGraphObjectList &selected = g.SelectedObjects();
    if (selected.IsEmpty())
        return;
    const TColor fill = QColorToColorValue(SwatchColor(Color_Relleno));
    g.BeginUpdate();
    for (TGraphObject *o : selected) {
        o->BeginUpdate();
        // Objects that are not nodes stay with this clear brush. For a node it is replaced further
        // down according to Relleno_Trasparente.
        o->SetBrush({fill, TBrushStyle::bsClear});
        TGraphPen pen = o->Pen();
        pen.Color = QColorToColorValue(SwatchColor(Color_Linea));
        pen.Width = Grosor_Linea->value();
        pen.Style = PenStyleOfButtons(Btn_Linea0, Btn_Linea2, Btn_Linea3);
        o->SetPen(pen);
        TGraphFont font = o->Font();
        font.Name = cbxFontName->currentText();
        // Uses the last valid size kept in "Tag", so an empty or unfinished text in the size box
        // does no harm here.
        font.Height = FontHeightOfSize(cbxFontSize->property("Tag").toInt());
        font.Color = QColorToColorValue(SwatchColor(Color_Fuente));
        const struct {
            QToolButton *button;
            TFontStyle style;
        } styles[] = {{Btn_Font_Negrita, TFontStyle::fsBold},
                      {Btn_Font_Cursiva, TFontStyle::fsItalic},
                      {Btn_Font_Subrayada, TFontStyle::fsUnderline}};
        for (const auto &s : styles) {
            if (s.button->isChecked())
                font.Style.Include(s.style);
            else
                font.Style.Exclude(s.style);
        }
        o->SetFont(font);
        if (o->IsNode()) {
            auto *n = static_cast<TGraphNode *>(o);
            TGraphNodeOptions options = n->NodeOptions();
            // Transparent also removes the node's background picture. With the box cleared the
            // picture is kept and the colour goes in as a solid brush.
            if (Relleno_Trasparente->isChecked()) {
                n->SetBrush({fill, TBrushStyle::bsClear});
                n->SetBackground({});
                options.Exclude(TGraphNodeOption::gnoShowBackground);
            } else {
                n->SetBrush({fill, TBrushStyle::bsSolid});
                options.Include(TGraphNodeOption::gnoShowBackground);
            }
            n->SetNodeOptions(options);
        }
        o->EndUpdate();
    }
    g.EndUpdate();
    SetSlideModified(true);
}

// ---- Fill controls ------------------------------------------------------------------

namespace {

// The colour dialog on a starting colour; no value when cancelled.
std::optional<QColor> ChooseColour(QObject *owner, const QColor &start)
{
    // Pending events are handled before the dialog opens, so the selection may change during this
    // call. The callers look at the selected objects only after it has returned.
    QApplication::processEvents();
    TrimWorkingSet();
    ColorDialog dialog(QStringLiteral("ColorDialog1"), owner);
    dialog.Color = start;
    if (!dialog.Execute())
        return std::nullopt;
    return dialog.Color;
}

} // namespace

void TForm_Informe1::Color_RellenoClick()
{
    if (const auto c = ChooseColour(this, SwatchColor(Color_Relleno))) {
        // The swatch is changed first because ApplyFormatPanelToSelection takes its colours from
        // the swatches. The font colour goes the same way; the line colour goes through Set_Linea,
        // which leaves fill and font untouched.
        SetSwatchColor(Color_Relleno, *c);
        ApplyFormatPanelToSelection();
    }
}

void TForm_Informe1::Color_LineaClick()
{
    if (const auto c = ChooseColour(this, SwatchColor(Color_Linea))) {
        SetSwatchColor(Color_Linea, *c);
        Set_Linea();
    }
}

void TForm_Informe1::Color_FuenteClick()
{
    if (const auto c = ChooseColour(this, SwatchColor(Color_Fuente))) {
        SetSwatchColor(Color_Fuente, *c);
        ApplyFormatPanelToSelection();
    }
}

namespace {

// The picture-open dialog; the chosen file, or nothing when cancelled.
QString ChoosePicture(QObject *owner, const QString &folder)
{
    FileDialog dialog(DialogKind::OpenPicture, QStringLiteral("OpenPictureDialog"), owner);
    dialog.Title = LangText[8342];
    // Labels and patterns take turns, and the dialog text is their join with a bar, so an entry
    // must be added or removed as a pair. Several patterns within one entry are separated by
    // semicolons.
    dialog.Filter = QStringList{LangText[8135], QStringLiteral("*.bmp;*.jpg;*.jpeg;*.ico;*.wmf;*.emf"), LangText[8136],
                                QStringLiteral("*.bmp"), QStringLiteral("JPEG"), QStringLiteral("*.jpg;*.jpeg"),
                                LangText[8137], QStringLiteral("*.ico"), LangText[8138], QStringLiteral("*.wmf;*.emf")}
                        .join(u'|');
    dialog.InitialDir = folder;
    return dialog.Execute() ? dialog.FileName : QString();
}

// The picture the user chooses for a node; empty when cancelled, and when the
// file can't be read (said, and nothing changes).
TGraphPicture AskNodePicture(QObject *owner, const QString &folder)
{
    const QString file = ChoosePicture(owner, folder);
    if (file.isEmpty())
        return {};
    const TGraphPicture picture = ReadNodePicture(file);
    if (picture.IsEmpty())
        ShowMessage(MsgIcon::Warning, LangText[1049], LangText[1004]);
    return picture;
}

} // namespace

void TForm_Informe1::Btn_ImageRellenoClick()
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (g.SelectedObjects().IsEmpty())
        return;
    // Asked once, before the update begins, and then given to every selected node; links are
    // passed over. Cancelling and an unreadable file both come back empty and leave the slide
    // unmodified.
    const TGraphPicture picture = AskNodePicture(this, CurrentReportFolder);
    if (picture.IsEmpty())
        return;
    g.BeginUpdate();
    for (TGraphObject *o : g.SelectedObjects())
        if (o->IsNode())
            static_cast<TGraphNode *>(o)->SetBackground(picture);
    g.EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::Relleno_TrasparenteClick()
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (g.SelectedObjects().IsEmpty() || Relleno_Trasparente->property("Tag").toInt() != 0)
        return;
    const bool clear = Relleno_Trasparente->isChecked();
    g.BeginUpdate();
    for (TGraphObject *o : g.SelectedObjects()) {
        if (!o->IsNode())
            continue;
        auto *n = static_cast<TGraphNode *>(o);
        n->BeginUpdate();
        TGraphNodeOptions options = n->NodeOptions();
        // Making a node transparent drops its picture for good: clearing the box again brings back
        // only a solid brush in the swatch's colour.
        if (clear) {
            n->SetBrush({clWhite, TBrushStyle::bsClear});
            n->SetBackground({});
            options.Exclude(TGraphNodeOption::gnoShowBackground);
        } else {
            n->SetBrush({TColor(QColorToColorValue(SwatchColor(Color_Relleno))), TBrushStyle::bsSolid});
            options.Include(TGraphNodeOption::gnoShowBackground);
        }
        n->SetNodeOptions(options);
        n->EndUpdate();
    }
    g.EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::Image_ProporcionalClick(bool shift)
{
    TDiagramGraph &g = SG_Diapositiva->Graph();
    // Acts when the box is ticked; clearing it leaves the sizes as they are.
    if (g.SelectedObjects().IsEmpty() || !Image_Proporcional->isChecked())
        return;
    g.BeginUpdate();
    for (TGraphObject *o : g.SelectedObjects()) {
        if (!o->IsNode())
            continue;
        auto *n = static_cast<TGraphNode *>(o);
        if (n->Background().IsEmpty())
            continue;
        const QSize picture = n->Background().ToImage().size();
        // A picture without a size gives no proportion: the node keeps its own.
        if (picture.width() <= 0 || picture.height() <= 0)
            continue;
        int width = n->Width(), height = n->Height();
        // With Shift the node takes the picture's own size plus one pixel each way. Otherwise the
        // height stays and the width follows: a 400 by 300 picture in a node 150 high gives 400 *
        // 150 / 300 = 200. The product is taken in 64 bits so that large pictures can't overflow
        // an int.
        if (shift) {
            width = picture.width() + 1;
            height = picture.height() + 1;
        } else {
            width = int(qint64(picture.width()) * n->Height() / picture.height());
        }
        // Keeps the horizontal centre: a node at left 100 and 100 wide that grows to 200 moves to
        // 100 + 50 - 100 = 50. The top doesn't move.
        const int left = n->Left() + n->Width() / 2 - width / 2;
        // Raised only around SetBounds, so it marks this resize and no other.
        ProportionalSizing = true;
        n->SetBounds(left, n->Top(), width, height);
        ProportionalSizing = false;
    }
    g.EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::FSE_UpChange()
{
    if (FSE_Up->property("Tag").toInt() == 1)
        return;
    TDiagramGraph &g = SG_Diapositiva->Graph();
    if (g.SelectedObjects().IsEmpty())
        return;
    // Margins are written as a set of four, so changing one box gives every selected node the
    // values of the other three as well.
    TBackgroundMargins m;
    m.Left = FSE_Left->value();
    m.Top = FSE_Up->value();
    m.Right = FSE_Rigth->value();
    m.Bottom = FSE_Down->value();
    g.BeginUpdate();
    for (TGraphObject *o : g.SelectedObjects())
        if (o->IsNode())
            static_cast<TGraphNode *>(o)->SetBackgroundMargins(m);
    g.EndUpdate();
    SetSlideModified(true);
}

// ---- Text controls ------------------------------------------------------------------

void TForm_Informe1::cbxFontNameChange()
{
    // GetTexto puts the object's font name into the box under the guard; the name then came from
    // the object and needn't be written back.
    if (OutlineChangeSuspended)
        return;
    ForEachSlideObject(6, true);
    SetSlideModified(true);
}

void TForm_Informe1::cbxFontSizeChange()
{
    if (OutlineChangeSuspended)
        return;
    bool ok = false;
    const int size = cbxFontSize->currentText().trimmed().toInt(&ok);
    // A text that is no number keeps the size there was, and it is applied again.
    if (ok && size > 0)
        cbxFontSize->setProperty("Tag", size);
    ForEachSlideObject(7, true);
    SetSlideModified(true);
}

// ---- Copy format ----------------------------------------------------------------------

void TForm_Informe1::CaptureCopiedFormat(TGraphObject *object)
{
    // Only a single selected object can be a source; otherwise CopiedFormatFields keeps what it
    // held. The leading :: is needed because this method hides the free function of the same name.
    if (SG_Diapositiva->Graph().SelectedObjects().Count() == 1)
        ::CaptureCopiedFormat(object, CopiedFormatFields);
}

void TForm_Informe1::ApplyCopiedFormat(TGraphObject *object)
{
    ::ApplyCopiedFormat(object, CopiedFormatFields);
    SetSlideModified(true);
}

void TForm_Informe1::Btn_CopyFormatMouseDown(bool doubleClick)
{
    // "Tag" 1 stands for a single use and 2 for the state set by a double click, which
    // Btn_CopyFormatMouseLeave keeps pressed. Everything here is set by hand, since
    // FormatPanelEvent keeps the mouse events from the button.
    Btn_CopyFormat->raise();
    const TGraphObjectList &selected = SG_Diapositiva->Graph().SelectedObjects();
    // Nothing is captured here because the press before the double click has already been through
    // the branch below. Starting released, that press captures the format and checks the button,
    // and this call then only changes "Tag" to 2.
    if (selected.Count() == 1 && doubleClick) {
        Btn_CopyFormat->setProperty("Tag", 2);
        Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(69)));
        Btn_CopyFormat->setChecked(true);
        return;
    }
    if (selected.Count() == 1) {
        Btn_CopyFormat->setProperty("Tag", 1);
        // A press on an active button ends the copying, also after a double click, as "Tag" has
        // just gone back to 1. The captured fields aren't cleared.
        if (Btn_CopyFormat->isChecked()) {
            Btn_CopyFormat->setChecked(false);
            Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(68)));
        } else {
            Btn_CopyFormat->setChecked(true);
            Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(69)));
            CaptureCopiedFormat(selected[0]);
        }
        return;
    }
    // No object or several: the button is released before the message opens, so it doesn't look
    // active behind it.
    Btn_CopyFormat->setChecked(false);
    Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(68)));
    ShowMessage(MsgIcon::Information,
                selected.Count() > 1
                    ? LangText[8343]
                    : LangText[8344],
                LangText[1004]);
    Btn_CopyFormat->setProperty("Tag", 1);
}

void TForm_Informe1::Btn_CopyFormatMouseEnter()
{
    Btn_CopyFormat->raise();
    Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(69)));
}

void TForm_Informe1::Btn_CopyFormatMouseLeave()
{
    // After a double click the button is pressed again on leaving. The picture is then chosen from
    // the checked state, which undoes the lit picture set on entering.
    if (Btn_CopyFormat->property("Tag").toInt() == 2)
        Btn_CopyFormat->setChecked(true);
    Btn_CopyFormat->setIcon(QIcon(ImageList_Btn.Get(Btn_CopyFormat->isChecked() ? 69 : 68)));
}

// ---- Slide background -----------------------------------------------------------------

void TForm_Informe1::ChangeSlideBackground(int lockOwner, const std::function<void(TGraphNode *)> &change)
{
    // Shared frame for the colour and the picture: it locks redrawing, gives the background node a
    // solid brush and no outline, lets the caller's function do its part and saves the slide. The
    // lock is released when the method ends, after EndUpdate, so the steps in between aren't
    // drawn.
    TDiagramGraph &g = SG_Diapositiva->Graph();
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), lockOwner, this);
    g.BeginUpdate();
    if (FRB_AplicarFondoDiapoActual->isChecked()) {
        const TGraphObjectList &selected = g.SelectedObjects();
        // The change reaches an object only if it is the single selected one and is the background
        // node, so an ordinary object can't be altered by these buttons.
        if (selected.Count() == 1 && selected[0]->Tag() == Tag::Background && selected[0]->IsNode()) {
            auto *n = static_cast<TGraphNode *>(selected[0]);
            n->BeginUpdate();
            TGraphBrush brush = n->Brush();
            brush.Style = TBrushStyle::bsSolid;
            n->SetBrush(brush);
            TGraphPen pen = n->Pen();
            pen.Style = TPenStyle::psClear;
            n->SetPen(pen);
            // Called after the common brush and pen are in place, so the caller's function has the
            // last word and may replace the brush. It runs before this method returns, which lets
            // the callers capture their local variables by reference.
            change(n);
            n->EndUpdate();
        }
        SetSlideModified(true);
        SaveCurrentSlide(WindowMode(), CurrentSlideFile);
    }
    g.EndUpdate();
    SetSlideModified(true);
}

void TForm_Informe1::Btn_ColorFondoClick()
{
    const auto chosen = ChooseColour(this, SwatchColor(Color_Relleno));
    if (!chosen)
        return;
    ChangeSlideBackground(33, [&](TGraphNode *n) {
        n->SetBrush({TColor(QColorToColorValue(*chosen)), TBrushStyle::bsSolid});
        // An empty picture takes away an earlier one, leaving just the chosen colour.
        n->SetBackground({});
    });
}

void TForm_Informe1::Btn_InsertImageFondoClick()
{
    if (SG_Diapositiva->Graph().SelectedObjects().IsEmpty())
        return;
    const TGraphPicture picture = AskNodePicture(this, CurrentReportFolder);
    if (picture.IsEmpty())
        return;
    ChangeSlideBackground(35, [&](TGraphNode *n) {
        // Replaces the node's whole set of options instead of adding to it, so showing the
        // background is the only one left on.
        n->SetNodeOptions({TGraphNodeOption::gnoShowBackground});
        n->SetBackground(picture);
    });
}

void TForm_Informe1::FRB_AplicarFondoTodasMouseUp()
{
    ShowToolInDevelopment();
    FRB_AplicarFondoDiapoActual->setChecked(true);
}
