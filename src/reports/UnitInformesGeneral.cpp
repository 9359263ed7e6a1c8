// The report's general-data page: its blocks and their layout by subtype,
// the file information and clip counters, and the in-place editors (report
// name, author, crests, score, date, time, competition, comments).
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/Formats.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/VideoFileFilter.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClips.h"
#include "reports/ReportFiles.h"
#include "reports/ReportGeneralData.h"
#include "teams/RivalTeams.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QDateTime>

namespace {

// Sizes in pixels. Neighbouring boxes in the layouts below are often given one shared pixel so
// that two frames read as a single line, which is why many positions carry a stray +1 or -1.
constexpr int kHeaderHeight = 22;   // the blocks' captions
constexpr int kTitleHeight = 40;
constexpr int kFileRowHeight = 22;  // the file block's captions and values
constexpr int kDateWidth = 110, kTimeWidth = 70, kDateHeight = 26;
constexpr int kScoreWidth = 60;
constexpr int kCrestInset = 4;
constexpr int kTeamLabelHeight = 24;
constexpr int kFileTimeWidth = 140;

QLabel *Label(QWidget *parent, const char *name, const QString &text = QString(),
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(align);
    return l;
}

// The editor starts hidden and is owned by its parent through Qt. The default limit, 32767, is
// also QLineEdit's own. Callers that need a narrower set of characters add a second FilterTyping
// after this one.
QLineEdit *Editor(QWidget *parent, const char *name, int maxLength = 32767)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->hide();
    FilterTyping(e);
    return e;
}

// The size comes from the first source that has one: the ScreenSize hook if it is set, the
// widget's screen, the primary screen, then a fixed 1920 x 1080. The layout of subtype 3 takes a
// share of this height, so it must have a usable number even with no screen at all.
QSize ScreenOf(const QWidget *w)
{
    if (TForm_Informe1::ScreenSize)
        return TForm_Informe1::ScreenSize();
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}

// An editor laid over the control it edits, in front, with its text.
void OpenEditorOver(QLineEdit *editor, const QWidget *over, const QString &text, const QColor &colour)
{
    // The geometry is copied without mapping, so it is right only while the editor and the control
    // under it share one parent. That is why the name and author panels are moved into the file
    // block together with their editors.
    editor->setGeometry(over->geometry());
    // The second colour serves both the text and the border, black on a light background and white
    // on a dark one, so the editor stays readable whatever highlight colour is passed in.
    editor->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %2; }")
                              .arg(colour.name(), IsLightColor(colour) ? QStringLiteral("black")
                                                                       : QStringLiteral("white")));
    editor->setText(text);
    editor->show();
    editor->raise();
    editor->setFocus();
    editor->selectAll();
}

// A crest or logo drawn whole and centred: a picture larger than its
// control is made smaller to fit it, a smaller one keeps its own size (made
// larger it would only turn blurred).
void PaintFitted(QLabel *image)
{
    // With no picture, or a control squeezed to zero, nothing is drawn. GeneralDataEvent still
    // swallows the paint event then, so the label does not paint itself either.
    const QPixmap picture = image->pixmap();
    if (picture.isNull() || image->width() <= 0 || image->height() <= 0)
        return;
    QPainter p(image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is measured in layout units, not raw pixels: a 200 x 200 pixmap with a device
    // ratio of 2 counts as 100 x 100. Centring splits what is left over, so a 60 pixel wide
    // picture in a 100 pixel control starts at 20.
    const QSize size = FittedPictureSize(picture.deviceIndependentSize().toSize(), image->size());
    p.drawPixmap(QRect(QPoint((image->width() - size.width()) / 2, (image->height() - size.height()) / 2), size),
                 picture);
}

// The layouts subtract fixed margins from the page size, which goes below zero on a small window.
// Width and height are held at zero here so callers need not check; the position is passed on as
// it is and may be negative.
void Place(QWidget *w, int x, int y, int width, int height)
{
    w->setGeometry(x, y, std::max(0, width), std::max(0, height));
}

} // namespace

