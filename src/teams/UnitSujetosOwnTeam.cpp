// The teams dialog's team values, shared by the own-team and rival pages:
// crest, three colours, country, short name, web address, pitch and
// observations. Edits go into the dialog's HG_Equipos row (the own team's
// header is rebuilt from these controls at the accept).
#include "teams/UnitSujetos.h"
#include "platform/Cp1252.h"
#include "teams/UnitSujetosParts.h"

#include "formats/Colors.h"
#include "platform/ExternalOpen.h"
#include "widgets/OpenOutside.h"
#include "platform/FileDialogs.h"
#include "platform/SystemHelpers.h"
#include "shell/MainWindowParts.h"
#include "platform/ClickLabel.h"
#include "widgets/SharedPictures.h"
#include "teams/RivalTeams.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace SujetosParts;

namespace {
const QColor kNoColour(0xF7, 0xF7, 0xF7);

// A swatch keeps its colour text (empty = none given) beside the colour it shows.
void SetSwatch(QFrame *swatch, const QString &text)
{
    const QColor colour = text.isEmpty() ? kNoColour : TextToQColor(text, kNoColour);
    // Two properties, two readers: OwnTeamHeader takes the text as it came, SwatchColour the
    // QColor on show.
    swatch->setProperty("ColorText", text);
    swatch->setProperty("Color", colour);
    swatch->setStyleSheet(QStringLiteral("QFrame#%1{background:%2; border:1px solid #909090;}")
                              .arg(swatch->objectName(), colour.name()));
}

QColor SwatchColour(const QFrame *swatch)
{
    return swatch->property("Color").value<QColor>();
}
} // namespace

QUrl TeamWebAddressUrl(const QString &address)
{
    const QString a = address.trimmed();
    if (a.startsWith(QLatin1String("www.")))
        return QUrl(QStringLiteral("http://") + a);
    if (a.startsWith(QLatin1String("http://")) || a.startsWith(QLatin1String("https://")))
        return QUrl(a);
    return QUrl();
}

