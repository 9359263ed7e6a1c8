#include "shell/UnitPerform.h"

#include "formats/Formats.h"

#include "shell/Calend.h"
#include "app/DeskLayout.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ProgramIni.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitTransparent.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSysInfo>
#include <QTextOption>

namespace {
constexpr int kMainWidth = 340;
constexpr int kPanelInset = 15; // panels are the main panel's width less 30
constexpr int kTabHeight = 26;

// An about-box text ("Historial", "Autores") in the language in use.
QString resourceText(const char *name)
{
    // Without the main window there is no language setting to read, so Spanish is used; any
    // language other than English or Portuguese also ends at the ESP text.
    const int language = Form2 ? Program().LanguageIndex : kSpanish;
    const char *suffix = language == kEnglish ? "ING" : language == kPortuguese ? "POR" : "ESP";
    QFile f(QStringLiteral(":/about/%1_%2.txt").arg(QLatin1String(name), QLatin1String(suffix)));
    // A resource that cannot be opened gives an empty string, so its page simply shows no text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The parent owns the label, so nothing here deletes it. An empty style leaves the label with
// whatever it inherits from its ancestors.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &style = QString())
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

// Makes a button without its look or position: SelectTab styles it for the selected or unselected
// state, and the constructor places it.
QPushButton *makeTab(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPixmap logoPicture()
{
    // The fallback size equals the splash's own picture size, so both sources give the same
    // proportions: 560 by 320 scaled to 220 wide comes out about 126 high.
    const QPixmap splash = FormSplash ? FormSplash->Picture() : DrawSplashPicture(QSize(560, 320));
    return splash.scaledToWidth(220, Qt::SmoothTransformation);
}

QString checkFailedText()
{
    return LangText[94];
}
} // namespace

// Builds every widget at fixed positions from the top down, each block measured from the one
// above, and sets the dialog's fixed size from where the last one ends. The checker is a child of
// the dialog, so it is deleted with it, and its signal is connected before the version page can
// start a check.
TFormPerformance::TFormPerformance(QWidget *parent)
    : DimmedDialog(parent)
    , m_checker(new UpdateChecker(this))
{
    setObjectName(QStringLiteral("FormPerformance"));
    setWindowTitle(Form2 ? Program().ProductTitle : QStringLiteral("Lumora"));
    connect(m_checker, &UpdateChecker::finished, this, &TFormPerformance::VersionCheckFinished);
    try {
        ScrollBox1 = new QFrame(this);
        ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
        ScrollBox1->setStyleSheet(QStringLiteral("QFrame#ScrollBox1{background:white;}"));

        // Logo centred at the top, the tabs 6 pixels below it.
        ImageLumo_p = new ClickLabel(ScrollBox1);
        ImageLumo_p->setObjectName(QStringLiteral("ImageLumo_p"));
        ImageLumo_p->setPixmap(logoPicture());
        ImageLumo_p->resize(ImageLumo_p->pixmap().size());
        ImageLumo_p->move(kMainWidth / 2 - ImageLumo_p->width() / 2, 8);
        connect(ImageLumo_p, &ClickLabel::clicked, this, [] { OpenProgramIniPage(ProductSiteKey()); });

        const int panelW = kMainWidth - 2 * kPanelInset;
        // With no main window the desk counts as 0 high and the minimum of 180 applies. A desk of
        // 1000 gives pages 200 high; one of 800 would give 160 and is raised to 180.
        const int deskH = Form2 ? Form2->PanelEscritorio->height() : 0;
        // A fifth of the desk, but never too small for the version lines.
        const int panelH = qMax(deskH / 5, 180);
        const int tabsTop = ImageLumo_p->y() + ImageLumo_p->height() + 6;
        // With panelW at 310 this is 310 / 4 - 1 = 76. The first two tabs start at 15 and 91, and
        // the third takes all that is left, from 167 to 325, so the row ends flush with the pages.
        const int tabW = panelW / 4 - 1;
        Btn_Version = makeTab(ScrollBox1, "Btn_Version", LangText[77]);
        Btn_Autores = makeTab(ScrollBox1, "Btn_Autores", LangText[78]);
        Btn_Rendim = makeTab(ScrollBox1, "Btn_Rendim", LangText[80]);
        Btn_Version->setGeometry(kPanelInset, tabsTop, tabW, kTabHeight);
        Btn_Autores->setGeometry(kPanelInset + tabW, tabsTop, tabW, kTabHeight);
        Btn_Rendim->setGeometry(kPanelInset + 2 * tabW, tabsTop, kPanelInset + panelW - (kPanelInset + 2 * tabW), kTabHeight);
        connect(Btn_Version, &QPushButton::clicked, this, &TFormPerformance::Btn_VersionClick);
        connect(Btn_Autores, &QPushButton::clicked, this, &TFormPerformance::Btn_AutoresClick);
        connect(Btn_Rendim, &QPushButton::clicked, this, &TFormPerformance::Btn_RendimClick);

        // The three pages share this rectangle and all stay shown; the one raised last is the one
        // seen.
        const QRect pageRect(kPanelInset, tabsTop + kTabHeight, panelW, panelH);
        const QString pageStyle = QStringLiteral("background:#f7f7f7; border:1px solid #dcdcdc;");

        // Version information.
        Panel_Info = new QFrame(ScrollBox1);
        Panel_Info->setObjectName(QStringLiteral("Panel_Info"));
        // The selector names this panel because labels are frames too: a bare style would pass its
        // border and background on to every child.
        Panel_Info->setStyleSheet(QStringLiteral("QFrame#Panel_Info{%1}").arg(pageStyle));
        Panel_Info->setGeometry(pageRect);
        const QString key = QStringLiteral("color:#606060;");
        const QString value = QStringLiteral("color:#000080; font-weight:bold;");
        LabelTitulo1 = makeLabel(Panel_Info, "LabelTitulo1", key);
        LabelVersion1 = makeLabel(Panel_Info, "LabelVersion1", key);
        LabelEdicion1 = makeLabel(Panel_Info, "LabelEdicion1", key);
        LabelIdioma1 = makeLabel(Panel_Info, "LabelIdioma1", key);
        LabelTitulo2 = makeLabel(Panel_Info, "LabelTitulo2", value);
        LabelVersion2 = makeLabel(Panel_Info, "LabelVersion2", value);
        LabelEdicion2 = makeLabel(Panel_Info, "LabelEdicion2", value);
        LabelIdiomaWin2 = makeLabel(Panel_Info, "LabelIdiomaWin2", value);
        const QLabel *keys[] = {LabelTitulo1, LabelVersion1, LabelEdicion1, LabelIdioma1};
        QLabel *values[] = {LabelTitulo2, LabelVersion2, LabelEdicion2, LabelIdiomaWin2};
        for (int i = 0; i < 4; ++i) {
            const_cast<QLabel *>(keys[i])->setGeometry(16, 16 + i * 26, 90, 22);
            values[i]->setGeometry(110, 16 + i * 26, panelW - 126, 22);
        }
        Btn_HistorialActualizaciones = new QPushButton(Panel_Info);
        Btn_HistorialActualizaciones->setObjectName(QStringLiteral("Btn_HistorialActualizaciones"));
        Btn_HistorialActualizaciones->setGeometry(panelW - 136, panelH - 34, 124, 26);
        connect(Btn_HistorialActualizaciones, &QPushButton::clicked, this,
                &TFormPerformance::Btn_HistorialActualizacionesClick);
        // Filled once here and kept hidden. Its position of 4, 4 also serves as the margin from
        // which Btn_HistorialActualizacionesClick works out its size.
        MemoHistorialVersiones = new QPlainTextEdit(Panel_Info);
        MemoHistorialVersiones->setObjectName(QStringLiteral("MemoHistorialVersiones"));
        MemoHistorialVersiones->setReadOnly(true);
        MemoHistorialVersiones->setPlainText(resourceText("Historial"));
        MemoHistorialVersiones->move(4, 4);
        MemoHistorialVersiones->hide();

        // Authors.
        Panel_Autores = new QFrame(ScrollBox1);
        Panel_Autores->setObjectName(QStringLiteral("Panel_Autores"));
        Panel_Autores->setStyleSheet(QStringLiteral("QFrame#Panel_Autores{%1}").arg(pageStyle));
        Panel_Autores->setGeometry(pageRect);
        Memo_Autores = new QPlainTextEdit(Panel_Autores);
        Memo_Autores->setObjectName(QStringLiteral("Memo_Autores"));
        Memo_Autores->setReadOnly(true);
        Memo_Autores->setStyleSheet(QStringLiteral("background:white; border:none;"));
        Memo_Autores->setGeometry(5, 5, panelW - 10, panelH - 10);
        // The document hands out a copy of its text option, so the changed copy has to be set back
        // for the centring to take effect.
        QTextOption centred = Memo_Autores->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        Memo_Autores->document()->setDefaultTextOption(centred);
        Memo_Autores->setPlainText(resourceText("Autores"));

        // Performance.
        Panel_Rendimiento = new QFrame(ScrollBox1);
        Panel_Rendimiento->setObjectName(QStringLiteral("Panel_Rendimiento"));
        Panel_Rendimiento->setStyleSheet(QStringLiteral("QFrame#Panel_Rendimiento{%1}").arg(pageStyle));
        Panel_Rendimiento->setGeometry(pageRect);
        ScrollBox_Rendim = new QScrollArea(Panel_Rendimiento);
        ScrollBox_Rendim->setObjectName(QStringLiteral("ScrollBox_Rendim"));
        ScrollBox_Rendim->setGeometry(1, 1, panelW - 2, panelH - 2);
        ScrollBox_Rendim->setFrameShape(QFrame::NoFrame);
        // Keeping the bar always visible makes the usable width the same for any picture height,
        // so DrawPerformance can subtract the bar before it knows how tall the picture will be.
        ScrollBox_Rendim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        ScrollBox_Rendim->setStyleSheet(QStringLiteral("background:white;"));
        // Created without a parent because setWidget hands it to the scroll area, which then owns
        // it. The blank pixmap gives it a size until the first rating is drawn.
        Img_Perform = new ClickLabel;
        Img_Perform->setObjectName(QStringLiteral("Img_Perform"));
        QPixmap blank(500, 1000);
        blank.fill(Qt::white);
        Img_Perform->setPixmap(blank);
        ScrollBox_Rendim->setWidget(Img_Perform);
        connect(Img_Perform, &ClickLabel::clicked, this, [] { OpenProgramIniPage(ProductSiteKey()); });
        // Lies over the same area as the scroll area, to show a waiting text while the rating is
        // measured.
        PanelRendim = makeLabel(Panel_Rendimiento, "PanelRendim", QStringLiteral("background:white; color:#606060;"));
        PanelRendim->setAlignment(Qt::AlignCenter);
        PanelRendim->setGeometry(1, 1, panelW - 2, panelH - 2);

        // The update button under the information panel, as wide as it.
        Btn_Actualizacion = new QPushButton(ScrollBox1);
        Btn_Actualizacion->setObjectName(QStringLiteral("Btn_Actualizacion"));
        // QRect::bottom() is the last row inside the rectangle, not the one after it, so adding 5
        // leaves 4 empty pixels between page and button.
        Btn_Actualizacion->setGeometry(kPanelInset, pageRect.bottom() + 5, panelW, 30);
        connect(Btn_Actualizacion, &QPushButton::clicked, this, &TFormPerformance::Btn_ActualizacionClick);

        LabelAvisoLegal = new ClickLabel(ScrollBox1);
        LabelAvisoLegal->setObjectName(QStringLiteral("LabelAvisoLegal"));
        LabelAvisoLegal->setStyleSheet(QStringLiteral("color:#808080;"));
        LabelAvisoLegal->setAlignment(Qt::AlignCenter);
        LabelAvisoLegal->setWordWrap(true);
        LabelAvisoLegal->setText(LangText[9523]);
        LabelAvisoLegal->setGeometry(kPanelInset, Btn_Actualizacion->geometry().bottom() + 8, panelW, 32);
        // A click swaps the legal notice for the operating system's name; nothing puts the notice
        // back while the dialog lives.
        connect(LabelAvisoLegal, &ClickLabel::clicked, this,
                [this] { LabelAvisoLegal->setText(QSysInfo::prettyProductName()); });

        const int totalH = LabelAvisoLegal->geometry().bottom() + 10;
        ScrollBox1->setGeometry(0, 0, kMainWidth, totalH);
        setFixedSize(kMainWidth, totalH);

        // The update panel covers the main panel when a newer version is known.
        Panel_UPDATE = new QFrame(this);
        Panel_UPDATE->setObjectName(QStringLiteral("Panel_UPDATE"));
        Panel_UPDATE->setStyleSheet(QStringLiteral("QFrame#Panel_UPDATE{background:white;}"));
        Image_Update = new ClickLabel(Panel_UPDATE);
        Image_Update->setObjectName(QStringLiteral("Image_Update"));
        Image_Update->setPixmap(logoPicture());
        Image_Update->resize(Image_Update->pixmap().size());
        connect(Image_Update, &ClickLabel::clicked, this, [] { OpenProgramIniPage(ProductSiteKey()); });
        LabelVer_Update = makeLabel(Panel_UPDATE, "LabelVer_Update", QStringLiteral("color:#000080; font-weight:bold;"));
        LabelVer_Update->setAlignment(Qt::AlignCenter);
        LabelPregunta_Update = makeLabel(Panel_UPDATE, "LabelPregunta_Update");
        LabelPregunta_Update->setAlignment(Qt::AlignCenter);
        LabelPregunta_Update->setWordWrap(true);
        LabelPregunta_Update->setText(LangText[9657]);
        BitBtnAceptarU = new QPushButton(Panel_UPDATE);
        BitBtnAceptarU->setObjectName(QStringLiteral("BitBtnAceptarU"));
        BitBtnAceptarU->setText(LangText[2000]);
        BitBtnAceptarU->installEventFilter(this);
        if (Form2)
            BitBtnAceptarU->setIcon(Pictures().ImageList_Btn21x42.Get(0));
        connect(BitBtnAceptarU, &QPushButton::clicked, this, &TFormPerformance::BitBtnAceptarUClick);
        // Installed once the picture, both labels and the button exist, because a resize of this
        // panel runs Panel_UPDATEResize, which places all of them.
        Panel_UPDATE->installEventFilter(this);
        Panel_UPDATE->hide();

        // Texts.
        LabelIdiomaWin2->setText(LangText[70]);
        LabelTitulo1->setText(LangText[71]);
        LabelVersion1->setText(LangText[72]);
        LabelEdicion1->setText(LangText[73]);
        LabelIdioma1->setText(LangText[74]);
        Btn_Actualizacion->setText(LangText[93]);
        Btn_HistorialActualizaciones->setText(LangText[69]);
        {
            // Wide enough for its caption in every language, its right edge kept.
            const QRect r = Btn_HistorialActualizaciones->geometry();
            // The size hint depends on the caption, so this has to follow setText. With the button
            // from 174 to 298 and a hint of 150, it moves to 148 and still ends at 298.
            const int w = qMax(r.width(), Btn_HistorialActualizaciones->sizeHint().width());
            Btn_HistorialActualizaciones->setGeometry(r.right() + 1 - w, r.y(), w, r.height());
        }
        PanelRendim->setText(LangText[611]);
        LabelTitulo2->setText(Form2 ? Program().ProductTitle : QStringLiteral("Lumora"));
        // Drops the first two characters of the main window's version label and shows the rest.
        LabelVersion2->setText(Form2 ? Form2->LabelVersionPpal->text().mid(2) : QString());
        // The build date is read from the splash's label, so it is there only once the splash has
        // been given its texts; the square brackets around it are removed.
        LabelEdicion2->setText(FormSplash ? FormSplash->LabelFechaVersion->text().remove(QLatin1Char('[')).remove(QLatin1Char(']'))
                                          : QString());

        // Has to come last: it styles the tabs, raises the page and may start the check, all of
        // which need the widgets above. An exception before this point is logged and no check
        // starts.
        Btn_VersionClick();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFPF8390 ") + QString::fromLocal8Bit(e.what()));
    }
}

// Lays the update panel over the whole main panel, whose size the constructor has already fixed.
// The layout is called directly because Qt sends no resize event when the panel is shown again at
// the same size, and the version text must still be refreshed.
void TFormPerformance::ShowUpdatePanel()
{
    setWindowTitle(LangText[9658]);
    Panel_UPDATE->setGeometry(0, 0, ScrollBox1->width(), ScrollBox1->height());
    Panel_UPDATE->raise();
    Panel_UPDATE->show();
    Panel_UPDATEResize();
}

void TFormPerformance::Panel_UPDATEResize()
{
    const int w = Panel_UPDATE->width();
    const int h = Panel_UPDATE->height();
    // Places the logo so that its lower edge is half its height above the middle. In a panel 340
    // by 428 with a logo 220 by 126, x is 170 - 110 = 60 and y is 214 - 189 = 25, so the version
    // line starts at 171, the question at 324 and the button at 372.
    Image_Update->move(w / 2 - Image_Update->width() / 2, int(h / 2 - 1.5 * Image_Update->height()));
    LabelVer_Update->setText(Form2 ? Form2->Btn_ActualizacionPpal->text() : QString());
    LabelVer_Update->setGeometry(10, Image_Update->y() + Image_Update->height() + 20, w - 20, 24);
    BitBtnAceptarU->setGeometry(w / 2 - 60, h - 20 - 36, 120, 36);
    LabelPregunta_Update->setGeometry(10, BitBtnAceptarU->y() - 48, w - 20, 44);
}

// Restyles all three tabs on each call, so the earlier selection needs no record, and brings the
// page to the front without hiding the others.
void TFormPerformance::SelectTab(QPushButton *tab, QWidget *page)
{
    for (QPushButton *b : {Btn_Version, Btn_Autores, Btn_Rendim})
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1; font-weight:%2; border:none; border-bottom:2px solid %3;}")
                             .arg(b == tab ? QStringLiteral("black") : QStringLiteral("grey"),
                                  b == tab ? QStringLiteral("bold") : QStringLiteral("normal"),
                                  b == tab ? QStringLiteral("#00a5f4") : QStringLiteral("#dcdcdc")));
    page->raise();
}

