// The teams dialog's address pages: the own team's web address (mode 4) and
// a favourite of the main window's desk, a web link (mode 5) or a link to a
// document or program (mode 6), with the switch between the two kinds and
// the document picker.
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/ExternalOpen.h"
#include "widgets/OpenOutside.h"
#include "platform/MessageBoxes.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "platform/FileDialogs.h"
#include "teams/Unit_DATOS.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace SujetosParts;

namespace {
// Language texts: the address panel's titles and the refusals of an address.
constexpr int kWebTitle = 9622, kDocumentTitle = 9623, kBadAddress = 9632, kBadDocument = 9633, kPickDocument = 9905;

// Characters a document's path leaves out, which only the picker sets
// (mode 6). A web address keeps every character its file holds ("%", "&",
// "(", ... are part of many); ";" would split the favourite's record.
const QString kPathRefused = QString::fromUtf8("/\\:*?\u00bf<>|\";");

// The caption a panel was made with (its unnamed title strip).
QLabel *PanelTitle(QWidget *panel)
{
    for (QLabel *l : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().isEmpty())
            return l;
    return nullptr;
}

bool IsBlankAddress(const QString &text)
{
    return text.isEmpty() || text == u" " || text == u"  ";
}

bool IsWebAddress(const QString &text)
{
    return text.startsWith(u"www.") || text.startsWith(u"http://") || text.startsWith(u"https://");
}

// The club's address the main window shows ("" is the placeholder of none).
QString ClubAddress()
{
    return MainWindow() && MainWindow()->Desk_Calendario ? MainWindow()->Desk_Calendario->URL_Club->text().trimmed() : QString();
}
} // namespace