// Makes the team value controls and wires their edits to the row returned by EditedTeamRow. Short
// name and web address are stored twice over: at each change while typing, and again in tidy form
// when the box loses the focus. Memo_CampoJuego must already have been made by
// CreateTeamPageControls, and the panels must exist too.
void TFormSujetos::CreateTeamDataControls()
{
    // Colours.
    QFrame **swatches[] = {&Equipo_Color1, &Equipo_Color2, &Equipo_Color3};
    const char *names[] = {"Equipo_Color1", "Equipo_Color2", "Equipo_Color3"};
    for (int i = 0; i < 3; ++i) {
        *swatches[i] = Make<QFrame>(MiniPanel_TempColor, names[i]);
        (*swatches[i])->setCursor(Qt::PointingHandCursor);
        (*swatches[i])->installEventFilter(this);
        SetSwatch(*swatches[i], QString());
    }
    // Without tracking, Qt sends mouse moves only while a button is held; TeamDataEvent uses the
    // plain moves over this panel to reset the field colours.
    MiniPanel_TempColor->setMouseTracking(true);
    MiniPanel_TempColor->installEventFilter(this);

    // Country.
    Image_BanderaPais = Make<QLabel>(MiniPanel_Pais, "Image_BanderaPais");
    Image_BanderaPais->setCursor(Qt::PointingHandCursor);
    Label_Pais = Make<QLabel>(MiniPanel_Pais, "Label_Pais");
    QFont bold = Label_Pais->font();
    bold.setBold(true);
    Label_Pais->setFont(bold);
    for (QWidget *w : {static_cast<QWidget *>(Image_BanderaPais), static_cast<QWidget *>(Label_Pais),
                       static_cast<QWidget *>(MiniPanel_Pais)})
        w->installEventFilter(this);
    Panel_ElegirIconoEquipo = MakePanel(this, "Panel_ElegirIconoEquipo");
    // Tag says what a chosen flag is for: 3 is the team's country. TreeView_BanderasChoose ignores
    // a choice under a value other than 2 or 3.
    Panel_ElegirIconoEquipo->setProperty("Tag", 3);
    Panel_ElegirIconoEquipo->resize(260, 300);
    TreeView_Banderas = Make<QTreeWidget>(Panel_ElegirIconoEquipo, "TreeView_Banderas");
    TreeView_Banderas->setHeaderHidden(true);
    TreeView_Banderas->setRootIsDecorated(false);
    TreeView_Banderas->setGeometry(2, 2, 256, 296);
    TreeView_Banderas->installEventFilter(this);
    Panel_ElegirIconoEquipo->hide();
    connect(TreeView_Banderas, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView_BanderasChoose(); });
    OnFocusExit(TreeView_Banderas, [this](QWidget *) { Panel_ElegirIconoEquipo->hide(); });

    // Short name: three characters, upper case.
    Label_NCorto = Make<QLabel>(MiniPanel_NCorto, "Label_NCorto");
    Label_NCorto->setFont(bold);
    Label_NCorto->setAlignment(Qt::AlignCenter);
    Edit_NCorto = Make<QLineEdit>(MiniPanel_NCorto, "Edit_NCorto");
    Edit_NCorto->setMaxLength(3);
    Edit_NCorto->setAlignment(Qt::AlignCenter);
    // Upper case, after the filter has taken out what no file can hold.
    FilterTyping(Edit_NCorto, AnyCharacter, 3);
    // setText puts the cursor at the end, hence the saved position: a letter typed between two
    // others leaves the cursor at 2, and it would jump to 3. setText does not emit textEdited, so
    // the handler does not call itself.
    connect(Edit_NCorto, &QLineEdit::textEdited, this, [this] {
        const int at = Edit_NCorto->cursorPosition();
        Edit_NCorto->setText(UpperCaseAsStored(Edit_NCorto->text()));
        Edit_NCorto->setCursorPosition(at);
    });
    // The team's short name follows the box as it changes (in upper case).
    OnTextEdited(Edit_NCorto, [this] {
        if (EditedTeamRow() < 1)
            return;
        // Label and row both follow, since OwnTeamHeader reads the label and ShowTeamRow the row.
        Label_NCorto->setText(Edit_NCorto->text());
        MarkTeamModified(TableStore::TeamShortName, Edit_NCorto->text());
    });
    for (QWidget *w : {static_cast<QWidget *>(MiniPanel_NCorto), static_cast<QWidget *>(Label_NCorto)})
        w->installEventFilter(this);
    OnFocusEnter(Edit_NCorto, [this] { ResetFieldColors(); });
    OnFocusExit(Edit_NCorto, [this](QWidget *) { Edit_NCortoExit(); });

    // Web address: the label shows it, the editor changes it, the button opens it.
    Label_Edit_URL = Make<ClickLabel>(Panel_Web, "Label_Edit_URL");
    Label_Edit_URL->setCursor(Qt::PointingHandCursor);
    Label_Edit_URL->setStyleSheet(QStringLiteral("color:navy;"));
    Btn_Selec_Link = MakeSmallButton(Panel_Web, "Btn_Selec_Link", QStringLiteral("↗"));
    Btn_Selec_Link->setToolTip(LangText[9610]);
    Btn_Selec_Link->hide();
    connect(Label_Edit_URL, &ClickLabel::clicked, this, &TFormSujetos::WebAddressClick);
    connect(Btn_Selec_Link, &QToolButton::clicked, this, &TFormSujetos::Btn_Selec_LinkClick);
    Panel_Web->installEventFilter(this);
    Edit_URL->installEventFilter(this);
    // (What the address may hold: the links page's filter, one for every mode.)
    OnFocusEnter(Edit_URL, [this] {
        // With no rival chosen there is no row to store an address in, so the focus goes back to
        // the list before anything can be typed.
        if (Mode() == 3 && EditedTeamRow() < 1)
            TreeView_Competic->setFocus();
    });
    OnFocusExit(Edit_URL, [this](QWidget *) { Edit_URLExit(); });
    // The team's address follows the box as it changes.
    OnTextEdited(Edit_URL, [this] {
        if ((Mode() != 2 && Mode() != 3) || EditedTeamRow() < 1)
            return;
        // Label and row get the trimmed text while the box keeps what was typed, so a space at the
        // end does not vanish under the cursor.
        Label_Edit_URL->setText(Edit_URL->text().trimmed());
        MarkTeamModified(TableStore::TeamWeb, Label_Edit_URL->text());
    });

    // The list of rivals or competition types.
    connect(TreeView_Competic, &QTreeWidget::currentItemChanged, this, [this] { TreeView_CompeticChange(); });
    // Qt emits itemChanged for changes made by code as well as by the user, so
    // TreeView_CompeticEdited is called for both unless the tree's signals are blocked.
    connect(TreeView_Competic, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item) { TreeView_CompeticEdited(item); });
    // Fixture page: the crests make a typed opponent a rival.
    for (QLabel *crest : {Img_EscudoEA, Img_EscudoEB})
        crest->installEventFilter(this);

    // Pitch and observations: the rival page keeps them as they change (the
    // own team's are read from the memos when its file is written).
    for (QPlainTextEdit *memo : {Memo_CampoJuego, MemoGrupoSujetos}) {
        OnTextEdited(memo, [this, memo] {
            if (Mode() == 3 && EditedTeamRow() >= 1)
                MarkTeamModified(memo == Memo_CampoJuego ? TableStore::TeamPitch : TableStore::TeamNotes,
                                 MemoToDollarText(memo));
        });
        memo->installEventFilter(this);
        OnFocusEnter(memo, [this, memo] {
            const int mode = Mode();
            if (mode != 2 && mode != 3)
                return;
            if (mode == 3 && EditedTeamRow() < 1) {
                TreeView_Competic->setFocus();
                return;
            }
            // The reset comes before the memo's own style, so it cannot take the white background
            // off again.
            ResetFieldColors();
            memo->setStyleSheet(QStringLiteral("QPlainTextEdit{background:white; border:1px solid #7A7A7A;}"));
        });
        OnFocusExit(memo, [this, memo](QWidget *) {
            const int mode = Mode();
            if (mode != 2 && mode != 3)
                return;
            memo->setStyleSheet(QString());
        });
    }
}

