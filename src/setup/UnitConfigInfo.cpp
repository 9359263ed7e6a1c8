// The wizard's first page, match data: the analysis file block (proposed
// file name, date, time, author, organisation and the file lock), the two
// team blocks' names, the score, the competition with its logo, the match
// date, the place and the observations. Every value is a label with an edit
// (or combo) that opens over it; leaving the edit copies its text back.
#include "setup/UnitConfig.h"
#include "platform/Cp1252.h"
#include "setup/UnitConfigParts.h"
#include "setup/SetupRules.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemHelpers.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamSeasonText.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

using namespace ConfigParts;

namespace {
// Blocks of the page (811 x 400): a left margin of 8 and 8 between blocks.
constexpr int kMargin = 8;
// The value row starts at 26 and is 28 high, so it ends at 54 and leaves 8 pixels, the page
// margin, below it in a block of 62.
constexpr int kCaptionHeight = 20;
constexpr int kValueTop = 26;
constexpr int kValueHeight = 28;
constexpr int kFieldCaptionHeight = 18;
constexpr int kFieldHeight = 44;
constexpr int kBlockHeight = 62;
// Two wide blocks, a narrow one and four margins fill the page's width exactly: 330 + 119 + 330 +
// 4 * 8 = 811. Changing one width means changing another, or the last column runs past the page.
constexpr int kWideBlock = 330;
constexpr int kNarrowBlock = 119;

// The observations memo also takes this colour while it is idle, so that it blends into its block.
const QColor kBlockColour(0xF7, 0xF7, 0xF7);
const QColor kBlockBorder(0xC8, 0xC8, 0xC8);
const QColor kFieldBorder(0x7A, 0x7A, 0x7A);    // the edits' border

// A block of the page: its panel and its caption along the top.
QFrame *makeBlock(QWidget *parent, const char *name, const char *captionName, int captionHeight = kCaptionHeight,
                  QLabel **caption = nullptr)
{
    QFrame *block = MakeFlatPanel(parent, name, kBlockColour, kBlockBorder);
    auto *title = MakeNamed<QLabel>(block, captionName);
    // The width of 100 is provisional: the resize hook below sets the real one, the block's width
    // less 2, whenever the block changes size.
    title->setGeometry(1, 1, 100, captionHeight - 2);
    title->setStyleSheet(QStringLiteral("QLabel{color:#505050; padding-left:4px;}"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    // The caption spans its block.
    OnEventDo(block, QEvent::Resize, [block, title] { title->resize(block->width() - 2, title->height()); });
    // Only callers that later resize or reword the caption ask for its pointer; the others leave
    // it to the block, which owns it.
    if (caption)
        *caption = title;
    return block;
}

// A clickable value. The grow argument is added to the point size of the label's own font, which
// must therefore be set in points: QFont::pointSize gives -1 for a font sized in pixels.
ClickLabel *makeValueLabel(QWidget *parent, const char *name, bool bold = false, int grow = 1)
{
    auto *label = MakeNamed<ClickLabel>(parent, name);
    label->setCursor(Qt::PointingHandCursor);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + grow);
    f.setBold(bold);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("QLabel{padding-left:4px; color:#202020;}"));
    return label;
}

QComboBox *makeValueCombo(QWidget *parent, const char *name)
{
    auto *combo = MakeNamed<QComboBox>(parent, name);
    // Must stay editable: the callers use lineEdit() and completer(), and both are null in a combo
    // that is not.
    combo->setEditable(true);
    // Typed names stay typed: nothing is added to the list by Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    return combo;
}

// The score memo is a multi-line widget used as one line, so only its first block counts, even if
// a text with several lines gets in. A document has at least one block, so an empty memo gives an
// empty string.
QString firstLine(const QPlainTextEdit *memo)
{
    return memo->document()->firstBlock().text();
}

// The key presses that edit a box's text (typing, Backspace, paste, cut).
bool editsText(const QKeyEvent *k)
{
    // These keys are tested by name because their text is a control character or empty, which the
    // printable test below would let pass as no edit.
    if (k->key() == Qt::Key_Backspace || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut))
        return true;
    // Arrows and modifier keys bring no text and Enter brings an unprintable one, so none of them
    // counts as an edit.
    const QString text = k->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

// ---------------------------------------------------------------- building

void TFormConfig::BuildInfoPage()
{
    // Builds the widgets once, in three steps: create and connect them, then give the blocks their
    // sizes and columns, then expand the file block, which sets the rows. The last step moves
    // every block, so it needs all of them to exist.
    QWidget *page = PanelConfig_Info;
    const int blockWidth = page->width() - 2 * kMargin;

    // The analysis file block: title with the expand and collapse buttons,
    // then two rows of fields.
    Panel_ArchivoLumo = MakeFlatPanel(page, "Panel_ArchivoLumo", kBlockColour, kBlockBorder);
    Panel_ArchivoLumo->move(kMargin, kMargin);
    Panel2_ArchivoLumo = MakeCaption(Panel_ArchivoLumo, "Panel2_ArchivoLumo", LangText[9000]);
    Panel2_ArchivoLumo->setGeometry(0, 0, blockWidth, kCaptionHeight + 2);
    // The two buttons share one rectangle at the right end of the title, and the click handlers
    // keep just one of them visible. On a title 795 wide they start at 773 and end 2 pixels before
    // the edge.
    Btn_MostrarArchivoLumo = MakeNamed<QToolButton>(Panel2_ArchivoLumo, "Btn_MostrarArchivoLumo");
    Btn_OcultarArchivoLumo = MakeNamed<QToolButton>(Panel2_ArchivoLumo, "Btn_OcultarArchivoLumo");
    Btn_MostrarArchivoLumo->setIcon(Glyph(QStringLiteral("arrow-down"), QSize(16, 16), Qt::white));
    Btn_OcultarArchivoLumo->setIcon(Glyph(QStringLiteral("arrow-up"), QSize(16, 16), Qt::white));
    for (QToolButton *b : {Btn_MostrarArchivoLumo, Btn_OcultarArchivoLumo}) {
        b->setGeometry(blockWidth - kCaptionHeight - 2, 1, kCaptionHeight, kCaptionHeight);
        // A lighter title under the pointer, so that the white arrow stays seen.
        b->setStyleSheet(QStringLiteral("QToolButton{border:none; background:transparent;}"
                                        "QToolButton:hover{background:rgba(255,255,255,60);}"));
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(Btn_MostrarArchivoLumo, &QToolButton::clicked, this, &TFormConfig::Btn_MostrarArchivoLumoClick);
    connect(Btn_OcultarArchivoLumo, &QToolButton::clicked, this, &TFormConfig::Btn_OcultarArchivoLumoClick);

    // Each row stores the new panel through a pointer to its member. The numbers are fixed for a
    // block of 795: the first row is 8 + 499, 515 + 132 and 655 + 132, the second 8 + 389 and 405
    // + 382. Both end at 787, one margin before the edge.
    const struct {
        QFrame **panel;
        const char *name, *caption;
        int x, y, width;
    } fields[] = {
        {&Panel_NombreArcchivo, "Panel_NombreArcchivo", "Panel2_NombreArchivo", kMargin, 30, 499},
        {&Panel_FechaArchivo, "Panel_FechaArchivo", "Panel2_FechaArchivo", 515, 30, 132},
        {&Panel_HoraArchivo, "Panel_HoraArchivo", "Panel2_HoraArchivo", 655, 30, 132},
        {&Panel_Autor, "Panel_Autor", "Panel2_Autor", kMargin, 80, 389},
        {&Panel_Organizacion, "Panel_Organizacion", "Panel2_Organizacion", 405, 80, 382},
    };
    for (const auto &f : fields) {
        QLabel *caption = nullptr;
        *f.panel = makeBlock(Panel_ArchivoLumo, f.name, f.caption, kFieldCaptionHeight, &caption);
        (*f.panel)->setStyleSheet(QStringLiteral("QFrame#%1{background:white; border:1px solid #dcdcdc;}")
                                      .arg(QLatin1String(f.name)));
        (*f.panel)->setGeometry(f.x, f.y, f.width, kFieldHeight);
        // Only this caption is kept, because ShowInfoPage resizes it later.
        if (f.panel == &Panel_NombreArcchivo)
            Panel2_NombreArchivo = caption;
    }
    // The width is left at 0 because each label takes its own from its panel below; the height
    // comes to 44 - 18 - 2 = 24.
    const QRect fieldValue(2, kFieldCaptionHeight, 0, kFieldHeight - kFieldCaptionHeight - 2);
    EditNombreArchivo = MakeNamed<QLabel>(Panel_NombreArcchivo, "EditNombreArchivo");
    EditNombreArchivo->setText(QStringLiteral("..."));
    EditFecha = MakeNamed<QLabel>(Panel_FechaArchivo, "EditFecha");
    EditHora = MakeNamed<QLabel>(Panel_HoraArchivo, "EditHora");
    for (QLabel *l : {EditNombreArchivo, EditFecha, EditHora}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(fieldValue.x(), fieldValue.y(), l->parentWidget()->width() - 4, fieldValue.height());
    }
    // The name is put together from typed texts, so it must show as it is; by default a QLabel
    // would render anything that looks like markup as rich text.
    EditNombreArchivo->setTextFormat(Qt::PlainText);
    Label_TextAutor = makeValueLabel(Panel_Autor, "Label_TextAutor", false, 0);
    EditAutor = MakeNamed<QLineEdit>(Panel_Autor, "EditAutor");
    Label_TextoOrganizacion = makeValueLabel(Panel_Organizacion, "Label_TextoOrganizacion", false, 0);
    EditOrganizacion = MakeNamed<QLineEdit>(Panel_Organizacion, "EditOrganizacion");
    // Created after the author's label and edit, so it is stacked over their right end: it covers
    // 361 to 387 of the panel, while they reach 385.
    Btn_LockArchivo = MakeNamed<QToolButton>(Panel_Autor, "Btn_LockArchivo");
    Btn_LockArchivo->setIconSize(QSize(22, 22));
    Btn_LockArchivo->setAutoRaise(true);
    Btn_LockArchivo->setGeometry(Panel_Autor->width() - 28, kFieldCaptionHeight - 2, 26, 24);
    Btn_LockArchivo->hide();
    connect(Btn_LockArchivo, &QToolButton::clicked, this, &TFormConfig::Btn_LockArchivoClick);
    // A label and its edit share one rectangle, so that the edit covers the label exactly when it
    // opens.
    for (QWidget *w : {static_cast<QWidget *>(Label_TextAutor), static_cast<QWidget *>(EditAutor),
                       static_cast<QWidget *>(Label_TextoOrganizacion), static_cast<QWidget *>(EditOrganizacion)})
        w->setGeometry(4, kFieldCaptionHeight, w->parentWidget()->width() - 8, kFieldHeight - kFieldCaptionHeight - 4);
    connect(Label_TextAutor, &ClickLabel::clicked, this, &TFormConfig::Label_TextAutorClick);
    connect(Label_TextoOrganizacion, &ClickLabel::clicked, this, &TFormConfig::Label_TextoOrganizacionClick);
    OnFocusExit(EditAutor, [this](QWidget *) { EditAutorExit(); });
    OnFocusExit(EditOrganizacion, [this](QWidget *) { EditOrganizacionExit(); });
    FilterTyping(EditAutor, SeparatorsRefusedBy(IsDescriptionCharacter));
    FilterTyping(EditOrganizacion, SeparatorsRefusedBy(IsDescriptionCharacter));
    // The captions the match is written from follow the boxes as they change.
    OnTextEdited(EditAutor, [this] { Label_TextAutor->setText(EditAutor->text()); });
    OnTextEdited(EditOrganizacion, [this] { Label_TextoOrganizacion->setText(EditOrganizacion->text()); });

    // The team blocks with the score between them.
    BuildTeamBlock(1);
    // The blocks are created in reading order, home, score, visitor, which is also the order Qt
    // gives the Tab key by default.
    Panel_Marcador = makeBlock(page, "Panel_Marcador", "Panel2_Marcador");
    BuildTeamBlock(2);
    Label_MarcadorArchivo = makeValueLabel(Panel_Marcador, "Label_MarcadorArchivo", true, 4);
    Label_MarcadorArchivo->setAlignment(Qt::AlignCenter);
    Label_MarcadorArchivo->setText(QStringLiteral("0-0"));
    Edit_Marcador = MakeNamed<QPlainTextEdit>(Panel_Marcador, "Edit_Marcador");
    // Set before textChanged is connected below. Otherwise this first text would call
    // BuildAnalysisFileName, which in a new analysis reads EditFechaComp, and that box is not
    // created until further down.
    Edit_Marcador->setPlainText(QStringLiteral("0-0"));
    Edit_Marcador->setLineWrapMode(QPlainTextEdit::NoWrap);
    Edit_Marcador->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit_Marcador->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The same font as the label, so that the score keeps its size when the editor opens over it.
    Edit_Marcador->setFont(Label_MarcadorArchivo->font());
    Edit_Marcador->hide();
    connect(Label_MarcadorArchivo, &ClickLabel::clicked, this, &TFormConfig::Label_MarcadorArchivoClick);
    connect(Edit_Marcador, &QPlainTextEdit::textChanged, this, &TFormConfig::Edit_MarcadorChange);
    OnFocusExit(Edit_Marcador, [this](QWidget *) { Edit_MarcadorExit(); });
    // One line: Enter and Down do nothing.
    OnEvent(Edit_Marcador, QEvent::KeyPress, [](QEvent *e) {
        // A true result swallows the key. Key_Return is the main key and Key_Enter the one on the
        // keypad, so both are tested.
        const int key = static_cast<QKeyEvent *>(e)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    });
    FilterTyping(Edit_Marcador, IsScoreCharacter);

    // Competition (with its logo), date and place.
    Panel_Competicion = makeBlock(page, "Panel_Competicion", "Panel2_Competicion");
    Label_Competicion = makeValueLabel(Panel_Competicion, "Label_Competicion");
    EditCompeticion = makeValueCombo(Panel_Competicion, "EditCompeticion");
    Panel_IconCompetic = MakeFlatPanel(Panel_Competicion, "Panel_IconCompetic", Qt::white, kBlockBorder);
    Image_IconCompetic = MakeNamed<QLabel>(Panel_IconCompetic, "Image_IconCompetic");
    Image_IconCompetic->setScaledContents(true);
    Image_IconCompetic->setCursor(Qt::PointingHandCursor);
    connect(Label_Competicion, &ClickLabel::clicked, this, &TFormConfig::Label_CompeticionClick);
    // Both activated and, below, textEdited are sent only for the user's own actions.
    // EditCompeticionEnter can therefore clear the combo from code without emptying
    // Label_Competicion.
    connect(EditCompeticion, &QComboBox::activated, this, [this] { EditCompeticionChange(); });
    // Filtered before the change is taken.
    FilterTyping(EditCompeticion, IsTeamNameCharacter);
    connect(EditCompeticion->lineEdit(), &QLineEdit::textEdited, this, [this] { EditCompeticionChange(); });
    OnFocusEnter(EditCompeticion, [this] { EditCompeticionEnter(); });
    OnFocusExit(EditCompeticion, [this](QWidget *) { EditCompeticionExit(); });
    OnEvent(EditCompeticion, QEvent::KeyPress, [this](QEvent *e) { return RefuseComboKey(e); });
    OnEvent(Image_IconCompetic, QEvent::MouseButtonPress, [this](QEvent *) {
        Image_IconCompeticMouseDown();
        return true;
    });

    Panel_Fecha = makeBlock(page, "Panel_Fecha", "Panel2_Fecha");
    Label_Fecha = makeValueLabel(Panel_Fecha, "Label_Fecha", true);
    Label_Fecha->setAlignment(Qt::AlignCenter);
    EditFechaComp = MakeNamed<QLineEdit>(Panel_Fecha, "EditFechaComp");
    EditFechaComp->setMaxLength(10);
    EditFechaComp->setAlignment(Qt::AlignCenter);
    connect(Label_Fecha, &ClickLabel::clicked, this, &TFormConfig::Label_FechaClick);
    // This is textChanged, not textEdited, so the file name also follows a date that code writes
    // into the box, such as the reformatted one in EditFechaCompExit.
    connect(EditFechaComp, &QLineEdit::textChanged, this, &TFormConfig::EditFechaCompChange);
    OnFocusEnter(EditFechaComp, [this] { EditFechaCompEnter(); });
    // A box that already has the focus gets no further focus event, so a double click runs the
    // same handler again without leaving the box first.
    OnEventDo(EditFechaComp, QEvent::MouseButtonDblClick, [this] { EditFechaCompEnter(); });
    OnFocusExit(EditFechaComp, [this](QWidget *) { EditFechaCompExit(); });
    FilterTyping(EditFechaComp, IsDateCharacter);

    Panel_Lugar = makeBlock(page, "Panel_Lugar", "Panel2_Lugar", kCaptionHeight, &Panel2_Lugar);
    Label_Lugar = makeValueLabel(Panel_Lugar, "Label_Lugar");
    EditLugarComp = MakeNamed<QLineEdit>(Panel_Lugar, "EditLugarComp");
    connect(Label_Lugar, &ClickLabel::clicked, this, &TFormConfig::Label_LugarClick);
    OnFocusExit(EditLugarComp, [this](QWidget *) { EditLugarCompExit(); });
    FilterTyping(EditLugarComp, SeparatorsRefusedBy(IsDescriptionCharacter));
    OnTextEdited(EditLugarComp, [this] { Label_Lugar->setText(EditLugarComp->text()); });

    // Observations down to the page's bottom.
    Panel_Observaciones = makeBlock(page, "Panel_Observaciones", "Panel2_Observaciones");
    Memo_Observaciones_Compet = MakeNamed<QPlainTextEdit>(Panel_Observaciones, "Memo_Observaciones_Compet");
    // Only the position is set here. Panel_ObservacionesResize reads it back as the memo's margins
    // and works out the size from it, so the move has to come before the panel is resized.
    Memo_Observaciones_Compet->move(kMargin, kValueTop);
    // Called directly to give the memo its idle look, since no focus event has reached it yet.
    Memo_Observaciones_CompetExit();
    OnFocusEnter(Memo_Observaciones_Compet, [this] { Memo_Observaciones_CompetEnter(); });
    OnFocusExit(Memo_Observaciones_Compet, [this](QWidget *) { Memo_Observaciones_CompetExit(); });
    OnEventDo(Panel_Observaciones, QEvent::Resize, [this] { Panel_ObservacionesResize(); });
    FilterTyping(Memo_Observaciones_Compet, SeparatorsRefusedBy(IsObservationCharacter));

    // Sizes of the blocks; their tops come from the file block's state.
    Panel_EquipoLocal->resize(kWideBlock, kBlockHeight);
    Panel_Marcador->resize(kNarrowBlock, kBlockHeight);
    Panel_EquipoVisitante->resize(kWideBlock, kBlockHeight);
    Panel_Competicion->resize(kWideBlock, kBlockHeight);
    Panel_Fecha->resize(kNarrowBlock, kBlockHeight);
    Panel_Lugar->resize(kWideBlock, kBlockHeight);
    Panel_Observaciones->resize(blockWidth, kBlockHeight);
    // The columns start at 8, 346 and 473, and the last one ends at 473 + 330 = 803, one margin
    // before the page's edge of 811.
    const int second = kMargin + kWideBlock + kMargin;
    const int third = second + kNarrowBlock + kMargin;
    // Beyond the column, the x of these three blocks matters to RestackInfoBlocks, which uses it
    // as the vertical gap above each of them.
    for (QFrame *b : {Panel_EquipoLocal, Panel_Competicion, Panel_Observaciones})
        b->move(kMargin, b->y());
    for (QFrame *b : {Panel_Marcador, Panel_Fecha})
        b->move(second, b->y());
    for (QFrame *b : {Panel_EquipoVisitante, Panel_Lugar})
        b->move(third, b->y());
    // One rectangle serves a label and its editor, so that they overlap exactly. The competition
    // gives up 40 pixels for its logo: its value ends at 8 + 274 = 282 and the logo's panel begins
    // at 286.
    const auto valueRect = [](QWidget *block, int rightSpace = 0) {
        return QRect(kMargin, kValueTop, block->width() - 2 * kMargin - rightSpace, kValueHeight);
    };
    Label_MarcadorArchivo->setGeometry(valueRect(Panel_Marcador));
    Edit_Marcador->setGeometry(valueRect(Panel_Marcador));
    Label_Fecha->setGeometry(valueRect(Panel_Fecha));
    EditFechaComp->setGeometry(valueRect(Panel_Fecha));
    Label_Lugar->setGeometry(valueRect(Panel_Lugar));
    EditLugarComp->setGeometry(valueRect(Panel_Lugar));
    Label_Competicion->setGeometry(valueRect(Panel_Competicion, 40));
    EditCompeticion->setGeometry(valueRect(Panel_Competicion, 40));
    Panel_IconCompetic->setGeometry(Panel_Competicion->width() - kMargin - 36, kCaptionHeight, 36, 36);
    Image_IconCompetic->setGeometry(2, 2, 32, 32);
    // The score editor and the team combos were hidden as they were made. From here on
    // ShowInfoPage and the label clicks decide which editors open.
    for (QWidget *editor : {static_cast<QWidget *>(EditCompeticion), static_cast<QWidget *>(EditFechaComp),
                            static_cast<QWidget *>(EditLugarComp), static_cast<QWidget *>(EditAutor),
                            static_cast<QWidget *>(EditOrganizacion)})
        editor->hide();
    // The file block starts expanded. This has to stay last, because the handler restacks all the
    // blocks and relies on the sizes and columns given above.
    Btn_MostrarArchivoLumoClick();
}

// Builds one team's block from local pointers and stores them in that side's members at the end.
// Side 1 is the home team and any other value the visitor. The handlers reach the widgets through
// the members, so these are assigned before the signals are connected.
void TFormConfig::BuildTeamBlock(int side)
{
    const bool home = side == 1;
    QLabel *caption = nullptr;
    QFrame *block = makeBlock(PanelConfig_Info, home ? "Panel_EquipoLocal" : "Panel_EquipoVisitante",
                              home ? "Panel2_EquipoLocal" : "Panel2_EquipoVisitante", kCaptionHeight, &caption);
    block->resize(kWideBlock, kBlockHeight);
    ClickLabel *label = makeValueLabel(block, home ? "Label_EquipoLocal" : "Label_EquipoVisitante", true, 2);
    QComboBox *combo = makeValueCombo(block, home ? "FCB_ConfigELocal" : "FCB_ConfigEVisitante");
    auto *flag = MakeNamed<ClickLabel>(block, home ? "Image_Bandera_EA" : "Image_Bandera_EB");
    // Crest, name, short name, colour and flag side by side.
    auto *crestPanel = MakeFlatPanel(block, home ? "PanelEscudo_EA" : "PanelEscudo_EB", Qt::white, kBlockBorder);
    crestPanel->setGeometry(kMargin, kCaptionHeight + 1, 38, 38);
    // A click on the crest takes the focus, so an edit open elsewhere on the page is left and its
    // exit handler runs.
    crestPanel->setFocusPolicy(Qt::ClickFocus);
    auto *crest = MakeNamed<ClickLabel>(crestPanel, home ? "Image_Escud_EA" : "Image_Escud_EB");
    crest->setGeometry(3, 3, 32, 32);
    crest->setScaledContents(true);
    crest->setCursor(Qt::PointingHandCursor);
    // The row is laid out in fixed steps of 4 pixels after the name: name 52 to 220, short name
    // 224 to 270, colour 274 to 298, flag 302 to 322, which leaves the margin of 8 in a block of
    // 330.
    const QRect value(52, kValueTop, 168, kValueHeight);
    label->setGeometry(value);
    combo->setGeometry(value);
    auto *shortLabel = makeValueLabel(block, home ? "Label_NombreCorto_EA" : "Label_NombreCorto_EB", true, 0);
    auto *shortEdit = MakeNamed<QLineEdit>(block, home ? "NomCorto_EA" : "NomCorto_EB");
    for (QWidget *w : {static_cast<QWidget *>(shortLabel), static_cast<QWidget *>(shortEdit)})
        w->setGeometry(224, kValueTop, 46, kValueHeight);
    shortEdit->setMaxLength(3);
    shortEdit->setToolTip(LangText[9790]);
    FilterTyping(shortEdit, TextRule(IsShortNameCharacter, QStringLiteral("#;")), 3);
    // Upper case as typed.
    connect(shortEdit, &QLineEdit::textEdited, shortEdit, [shortEdit] {
        const QString text = shortEdit->text();
        if (const QString upper = UpperCaseAsStored(text); text != upper) {
            // setText moves the cursor to the end, so its place is kept and restored: an m typed
            // inside RA gives RmA with the cursor at 2, and it stays at 2 in RMA instead of
            // jumping to 3. setText sends no textEdited, so this handler does not call itself.
            const int at = shortEdit->cursorPosition();
            shortEdit->setText(upper);
            shortEdit->setCursorPosition(at);
        }
    });
    auto *colour = MakeNamed<QFrame>(block, home ? "Color_EA" : "Color_EB");
    colour->setGeometry(274, kValueTop + 4, 24, 20);
    colour->setToolTip(LangText[9780]);
    colour->setCursor(Qt::PointingHandCursor);
    SetSwatch(colour, home ? QColor(0x00, 0xCE, 0x00) : QColor(Qt::blue));
    flag->setGeometry(kWideBlock - kMargin - 20, kValueTop + 8, 20, 13);
    flag->setScaledContents(true);
    flag->setCursor(Qt::PointingHandCursor);
    flag->setToolTip(LangText[2172]);
    // International competitions show the flags (see EditCompeticionChange).
    flag->hide();
    // A picked name: typing stays free of an inline completion, whose
    // selected tail would make the key filter refuse the next key.
    combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    FilterTyping(combo, IsTeamNameCharacter, 25);
    if (home) {
        Panel_EquipoLocal = block;
        Panel2_EquipoLocal = caption;
        Label_EquipoLocal = label;
        FCB_ConfigELocal = combo;
        Image_Bandera_EA = flag;
        PanelEscudo_EA = crestPanel;
        Image_Escud_EA = crest;
        Label_NombreCorto_EA = shortLabel;
        NomCorto_EA = shortEdit;
        Color_EA = colour;
        connect(label, &ClickLabel::clicked, this, &TFormConfig::Label_EquipoLocalClick);
        connect(combo, &QComboBox::activated, this, [this] { FCB_ConfigELocalChange(); });
        OnFocusEnter(combo, [this] { FCB_ConfigELocalEnter(); });
        OnFocusExit(combo, [this](QWidget *) { FCB_ConfigELocalExit(); });
    } else {
        Panel_EquipoVisitante = block;
        Panel2_EquipoVisitante = caption;
        Label_EquipoVisitante = label;
        FCB_ConfigEVisitante = combo;
        Image_Bandera_EB = flag;
        PanelEscudo_EB = crestPanel;
        Image_Escud_EB = crest;
        Label_NombreCorto_EB = shortLabel;
        NomCorto_EB = shortEdit;
        Color_EB = colour;
        connect(label, &ClickLabel::clicked, this, &TFormConfig::Label_EquipoVisitanteClick);
        connect(combo, &QComboBox::activated, this, [this] { FCB_ConfigEVisitanteChange(); });
        OnFocusEnter(combo, [this] { FCB_ConfigEVisitanteEnter(); });
        OnFocusExit(combo, [this](QWidget *) { FCB_ConfigEVisitanteExit(); });
    }
    // Hidden until ShowInfoPage finds the team's label empty in a new analysis, or a click on the
    // label opens it.
    combo->hide();
    // The key filter shared with the competition combo.
    OnEvent(combo, QEvent::KeyPress, [this](QEvent *e) { return RefuseComboKey(e); });
}

bool TFormConfig::RefuseComboKey(QEvent *event)
{
    // Nothing is typed into the three combos while either team combo holds
    // a selected text; the characters themselves are filtered as they enter.
    if (!editsText(static_cast<QKeyEvent *>(event)))
        return false;
    // True swallows the key. Both team combos are tested whichever of the three received it, so a
    // selection in one also stops typing in the others. Arrow keys have already been let through
    // above and can still undo the selection.
    return FCB_ConfigELocal->lineEdit()->hasSelectedText() || FCB_ConfigEVisitante->lineEdit()->hasSelectedText();
}

// ---------------------------------------------------------------- page show

void TFormConfig::ShowInfoPage()
{
    // An empty value shows its editor; a value shows its label. The score,
    // the date and the teams change only in a new analysis.
    const bool newAnalysis = Program().IsNewAnalysis == 1;
    // Pairs each label with the editor that lies over it. The last field marks the values that
    // stay closed in a stored analysis even when they are empty.
    const struct {
        QLabel *label;
        QWidget *editor;
        bool onlyNew;
    } values[] = {
        {Label_EquipoLocal, FCB_ConfigELocal, true},   {Label_EquipoVisitante, FCB_ConfigEVisitante, true},
        {Label_MarcadorArchivo, Edit_Marcador, true},  {Label_Fecha, EditFechaComp, true},
        {Label_Competicion, EditCompeticion, false},   {Label_Lugar, EditLugarComp, false},
        {Label_TextAutor, EditAutor, false},           {Label_TextoOrganizacion, EditOrganizacion, false},
    };
    for (const auto &v : values) {
        // An editor in use is left alone: its label may still hold the old text until the box is
        // left, and judging by that label could close the box while the user types.
        if (v.editor->hasFocus())
            continue;
        // For example, a stored analysis without a place opens EditLugarComp, but one without a
        // date keeps EditFechaComp hidden, because the date is marked as only for new ones.
        v.editor->setVisible(v.label->text().isEmpty() && (newAnalysis || !v.onlyNew));
        // isVisible is also false while a parent is hidden, so this raises only the editors that
        // are really on screen.
        if (v.editor->isVisible())
            v.editor->raise();
    }
    Panel2_Lugar->resize(Panel_Lugar->width(), Panel2_Lugar->height());
    Panel2_NombreArchivo->resize(Panel_NombreArcchivo->width(), Panel2_NombreArchivo->height());
    PlaceFileNameLabel();
}

// Opens an editor over its label, which stays shown underneath. Moving the focus here also takes
// it from the editor used before, whose exit handler then copies its value back.
void TFormConfig::OpenValueEditor(QWidget *editor)
{
    editor->show();
    editor->raise();
    editor->setFocus(Qt::MouseFocusReason);
}

// ---------------------------------------------------------------- file name

void TFormConfig::BuildAnalysisFileName()
{
    // A stored analysis keeps the name it has; only a new one gets a proposal.
    if (Program().IsNewAnalysis != 1)
        return;
    // The teams are read from their labels, but the score and the date from their editors, so the
    // name follows those two key by key while a team counts only once its label has changed.
    // Without a valid team-season place there is no folder to propose a name for, so the name is
    // empty and the title falls back to its standard text.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString name = place.IsValid()
                             ? ProposedAnalysisFileName(Label_EquipoLocal->text(), Label_EquipoVisitante->text(),
                                                        firstLine(Edit_Marcador), EditFechaComp->text(),
                                                        place.MatchesFolder())
                             : QString();
    EditNombreArchivo->setText(name);
    Panel2_ArchivoLumo->setText(name.isEmpty() ? LangText[9000] : name);
    PlaceFileNameLabel();
}

void TFormConfig::PlaceFileNameLabel()
{
    // Centred in its panel; a name wider than the panel less 10 pixels
    // starts at 5, is cut there and carries the whole name as hint.
    const int panelWidth = Panel_NombreArcchivo->width();
    const QString name = EditNombreArchivo->text();
    // Two pixels more than the text's advance, as slack for the last letter.
    const int width = EditNombreArchivo->fontMetrics().horizontalAdvance(name) + 2;
    const int y = EditNombreArchivo->y(), h = EditNombreArchivo->height();
    // With a panel of 499 the limit is 489. A text that needs 302 is centred at (499 - 302) / 2 =
    // 98; one that needs 600 starts at 5, is 489 wide and leaves 5 pixels on the right as well.
    if (width > panelWidth - 10) {
        EditNombreArchivo->setGeometry(5, y, panelWidth - 10, h);
        EditNombreArchivo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        EditNombreArchivo->setToolTip(name);
    } else {
        EditNombreArchivo->setGeometry((panelWidth - width) / 2, y, width, h);
        EditNombreArchivo->setAlignment(Qt::AlignCenter);
        // The hint is cleared, or a short name would still show the long one that came before it.
        EditNombreArchivo->setToolTip(QString());
    }
}

// ---------------------------------------------------------------- teams

void TFormConfig::FCB_ConfigELocalChange()
{
    TeamComboChange(1);
}

void TFormConfig::FCB_ConfigEVisitanteChange()
{
    TeamComboChange(2);
}

// Takes a team picked from either combo's list: puts it on the label, loads its file if its row is
// not marked as loaded, and makes it the match's team for that side. The order matters, as the
// file is loaded before SelectMatchTeam runs.
void TFormConfig::TeamComboChange(int side)
{
    QComboBox *combo = side == 1 ? FCB_ConfigELocal : FCB_ConfigEVisitante;
    QLabel *label = side == 1 ? Label_EquipoLocal : Label_EquipoVisitante;
    // Only a picked item counts (a typed name is the teams page's to commit).
    if (combo->findText(combo->currentText()) < 0)
        return;
    // Stays until the function returns, so it covers the loading of the team's file as well.
    BusyCursor busy;
    // An entry that begins with four dashes is not a team, so picking one falls back to the first
    // item. The team is read from the combo only after this, so that it is never the dashes.
    if (combo->currentText().startsWith(QStringLiteral("----")))
        combo->setCurrentIndex(0);
    // Rebuilt from the labels as they stand: the new team shows in the name
    // once the combo is left.
    BuildAnalysisFileName();
    const QString team = combo->currentText();
    label->setText(team);
    if (Form_Datos) {
        // Nothing is loaded when the team has no row in the table or its TeamLoaded cell already
        // holds something.
        const int row = Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, team, 2);
        if (row >= 0 && Form_Datos->HG_Equipos.Cell(TableStore::TeamLoaded, row).isEmpty())
            Form_Datos->LoadRivalTeamFile(team);
    }
    SelectMatchTeam(team, side);
}

void TFormConfig::FCB_ConfigELocalEnter()
{
    SetBoxColour(FCB_ConfigELocal, kActiveBox);
}

void TFormConfig::FCB_ConfigEVisitanteEnter()
{
    SetBoxColour(FCB_ConfigEVisitante, kActiveBox);
}

void TFormConfig::FCB_ConfigELocalExit()
{
    CommitTeamName(1);
}

void TFormConfig::FCB_ConfigEVisitanteExit()
{
    CommitTeamName(2);
}

void TFormConfig::Label_EquipoLocalClick()
{
    if (Program().IsNewAnalysis != 1)
        return;
    // findText gives -1 for a name that is not in the list, and setting that index empties the
    // box. The text is therefore written afterwards, so that a typed name survives. Neither call
    // sends activated, so TeamComboChange does not run.
    FCB_ConfigELocal->setCurrentIndex(FCB_ConfigELocal->findText(Label_EquipoLocal->text()));
    FCB_ConfigELocal->setEditText(Label_EquipoLocal->text());
    OpenValueEditor(FCB_ConfigELocal);
}

void TFormConfig::Label_EquipoVisitanteClick()
{
    if (Program().IsNewAnalysis != 1)
        return;
    // The index comes before the text here too, for the same reason as on the home side.
    FCB_ConfigEVisitante->setCurrentIndex(FCB_ConfigEVisitante->findText(Label_EquipoVisitante->text()));
    FCB_ConfigEVisitante->setEditText(Label_EquipoVisitante->text());
    OpenValueEditor(FCB_ConfigEVisitante);
}

// ---------------------------------------------------------------- score

void TFormConfig::Label_MarcadorArchivoClick()
{
    if (Program().IsNewAnalysis == 1)
        OpenValueEditor(Edit_Marcador);
}

void TFormConfig::Edit_MarcadorChange()
{
    // Runs on every key, so the proposed name shows the score being typed, while the label waits
    // for the box to be left.
    BuildAnalysisFileName();
}

void TFormConfig::Edit_MarcadorExit()
{
    const QString score = firstLine(Edit_Marcador);
    // An empty score leaves its editor open, so that there is still something to click and type
    // into.
    if (!score.isEmpty())
        Edit_Marcador->hide();
    Label_MarcadorArchivo->setText(score);
}

// ---------------------------------------------------------------- date

void TFormConfig::Label_FechaClick()
{
    if (Program().IsNewAnalysis == 1)
        OpenValueEditor(EditFechaComp);
}

void TFormConfig::EditFechaCompChange()
{
    BuildAnalysisFileName();
}

void TFormConfig::EditFechaCompExit()
{
    const QDate date = ParseDate(EditFechaComp->text());
    // The first of September 1900 itself does not pass; the day after it does. An accepted date is
    // rewritten in FormatDate's form, and the label takes it from the box, so the two read the
    // same.
    if (date.isValid() && date > QDate(1900, 9, 1)) {
        EditFechaComp->setText(FormatDate(date));
        Label_Fecha->setText(EditFechaComp->text());
    }
    if (!EditFechaComp->text().isEmpty())
        EditFechaComp->hide();
    // A day is being picked in the calendar: it stays until it is left.
    QWidget *now = QApplication::focusWidget();
    // focusWidget is null when no widget of the program has the focus, and the calendar closes
    // then as well.
    if (!(now && Panel_CalendarFecha->isAncestorOf(now)))
        Panel_CalendarFecha->hide();
    if (Form_Datos) {
        TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        // The match date also goes into column 4 of the match list. A negative current row becomes
        // row 0, so the cell written never has a negative row.
        matches.SetCell(4, qMax(0, matches.CurrentRow()), EditFechaComp->text());
    }
    BuildAnalysisFileName();
}

// ---------------------------------------------------------------- competition

void TFormConfig::Label_CompeticionClick()
{
    OpenValueEditor(EditCompeticion);
}

void TFormConfig::EditCompeticionEnter()
{
    // The list is filled again on each entry, so it holds the competitions as they stand now.
    SetBoxColour(EditCompeticion, kActiveBox);
    if (Form_Datos)
        FillCompetitionList(nullptr, EditCompeticion);
    // The list reads sorted; nothing is picked yet.
    EditCompeticion->model()->sort(0);
    // Comes after the filling, because a QComboBox selects its first item by itself when an empty
    // list receives items. Label_Competicion keeps the earlier name until something is picked or
    // typed.
    EditCompeticion->setCurrentIndex(-1);
    EditCompeticion->setEditText(QString());
}

void TFormConfig::EditCompeticionExit()
{
    SetBoxColour(EditCompeticion, kCommittedBox);
    // A combo left empty stays open, as ShowInfoPage does for an empty competition.
    if (!EditCompeticion->currentText().isEmpty())
        EditCompeticion->hide();
}

void TFormConfig::EditCompeticionChange()
{
    const QString name = EditCompeticion->currentText();
    // Runs for each key as well as for a pick, so the label holds even a half-typed name; the logo
    // and the flags wait for a name that FindRow finds.
    Label_Competicion->setText(name);
    if (!Form_Datos)
        return;
    TextTable &competitions = Form_Datos->HG_Competiciones;
    const int row = competitions.FindRow(1, name);
    // A competition the team-season does not know leaves logo and flags.
    if (row < 0 || name.isEmpty())
        return;
    competitions.SetCurrentRow(row);
    const QString logo = competitions.Cell(3, row);
    // The cell holds a path, and the file may have gone since it was stored; then the picture is
    // cleared, so that the logo of the competition chosen before does not remain.
    if (!logo.isEmpty() && QFileInfo(logo).isFile())
        LoadImageFile(logo, Image_IconCompetic);
    else
        Image_IconCompetic->clear();
    Panel_IconCompetic->show();
    // Local, regional and national levels (below 4) show no flags.
    const bool international = competitions.Cell(4, row).toInt() >= 4;
    // Level 4 shows the flags and level 3 does not. An empty cell or one that is no number
    // converts to 0, so it hides them too.
    Image_Bandera_EA->setVisible(international);
    Image_Bandera_EB->setVisible(international);
}

void TFormConfig::Image_IconCompeticMouseDown()
{
    if (!Form_Datos)
        return;
    // While the combo is open it holds the newest name; once it is closed the label does. The name
    // must be in the competitions table, because the logo is stored in its row.
    const QString name = EditCompeticion->isVisible() ? EditCompeticion->currentText() : Label_Competicion->text();
    if (name.isEmpty())
        return;
    TextTable &competitions = Form_Datos->HG_Competiciones;
    const int row = competitions.FindRow(1, name);
    if (row < 0)
        return;
    competitions.SetCurrentRow(row);
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    FileDialog *dialog = OpenPictureDialogSuj();
    // No file is proposed, and the dialog starts in the team-season's folder. Cancelling it leaves
    // the stored logo as it was.
    dialog->FileName.clear();
    dialog->InitialDir = place.Folder();
    if (!dialog->Execute(this))
        return;
    // Set once the dialog has closed and held until the function returns, so it covers the copying
    // and the saving.
    ModalBoxFlag modal;
    // The logo is the team-season's own copy, as every picture the team keeps.
    const QString copy = TakePictureInto(dialog->FileName, place.IsValid() ? place.Folder() : QString(),
                                         Image_IconCompetic, QStringLiteral("ICOC8322"));
    // No copy means nothing to point to, so the competition keeps the logo path it had.
    if (copy.isEmpty())
        return;
    // Column 3 is the cell EditCompeticionChange loads the logo from, so the new picture returns
    // the next time this competition is chosen.
    competitions.SetCell(3, row, copy);
    // Kept at once: the competitions go into the team-season's text and its
    // file, as every other window that changes them does; a later save
    // writes the text as it is.
    competitions.Tag = 1;
    // The file is written only if the competitions went into the text first, since the file is
    // saved from that text.
    if (SaveCompetitionsSection(Form_Datos->Memo_Temporal_Equipo, competitions))
        Form_Datos->SaveTeamSeasonFileTelling(QStringLiteral("ICOC8322"));
}

// ---------------------------------------------------------------- place, observations

void TFormConfig::Label_LugarClick()
{
    OpenValueEditor(EditLugarComp);
}

void TFormConfig::EditLugarCompExit()
{
    if (!EditLugarComp->text().isEmpty())
        EditLugarComp->hide();
    // Typing already keeps the label in step; this copy also covers a text that code put into the
    // box. An emptied place empties the label and leaves the box open.
    Label_Lugar->setText(EditLugarComp->text());
}

void TFormConfig::Memo_Observaciones_CompetEnter()
{
    Memo_Observaciones_Compet->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:white; border:1px solid %1;}").arg(kFieldBorder.name()));
}