void TFormSujetos::CreateLinkControls()
{
    MiniPanel2_EquipoVisitante = PanelTitle(MiniPanel_EquipoVisitante);
    if (!MiniPanel2_EquipoVisitante)
        MiniPanel2_EquipoVisitante = MakeTitle(MiniPanel_EquipoVisitante, "");
    MiniPanel2_EquipoVisitante->setObjectName(QStringLiteral("MiniPanel2_EquipoVisitante"));
    m_buttonsCaption = Make<QLabel>(Panel_Botones_FormSujetos, "");
    m_buttonsCaption->setObjectName(QString());
    m_buttonsCaption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    QFont bold = m_buttonsCaption->font();
    bold.setBold(true);
    m_buttonsCaption->setFont(bold);
    Panel_Botones_FormSujetos->setStyleSheet(
        QStringLiteral("QFrame#Panel_Botones_FormSujetos{background:white; border:1px solid #c8c8c8;}"));
    Btn_Equipo = Make<QPushButton>(Panel_Botones_FormSujetos, "Btn_Equipo");
    Btn_Equipo->setAutoDefault(false);
    connect(Btn_Equipo, &QPushButton::clicked, this, &TFormSujetos::Btn_EquipoClick);
    Dlg_Select_Link = new FileDialog(DialogKind::OpenFile, QStringLiteral("Dlg_Select_Link"), this);
    Dlg_Select_Link->DefaultExt = QStringLiteral("*.*");
    Dlg_Select_Link->Filter = QStringLiteral("*.*|*.*");
    SetTag(Edit_LinkDescripcion, 0);

    connect(Edit_URL, &QLineEdit::textChanged, this, &TFormSujetos::Edit_URLChange);
    // Typed or pasted, nothing that breaks a record, refused with the reason.
    // The address of a team (modes 2 and 3, a tagged line of its file) or of
    // a link (modes 4 to 6, where ";" separates the fields of its record).
    FilterTyping(Edit_URL, TextRule([this](QChar c) { return Mode() != 6 || !kPathRefused.contains(c); },
                                    [this](QChar c) { return Mode() >= 4 && Mode() <= 6 && c == u';'; }));
    // A fixture's result is digits and "-"; a link's name is a field of its record.
    FilterTyping(Edit_Resultado,
                 TextRule([this](QChar c) { return Mode() > 0 || c.isDigit() || c == u'-'; },
                          [this](QChar c) { return (Mode() == 5 || Mode() == 6) && c == u';'; }));
    FilterTyping(Edit_LinkDescripcion, Separators(QStringLiteral(";")));
    OnEvent(Edit_URL, QEvent::KeyPress, [this](QEvent *e) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (Mode() != 4 || (key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        if (BitBtnAceptarS->isEnabled() && !Edit_URL->text().isEmpty())
            BitBtnAceptarSClick();
        return true;
    });
    connect(Label_Edit_URL, &ClickLabel::clicked, this, [this] {
        if (Mode() == 4)
            OpenWebEditor();
    });
    OnEvent(MiniPanel_EquipoVisitante, QEvent::MouseButtonPress, [this](QEvent *) {
        if (Mode() != 4)
            return false;
        OpenWebEditor();
        return true;
    });
    OnFocusExit(Edit_URL, [this](QWidget *) {
        if (Mode() == 4)
            LeaveWebEditor();
    });
    connect(Btn_Selec_Link, &QToolButton::clicked, this, [this] {
        if (Mode() == 5 || Mode() == 6)
            SelectLinkClick();
    });
}

namespace {
// The caption a field panel got at creation is its one unnamed label.
void SetPanelCaption(QFrame *panel, const QString &text)
{
    for (QLabel *label : panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->objectName().isEmpty()) {
            label->setText(text);
            return;
        }
}
} // namespace

QRect TFormSujetos::LayoutLinkPage(int mode)
{
    // The address controls live in the address panel on these pages.
    for (QWidget *w : {static_cast<QWidget *>(Label_Edit_URL), static_cast<QWidget *>(Edit_URL),
                       static_cast<QWidget *>(Btn_Selec_Link)})
        if (w->parentWidget() != MiniPanel_EquipoVisitante)
            w->setParent(MiniPanel_EquipoVisitante);
    FCB_EVisitante->hide();
    LabelMiniPanel_EquipoVisitante->hide();
    const int deskWidth = MainWindow() ? MainWindow()->PanelEscritorio->width() : 1200;
    Panel_Botones_FormSujetos->show();
    QRect data;
    const int buttonsH = 32;
    if (mode == 4) {
        SetHeader(LangText[2177]);
        SetPanelCaption(MiniPanel_LogoEquipo, LangText[9500]);
        data = QRect(kMargin, kHeaderHeight + kMargin, 470, 110 + buttonsH + 10);
        MiniPanel_LogoEquipo->setGeometry(10, 10, 90, 90);
        MiniPanel_EquipoVisitante->setGeometry(110, 10, 350, 60);
        Btn_Equipo->hide();
        // The club's crest, and the own team's name on the button panel.
        if (MainWindow() && MainWindow()->Desk_Calendario) {
            const QLabel *crest = MainWindow()->Desk_Calendario->ImageEscudoEquipo;
            ImageEscudoGrupo->setPixmap(crest->pixmap());
            ImageEscudoGrupo->setToolTip(crest->toolTip());
            // Under the panel's title, whole whatever its size.
            ImageEscudoGrupo->setScaledContents(false);
            ImageEscudoGrupo->setGeometry(5, 22, MiniPanel_LogoEquipo->width() - 10,
                                          MiniPanel_LogoEquipo->height() - 26);
        }
        const QString team = TeamSeasonPlace::TeamOf(Program().TeamSeasonName);
        Panel_Botones_FormSujetos->setProperty("Caption", team);
        m_buttonsCaption->setText(QStringLiteral("  ") + team);
        const int w = qBound(200, deskWidth / 3, data.width());
        Panel_Botones_FormSujetos->setGeometry(data.x() + (data.width() - w) / 2, data.bottom() - buttonsH - 4, w,
                                               buttonsH);
        m_buttonsCaption->setGeometry(0, 0, w, buttonsH);
        // As the own-team page: the club's address shown, or the editor empty.
        MiniPanel2_EquipoVisitante->setText(LangText[kWebTitle]);
        MiniPanel2_EquipoVisitante->setGeometry(0, 0, MiniPanel_EquipoVisitante->width(), 20);
        const int edge = 6;
        Btn_Selec_Link->setGeometry(edge, 28, 22, 22);
        Edit_URL->setGeometry(edge, 26, MiniPanel_EquipoVisitante->width() - 2 * edge, 24);
        Label_Edit_URL->setGeometry(edge + 26, 26, MiniPanel_EquipoVisitante->width() - 2 * edge - 26, 24);
        Edit_URL->deselect();
        const QString club = ClubAddress();
        if (!club.isEmpty()) {
            Label_Edit_URL->setText(club);
            Edit_URL->setText(club);
            Label_Edit_URL->show();
            Edit_URL->hide();
            Btn_Selec_Link->show();
        } else {
            Label_Edit_URL->clear();
            Edit_URL->clear();
            Label_Edit_URL->hide();
            Edit_URL->show();
            Btn_Selec_Link->hide();
        }
        Btn_Selec_Link->setText(QStringLiteral("↗"));
        BitBtnAceptarS->setEnabled(false);
        Edit_URLChange();
        return data;
    }
    SetHeader(LangText[2173]);
    data = QRect(kMargin, kHeaderHeight + kMargin, qMax(480, deskWidth / 2), 170 + buttonsH);
    MiniPanel_LogoEquipo->setGeometry(10, 10, 90, 90);
    MiniPanel_LogoEquipo->setToolTip(LangText[9631]);
    const int x = 110, right = data.width() - 10;
    MiniPanel_Resultado->setGeometry(x, 10, data.width() / 6 + 20, 56);
    if (QLabel *title = PanelTitle(MiniPanel_Resultado)) {
        title->setText(LangText[9620]);
        title->setGeometry(0, 0, MiniPanel_Resultado->width(), 20);
    }
    Edit_Resultado->setGeometry(6, 26, MiniPanel_Resultado->width() - 12, 24);
    Edit_Resultado->setMaxLength(14);
    Edit_Resultado->show();
    Panel_Descripcion->setGeometry(MiniPanel_Resultado->geometry().right() + 11, 10,
                                   right - MiniPanel_Resultado->geometry().right() - 11, 56);
    Edit_LinkDescripcion->setGeometry(6, 26, Panel_Descripcion->width() - 12, 24);
    MiniPanel_EquipoVisitante->setGeometry(x, 76, right - x, 60);
    MiniPanel2_EquipoVisitante->setGeometry(0, 0, MiniPanel_EquipoVisitante->width(), 20);
    // The editor starts 2 pixels right of the button and reaches the panel's margin.
    const int edge = 6;
    Btn_Selec_Link->setGeometry(edge, 27, 24, 24);
    const int editLeft = Btn_Selec_Link->geometry().right() + 3;
    Edit_URL->setGeometry(editLeft, 27, MiniPanel_EquipoVisitante->width() - editLeft - edge, 24);
    Label_Edit_URL->hide();
    Edit_URL->show();
    Btn_Selec_Link->show();
    Panel_Botones_FormSujetos->setGeometry(data.x(), data.bottom() - buttonsH - 4, data.width(), buttonsH);
    Btn_Equipo->setGeometry(Panel_Botones_FormSujetos->width() - 124, 3, 120, buttonsH - 6);
    // The kind's caption takes the bar up to the switch, however long in the language chosen.
    m_buttonsCaption->setGeometry(0, 0, Btn_Equipo->x() - 4, buttonsH);
    Btn_Equipo->show();
    // The kind this page edits, and the switch to the other one.
    SetTag(Panel_Botones_FormSujetos, mode == 5 ? 6 : 5);
    const QString caption = LangText[mode == 5 ? 9624 : 9625];
    Panel_Botones_FormSujetos->setProperty("Caption", caption);
    m_buttonsCaption->setText(caption);
    Btn_Equipo->setText(LangText[mode == 5 ? 9626 : 9505]);
    Btn_Equipo->setToolTip(LangText[mode == 5 ? 9628 : 9629]);
    MiniPanel2_EquipoVisitante->setText(LangText[mode == 5 ? kWebTitle : kDocumentTitle]);
    Btn_Selec_Link->setToolTip(LangText[mode == 5 ? 9610 : 9630]);
    Edit_URL->setPlaceholderText(mode == 6 ? LangText[9630] : QString());
    Btn_Selec_Link->setText(mode == 5 ? QStringLiteral("↗") : QStringLiteral("…"));
    // The picture is the favourite's icon here.
    SetPanelCaption(MiniPanel_LogoEquipo, LangText[9506]);
    if (Form_Datos)
        ImageEscudoGrupo->setPixmap((mode == 5 ? Form_Datos->Image_Btn_10 : Form_Datos->Image_Btn_11)->pixmap());
    FitImageInPanel(MiniPanel_LogoEquipo, ImageEscudoGrupo);
    Edit_URLChange();
    if (TagOf(Edit_LinkDescripcion) == 0)
        BitBtnAceptarS->setEnabled(false);
    return data;
}

void TFormSujetos::PrepareFavourite(int tag, const QString &identifier, const QString &description,
                                    const QString &target)
{
    SetTag(Edit_LinkDescripcion, tag);
    if (tag == 0)
        return;
    SetHeader(LangText[2174]);
    Btn_Equipo->hide();
    Edit_Resultado->setText(identifier);
    Edit_LinkDescripcion->setText(description);
    Edit_URL->setText(target);
    // The tile's own picture: the web picture, or the document's icon.
    if (Mode() == 6 && QFileInfo(target).isFile()) {
        const QPixmap icon = QFileIconProvider().icon(QFileInfo(target)).pixmap(32, 32);
        Image_Icon->setPixmap(icon);
        Image_Icon->resize(icon.deviceIndependentSize().toSize());
        ImageEscudoGrupo->setPixmap(icon);
        FitImageInPanel(MiniPanel_LogoEquipo, ImageEscudoGrupo);
    }
    BitBtnAceptarS->setEnabled(true);
}

void TFormSujetos::Edit_URLChange()
{
    const int mode = Mode();
    if (mode >= 4 && mode <= 6)
        BitBtnAceptarS->setEnabled(!IsBlankAddress(Edit_URL->text()));
}

void TFormSujetos::Btn_EquipoClick()
{
    const int to = TagOf(Panel_Botones_FormSujetos);
    if (to != 5 && to != 6)
        return;
    Program().SujetosMode = to;
    LayoutLinkPage(to);
    SetHeader(LangText[2173]);
    Edit_Resultado->clear();
    Edit_URL->clear();
    Edit_LinkDescripcion->clear();
    BitBtnAceptarS->setEnabled(false);
}

void TFormSujetos::SelectLinkClick()
{
    const int mode = Mode();
    if (mode == 5) {
        // The typed address, else the club's when it has one.
        const QString typed = Edit_URL->text();
        const QString address = IsWebAddress(typed) ? typed : ClubAddress();
        if (!address.isEmpty())
            OpenAndTell(TypedWebAddressUrl(address));
        return;
    }
    if (mode != 6)
        return;
    Dlg_Select_Link->FileName.clear();
    if (!Dlg_Select_Link->Execute(this))
        return;
    const QString path = Dlg_Select_Link->FileName;
    if (path.contains(u';') || path.contains(u'"')) {
        // Its record could not hold it.
        ShowMessage(MsgIcon::Warning, LangText[kBadDocument], LangText[1014]);
        return;
    }
    Edit_URL->setText(path);
    // An identifier already typed stays; none yet: the file's name.
    if (Edit_Resultado->text().trimmed().isEmpty())
        Edit_Resultado->setText(QFileInfo(path).fileName().left(14));
    if (!QFileInfo(path).exists())
        return;
    const QPixmap icon = QFileIconProvider().icon(QFileInfo(path)).pixmap(32, 32);
    if (icon.isNull()) {
        WriteLog(QStringLiteral("Exception: LINK3383 no icon for ") + path);
        return;
    }
    Image_Icon->setPixmap(icon);
    Image_Icon->resize(icon.deviceIndependentSize().toSize());
    ImageEscudoGrupo->setPixmap(icon);
    FitImageInPanel(MiniPanel_LogoEquipo, ImageEscudoGrupo);
}

void TFormSujetos::OpenWebEditor()
{
    Edit_URL->setText(Label_Edit_URL->text());
    Edit_URL->show();
    Edit_URL->raise();
    Label_Edit_URL->hide();
    Btn_Selec_Link->hide();
    Edit_URL->selectAll();
    Edit_URL->setFocus();
}

void TFormSujetos::LeaveWebEditor()
{
    const QString text = Edit_URL->text();
    Label_Edit_URL->setText(text);
    Label_Edit_URL->setVisible(!text.isEmpty());
    Edit_URL->setVisible(text.isEmpty());
    Btn_Selec_Link->setVisible(!text.isEmpty());
}

// ---------------------------------------------------------------- commits

bool TFormSujetos::CommitWeb()
{
    const QString url = Edit_URL->text();
    if (!IsWebAddress(url)) {
        ShowMessage(MsgIcon::Warning, LangText[kBadAddress], LangText[1014]);
        Edit_URL->show();
        Edit_URL->setFocus();
        return false;
    }
    if (Mode() == 4) {
        Form_Datos->Memo_Temporal_Equipo.SetHeader(TeamTags::WEB, url);
        if (MainWindow()->Desk_Calendario)
            MainWindow()->Desk_Calendario->URL_Club->setText(url);
        Form_Datos->SaveTeamSeasonFileTelling(QStringLiteral("GWEB3145"));
    }
    return true;
}

bool TFormSujetos::CommitLink()
{
    const int mode = Mode();
    QString target = Edit_URL->text();
    if (mode == 5) {
        if (!CommitWeb())
            return false;
    } else if (!QFileInfo(target).isFile() || target.contains(u';')) {
        // The field takes no path separators: the document is picked.
        ShowMessage(MsgIcon::Warning, LangText[kBadDocument] + u' ' + LangText[kPickDocument], LangText[1014]);
        Edit_URL->setFocus();
        return false;
    }
    // A text the program set is cleaned as a typed one is.
    const auto clean = [](QString s) { return s.remove(u';'); };
    MainWindow()->PutFavourite(TagOf(Edit_LinkDescripcion) != 0, mode, clean(Edit_Resultado->text()).left(14),
                        clean(Edit_LinkDescripcion->text()), clean(target));
    return true;
}