// The top 20 pixels of each mini panel are left out of the centring. A colour panel 120 wide and
// 70 high puts the swatches at y 20 + 30 / 2 = 35 and x 25, 50 and 75.
void TFormSujetos::LayoutTeamDataPanels()
{
    // Swatch 2 centred, 1 and 3 five pixels either side.
    const int s = 20, top = 20 + (MiniPanel_TempColor->height() - 20 - s) / 2;
    const int mid = MiniPanel_TempColor->width() / 2 - s / 2;
    Equipo_Color1->setGeometry(mid - 5 - s, top, s, s);
    Equipo_Color2->setGeometry(mid, top, s, s);
    Equipo_Color3->setGeometry(mid + s + 5, top, s, s);
    // The flag centred two pixels low, its left edge half the panel less twice its width.
    const QSize flag = Pictures().ImageList_Banderas.Size();
    const int flagTop = 20 + (MiniPanel_Pais->height() - 20 - flag.height()) / 2 + 2;
    Image_BanderaPais->setGeometry(qMax(4, MiniPanel_Pais->width() / 2 - 2 * flag.width()), flagTop, flag.width(),
                                   flag.height());
    Label_Pais->setGeometry(Image_BanderaPais->geometry().right() + 6, flagTop - 4, 60, flag.height() + 8);
    Label_NCorto->setGeometry(4, 20, MiniPanel_NCorto->width() - 8, MiniPanel_NCorto->height() - 22);
    Edit_NCorto->setGeometry(MiniPanel_NCorto->width() / 2 - 25, 20 + (MiniPanel_NCorto->height() - 20 - 22) / 2, 50,
                             22);
    // The web address: the open button at the left, label and editor beside it.
    const int edge = 6;
    Btn_Selec_Link->setGeometry(edge, 28, 22, 22);
    // The editor starts at 32, four pixels after the 22-pixel button, and a panel 200 wide gives
    // it 200 - 12 - 26 = 162, ending 6 short of the right edge.
    Edit_URL->setGeometry(edge + 26, 26, Panel_Web->width() - 2 * edge - 26, 24);
    // Label and editor share one rectangle with the editor on top, so showing or hiding the editor
    // is enough to switch between typing and reading.
    Label_Edit_URL->setGeometry(Edit_URL->geometry());
    Edit_URL->raise();
}

// Row of HG_Equipos that edits go to: 1 for the own team in mode 2, the selected rival's stored
// row in mode 3. No selection, a stored value under 1 and all other modes give -1, so callers test
// for less than 1 before they write.
int TFormSujetos::EditedTeamRow() const
{
    const int mode = Mode();
    if (mode == 2)
        return 1;
    if (mode == 3)
        if (const QTreeWidgetItem *rival = TreeView_Competic->currentItem())
            return rival->data(0, ItemDataRole).toInt() >= 1 ? rival->data(0, ItemDataRole).toInt() : -1;
    return -1;
}