// Adds to a page whose main panels already exist: it creates the file block, the captions, the
// editors and the counter labels, then connects them. It must run before the first event or layout
// that touches these members, since those use the pointers without testing them.
void TForm_Informe1::BuildGeneralDataPage()
{
    QWidget *page = Panel_DatosGenerales;
    // The file block holds the name and author panels made with the page.
    Panel_FileInformeTec = new QFrame(page);
    Panel_FileInformeTec->setObjectName(QStringLiteral("Panel_FileInformeTec"));
    // Both panels become children of the new block, so Panel_FileInformeTecResize can place them
    // in the block's own coordinates, counted from its top left corner.
    Panel_FileInformeTecnico->setParent(Panel_FileInformeTec);
    Panel_AutorInformeTecnico->setParent(Panel_FileInformeTec);
    const auto centred = Qt::AlignCenter;
    Panel2_FileInformeTecnico = Label(Panel_FileInformeTec, "Panel2_FileInformeTecnico", LangText[2102], centred);
    Panel2_AutorInformeTecnico = Label(Panel_FileInformeTec, "Panel2_AutorInformeTecnico", LangText[2517], centred);
    Panel2_CreacionArchivoIT = Label(Panel_FileInformeTec, "Panel2_CreacionArchivoIT", LangText[8345], centred);
    Panel_CreacionArchivoIT = Label(Panel_FileInformeTec, "Panel_CreacionArchivoIT", QString(), centred);
    Panel2_ModifArchivoIT = Label(Panel_FileInformeTec, "Panel2_ModifArchivoIT", LangText[8346], centred);
    Panel_ModifArchivoIT = Label(Panel_FileInformeTec, "Panel_ModifArchivoIT", QString(), centred);
    for (QLabel *l : {Panel_FileInformeTecnico, Panel_AutorInformeTecnico})
        l->setAlignment(centred);
    for (QLabel *l : {Panel_FileInformeTecnico, Panel_AutorInformeTecnico, Panel_CreacionArchivoIT, Panel_ModifArchivoIT})
        l->setFrameShape(QFrame::Box);
    Edit_FileInformeTecnico = Editor(Panel_FileInformeTec, "Edit_FileInformeTecnico");
    // The report's name names its outline file: refused as such a name is.
    FilterTyping(Edit_FileInformeTecnico, NameOfAFile(kPathNameRefused.toString()));
    Edit_AutorInformeTecnico = Editor(Panel_FileInformeTec, "Edit_AutorInformeTecnico");

    QFont title = Panel_Titulo_Informe->font();
    title.setPointSize(16);
    title.setBold(true);
    Panel_Titulo_Informe->setFont(title);
    Panel_Titulo_Informe->setAlignment(centred);
    for (QLabel *l : {Label_EqpoPropioRival, Label_EqpoLocal, Label_EqpoVisit, Label_Competic}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(centred);
    }

    // Date, time and scores.
    Panel2_Fecha = Label(page, "Panel2_Fecha", LangText[8347], centred);
    Panel2_Fecha->setAutoFillBackground(true);
    for (QLabel *l : {Panel_Fecha, Panel_Hora}) {
        l->setAlignment(centred);
        l->setFrameShape(QFrame::Box);
    }
    // A date of digits and "/", a time of digits and ":" (their shapes).
    Edit_FechaCompeti = Editor(page, "Edit_FechaCompeti", 10);
    // Ten characters hold a date such as 31/12/2024, and the five allowed below hold a time such
    // as 21:45. The filters judge single characters; the text is then kept as typed.
    FilterTyping(Edit_FechaCompeti, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'/'; });
    Edit_HoraCompeti = Editor(page, "Edit_HoraCompeti", 5);
    FilterTyping(Edit_HoraCompeti, [](QChar c) { return (c >= u'0' && c <= u'9') || c == u':'; });
    for (QLabel *score : {Panel_Marcador_L, Panel_Marcador_V}) {
        QFont f = score->font();
        f.setPointSize(22);
        f.setBold(true);
        score->setFont(f);
        score->setFrameShape(QFrame::Box);
    }

    // Comments, analysed matches and clip information.
    Panel2_InformeComentarios = Label(Panel_InformeComentarios, "Panel2_InformeComentarios",
                                      LangText[8348], centred);
    // Panel_DatosGeneralesResize reads this tag: zero gives the comments a third of the bottom
    // strip, any other value gives them its full width.
    Panel_InformeComentarios->setProperty("Tag", 0);
    Panel2_Info_ClipsVideo_Informe = Label(Panel_Info_ClipsVideo_Informe, "Panel2_Info_ClipsVideo_Informe",
                                           LangText[8349], centred);
    Label_Clips_PreSelect1 = Label(Panel_Info_ClipsVideo_Informe, "Label_Clips_PreSelect1",
                                   LangText[8212]);
    Label_Clips_PreSelect2 = Label(Panel_Info_ClipsVideo_Informe, "Label_Clips_PreSelect2");
    Label_Clips_Insertados1 = Label(Panel_Info_ClipsVideo_Informe, "Label_Clips_Insertados1",
                                    LangText[8214]);
    Label_Clips_Insertados2 = Label(Panel_Info_ClipsVideo_Informe, "Label_Clips_Insertados2");
    Label_Diapos_Visibles1 = Label(Panel_Info_ClipsVideo_Informe, "Label_Diapos_Visibles1",
                                   LangText[8215]);
    Label_Diapos_Visibles2 = Label(Panel_Info_ClipsVideo_Informe, "Label_Diapos_Visibles2");
    // Slot 7 must be filled with the camera before matches are listed, because ShowReportFileInfo
    // and TV_PartidosAnalizadosDblClick both use index 7 for a match whose video is at hand.
    ImageList_TVDiapositivas.Put(7, Glyph(QStringLiteral("camera-video"), ImageList_TVDiapositivas.Size(), Qt::white));
    TV_PartidosAnalizados->SetImages(&ImageList_TVDiapositivas);

    // The clicks, keys and focus changes of the page reach GeneralDataEvent
    // through the window's application-wide filter.
    // The comments refuse the outline file's separators from the user,
    // however they come, with the reason: a line starting with "#" would end
    // their section. Comments read from a report saved before keep any such
    // character they hold (the file holds them there), so they are written
    // back as they came. Every change the user makes changes the report.
    FilterTyping(Memo_InformeComentarios, SeparatorsOfTheUser(QStringLiteral(";&#$")));
    OnTextEdited(Memo_InformeComentarios, [this] { SetOutlineModified(true); });
    // The author the report keeps follows each change of its editor, however
    // the editor is left (the window closed, a box in between).
    OnTextEdited(Edit_AutorInformeTecnico, [this] { KeepAuthor(); });
    // So do the match's date and time, both kept in the outline file.
    OnTextEdited(Edit_FechaCompeti, [this] { KeepMatchDate(); });
    OnTextEdited(Edit_HoraCompeti, [this] { KeepMatchTime(); });
    // QComboBox sends activated for a choice by the user, not for setCurrentIndex, so filling and
    // preselecting the list in Label_CompeticClick does not run the change handler.
    connect(FCB_Competic, &QComboBox::activated, this, [this](int) { FCB_CompeticChange(); });
    connect(TV_PartidosAnalizados, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &) { TV_PartidosAnalizadosDblClick(); });
}

// Sends the events of the page's controls to their handlers. True means the event is used up and
// the control never sees it; false lets it go on. Controls are told apart by pointer, so a control
// that is not named here passes through untouched.
bool TForm_Informe1::GeneralDataEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize) {
        if (watched == Panel_DatosGenerales)
            Panel_DatosGeneralesResize();
        else if (watched == Panel_FileInformeTec)
            Panel_FileInformeTecResize();
        // The resize is passed on even after the layout ran, because the widget still has to
        // handle its own change of size.
        return false;
    }
    if (type == QEvent::Paint
        && (watched == Image_EqpoLocal || watched == Image_EqpoVisit || watched == Image_EqpoPropioRival
            || watched == Image_Competic)) {
        // The cast holds because the pointer has just been matched against four labels. Returning
        // true replaces the label's own painting, which would otherwise draw the pixmap a second
        // time in its own way.
        PaintFitted(static_cast<QLabel *>(watched));
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        // The scores take the button as an argument because left and right mean different things
        // to them. The crests answer to the left button alone; a right press on one falls to the
        // last branch and goes on to the label.
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (watched == Panel_Marcador_L)
            Panel_Marcador_LMouseDown(button);
        else if (watched == Panel_Marcador_V)
            Panel_Marcador_VMouseDown(button);
        else if (watched == Image_EqpoLocal && button == Qt::LeftButton)
            Image_EqpoLocalMouseDown();
        else if (watched == Image_EqpoVisit && button == Qt::LeftButton)
            Image_EqpoVisitMouseDown();
        else
            return false;
        return true;
    }
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Panel_FileInformeTecnico)
            Panel_FileInformeTecnicoClick();
        else if (watched == Panel_AutorInformeTecnico)
            Panel_AutorInformeTecnicoClick();
        else if (watched == Panel_Fecha)
            Panel_FechaClick();
        else if (watched == Panel_Hora)
            Panel_HoraClick();
        else if (watched == Label_Competic)
            Label_CompeticClick();
        else if (watched == Image_Competic)
            Image_CompeticClick();
        else
            return false;
        return true;
    }
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The handler is given each key but acts on Return and Enter. Just these two are
        // swallowed; any other key has to return false or typing would never reach the editor.
        if (watched == Edit_FileInformeTecnico) {
            Edit_FileInformeTecnicoKeyDown(key->key());
            return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        }
        if (watched == Edit_AutorInformeTecnico) {
            Edit_AutorInformeTecnicoKeyDown(key->key());
            return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        }
        return false;
    }
    // Leaving an editor closes it. The event is not swallowed, because QLineEdit needs its own
    // focus-out handling, such as stopping the cursor.
    if (type == QEvent::FocusOut) {
        if (watched == Edit_FileInformeTecnico)
            Edit_FileInformeTecnicoExit();
        else if (watched == Edit_AutorInformeTecnico)
            Edit_AutorInformeTecnicoExit();
        else if (watched == Edit_FechaCompeti)
            Edit_FechaCompetiExit();
        else if (watched == Edit_HoraCompeti)
            Edit_HoraCompetiExit();
    }
    return false;
}