// Shows the version page and, on every click, starts a new check unless no address is set or one
// is already running. The outcome arrives later in VersionCheckFinished; until then the button
// stays disabled.
void TFormPerformance::Btn_VersionClick()
{
    SelectTab(Btn_Version, Panel_Info);
    Btn_Actualizacion->raise();
    // The history lies over the version labels, so clicking the tab is also the way to put it
    // away.
    MemoHistorialVersiones->hide();
    const QUrl url = ProgramIniUrl(UpdateManifestUrlKey());
    if (url.isEmpty()) {
        // No address set: the check is off, which is not a failure to check.
        Btn_Actualizacion->setText(LangText[9521]);
        Btn_Actualizacion->setToolTip(LangText[9522]);
        Btn_Actualizacion->setEnabled(false);
        return;
    }
    // The pending result will set the button itself, so its text and state are left as they are
    // and no second check is started.
    if (m_checker->Running())
        return;
    // Saving the settings refreshes the program file's date in them.
    if (Form2)
        Form2->WriteSettingsLine(SettingsFile::LanguageLine, QString::number(Program().LanguageIndex));
    Btn_Actualizacion->setText(LangText[93]);
    Btn_Actualizacion->setEnabled(false);
    m_checker->Start(url);
}

// Turns the check's outcome into the button's state: enabled with the version number for a newer
// release, disabled with a message for an up-to-date program or a failed check.
void TFormPerformance::VersionCheckFinished(const UpdateCheckResult &result)
{
    if (result.Status == UpdateCheckStatus::Checked) {
        // The format must match the text the settings keep: 03/04/2020 is read as 3 April. Text
        // that does not fit gives an invalid date.
        const QDate programDate = QDate::fromString(SettingsFile::ProgramFileDate(), QStringLiteral("dd/MM/yyyy"));
        // The main window receives the manifest's lines after any successful check, whether or not
        // the release is newer.
        if (Form2)
            Form2->Memo_UltimaVersion = result.Manifest.Lines;
        // The release date decides, not the version number, which is used only for display.
        if (IsNewerRelease(result.Manifest.Date, programDate)) {
            Btn_Actualizacion->setText(LangText[250] + QLatin1Char(' ') + result.Manifest.Version);
            Btn_Actualizacion->setToolTip(LangText[9655].arg(result.Manifest.Version));
            Btn_Actualizacion->setEnabled(true);
        } else {
            Btn_Actualizacion->setText(LangText[95] + u'.');
            Btn_Actualizacion->setEnabled(false);
        }
    } else {
        // Only an invalid answer is logged with its error text; other failures show just on the
        // button.
        if (result.Status == UpdateCheckStatus::Invalid)
            WriteLog(QStringLiteral("Exception: INTE7444 ") + result.Error);
        Btn_Actualizacion->setText(checkFailedText());
        Btn_Actualizacion->setEnabled(false);
    }
    // Sent for every outcome and after the button has its final state, so a listener can read the
    // result from it.
    emit versionCheckDone();
}