void TFormSujetos::MarkTeamModified(int column, const QString &value)
{
    const int row = EditedTeamRow();
    if (row < 1)
        return;
    // A negative column marks the row modified without changing a value.
    if (column >= 0)
        HG_Equipos.SetCell(column, row, value);
    HG_Equipos.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
    // Edited rivals are noted by team name rather than by row; the own team in mode 2 is not
    // noted.
    if (Mode() == 3)
        m_editedTeams.insert(HG_Equipos.Cell(TableStore::TeamName, row));
}

// Fills the team controls from one row. For a row under 1 the cell helper answers with empty text,
// so the same path blanks the page: default crest, swatches without colour, empty flag, and open
// editors for short name and address.
void TFormSujetos::ShowTeamRow(int row)
{
    const auto cell = [this, row](int column) { return row >= 1 ? HG_Equipos.Cell(column, row) : QString(); };
    // Crest: the row's file, else the default crest.
    const QString crest = cell(TableStore::TeamCrest);
    // The tests stop at the first that rules the file out. LoadImageFile comes last and does the
    // loading itself, so when it succeeds the crest is already in place.
    if (crest.isEmpty() || !QFileInfo(crest).isFile() || !LoadImageFile(crest, ImageEscudoGrupo))
        ImageEscudoGrupo->setPixmap(Form_Datos ? Form_Datos->ImageEscudo_X_Defecto->pixmap() : QPixmap());
    SetSwatch(Equipo_Color1, cell(TableStore::TeamColor1));
    SetSwatch(Equipo_Color2, cell(TableStore::TeamColor2));
    SetSwatch(Equipo_Color3, cell(TableStore::TeamColor3));
    // Country: the list's item with the same three-letter code.
    Image_BanderaPais->setPixmap(Pictures().ImageList_Banderas.Get(0));
    Label_Pais->clear();
    Label_Pais->setToolTip(QString());
    MiniPanel_Pais->setToolTip(QString());
    const QString country = cell(TableStore::TeamCountry);
    if (!country.isEmpty() && MainWindow()) {
        // Filled before the search, because item i of the tree has to stand for entry i of the
        // combo box when the match is selected below.
        BuildFlagTree();
        for (int i = 1; i < MainWindow()->ComboBox_BanderaPais->count(); ++i) {
            const QString item = MainWindow()->ComboBox_BanderaPais->itemText(i);
            // Three letters compared without regard to case are enough, as the cell may hold the
            // whole item text, which is what TreeView_BanderasChoose stores. In an item laid out
            // like "ESP - Spain", left(3) is the code and mid(6) the name.
            if (item.left(3).toUpper() == country.left(3).toUpper()) {
                Image_BanderaPais->setPixmap(Pictures().ImageList_Banderas.Get(i));
                Label_Pais->setText(item.left(3).toUpper());
                Label_Pais->setToolTip(item.mid(6));
                MiniPanel_Pais->setToolTip(item.mid(6));
                if (i < TreeView_Banderas->topLevelItemCount())
                    TreeView_Banderas->setCurrentItem(TreeView_Banderas->topLevelItem(i));
                break;
            }
        }
    }
    const auto memo = [](const QString &field, QPlainTextEdit *edit) {
        // A lone $ counts as an empty memo and clears the box like an empty field.
        if (field.isEmpty() || field == u"$")
            edit->clear();
        else
            DollarTextToMemo(field, edit);
    };
    memo(cell(TableStore::TeamPitch), Memo_CampoJuego);
    memo(cell(TableStore::TeamNotes), MemoGrupoSujetos);
    const QString web = cell(TableStore::TeamWeb);
    Edit_URL->setText(web);
    Label_Edit_URL->setText(web);
    // An empty address leaves the editor open to type in and hides the button; otherwise the label
    // shows and the button is there to open it. The short name below follows the same rule for its
    // box.
    Edit_URL->setVisible(web.isEmpty());
    Btn_Selec_Link->setVisible(!web.isEmpty());
    const QString shortName = cell(TableStore::TeamShortName);
    Edit_NCorto->setText(shortName);
    Label_NCorto->setText(shortName);
    Edit_NCorto->setVisible(shortName.isEmpty());
    // A rival shown but not read (its file could not be) takes no edit: the
    // save never writes over a file it could not read.
    const bool unreadRival = Mode() == 3 && row >= kFirstRivalRow && cell(TableStore::TeamLoaded).isEmpty();
    // The loop runs for readable teams too, with true, so moving on from an unread rival enables
    // the controls again. The null test lets the list name panels that may not exist yet.
    for (QWidget *values : {static_cast<QWidget *>(MiniPanel_LogoEquipo), static_cast<QWidget *>(MiniPanel_TempColor),
                            static_cast<QWidget *>(MiniPanel_NCorto), static_cast<QWidget *>(MiniPanel_Pais),
                            static_cast<QWidget *>(Panel_CampoJuego), static_cast<QWidget *>(PanelObservaciones),
                            static_cast<QWidget *>(Panel_Web), static_cast<QWidget *>(PanelDatosSujeto),
                            static_cast<QWidget *>(Btn_Menu_Plantilla), static_cast<QWidget *>(Btn_Menu_Plantilla2)})
        if (values)
            values->setEnabled(!unreadRival);
}