// ---- Layout ----

void TForm_Informe1::Panel_DatosGeneralesResize()
{
    // The whole page is worked out again from its present size and ReportSubtype, from the top
    // down: each block hangs from one placed before it, so the order of the steps matters. Giving
    // the file block a new size brings a resize event of its own, which lays out its inside.
    QWidget *P = Panel_DatosGenerales;
    const int pw = P->width(), ph = P->height();
    const QColor bar = HighlightColor;

    // 1. Title and file block.
    Place(Panel_Titulo_Informe, -1, -1, pw + 2, kTitleHeight);
    // The title's font keeps the title bar's colour whatever the area headers paint.
    Panel_Titulo_Informe->setStyleSheet(QStringLiteral("color: %1;").arg(bar.name()));
    const int fileTop = Panel_Titulo_Informe->y() + Panel_Titulo_Informe->height();
    // The title is two pixels wider than the page, so the limit falls at a page width of 564. A
    // 500 pixel page gives the block the title's full 502; a 1000 pixel page gives it 565 starting
    // at (1000 - 565) / 2 = 217. It starts at y 39 and ends at 83.
    if (Panel_Titulo_Informe->width() < 566)
        Place(Panel_FileInformeTec, Panel_Titulo_Informe->x(), fileTop, Panel_Titulo_Informe->width(), 2 * kFileRowHeight);
    else
        Place(Panel_FileInformeTec, (pw - 565) / 2, fileTop, 565, 2 * kFileRowHeight);
    const int fileBottom = Panel_FileInformeTec->y() + Panel_FileInformeTec->height();

    // 2. Comments, analysed matches and clip information share the bottom.
    const int third = (pw - 20) / 3;
    const int commentsWidth = Panel_InformeComentarios->property("Tag").toInt() != 0 ? pw - 20 : third;
    Panel2_Fecha->show();

    // 3. By subtype.
    QWidget *above = Panel_FileInformeTec; // the block the comments start under
    // Lays out one team block in its own coordinates. The crest fills the room between the header
    // and the club's name, or down to the bottom margin when the name is hidden. In a block 200
    // high the name starts at 171, so the crest runs from 26 to 161, or to 196 without the name. A
    // hidden name is still placed, and its text stays available for the tooltip.
    const auto teamBlockInside = [](QFrame *block, QLabel *header, QLabel *label, QLabel *crest, bool withLabel) {
        header->setGeometry(0, 0, block->width(), kHeaderHeight);
        header->show();
        Place(label, kCrestInset, block->height() - kTeamLabelHeight - 5, block->width() - 2 * kCrestInset,
              kTeamLabelHeight);
        label->setVisible(withLabel);
        const int crestTop = kHeaderHeight + kCrestInset;
        const int crestBottom = withLabel ? label->y() - 10 : block->height() - kCrestInset;
        Place(crest, kCrestInset, crestTop, block->width() - 2 * kCrestInset, crestBottom - crestTop);
        crest->show();
    };
    // The logo's panel is moved and Panel_CompeticResize run before the image takes that panel's
    // rectangle; the other way round the image would keep an outdated size. The list lies over the
    // name, two pixels higher, and is not shown here.
    const auto placeCompetition = [this](int x, int y, int w, int h) {
        Place(Panel_Competic, x, y, w, h);
        Panel2_Competic->show();
        Place(Label_Competic, 2, kHeaderHeight + 2, w - 4, 20);
        FCB_Competic->move(4, kHeaderHeight);
        Panel_ImageCompetic->move(Panel_ImageCompetic->x(), kHeaderHeight + 24);
        Panel_ImageCompetic->show();
        Panel_CompeticResize();
        Image_Competic->setGeometry(Panel_ImageCompetic->rect());
        Image_Competic->show();
    };
    // A value outside 1 to 4 enters no branch: the team blocks stay as they were, and the bottom
    // strip starts right under the file block.
    const int subtype = ReportSubtype;
    if (subtype == 1 || subtype == 4) {
        // Subtype 1 has an upright block of four to five, subtype 4 a square one. On a page 800
        // high the block is 400 high and 320 or 400 wide. It starts at 83 + 20 = 103, so the
        // bottom strip begins at 523.
        const int h = ph / 2, w = subtype == 1 ? h * 4 / 5 : h;
        Place(Panel_EqpoPropioRival, (pw - w) / 2, fileBottom + 20, w, h);
        Place(Label_EqpoPropioRival, kCrestInset, h - kTeamLabelHeight - 5, w - 2 * kCrestInset, kTeamLabelHeight);
        // The picture stops 10 pixels above the name. In a block 400 high the name starts at 371
        // and the picture is 371 - 10 - 4 = 357 high.
        Place(Image_EqpoPropioRival, kCrestInset, kCrestInset, w - 2 * kCrestInset, Label_EqpoPropioRival->y() - 10 - kCrestInset);
        Image_EqpoPropioRival->show();
        Panel_EqpoPropioRival->show();
        for (QWidget *hidden : std::initializer_list<QWidget *>{Panel_EqpoLocal, Panel_EqpoVisit, Panel_Competic,
                                                                Panel_Fecha, Panel2_Fecha, Panel_Hora,
                                                                Panel_Marcador_L, Panel_Marcador_V})
            hidden->hide();
        above = Panel_EqpoPropioRival;
    } else if (subtype == 2) {
        Panel_EqpoPropioRival->hide();
        const int h = ph / 2, w = h * 4 / 5, top = ph / 5;
        // Date and time under the competition, bottom-aligned with the teams.
        const int captionWidth = kDateWidth + kTimeWidth - 1;
        const int captionLeft = (pw - captionWidth) / 2;
        // This column is built from the bottom up. On a page 800 high the teams span 160 to 560,
        // so the date starts at 534, its caption at 509, and the competition, 200 high, runs from
        // 283 to 483.
        const int dateTop = top + h - kDateHeight;
        Place(Panel2_Fecha, captionLeft, dateTop - kDateHeight + 1, captionWidth, kDateHeight);
        Place(Panel_Fecha, captionLeft, dateTop, kDateWidth, kDateHeight);
        Place(Panel_Hora, Panel_Fecha->x() + kDateWidth - 1, dateTop, kTimeWidth, kDateHeight);
        const int compHeight = h / 2;
        const int compBottom = Panel2_Fecha->y() - kDateHeight;
        placeCompetition(captionLeft, compBottom - compHeight, captionWidth, compHeight);
        // The home block is centred between the page's left edge and the competition, which must
        // therefore be placed first; the away block mirrors it. With a page of 1200 and blocks of
        // 320, the competition starts at 510, the home team at 95 and the away team at 785.
        const int homeLeft = (Panel_Competic->x() - w) / 2;
        Place(Panel_EqpoLocal, homeLeft, top, w, h);
        Place(Panel_EqpoVisit, pw - homeLeft - w, top, w, h);
        teamBlockInside(Panel_EqpoLocal, Panel2_EqpoLocal, Label_EqpoLocal, Image_EqpoLocal, true);
        teamBlockInside(Panel_EqpoVisit, Panel2_EqpoVisit, Label_EqpoVisit, Image_EqpoVisit, true);
        // Subtype 3 puts the club's name in these tooltips. Here the name is written under the
        // crest, so what a former layout left behind is cleared.
        for (QLabel *crest : {Image_EqpoLocal, Image_EqpoVisit})
            crest->setToolTip(QString());
        for (QWidget *hidden : std::initializer_list<QWidget *>{Panel_Marcador_L, Panel_Marcador_V})
            hidden->hide();
        for (QWidget *shown : std::initializer_list<QWidget *>{Panel_EqpoLocal, Panel_EqpoVisit, Panel_Competic,
                                                               Panel_Fecha, Panel2_Fecha, Panel_Hora})
            shown->show();
        above = Panel_EqpoLocal;
    } else if (subtype == 3) {
        const int h = ph / 3, w = h * 4 / 5;
        Place(Panel_EqpoPropioRival, (pw - w) / 2, fileBottom + 20, w, h);
        Place(Label_EqpoPropioRival, kCrestInset, h - kTeamLabelHeight - 5, w - 2 * kCrestInset, kTeamLabelHeight);
        Place(Image_EqpoPropioRival, kCrestInset, kCrestInset, w - 2 * kCrestInset, Label_EqpoPropioRival->y() - 10 - kCrestInset);
        Image_EqpoPropioRival->show();
        Panel_EqpoPropioRival->show();
        const int logoTop = kHeaderHeight + 24;
        // The logo's share comes from the screen, not the page, so it does not shrink with the
        // window. On a screen 1080 high it is 75, and the block becomes 75 + 46 + 10 = 131 high.
        const int compHeight = ScreenOf(this).height() * 7 / 100 + logoTop + 10;
        placeCompetition(Panel_EqpoPropioRival->x(), Panel_EqpoPropioRival->y() + h + 20, w, compHeight);
        const QRect comp = Panel_Competic->geometry();
        // QRect::bottom() is the last row inside the rectangle, so the added 1 gives the first row
        // below it, and the 10 is the gap.
        Place(Panel2_Fecha, comp.x(), comp.bottom() + 1 + 10, comp.width(), kDateHeight);
        // The caption ends up hidden in this subtype, but the date row is still measured from it,
        // so it has to be placed all the same.
        const int dateTop = Panel2_Fecha->y() + kDateHeight - 1;
        Place(Panel_Fecha, comp.x(), dateTop, comp.width() - kTimeWidth + 1, kDateHeight);
        Place(Panel_Hora, comp.x() + comp.width() - kTimeWidth, dateTop, kTimeWidth, kDateHeight);
        // The scores beside the logo.
        const QRect logo = Panel_ImageCompetic->geometry().translated(comp.topLeft());
        // The logo's rectangle was moved into page coordinates above because the scores are placed
        // on the page and not inside the competition block. Each one takes the logo's height and
        // stands 10 pixels away from it.
        Place(Panel_Marcador_L, logo.x() - 10 - kScoreWidth, logo.y(), kScoreWidth, logo.height());
        Place(Panel_Marcador_V, logo.x() + logo.width() + 10, logo.y(), kScoreWidth, logo.height());
        // The teams joined to the competition's left and right edges.
        const int teamHeight = dateTop + kDateHeight - comp.y() - 1, teamWidth = teamHeight * 4 / 5;
        // The teams reach from the competition's top to the foot of the date row, overlapping the
        // competition by one pixel on each side. With the competition at 400 and 131 high, the
        // date row starts at 566, so the teams are 191 high and 152 wide.
        Place(Panel_EqpoLocal, comp.x() - teamWidth + 1, comp.y(), teamWidth, teamHeight);
        Place(Panel_EqpoVisit, comp.x() + comp.width() - 1, comp.y(), teamWidth, teamHeight);
        teamBlockInside(Panel_EqpoLocal, Panel2_EqpoLocal, Label_EqpoLocal, Image_EqpoLocal, false);
        teamBlockInside(Panel_EqpoVisit, Panel2_EqpoVisit, Label_EqpoVisit, Image_EqpoVisit, false);
        for (QWidget *shown : std::initializer_list<QWidget *>{Panel_Competic, Panel_EqpoLocal, Panel_EqpoVisit,
                                                               Panel_Marcador_L, Panel_Marcador_V, Panel_Fecha,
                                                               Panel2_Fecha, Panel_Hora})
            shown->show();
        // The scores cover part of the blocks they stand over, so they are brought to the front;
        // otherwise a block could hide them and take their clicks.
        Panel_Marcador_L->raise();
        Panel_Marcador_V->raise();
        // The own-team report shows no date caption; the crests name their clubs.
        Panel2_Fecha->hide();
        Image_EqpoLocal->setToolTip(Label_EqpoLocal->text());
        Image_EqpoVisit->setToolTip(Label_EqpoVisit->text());
        above = Panel_Fecha;
    }

    // 4. The bottom blocks.
    const int bottomTop = above->y() + above->height() + 20;
    // On a short page this can fall below zero. The blocks placed through Place then shrink to no
    // height instead of getting a negative one.
    const int bottomHeight = ph - 10 - bottomTop;
    Place(Panel_InformeComentarios, 10, bottomTop, commentsWidth, bottomHeight);
    Panel2_InformeComentarios->setGeometry(1, 1, std::max(0, commentsWidth - 2), kHeaderHeight);
    Place(Memo_InformeComentarios, 2, kHeaderHeight + 2, commentsWidth - 4, bottomHeight - kHeaderHeight - 4);
    Panel_InformeComentarios->show();
    Memo_InformeComentarios->show();
    // The three blocks share border pixels. On a page 1220 wide a third is 400: the comments cover
    // 10 to 410, the matches start at 409, and the clip information starts at 808 and takes the
    // rest up to 1210, which also absorbs what the division by three drops.
    const int matchLeft = third + 9;
    Place(Panel_ListadoPartidosAnalizados, matchLeft, bottomTop, third, bottomHeight);
    const int infoLeft = matchLeft + third - 1;
    Place(Panel_Info_ClipsVideo_Informe, infoLeft, bottomTop, pw - 10 - infoLeft, bottomHeight);
    const int infoWidth = Panel_Info_ClipsVideo_Informe->width();
    Panel2_Info_ClipsVideo_Informe->setGeometry(1, 1, std::max(0, infoWidth - 2), kHeaderHeight);
    // GeneralDataEvent does not answer resizes of this panel, so its inside is laid out by a
    // direct call once its new width is set.
    Panel_Info_ClipsVideo_InformeResize();
    for (QWidget *shown : std::initializer_list<QWidget *>{Panel_Info_ClipsVideo_Informe, Panel_ListadoPartidosAnalizados,
                                                           TV_PartidosAnalizados}) {
        shown->show();
        shown->raise();
    }
    if (TV_PartidosAnalizados->Items()->Count() > 0 || subtype == 1 || subtype == 4) {
        QPalette p = TV_PartidosAnalizados->palette();
        p.setColor(QPalette::Highlight, bar);
        TV_PartidosAnalizados->setPalette(p);
    }
}