void TFormPerformance::Btn_AutoresClick()
{
    SelectTab(Btn_Autores, Panel_Autores);
}

// Measures and draws anew on each click, on the interface thread. The old picture is hidden behind
// the waiting text meanwhile, and an exception is caught here so that the text is removed and the
// cursor restored in that case too.
void TFormPerformance::Btn_RendimClick()
{
    SelectTab(Btn_Rendim, Panel_Rendimiento);
    ScrollBox_Rendim->hide();
    PanelRendim->show();
    PanelRendim->raise();
    // The measuring that follows keeps the event loop from running, so the waiting text must be
    // painted now or it would not appear until the work was over.
    PanelRendim->repaint();
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DrawPerformance();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFPF8391 ") + QString::fromLocal8Bit(e.what()));
    }
    PanelRendim->hide();
    ScrollBox_Rendim->show();
    QApplication::restoreOverrideCursor();
}

// Completes the machine's facts with what Qt knows of the screens, rates them, and fits the
// resulting picture to the scroll area. The report stays in m_report, where LastReport() finds it.
void TFormPerformance::DrawPerformance()
{
    MachineFacts facts = MeasureMachine();
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        // Qt gives the geometry in scaled units, so the ratio brings it back to real pixels: 1280
        // by 720 at 1.5 becomes 1920 by 1080. Without a primary screen the measured facts are left
        // as they were.
        const QSize pixels = primary->geometry().size() * primary->devicePixelRatio();
        facts.ScreenWidth = pixels.width();
        facts.ScreenHeight = pixels.height();
    }
    facts.MonitorCount = int(QGuiApplication::screens().size());
    m_report = RatePerformance(facts);
    // Leaves room for the scroll bar and one spare pixel, so no sideways scrolling is needed: 308
    // less a bar of 17 and 1 gives 290.
    const int width = ScrollBox_Rendim->width() - ScrollBox_Rendim->verticalScrollBar()->sizeHint().width() - 1;
    const QImage image = DrawPerformanceImage(m_report, width);
    Img_Perform->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not size its widget, and a new pixmap does not resize the label, so the
    // label would otherwise keep its former size and scroll range.
    Img_Perform->resize(image.size());
}