// ---------------------------------------------------------------- colours

void TFormSujetos::Equipo_ColorClick(int n)
{
    const int mode = Mode();
    if (!MainWindow() || n < 1 || n > 3 || EditedTeamRow() < 1)
        return;
    QFrame *swatch = n == 1 ? Equipo_Color1 : (n == 2 ? Equipo_Color2 : Equipo_Color3);
    ColorDialog *dialog = ColorDialog1();
    dialog->Color = SwatchColour(swatch);
    if (mode == 2)
        HideDatePicker();
    TrimWorkingSet();
    const bool chosen = dialog->Execute(this);
    // Written after a cancel too: the swatch's own colour.
    SetSwatch(swatch, QColorToText(chosen ? dialog->Color : SwatchColour(swatch)));
    // The own team's colours theme every window at once.
    if (chosen && mode == 2)
        MainWindow()->ApplyTeamColors(SwatchColour(Equipo_Color1), SwatchColour(Equipo_Color2), SwatchColour(Equipo_Color3));
    // Relies on the three colour columns standing side by side in TableStore: n = 3 writes to
    // TeamColor1 + 2. Coming after SetSwatch, it stores the colour now on show.
    MarkTeamModified(TableStore::TeamColor1 + n - 1, QColorToText(SwatchColour(swatch)));
}

// ---------------------------------------------------------------- country

void TFormSujetos::BuildFlagTree()
{
    // A tree with 20 or more items counts as filled and is kept, with its current item; a shorter
    // one is built anew on each call.
    if (!MainWindow() || TreeView_Banderas->topLevelItemCount() >= 20)
        return;
    TreeView_Banderas->clear();
    const QComboBox *countries = MainWindow()->ComboBox_BanderaPais;
    // Runs at least once, so the blank entry exists even with an empty combo box. Entry 0 keeps
    // its place in the tree, which keeps tree, combo box and image list on the same index.
    for (int i = 0; i < qMax(1, countries->count()); ++i) {
        auto *node = new QTreeWidgetItem(TreeView_Banderas, {i == 0 ? QString() : countries->itemText(i)});
        node->setData(0, ItemDataRole, i);
        SetItemImages(node, i, i);
        node->setIcon(0, Pictures().ImageList_Banderas.Get(i));
    }
}

void TFormSujetos::Image_BanderaPaisClick()
{
    const int mode = Mode();
    if ((mode != 2 && mode != 3) || !TreeView_Competic->currentItem())
        return;
    if (Panel_ElegirIconoEquipo->isVisible()) {
        Panel_ElegirIconoEquipo->hide();
        return;
    }
    BuildFlagTree();
    QTreeWidgetItem *pick = TreeView_Banderas->topLevelItem(0);
    // The list opens on the team's present country, found by its three-letter code; if no item
    // starts with it, the current item stays. Without a country it opens on the blank entry.
    if (!Label_Pais->text().isEmpty()) {
        pick = TreeView_Banderas->currentItem();
        for (int i = 1; i < TreeView_Banderas->topLevelItemCount(); ++i)
            if (TreeView_Banderas->topLevelItem(i)->text(0).startsWith(Label_Pais->text().left(3))) {
                pick = TreeView_Banderas->topLevelItem(i);
                break;
            }
    }
    if (pick)
        TreeView_Banderas->setCurrentItem(pick);
    Panel_ElegirIconoEquipo->setProperty("Tag", 3);
    const QRect flag(Image_BanderaPais->mapTo(this, QPoint(0, 0)), Image_BanderaPais->size());
    // In mode 3 the list stands 5 pixels from the right edge: a dialog 800 wide gives 800 - 260 -
    // 5 = 535. In mode 2 its left edge depends on the flag, and ShowFlagList limits either value
    // to the dialog.
    ShowFlagList(flag, mode == 2 ? width() - flag.x() : width() - Panel_ElegirIconoEquipo->width() - 5);
}