// The border takes the same colour as the fill, so it disappears. It is kept at 1 pixel rather
// than removed, so that the text does not shift when the memo gains or loses the focus.
void TFormConfig::Memo_Observaciones_CompetExit()
{
    Memo_Observaciones_Compet->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:%1; border:1px solid %1;}").arg(kBlockColour.name()));
}

void TFormConfig::Panel_ObservacionesResize()
{
    const QWidget *memo = Memo_Observaciones_Compet;
    // The memo's x serves as its left, right and bottom margin. A panel of 795 by 104 gives a memo
    // 795 - 16 = 779 wide and 104 - 26 - 8 = 70 high.
    Memo_Observaciones_Compet->setGeometry(memo->x(), memo->y(), Panel_Observaciones->width() - 2 * memo->x(),
                                           Panel_Observaciones->height() - memo->y() - memo->x());
}

// ---------------------------------------------------------------- author, organisation, lock

void TFormConfig::Label_TextAutorClick()
{
    // The label holds the current value, so the box is filled from it before it opens, whatever
    // was left in the box.
    EditAutor->setText(Label_TextAutor->text());
    OpenValueEditor(EditAutor);
}

void TFormConfig::EditAutorExit()
{
    // Only a box with text closes; an empty one stays open, ready for a name, and its label
    // becomes empty too.
    if (!EditAutor->text().isEmpty())
        EditAutor->hide();
    Label_TextAutor->setText(EditAutor->text());
}