// Divides the block into name, author, creation and modification, each sharing a border pixel with
// the next. The two times keep a fixed width and the rest is halved. At 565 the modification
// starts at 425, the creation at 286, the name is 142 wide and the author runs from 141 to 287.
void TForm_Informe1::Panel_FileInformeTecResize()
{
    const int w = Panel_FileInformeTec->width();
    const int top = kFileRowHeight, h = kFileRowHeight;
    const int modLeft = w - kFileTimeWidth;
    Place(Panel_ModifArchivoIT, modLeft, top, kFileTimeWidth, h);
    int nameWidth, nextLeft;
    // Below 460 the creation time gives up its place to the name and author. At 400 the name is
    // 130 wide and the author runs from 129 to 261, up to the modification time.
    const bool wide = w >= 460;
    Panel2_CreacionArchivoIT->setVisible(wide);
    Panel_CreacionArchivoIT->setVisible(wide);
    if (wide) {
        Place(Panel_CreacionArchivoIT, modLeft - kFileTimeWidth + 1, top, kFileTimeWidth, h);
        nameWidth = (w - kFileTimeWidth - kFileTimeWidth) / 2;
        nextLeft = Panel_CreacionArchivoIT->x();
    } else {
        nameWidth = (w - kFileTimeWidth) / 2;
        nextLeft = modLeft;
    }
    Place(Panel_FileInformeTecnico, 0, top, nameWidth, h);
    const int authorLeft = nameWidth - 1;
    Place(Panel_AutorInformeTecnico, authorLeft, top, nextLeft + 1 - authorLeft, h);
    // The captions follow their panels.
    for (auto [caption, panel] : {std::pair{Panel2_FileInformeTecnico, Panel_FileInformeTecnico},
                                  std::pair{Panel2_AutorInformeTecnico, Panel_AutorInformeTecnico},
                                  std::pair{Panel2_CreacionArchivoIT, Panel_CreacionArchivoIT},
                                  std::pair{Panel2_ModifArchivoIT, Panel_ModifArchivoIT}})
        Place(caption, panel->x(), 0, panel->width(), kFileRowHeight);
    // An open editor holds a copy of its panel's geometry, so it has to be moved after the panels
    // or it would stay where they were.
    for (QLineEdit *editor : {Edit_FileInformeTecnico, Edit_AutorInformeTecnico})
        if (editor->isVisible())
            editor->setGeometry((editor == Edit_FileInformeTecnico ? Panel_FileInformeTecnico : Panel_AutorInformeTecnico)
                                    ->geometry());
}