void TFormSujetos::ShowFlagList(const QRect &anchor, int left)
{
    constexpr int kWidth = 260, kFullHeight = 300, kLeast = 80;
    // The buttons' row stays free: OK must be reachable while the list is open.
    const int floor = qMin(BitBtnAceptarS->y(), BitBtnAyudaS->y()) - 4;
    // With the floor at 560, a flag from 200 to 219 leaves 560 - 222 = 338 below, enough for the
    // full 300. A flag from 400 to 419 leaves 138 below but 398 above, so the list goes to 400 - 2
    // - 300 = 98.
    const int below = floor - (anchor.bottom() + 3), above = anchor.top() - 2;
    int listHeight = kFullHeight, top = anchor.bottom() + 3;
    if (below < kFullHeight) {
        if (above >= kFullHeight) {
            top = anchor.top() - 2 - kFullHeight;
        } else if (above > below) {
            // Neither side has the full height, so the list takes the larger one and shrinks to
            // it, though not under 80; the tree scrolls to the rest.
            listHeight = qMax(above, kLeast);
            top = qMax(0, anchor.top() - 2 - listHeight);
        } else {
            listHeight = qMax(below, kLeast);
        }
    }
    Panel_ElegirIconoEquipo->resize(kWidth, listHeight);
    TreeView_Banderas->setGeometry(2, 2, kWidth - 4, listHeight - 4);
    // The inner qMax keeps the upper bound from going below 0 in a dialog narrower than the list,
    // since qBound needs its limits in order.
    Panel_ElegirIconoEquipo->move(qBound(0, left, qMax(0, width() - kWidth)), top);
    Panel_ElegirIconoEquipo->raise();
    Panel_ElegirIconoEquipo->show();
    if (QTreeWidgetItem *current = TreeView_Banderas->currentItem())
        TreeView_Banderas->scrollToItem(current);
    // With the focus here, Enter and Escape reach TeamDataEvent, and losing it later hides the
    // panel.
    TreeView_Banderas->setFocus();
}

void TFormSujetos::TreeView_BanderasChoose()
{
    // Tag 2: a player's nationality, the squad page's.
    if (Panel_ElegirIconoEquipo->property("Tag").toInt() == 2) {
        ChooseNationality(TreeView_Banderas->currentItem());
        return;
    }
    const QTreeWidgetItem *node = TreeView_Banderas->currentItem();
    if (Panel_ElegirIconoEquipo->property("Tag").toInt() != 3 || !node || !MainWindow())
        return;
    Image_BanderaPais->clear();
    const QString text = node->text(0);
    if (text.isEmpty()) {
        // No country shown; the column keeps its value and the chooser stays.
        Image_BanderaPais->setPixmap(Pictures().ImageList_Banderas.Get(0));
        Label_Pais->clear();
        Label_Pais->setToolTip(QString());
        MiniPanel_Pais->setToolTip(QString());
        return;
    }
    Image_BanderaPais->setPixmap(Pictures().ImageList_Banderas.Get(node->data(0, ItemDataRole).toInt()));
    MarkTeamModified(TableStore::TeamCountry, text);
    Label_Pais->setText(text.left(3).toUpper());
    Label_Pais->setToolTip(text.mid(6));
    MiniPanel_Pais->setToolTip(text.mid(6));
    Panel_ElegirIconoEquipo->hide();
}

// ---------------------------------------------------------------- short name and web address

void TFormSujetos::MiniPanel_NCortoClick()
{
    if (EditedTeamRow() < 1)
        return;
    // Starts from the label's text, all selected, so typing replaces it and leaving at once keeps
    // it.
    Edit_NCorto->setText(Label_NCorto->text());
    Edit_NCorto->show();
    Edit_NCorto->raise();
    Edit_NCorto->selectAll();
    Edit_NCorto->setFocus();
}