void TFormConfig::Label_TextoOrganizacionClick()
{
    // As with the author, the box starts from what the label shows.
    EditOrganizacion->setText(Label_TextoOrganizacion->text());
    OpenValueEditor(EditOrganizacion);
}

void TFormConfig::EditOrganizacionExit()
{
    if (!EditOrganizacion->text().isEmpty())
        EditOrganizacion->hide();
    Label_TextoOrganizacion->setText(EditOrganizacion->text());
}

void TFormConfig::Btn_LockArchivoClick()
{
    // The button's tag is the lock's state, 0 or 1, and each click switches it together with the
    // hint and the picture, so the three must change as one. Any other tag value makes the click
    // do nothing.
    switch (TagOf(Btn_LockArchivo)) {
    case 0:
        SetTag(Btn_LockArchivo, 1);
        Btn_LockArchivo->setToolTip(LangText[2160]);
        Btn_LockArchivo->setIcon(Pictures().ImageList_Btn22.Get(20));
        break;
    case 1:
        SetTag(Btn_LockArchivo, 0);
        Btn_LockArchivo->setToolTip(LangText[2161]);
        Btn_LockArchivo->setIcon(Pictures().ImageList_Btn22.Get(21));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- file block

void TFormConfig::Btn_MostrarArchivoLumoClick()
{
    // The height reaches below the second row of fields by a margin equal to their x: 80 + 44 + 8
    // = 132.
    Panel_ArchivoLumo->resize(PanelConfig_Info->width() - 2 * kMargin,
                              Panel_Autor->y() + Panel_Autor->height() + Panel_Autor->x());
    Btn_MostrarArchivoLumo->hide();
    Btn_OcultarArchivoLumo->show();
    Btn_OcultarArchivoLumo->raise();
    RestackInfoBlocks();
}

void TFormConfig::Btn_OcultarArchivoLumoClick()
{
    // Only the panel shrinks, to the 22 pixels of its title. The fields keep their places and are
    // cut off by its edge, so expanding it again needs no new layout.
    Panel_ArchivoLumo->resize(PanelConfig_Info->width() - 2 * kMargin, Panel2_ArchivoLumo->height());
    Btn_OcultarArchivoLumo->hide();
    Btn_MostrarArchivoLumo->show();
    Btn_MostrarArchivoLumo->raise();
    RestackInfoBlocks();
}

// Sets the rows from the file block's present height, so it must run after every change of that
// height. It goes from top to bottom, because each row reads the position just given to the one
// above.
void TFormConfig::RestackInfoBlocks()
{
    // Each block its left margin below the one above it; the observations
    // reach the page's bottom less their margin.
    const auto below = [](const QWidget *above, QWidget *block) {
        block->move(block->x(), above->y() + above->height() + block->x());
    };
    // With the file block expanded to 132 the teams' row is at 8 + 132 + 8 = 148, the
    // competition's at 148 + 62 + 8 = 218 and the observations at 288. Collapsed to 22, they move
    // up by 110 to 38, 108 and 178.
    below(Panel_ArchivoLumo, Panel_EquipoLocal);
    // The neighbours only copy the top of the first block in their row. Their own x is a column,
    // not a margin, so it could not serve as the gap.
    for (QWidget *b : {static_cast<QWidget *>(Panel_Marcador), static_cast<QWidget *>(Panel_EquipoVisitante)})
        b->move(b->x(), Panel_EquipoLocal->y());
    below(Panel_EquipoLocal, Panel_Competicion);
    for (QWidget *b : {static_cast<QWidget *>(Panel_Fecha), static_cast<QWidget *>(Panel_Lugar)})
        b->move(b->x(), Panel_Competicion->y());
    below(Panel_Competicion, Panel_Observaciones);
    // On a page 400 high the observations get 400 - 288 - 8 = 104 with the file block expanded and
    // 214 with it collapsed. The resize hook of the panel then fits the memo to it.
    Panel_Observaciones->resize(Panel_Observaciones->width(),
                                PanelConfig_Info->height() - Panel_Observaciones->y() - Panel_Observaciones->x());
}