// ---- File information and counters ----

void TForm_Informe1::ShowReportFileInfo()
{
    // A call while the page is not visible changes nothing, so the texts and counters need another
    // call once the page is on screen.
    if (!Panel_DatosGenerales->isVisible())
        return;
    const bool playlist = ReportKind == 1;
    // A report with no file on disk skips this part and keeps the texts it shows; the counters and
    // the list of matches below are refreshed in either case.
    if (!CurrentOutlinePath.isEmpty() && QFileInfo::exists(CurrentOutlinePath)) {
        Panel_FileInformeTecnico->setText(QFileInfo(CurrentOutlinePath).completeBaseName());
        // The tooltip is more than a hint: Edit_FileInformeTecnicoKeyDown reads it as the path of
        // the file to rename. It must hold the full path, and change whenever CurrentOutlinePath
        // does.
        Panel_FileInformeTecnico->setToolTip(CurrentOutlinePath);
        Edit_FileInformeTecnico->hide();
        QDateTime created, accessed, written;
        if (GetReportFileDates(CurrentOutlinePath, &created, &accessed, &written)) {
            Panel_CreacionArchivoIT->setText(ReportFileTimeText(created));
            Panel_ModifArchivoIT->setText(ReportFileTimeText(written));
            const QString &of = LangText[playlist ? 8350 : 8351];
            Panel_CreacionArchivoIT->setToolTip(of.arg(LangText[2505]));
            Panel_ModifArchivoIT->setToolTip(of.arg(LangText[2506]));
            // Index 9 is the line KeepAuthor writes. value() gives an empty string when the
            // outline has fewer than ten lines, where operator[] would read past its end.
            Panel_AutorInformeTecnico->setText(OutlineAuthor(Memo1_Esquema.value(9)));
            Edit_AutorInformeTecnico->hide();
        }
    }

    int roots = 0, levelOne = 0;
    for (const RichTreeNode *n : TV_Esquema->Items()->Nodes()) {
        if (n->Level() == 0)
            ++roots;
        else if (n->Level() == 1)
            ++levelOne;
    }
    const ReportClipCounts counts = CountReportClips(HG_Diapos, HG_Clips_Diapo, ReportKind, roots, levelOne);

    RichTreeModel *matches = TV_PartidosAnalizados->Items();
    TV_PartidosAnalizados->BeginUpdate();
    matches->Clear();
    for (const QString &file : counts.analysisFiles) {
        RichTreeNode *n = matches->AddChild(nullptr, QFileInfo(file).completeBaseName());
        // The list holds one entry for each analysis file, while the video's path sits in the clip
        // grid, so a row of that file is looked up. A result below zero means no row, and the
        // tests that follow stop there before any cell is read with it.
        const int row = HG_Clips_Diapo.FindRow(ccArchivoLumos, file);
        const bool found = row >= 0 && !HG_Clips_Diapo.Cell(ccPathVideo, row).isEmpty()
                           && QFileInfo::exists(HG_Clips_Diapo.Cell(ccPathVideo, row));
        // Image 7 with white text marks a match whose video exists, image 21 with grey text one
        // whose video does not. The selected image is set to the same index so that selecting a
        // match does not change its mark.
        n->SetImageIndex(found ? 7 : 21);
        n->SetSelectedIndex(found ? 7 : 21);
        n->SetFontColor(found ? QColor(Qt::white) : QColor(Qt::gray));
        // Each new entry takes the selection from the one before, so the last match is left
        // selected.
        matches->SetSelected(n);
    }
    TV_PartidosAnalizados->EndUpdate();

    const auto clock = [](int seconds) { return SecondsToClockText(seconds, 2); };
    Label_Clips_PreSelect2->setText(QString::number(counts.preselected) + QStringLiteral("   (")
                                    + clock(counts.preselectedSeconds) + u')');
    Label_Clips_Insertados2->setText(QString::number(counts.inserted) + QStringLiteral("   (")
                                     + clock(counts.insertedSeconds) + u')');
    Label_Diapos_Visibles2->setText(clock(counts.EstimatedSeconds(ReportKind)));
}