// Last step of an edit: the text goes to label and row, and the box hides if there is something
// for the label to show. An empty name leaves the box open.
void TFormSujetos::Edit_NCortoExit()
{
    if (EditedTeamRow() < 1)
        return;
    const QString text = UpperCaseAsStored(Edit_NCorto->text());
    Label_NCorto->setText(text);
    Edit_NCorto->setVisible(text.isEmpty());
    MarkTeamModified(TableStore::TeamShortName, text);
}

// Puts the editor over the label; the open button is hidden until Edit_URLExit has an address to
// offer again.
void TFormSujetos::WebAddressClick()
{
    if (EditedTeamRow() < 1)
        return;
    Edit_URL->setText(Label_Edit_URL->text());
    Edit_URL->show();
    Edit_URL->raise();
    Btn_Selec_Link->hide();
    Edit_URL->selectAll();
    Edit_URL->setFocus();
}

void TFormSujetos::Edit_URLExit()
{
    if (EditedTeamRow() < 1)
        return;
    const QString text = Edit_URL->text().trimmed();
    Label_Edit_URL->setText(text);
    Edit_URL->setVisible(text.isEmpty());
    Btn_Selec_Link->setVisible(!text.isEmpty());
    MarkTeamModified(TableStore::TeamWeb, text);
}

void TFormSujetos::Btn_Selec_LinkClick()
{
    const int mode = Mode();
    // Taken from the label, which holds the trimmed address. One that TeamWebAddressUrl does not
    // recognise reaches OpenAndTell as an empty QUrl.
    const QUrl url = TeamWebAddressUrl(Label_Edit_URL->text());
    if (mode == 2 || mode == 3)
        OpenAndTell(url);
}

// ---------------------------------------------------------------- events

bool TFormSujetos::TeamDataEvent(QObject *watched, QEvent *e)
{
    const int mode = Mode();
    if (mode != 2 && mode != 3)
        return false;
    const QEvent::Type type = e->type();
    if (type == QEvent::MouseButtonPress) {
        const QFrame *swatches[] = {Equipo_Color1, Equipo_Color2, Equipo_Color3};
        for (int i = 0; i < 3; ++i)
            if (watched == swatches[i]) {
                // After the press: the colour dialog is modal.
                QTimer::singleShot(0, this, [this, i] { Equipo_ColorClick(i + 1); });
                return true;
            }
        if (watched == Image_BanderaPais || watched == Label_Pais || watched == MiniPanel_Pais) {
            // Called at once, unlike the colour dialog, because the flag list is a panel of this
            // dialog and does not block.
            Image_BanderaPaisClick();
            return true;
        }
        if (watched == MiniPanel_NCorto || watched == Label_NCorto) {
            MiniPanel_NCortoClick();
            return true;
        }
        if (watched == Panel_Web) {
            WebAddressClick();
            return true;
        }
    } else if (type == QEvent::MouseMove && watched == MiniPanel_TempColor) {
        ResetFieldColors();
    } else if (type == QEvent::KeyPress && watched == TreeView_Banderas) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TreeView_BanderasChoose();
            return true;
        }
        // Escape closes the open list, and only the list.
        if (key == Qt::Key_Escape) {
            Panel_ElegirIconoEquipo->hide();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- own-team header

TeamSeasonHeader TFormSujetos::OwnTeamHeader() const
{
    // Starts from the loaded data, so fields without a control here keep their values; with no
    // data loaded they stay at their defaults. The assignments after it then replace those this
    // page can change.
    TeamSeasonHeader header = m_data ? HeaderFromData(*m_data) : TeamSeasonHeader{};
    header.crestPath = HG_Equipos.Cell(TableStore::TeamCrest, 1);
    const QFrame *swatches[] = {Equipo_Color1, Equipo_Color2, Equipo_Color3};
    // ColorText and not Color, so a swatch with no colour text yields an empty entry rather than
    // the grey shown in its place.
    for (int i = 0; i < 3; ++i)
        header.colors[i] = swatches[i]->property("ColorText").toString();
    header.observations = MemoToDollarText(MemoGrupoSujetos);
    header.pitch = MemoToDollarText(Memo_CampoJuego);
    // The label is current even while the editor is open, since each change typed there is copied
    // to it trimmed.
    header.web = Label_Edit_URL->text();
    // The team's own country, never a flag the squad page picked for a player.
    header.country = HG_Equipos.Cell(TableStore::TeamCountry, 1);
    header.shortName = Label_NCorto->text();
    return header;
}