// Works in two passes, since the image needs its height before anything can be painted: the first
// measures the rows and notes which values need their own line, the second draws them. Both must
// advance by the same amounts, or the rows would run past the image or leave a gap.
QImage DrawPerformanceImage(const PerformanceReport &report, int width)
{
    width = qMax(width, 120);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSize(8);
    const QFontMetrics fm(font);
    const int textH = fm.height();

    const double overall = report.Overall;
    const QString heading = LangText[605] + FormatNumber(overall, 1);
    const int barTop = 5 + textH + 4;
    const int barH = 12;
    const int barW = width - 40;
    const QColor overallColor = ScoreColor(overall);

    // Each row: its label line, 5 pixels, a 5-pixel track, 10 pixels to the
    // next. A value that does not fit beside its label (a long system name)
    // takes a line of its own under it.
    const int labels[5] = {606, 607, 608, 609, 610};
    bool ownLine[5];
    // The heading's frame ends at textH + 27, so the first row starts 8 pixels below it.
    const int firstRow = textH + 35;
    int lastBottom = firstRow;
    for (int i = 0; i < 5; ++i) {
        const int valueLeft = 25 + fm.horizontalAdvance(LangText[labels[i]]) + 30;
        // At a width of 290 with a label 60 wide the value starts at 115; one 171 wide ends at 286
        // and still fits, one of 172 moves to its own line.
        ownLine[i] = valueLeft + fm.horizontalAdvance(report.Texts[i]) > width - 4;
        // The last row has no gap after it. With a text height of 14 and five single-line rows
        // this gives 49 + 4 * 34 + 24 = 209, and an image 224 high.
        lastBottom += (ownLine[i] ? 2 : 1) * textH + 5 + 5 + (i < 4 ? 10 : 0);
    }
    QImage image(width, lastBottom + 15, QImage::Format_RGB32);
    image.fill(Qt::white);

    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 5, width, textH), Qt::AlignHCenter | Qt::AlignTop, heading);
    p.setPen(QColor(192, 192, 192));
    p.setBrush(QColor(0xE4, 0xE4, 0xE4));
    p.drawRect(20, barTop, barW, barH);
    // Scores run on a scale of 10: a bar of 250 at 7.3 is filled for 182 pixels. A result of 0 is
    // skipped below, because a rectangle of no width would still draw its outline.
    const int filled = int(barW * overall / 10);
    if (filled > 0) {
        p.setPen(DarkenColor(overallColor, 55));
        p.setBrush(overallColor);
        p.drawRect(20, barTop, filled, barH);
        // Starts one pixel in and is one narrower, so the darker lower half stays inside the
        // outline; the light line under the top edge completes the shading.
        p.fillRect(21, barTop + barH / 2, filled - 1, barH / 2, DarkenColor(overallColor, 35));
        p.setPen(LightenColor(overallColor, 50));
        p.drawLine(21, barTop + 1, 20 + filled - 1, barTop + 1);
    }
    p.setPen(QColor(192, 192, 192));
    // The frame goes around the heading and bar already painted, so it must be drawn without a
    // fill or it would cover them.
    p.setBrush(Qt::NoBrush);
    p.drawRect(2, 2, width - 5, barTop + barH + 4);

    int y = firstRow;
    for (int i = 0; i < 5; ++i) {
        const double score = report.Scores[i];
        p.setPen(Qt::black);
        p.setBrush(ScoreColor(score));
        p.drawRect(10, y + textH / 2 - 5, 10, 10);
        const QString label = LangText[labels[i]];
        p.setPen(Qt::gray);
        p.drawText(25, y + fm.ascent(), label);
        p.setPen(QColor(0, 0, 128));
        if (ownLine[i]) {
            // Moves the whole row down a line, so the track and score below follow the value; this
            // matches the second line counted in the first pass. The text is shortened to end 4
            // pixels from the edge, the same limit as the test above.
            y += textH;
            p.drawText(25, y + fm.ascent(), fm.elidedText(report.Texts[i], Qt::ElideMiddle, width - 29));
        } else {
            p.drawText(25 + fm.horizontalAdvance(label) + 30, y + fm.ascent(), report.Texts[i]);
        }

        const int trackTop = y + textH + 5;
        const int trackLeft = width / 5;
        const int trackRight = width * 4 / 5;
        p.fillRect(trackLeft, trackTop, trackRight - trackLeft, 5,
                   i == 0 ? QColor(0xCF, 0xCF, 0xCF) : QColor(0xE4, 0xE4, 0xE4));
        // The track takes the middle three fifths of the width. At 290 it runs from 58 to 232, and
        // a score of 7.3 fills int(174 * 0.73) = 127 pixels of it.
        p.fillRect(trackLeft, trackTop, int((width * 3 / 5) * score / 10), 5, Qt::gray);
        p.setPen(Qt::black);
        p.drawText(QRect(trackRight, trackTop + 2 - textH / 2, width - trackRight, textH), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("   [") + FormatNumber(score, 1) + QLatin1Char(']'));
        y += textH + 5 + 5 + 10;
    }
    return image;
}