// ---- Report name and author ----

void TForm_Informe1::Panel_FileInformeTecnicoClick()
{
    // A click while the editor is open must not open it again, since that would put the old name
    // over what the user has typed.
    if (Edit_FileInformeTecnico->isVisible())
        return;
    OpenEditorOver(Edit_FileInformeTecnico, Panel_FileInformeTecnico, Panel_FileInformeTecnico->text(), HighlightColor);
}

// Return or Enter is what renames the report's file. The name is checked first, then the file is
// renamed, and the path, label and tooltip change only after that succeeds, so that a failure
// leaves them all on the old name.
void TForm_Informe1::Edit_FileInformeTecnicoKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString current = Panel_FileInformeTecnico->toolTip();
    // With no path, or with the file gone, there is nothing to rename: Enter does nothing and the
    // editor stays open.
    if (current.isEmpty() || !QFileInfo::exists(current))
        return;
    const QString oldName = Panel_FileInformeTecnico->text();
    // The message boxes take the focus: the editor stays open under them.
    Edit_FileInformeTecnico->setProperty("Busy", true);
    // Clears the mark on every way out, including the early returns in the switch. Locals are
    // destroyed in reverse order, so the message box scope opened at the end of the method closes
    // while the mark is still set.
    struct Done {
        QLineEdit *editor;
        ~Done() { editor->setProperty("Busy", false); }
    } done{Edit_FileInformeTecnico};
    // Shows the reason, then puts the old name back, selected and ready to type over. The inner
    // braces end the box's scope before the editor asks for the focus.
    const auto refuse = [&](const QString &text) {
        {
            ModalBoxScope box;
            ShowMessage(MsgIcon::Warning, text, LangText[1014]);
        }
        Edit_FileInformeTecnico->setText(oldName);
        Edit_FileInformeTecnico->setFocus();
        Edit_FileInformeTecnico->selectAll();
    };
    QString target;
    // An unchanged name just closes the editor and does not mark the report as changed. The two
    // refusals leave it open for another try, and only Ready goes on to use the target.
    switch (CheckReportRename(current, Edit_FileInformeTecnico->text(), ReportKind, ReportSubtype, &target)) {
    case ReportRename::Same:
        Edit_FileInformeTecnico->hide();
        return;
    case ReportRename::Invalid:
        refuse(LangText[9512]);
        return;
    case ReportRename::Exists:
        refuse(LangText[8352]);
        return;
    case ReportRename::Ready:
        break;
    }
    // Through the one write path, as every file the program names anew (a
    // report may lie where the user keeps reports: held to the data folder
    // when it lies in it).
    const WriteResult renamed = RenameFileInside(current, target, QString());
    if (renamed) {
        // Only the outline file changes its name: the folder, slides and recording keep theirs.
        CurrentOutlinePath = target;
        Panel_FileInformeTecnico->setText(QFileInfo(target).completeBaseName());
        Panel_FileInformeTecnico->setToolTip(target);
        Edit_FileInformeTecnico->hide();
        SetOutlineModified(true);
        return;
    }
    // The file kept its name, and so does the path the next save writes.
    WriteLog(QStringLiteral("Exception: RENM1172 ") + renamed.error);
    Edit_FileInformeTecnico->hide();
    ModalBoxScope box;
    ShowMessage(MsgIcon::Warning, LangText[8353],
                LangText[1004]);
}

// Losing the focus drops the typed name; it does not rename. While a message box of the rename has
// the focus the mark is set, and the editor is left open.
void TForm_Informe1::Edit_FileInformeTecnicoExit()
{
    if (Edit_FileInformeTecnico->property("Busy").toBool())
        return;
    Edit_FileInformeTecnico->hide();
}

// Three dots stand for a report with no author. The editor then opens empty, so that the dots are
// not taken as a name to be edited and kept.
void TForm_Informe1::Panel_AutorInformeTecnicoClick()
{
    if (Edit_AutorInformeTecnico->isVisible())
        return;
    const QString author = Panel_AutorInformeTecnico->text();
    OpenEditorOver(Edit_AutorInformeTecnico, Panel_AutorInformeTecnico,
                   author == QLatin1String("...") ? QString() : author, HighlightColor);
}

// Moving the focus to the panel normally ends in Edit_AutorInformeTecnicoExit by way of the
// focus-out event. If the editor is still visible afterwards, the exit is called directly.
void TForm_Informe1::Edit_AutorInformeTecnicoKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    SetOutlineModified(true);
    Panel_AutorInformeTecnico->setFocus();
    // A panel that takes no focus: leaving the editor by hand.
    if (Edit_AutorInformeTecnico->isVisible())
        Edit_AutorInformeTecnicoExit();
}

// Reached both from the focus-out event and from Enter. Once the first call has hidden the editor,
// the test on visibility turns a second one into nothing.
void TForm_Informe1::Edit_AutorInformeTecnicoExit()
{
    if (!Edit_AutorInformeTecnico->isVisible())
        return;
    KeepAuthor();
    Edit_AutorInformeTecnico->hide();
}

void TForm_Informe1::KeepAuthor()
{
    // The author is one whole line of the outline text, which holds it as
    // the outline file does.
    const QString author = Edit_AutorInformeTecnico->text();
    Panel_AutorInformeTecnico->setText(author);
    // Assigning to index 9 needs ten lines. An outline of four lines gets six empty ones first; a
    // longer one is left as it is.
    while (Memo1_Esquema.size() < 10)
        Memo1_Esquema.append(QString());
    Memo1_Esquema[9] = OutlineAuthorLine(author);
    SetOutlineModified(true);
}

// ---- Score, date, time ----

void TForm_Informe1::Panel_Marcador_LMouseDown(Qt::MouseButton button)
{
    StepScorePanel(Panel_Marcador_L, button);
}

void TForm_Informe1::Panel_Marcador_VMouseDown(Qt::MouseButton button)
{
    StepScorePanel(Panel_Marcador_V, button);
}

// The label's text is itself the score: it is read, moved one up by the left button or one down by
// the right, and written back. Any other button leaves both the score and the report's changed
// state alone.
void TForm_Informe1::StepScorePanel(QLabel *score, Qt::MouseButton button)
{
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    score->setText(StepScore(score->text(), button == Qt::LeftButton ? 1 : -1));
    // The score is part of the outline file: it must reach the next save.
    SetOutlineModified(true);
}

void TForm_Informe1::Panel_FechaClick()
{
    // No test for an open editor is needed here. Each edit is copied to the panel at once by
    // KeepMatchDate, so opening again puts back the same text.
    OpenEditorOver(Edit_FechaCompeti, Panel_Fecha, Panel_Fecha->text(), Qt::white);
}

void TForm_Informe1::Panel_HoraClick()
{
    OpenEditorOver(Edit_HoraCompeti, Panel_Hora, Panel_Hora->text(), Qt::white);
}

// The date editor has no Enter handling in GeneralDataEvent; it closes when it loses the focus.
// The text is kept once more before hiding, which changes nothing if the last edit was already
// copied.
void TForm_Informe1::Edit_FechaCompetiExit()
{
    if (!Edit_FechaCompeti->isVisible())
        return;
    KeepMatchDate();
    Edit_FechaCompeti->hide();
}

// The panel's text is the value kept for the date. Comparing first means that opening and leaving
// the editor without a change does not mark the report as modified.
void TForm_Informe1::KeepMatchDate()
{
    if (Panel_Fecha->text() != Edit_FechaCompeti->text()) {
        Panel_Fecha->setText(Edit_FechaCompeti->text());
        SetOutlineModified(true);
    }
}

void TForm_Informe1::Edit_HoraCompetiExit()
{
    if (!Edit_HoraCompeti->isVisible())
        return;
    KeepMatchTime();
    Edit_HoraCompeti->hide();
}

// Works for the time as KeepMatchDate does for the date: the panel holds the value, and the report
// is marked only when the text differs.
void TForm_Informe1::KeepMatchTime()
{
    if (Panel_Hora->text() != Edit_HoraCompeti->text()) {
        Panel_Hora->setText(Edit_HoraCompeti->text());
        SetOutlineModified(true);
    }
}

// ---- Competition ----

void TForm_Informe1::Label_CompeticClick()
{
    // The list is filled again at each opening, before the present competition is looked up in it.
    // If the name is not there, findText gives -1 and the box opens with nothing selected.
    FillCompetitionList(nullptr, FCB_Competic);
    FCB_Competic->setCurrentIndex(FCB_Competic->findText(Label_Competic->text()));
    FCB_Competic->show();
    FCB_Competic->raise();
}

void TForm_Informe1::Image_CompeticClick()
{
    // A click on the logo opens the list only while no competition is named. After that the name
    // itself is the way to change it.
    if (Label_Competic->text().isEmpty())
        Label_CompeticClick();
}

// The list is closed first, whatever was picked. An empty choice, or the competition already
// shown, ends there without marking the report.
void TForm_Informe1::FCB_CompeticChange()
{
    const QString chosen = FCB_Competic->currentText();
    FCB_Competic->hide();
    if (chosen.isEmpty() || chosen == Label_Competic->text())
        return;
    Label_Competic->setText(chosen);
    // The label and ReportCompetition must change together: the label is what later choices are
    // compared with and what the list preselects.
    ReportCompetition = chosen;
    if (Form_Datos)
        Form_Datos->ShowCompetitionLogo(chosen, Image_Competic);
    Image_Competic->update();
    SetOutlineModified(true);
}

// ---- Crests ----

void TForm_Informe1::Image_EqpoLocalMouseDown()
{
    ChooseClubCrest(Image_EqpoLocal, Label_EqpoLocal, "CARG4989");
}

void TForm_Informe1::Image_EqpoVisitMouseDown()
{
    ChooseClubCrest(Image_EqpoVisit, Label_EqpoVisit, "CARG4744");
}

// Takes a crest for the club named in the label: finds the folder it belongs in, lets the user
// pick a picture, copies that picture there and then records the copy for the club. Each step
// needs the result of the one before, so an empty result or a cancelled dialog ends the method
// there.
void TForm_Informe1::ChooseClubCrest(QLabel *image, const QLabel *label, const char *code)
{
    if (!Form_Datos)
        return;
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    // A crest is filed by club within a team-season. Without a name or a valid place there is no
    // folder for it, and the click does nothing.
    if (label->text().trimmed().isEmpty() || !place.IsValid())
        return;
    MakeFolderPath(place.MatchesFolder());
    // The own team's crest lies in the team-season's folder and any other
    // club is a rival, taken the one way every window takes one (asked
    // before a new one is made, a kept one in whatever letters).
    const CrestOwner owner = TakeCrestOwner(place, label->text(), QLatin1String(code));
    if (owner.folder.isEmpty())
        return;
    FileDialog *dialog = OpenPictureDialogSuj();
    // The dialog starts in the club's own folder, and its file name is cleared so that no earlier
    // choice is offered as the answer.
    dialog->InitialDir = owner.folder;
    dialog->FileName.clear();
    {
        ModalBoxScope box;
        if (!dialog->Execute(this))
            return;
    }
    QString copy;
    {
        ModalBoxScope box;
        copy = TakePictureInto(dialog->FileName, owner.folder, image, QLatin1String(code));
    }
    // An empty path means there is no copy to record, so the hint and the club's crest are left as
    // they were.
    if (copy.isEmpty())
        return;
    image->update();
    // The crest keeps the copy's path as its hint, not shown.
    image->setProperty("Hint", copy);
    image->setToolTip(QString());
    ModalBoxScope box;
    KeepTeamCrest(owner, copy, QLatin1String(code));
}