// Starts the updater through the main window, then closes the dialog only if the exit is
// confirmed; otherwise it stays open.
void TFormPerformance::Btn_ActualizacionClick()
{
    if (!Form2)
        return;
    Form2->StartUpdater(LangText[1216], QStringLiteral("ACTU8832"));
    if (Form2->ExitConfirmed())
        accept();
}

// Spreads the history over the version page, leaving its own offset as margin on each side: 310 -
// 2 * 4 = 302 wide. It also opens the update page named in the program's settings.
void TFormPerformance::Btn_HistorialActualizacionesClick()
{
    MemoHistorialVersiones->setGeometry(MemoHistorialVersiones->x(), MemoHistorialVersiones->y(),
                                        Panel_Info->width() - 2 * MemoHistorialVersiones->x(),
                                        Panel_Info->height() - 2 * MemoHistorialVersiones->y());
    MemoHistorialVersiones->raise();
    MemoHistorialVersiones->show();
    OpenProgramIniPage(UpdatePageKey());
}

// Hands the acceptance to the main window as a left press on its own update button, then closes
// the dialog whatever comes of it.
void TFormPerformance::BitBtnAceptarUClick()
{
    if (Form2)
        Form2->Btn_ActualizacionPpalMouseDown(Qt::LeftButton, Qt::NoModifier);
    accept();
}

// Swaps the accept button's picture as the pointer enters and leaves, and lays out the update
// panel when its size changes. The events still go on to their widgets, as the result is the base
// class's.
bool TFormPerformance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == BitBtnAceptarU && Form2) {
        if (event->type() == QEvent::Enter) {
            BitBtnAceptarU->setIcon(Pictures().ImageList_Btn21x42.Get(1));
            BitBtnAceptarU->setFocus();
        } else if (event->type() == QEvent::Leave) {
            BitBtnAceptarU->setIcon(Pictures().ImageList_Btn21x42.Get(0));
        }
    } else if (watched == Panel_UPDATE && event->type() == QEvent::Resize) {
        Panel_UPDATEResize();
    }
    return QDialog::eventFilter(watched, event);
}