// ---- Analysed matches ----

void TForm_Informe1::TV_PartidosAnalizadosDblClick()
{
    // The entry carries only its text, the base name of the analysis file, and no row number. The
    // video is therefore found by searching the clip grid for that name again.
    RichTreeNode *node = TV_PartidosAnalizados->Selected();
    if (!node)
        return;
    TVideoEngine *viewer = VG_Clip_Informe;
    QLabel *notFound = Image_Video_NoEncontrado, *title = PanelVideoAsociado;
    QWidget *close = Btn_CerrarVentanaClipInforme, *resize = Btn_RedimensionarVisorClip;

    // 1. A free viewer over the page: from the title's top to the bottom of
    // the team blocks (the away team's, or the club's where a report shows
    // that one alone), as wide as the timeline.
    PanelVideoClipInforme->setProperty("Tag", 0);
    // The blocks are measured on the page, but the viewer is placed on the form, so the page's
    // origin is mapped and added to the bottom edge.
    const QPoint pageOrigin = Panel_DatosGenerales->mapTo(this, QPoint(0, 0));
    const int top = Panel_DisenioDiapo->y() + Panel_Titulo_Informe->y();
    int blocksBottom = Panel_InformeComentarios->y();
    // The first block not hidden decides, and the order matters: subtype 3 shows all three, and
    // the away team reaches lower than the club's block above it. isHidden() asks about the block
    // itself and not its parents. With none shown, the viewer ends where the comments begin.
    for (const QWidget *block : {Panel_EqpoVisit, Panel_EqpoLocal, Panel_EqpoPropioRival})
        if (!block->isHidden()) {
            blocksBottom = block->y() + block->height();
            break;
        }
    const int bottom = pageOrigin.y() + blocksBottom;
    PanelVideoClipInforme->setGeometry(Panel_TimeLine->x(), top, Panel_TimeLine->width(), std::max(0, bottom - top));

    // Opens a file in the viewer at the given frame, runs it and dresses the title and close
    // button in the panel's colour. Nothing returns between setting and restoring the wait cursor;
    // an early exit added there would leave it on. With no viewer it does nothing.
    const auto play = [&](const QString &file, qint64 from) {
        if (!viewer)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A whole video: no clip bounds.
        ViewerInCell = QStringLiteral("1");
        ViewerOutCell.clear();
        OpenClipInPlayer(viewer, file, from);
        viewer->SetPlayerFramePosition(1);
        PositionTrackBar_ClipVideo->move(2, PositionTrackBar_ClipVideo->y());
        viewer->RunPlayer();
        QApplication::restoreOverrideCursor();
        const QColor bar = Background(FlatPanel_Informes_Tecnicos);
        if (title) {
            title->setText(node->Text());
            Paint(title, bar, IsLightColor(bar) ? Qt::black : Qt::white);
        }
        if (close)
            Paint(close, bar, IsLightColor(bar) ? Qt::black : Qt::white);
        if (notFound)
            notFound->hide();
        viewer->show();
        viewer->raise();
    };

    // 2. The match's first item row.
    int row = -1;
    // The condition on row stops the loop at the first hit. Names are compared as
    // ShowReportFileInfo made them: completeBaseName drops the folder and the last suffix, so
    // Final.v2.dat is listed and matched as Final.v2.
    for (int r = 0; r < HG_Clips_Diapo.RowCount() && row < 0; ++r)
        if (!HG_Clips_Diapo.Cell(ccArchivoLumos, r).isEmpty()
            && QFileInfo(HG_Clips_Diapo.Cell(ccArchivoLumos, r)).completeBaseName() == node->Text())
            row = r;
    if (row >= 0) {
        // The starting frame depends on the kind of row: one marked "V" takes it from its ccInicio
        // cell, any other starts at frame 1.
        const QString video = HG_Clips_Diapo.Cell(ccPathVideo, row);
        if (!video.isEmpty() && QFileInfo(video).isFile()) {
            // 3. The whole match video from its start.
            play(video, HG_Clips_Diapo.Cell(ccTipoObjeto, row) == QLatin1String("V")
                            ? ClipCellFrame(HG_Clips_Diapo.Cell(ccInicio, row), 1) : 1);
        } else {
            // 4. The video moved: the user points at it, and every row of that analysis follows.
            if (notFound) {
                notFound->show();
                notFound->raise();
            }
            if (viewer)
                viewer->hide();
            {
                ModalBoxScope box;
                ShowMessage(MsgIcon::Warning, LangText[1021] + u' ' + LangText[1022] + FileNamePart(video)
                                                  + QStringLiteral(")."),
                            LangText[1120]);
            }
            QString chosen;
            FileDialog *open = DlgOpen();
            open->FileName.clear();
            const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
            // The search starts in the team-season's video folder when there is one; otherwise the
            // starting folder is left empty.
            open->InitialDir = place.IsValid() ? place.Folder() + QStringLiteral("Video_DataBase") : QString();
            open->Title = LangText[2014];
            open->Filter = VideoFileFilter(LangText[8134]);
            open->FilterIndex = 1;
            ModalBoxScope box;
            if (open->Execute(this))
                chosen = open->FileName;
            if (!chosen.isEmpty()) {
                // The rows are matched by the whole cell and not by base name, so an analysis with
                // the same file name in another folder keeps its own video. The cell is read once,
                // before the loop starts writing to the grid.
                const QString record = HG_Clips_Diapo.Cell(ccArchivoLumos, row);
                for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r)
                    if (HG_Clips_Diapo.Cell(ccArchivoLumos, r) == record)
                        HG_Clips_Diapo.SetCell(ccPathVideo, r, chosen);
                // Gives the entry the look ShowReportFileInfo uses for a video that is present,
                // without building the list again.
                node->SetImageIndex(7);
                node->SetSelectedIndex(7);
                node->SetFontColor(Qt::white);
                play(chosen, 1);
                // The new path lives in the clip rows, so the report counts as changed. Cancelling
                // the dialog skips all of this and leaves the rows as they were.
                SetOutlineModified(true);
            }
        }
    }
    // 5. The viewer in front.
    if (resize)
        resize->hide();
    // Reached whether the video was found, replaced or not chosen, so the panel is shown in each
    // case. Its inside is laid out last, from the geometry set in the first step.
    PanelVideoClipInforme->show();
    PanelVideoClipInforme->raise();
    PanelVideoClipInformeResize();
}
