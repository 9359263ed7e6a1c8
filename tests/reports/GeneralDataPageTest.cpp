// The report's general-data page: its layout by subtype, the counters and
// the analysed-match list, the score, date, time and comment editors, the
// report rename, the crest of a new club and the competition chooser.
#include "ReportsFixture.h"

#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "formats/StandInDate.h"
#include "platform/TrcTreeView.h"
#include "platform/VideoSamples.h"
#include "platform/video/TVideoEngine.h"
#include "reports/ReportGeneralData.h"
#include "shell/Calend.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// A report of that kind and subtype with its general-data page showing.
TForm_Informe1 *OpenPage(ReportsFixture &f, int kind = 2, int subtype = 2)
{
    f.NewReport(kind, subtype);
    f.w->show();
    f.w->Btn_Informe_Info2Click();
    QCoreApplication::processEvents();
    return f.w;
}

void AddItem(TForm_Informe1 *w, const QStringList &cells)
{
    QStringList row = cells;
    while (row.size() < kOutlineColumns)
        row.append(QString());
    w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), row);
}

void Click(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(w, button, Qt::NoModifier, QPoint(2, 2));
}

} // namespace

TEST(GeneralDataPage, LayoutBySubtype)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    const struct {
        int subtype;
        bool subject, teams, competition, dateCaption, date, scores, teamLabels;
    } cases[] = {
        {1, true, false, false, false, false, false, false},
        {2, false, true, true, true, true, false, true},
        {3, true, true, true, false, true, true, false},
        {4, true, false, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        TForm_Informe1 *w = OpenPage(f, 2, c.subtype);
        const int ph = w->Panel_DatosGenerales->height();
        EXPECT_EQ(w->Panel_EqpoPropioRival->isVisible(), c.subject) << c.subtype;
        EXPECT_EQ(w->Panel_EqpoLocal->isVisible(), c.teams) << c.subtype;
        EXPECT_EQ(w->Panel_EqpoVisit->isVisible(), c.teams) << c.subtype;
        EXPECT_EQ(w->Panel_Competic->isVisible(), c.competition) << c.subtype;
        EXPECT_EQ(w->Panel2_Fecha->isVisible(), c.dateCaption) << c.subtype;
        EXPECT_EQ(w->Panel_Fecha->isVisible(), c.date) << c.subtype;
        EXPECT_EQ(w->Panel_Hora->isVisible(), c.date) << c.subtype;
        EXPECT_EQ(w->Panel_Marcador_L->isVisible(), c.scores) << c.subtype;
        EXPECT_EQ(w->Label_EqpoLocal->isVisible(), c.teamLabels) << c.subtype;
        // The bottom blocks: comments, matches and clip information, side by side.
        EXPECT_TRUE(w->Panel_InformeComentarios->isVisible());
        EXPECT_TRUE(w->Panel_Info_ClipsVideo_Informe->isVisible());
        EXPECT_EQ(w->Panel_ListadoPartidosAnalizados->y(), w->Panel_InformeComentarios->y());
        EXPECT_EQ(w->Panel_Info_ClipsVideo_Informe->x(),
                  w->Panel_ListadoPartidosAnalizados->geometry().right());
        const QRect subject = w->Panel_EqpoPropioRival->geometry();
        if (c.subtype == 1 || c.subtype == 4) {
            EXPECT_EQ(subject.height(), ph / 2);
            EXPECT_EQ(subject.width(), c.subtype == 1 ? ph / 2 * 4 / 5 : ph / 2);
            EXPECT_EQ(w->Panel_InformeComentarios->y(), subject.bottom() + 1 + 20);
        } else if (c.subtype == 3) {
            EXPECT_EQ(subject.height(), ph / 3);
            // The teams are joined to the competition block's sides.
            EXPECT_EQ(w->Panel_EqpoLocal->geometry().right(), w->Panel_Competic->x());
            EXPECT_EQ(w->Panel_EqpoVisit->x(), w->Panel_Competic->geometry().right());
        } else {
            EXPECT_EQ(w->Panel_EqpoLocal->y(), ph / 5);
            EXPECT_EQ(w->Panel_EqpoLocal->geometry().bottom(), w->Panel_Fecha->geometry().bottom());
            EXPECT_EQ(w->Panel_EqpoVisit->x() + w->Panel_EqpoVisit->width(),
                      w->Panel_DatosGenerales->width() - w->Panel_EqpoLocal->x());
        }
    }
    // The file block below 460 pixels has no "Creado".
    TForm_Informe1 *w = f.w;
    for (int width : {459, 460}) {
        w->Panel_FileInformeTec->resize(width, w->Panel_FileInformeTec->height());
        QCoreApplication::processEvents();
        EXPECT_EQ(w->Panel_CreacionArchivoIT->isVisible(), width >= 460) << width;
        EXPECT_EQ(w->Panel2_CreacionArchivoIT->isVisible(), width >= 460) << width;
        // The author panel reaches one pixel into the next date panel.
        const QLabel *next = width >= 460 ? w->Panel_CreacionArchivoIT : w->Panel_ModifArchivoIT;
        EXPECT_EQ(w->Panel_AutorInformeTecnico->geometry().right(), next->x()) << width;
    }
}

// Back from slide design the page shows as itself: its own header, nothing
// of the timeline over it while the design panel is widened, and crests
// never drawn larger than they are (larger they only turn blurred).
TEST(GeneralDataPage, BackFromDesignThePageShowsWholeWithSharpCrests)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f, 2, 1);
    w->Btn_Informe_Diapo2Click();
    ASSERT_EQ(w->WindowMode(), 3);
    w->Btn_Informe_Info2Click();
    EXPECT_EQ(w->Panel2_DisenioDiapo->text(), LangText[4305]);

    QWidget *page = w->Panel_DatosGenerales;
    const auto onThePage = [w, page](int x, int y) {
        QWidget *under = w->childAt(page->mapTo(w, QPoint(x, y)));
        return under == page || page->isAncestorOf(under);
    };
    for (bool wide : {true, false}) {
        // The design header's double click widens the design panel, or narrows it back.
        w->Panel2_DisenioDiapoDblClick();
        ASSERT_EQ(w->Panel2_DisenioDiapo->property("Tag").toInt() == 1, wide);
        QCoreApplication::processEvents();
        for (int y : {page->height() * 2 / 3 + 5, page->height() - 10})
            EXPECT_TRUE(onThePage(page->width() / 2, y)) << (wide ? "wide " : "narrow ") << y;
    }

    // A crest smaller than its block keeps its size; a larger one is made
    // smaller to fit.
    QLabel *crest = w->Image_EqpoPropioRival;
    ASSERT_GT(crest->width(), 100);
    ASSERT_GT(crest->height(), 100);
    const auto paintedSize = [crest](const QSize &picture) {
        QPixmap red(picture);
        red.fill(Qt::red);
        crest->setPixmap(red);
        const QImage shown = crest->grab().toImage();
        QRect box;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixelColor(x, y) == QColor(Qt::red))
                    box |= QRect(x, y, 1, 1);
        return box.size();
    };
    EXPECT_EQ(paintedSize(QSize(60, 70)), QSize(60, 70));
    const QSize big = paintedSize(QSize(4000, 2000));
    EXPECT_EQ(big.width(), crest->width());
    EXPECT_LE(big.height(), crest->height());

    const struct {
        QSize picture, room, drawn;
    } kFits[] = {
        {{60, 70}, {398, 465}, {60, 70}},    // kept
        {{398, 465}, {398, 465}, {398, 465}}, // exactly
        {{800, 400}, {400, 400}, {400, 200}}, // made smaller, aspect kept
        {{100, 500}, {400, 250}, {50, 250}},
        {{0, 0}, {400, 250}, {}},
    };
    for (const auto &c : kFits)
        EXPECT_EQ(FittedPictureSize(c.picture, c.room), c.drawn) << c.picture.width() << "x" << c.picture.height();
}

TEST(GeneralDataPage, FileBlockCountersAndAnalysedMatches)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f, 1, 2);
    const QString video = f.folder + "partido.mp4";
    QFile(video).open(QIODevice::WriteOnly);
    AddItem(w, {"1", "1", "D0002.dps", f.folder + "falta.mp4", "25", "100", "25,00000000000", "", "", "", "", "", "Zeta.lumos", "V"});
    AddItem(w, {"2", "1", "D0002.dps", video, "250", "500", "25,00000000000", "", "", "", "", "", "Alfa.lumos", "V"});
    w->ShowReportFileInfo();

    EXPECT_EQ(w->Panel_FileInformeTecnico->text(), "Informe_1");
    EXPECT_EQ(w->Panel_FileInformeTecnico->toolTip(), w->CurrentOutlinePath);
    EXPECT_EQ(w->Panel_AutorInformeTecnico->text(), Program().CurrentUserName);
    EXPECT_TRUE(w->Panel_ModifArchivoIT->text().contains("  ("));
    EXPECT_EQ(w->Panel_ModifArchivoIT->toolTip(), LangText[8350].arg(LangText[2506]));
    EXPECT_EQ(w->Label_Clips_PreSelect2->text(), "2   (00:13)");
    EXPECT_EQ(w->Label_Clips_Insertados2->text(), "0   (00:00)");

    // Two matches in name order; the one whose video is missing is grey with image 21.
    const QVector<RichTreeNode *> nodes = w->TV_PartidosAnalizados->Items()->Nodes();
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[0]->Text(), "Alfa");
    EXPECT_EQ(nodes[0]->ImageIndex(), 7);
    EXPECT_EQ(nodes[0]->FontColor(), QColor(Qt::white));
    EXPECT_EQ(nodes[1]->Text(), "Zeta");
    EXPECT_EQ(nodes[1]->ImageIndex(), 21);
    EXPECT_EQ(nodes[1]->SelectedIndex(), 21);
    EXPECT_EQ(nodes[1]->FontColor(), QColor(Qt::gray));
}

TEST(GeneralDataPage, ScoreDateAndTimeChangesReachTheFile)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f);
    ASSERT_FALSE(w->OutlineModified());
    ASSERT_EQ(w->Panel_Marcador_V->text(), "1");
    Click(w->Panel_Marcador_V, Qt::RightButton);
    Click(w->Panel_Marcador_V, Qt::RightButton);
    EXPECT_EQ(w->Panel_Marcador_V->text(), "0") << "never below 0";
    w->Panel_Marcador_L->setText("x");
    Click(w->Panel_Marcador_L);
    EXPECT_EQ(w->Panel_Marcador_L->text(), "1") << "a caption that is no number counts 0";
    EXPECT_TRUE(w->OutlineModified());
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);

    // Only the date editor's characters go in; leaving it marks the report changed.
    Click(w->Panel_Fecha);
    ASSERT_TRUE(w->Edit_FechaCompeti->isVisible());
    w->Edit_FechaCompeti->clear();
    QTest::keyClicks(w->Edit_FechaCompeti, "1a3/:10/2026x99");
    EXPECT_EQ(w->Edit_FechaCompeti->text(), "13/10/2026");
    w->Panel_Titulo_Informe->setFocus();
    w->Edit_FechaCompeti->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->Edit_FechaCompeti->isVisible());
    EXPECT_EQ(w->Panel_Fecha->text(), "13/10/2026");
    EXPECT_TRUE(w->OutlineModified());

    const QString path = w->CurrentOutlinePath;
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ASSERT_FALSE(w->OutlineModified());

    // The time alone changes the report, typed only (the window may close
    // with its editor still open): the file keeps it in its line 7.
    Click(w->Panel_Hora);
    ASSERT_TRUE(w->Edit_HoraCompeti->isVisible());
    w->Edit_HoraCompeti->clear();
    QTest::keyClicks(w->Edit_HoraCompeti, "2/0:3a0x");
    EXPECT_EQ(w->Edit_HoraCompeti->text(), "20:30");
    EXPECT_EQ(w->Panel_Hora->text(), "20:30");
    EXPECT_TRUE(w->OutlineModified());
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    QStringList lines;
    ASSERT_TRUE(ReadOutlineFile(path, &lines));
    EXPECT_EQ(lines.value(7), "20:30");

    w->Panel_Marcador_L->setText("7");
    w->Panel_Hora->setText("9");
    ASSERT_TRUE(w->LoadReportOutline(2, path, 2));
    EXPECT_EQ(w->Panel_Marcador_L->text(), "1");
    EXPECT_EQ(w->Panel_Marcador_V->text(), "0");
    EXPECT_EQ(w->Panel_Fecha->text(), "13/10/2026");
    EXPECT_EQ(w->Panel_Hora->text(), "20:30");

    // A report saved before the time was kept (line 7 empty) opens as it
    // did, with no time, whatever the report open before showed; so does a
    // new report.
    lines[7].clear();
    ASSERT_TRUE(WriteOutlineFile(path, lines));
    ASSERT_TRUE(w->LoadReportOutline(2, path, 2));
    EXPECT_EQ(w->Panel_Hora->text(), QString());
    EXPECT_EQ(w->Panel_Fecha->text(), "13/10/2026");
    w->Panel_Hora->setText("20:30");
    f.NewReport();
    EXPECT_EQ(w->Panel_Hora->text(), QString());
}

TEST(GeneralDataPage, CommentsRefuseTheFileSeparators)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f);
    w->Memo_InformeComentarios->setFocus();
    QTest::keyClicks(w->Memo_InformeComentarios, "a;b&c#d$e");
    EXPECT_EQ(w->Memo_InformeComentarios->toPlainText(), "abcde");
    EXPECT_TRUE(w->OutlineModified());
}

namespace {
// The comments as the report's file holds them now.
QString StoredComments(TForm_Informe1 *w)
{
    QStringList lines;
    if (!ReadOutlineFile(w->CurrentOutlinePath, &lines))
        return QStringLiteral("(unread)");
    return ReportOutlineText::Parse(lines).comments.join(u'\n');
}

void Save(TForm_Informe1 *w)
{
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
}

// The ways text comes into a field, with the characters it is given.
const std::pair<const char *, std::function<void(QWidget *, QWidget *, const QString &)>> kWaysIn[] = {
    {"typed",
     [](QWidget *keys, QWidget *, const QString &text) {
         for (const QChar c : text)
             QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, QString(c), Qt::NoModifier);
     }},
    {"Ctrl+V",
     [](QWidget *keys, QWidget *, const QString &text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
     }},
    {"Shift+Insert",
     [](QWidget *keys, QWidget *, const QString &text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(keys, Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"middle button",
     [](QWidget *, QWidget *area, const QString &text) {
         QApplication::clipboard()->setText(text, QClipboard::Selection);
         QTest::mouseClick(area, Qt::MiddleButton, Qt::NoModifier, area->rect().center());
     }},
    {"dropped", [](QWidget *, QWidget *area, const QString &text) { DropText(area, text); }},
};
} // namespace

// The comments refuse the outline file's separators however they come in
// (a line starting with "#" would end their section), with the reason, and
// keep what they showed; typing goes on, and the file holds what they show.
TEST(GeneralDataPage, CommentsRefuseTheSeparatorsEveryWayInAndTheFileHoldsWhatTheyShow)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f);
    QPlainTextEdit *memo = w->Memo_InformeComentarios;
    for (const auto &[way, enter] : kWaysIn) {
        SCOPED_TRACE(way);
        if (QLatin1String(way) == QLatin1String("middle button") && !QApplication::clipboard()->supportsSelection())
            continue; // no selection to paste on this platform
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClicks(memo, "Bien");
        f.messages.asked.clear();
        enter(memo, memo->viewport(), QStringLiteral("#ojo 2;1 & $5"));
        // Keys come one at a time: each separator is refused on its own.
        EXPECT_EQ(memo->toPlainText(), QLatin1String(way) == QLatin1String("typed") ? "Bienojo 21  5" : "Bien")
            << "refused whole";
        const auto told = [&] {
            for (const MessageRecord &r : f.messages.asked)
                if (r.text == LangText[9956].arg("# ; & $"))
                    return true;
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(told, 5000)) << "refused with the reason";
        for (const QChar c : QStringLiteral(" y más"))
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        EXPECT_TRUE(memo->toPlainText().endsWith(QString::fromUtf8(" y más")));
        EXPECT_TRUE(w->OutlineModified());
        Save(w);
        EXPECT_EQ(StoredComments(w), memo->toPlainText());
    }
}

// Comments read from a report saved before keep every character the file
// holds in them, those the user may not enter too: opened and saved again
// they are what they were, and an edit elsewhere in them changes only what
// was edited.
TEST(GeneralDataPage, CommentsReadFromAReportAreWrittenBackWhole)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f);
    const QString path = w->CurrentOutlinePath;
    for (const char *held : {"2;1 tras falta", "Rojo & azul", "Entrada $10", "Jugada #3", " #ojo", "a;b&c#d$e"}) {
        const QString comment = QString::fromUtf8(held);
        SCOPED_TRACE(held);
        QStringList lines;
        ASSERT_TRUE(ReadOutlineFile(path, &lines));
        ReportOutlineText outline = ReportOutlineText::Parse(lines);
        outline.comments = QStringList{QStringLiteral("Antes"), comment};
        ASSERT_TRUE(WriteOutlineFile(path, outline.Lines()));
        ASSERT_TRUE(w->LoadReportOutline(2, path, 2));
        QPlainTextEdit *memo = w->Memo_InformeComentarios;
        EXPECT_EQ(memo->toPlainText(), "Antes\n" + comment) << "read whole";
        // Saved again for another change of the report.
        Click(w->Panel_Marcador_L);
        Save(w);
        EXPECT_EQ(StoredComments(w), "Antes\n" + comment);
        // Edited before it: the characters stay.
        memo->setFocus();
        QTextCursor start(memo->document());
        memo->setTextCursor(start);
        QTest::keyClicks(memo, "Ya ");
        Save(w);
        EXPECT_EQ(StoredComments(w), "Ya Antes\n" + comment);
    }
}

// Shift+Insert pastes in every text field of the window; where no text
// field has the keyboard it is still the window's key for a new slide.
TEST(GeneralDataPage, ShiftInsertPastesInTheTextFields)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f);
    QSignalSpy newSlide(w->NuevaDiapositiva, &QAction::triggered);
    const std::pair<const char *, std::function<QWidget *()>> fields[] = {
        {"comments", [w] { return w->Memo_InformeComentarios; }},
        {"file name",
         [w] {
             Click(w->Panel_FileInformeTecnico);
             return w->Edit_FileInformeTecnico;
         }},
        {"author",
         [w] {
             Click(w->Panel_AutorInformeTecnico);
             return w->Edit_AutorInformeTecnico;
         }},
    };
    for (const auto &[name, open] : fields) {
        SCOPED_TRACE(name);
        QWidget *field = open();
        field->activateWindow();
        field->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("Pegado"));
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        const QString text = qobject_cast<QLineEdit *>(field) ? static_cast<QLineEdit *>(field)->text()
                                                            : static_cast<QPlainTextEdit *>(field)->toPlainText();
        EXPECT_TRUE(text.contains("Pegado")) << text.toStdString();
        EXPECT_EQ(newSlide.count(), 0) << "no new slide";
    }
    w->TV_Esquema->setFocus();
    QTest::keyClick(w->TV_Esquema, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(newSlide.count(), 1) << "a new slide where no text field has the keyboard";
}

TEST(GeneralDataPage, RenamingTheReport)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f);
    const QString original = w->CurrentOutlinePath;
    QFile(f.folder + "Otro.im2").open(QIODevice::WriteOnly);
    const auto rename = [&](const QString &typed) {
        f.messages.asked.clear();
        Click(w->Panel_FileInformeTecnico);
        EXPECT_TRUE(w->Edit_FileInformeTecnico->isVisible());
        EXPECT_EQ(w->Edit_FileInformeTecnico->selectedText(), w->Panel_FileInformeTecnico->text());
        w->Edit_FileInformeTecnico->setText(typed);
        QTest::keyClick(w->Edit_FileInformeTecnico, Qt::Key_Return);
    };
    const struct {
        const char *typed;
        int message; // language text
    } refused[] = {
        {"Otro", 8352},
        {"a/b", 9512},
        {"..", 9512},
    };
    for (const auto &c : refused) {
        rename(c.typed);
        ASSERT_EQ(f.messages.asked.size(), 1) << c.typed;
        EXPECT_EQ(f.messages.asked[0].text, LangText[c.message]) << c.typed;
        EXPECT_EQ(f.messages.asked[0].title, LangText[1014]);
        EXPECT_TRUE(w->Edit_FileInformeTecnico->isVisible()) << c.typed;
        EXPECT_EQ(w->Edit_FileInformeTecnico->text(), "Informe_1") << "the old name, back";
        EXPECT_EQ(w->CurrentOutlinePath, original);
        EXPECT_TRUE(QFile::exists(original));
        w->Edit_FileInformeTecnicoExit();
    }

    // The unchanged name only closes the editor.
    rename("Informe_1");
    EXPECT_TRUE(f.messages.asked.isEmpty());
    EXPECT_FALSE(w->Edit_FileInformeTecnico->isVisible());
    EXPECT_FALSE(w->OutlineModified());

    // A rename that fails keeps the old path for the next save.
    const QString log = f.home.File("Lumora.log");
    QString failing = "Largo";
    if (geteuid() == 0)
        failing = QString(260, u'n'); // the superuser writes anywhere: a name the file system refuses
    else
        QFile::setPermissions(f.folder, QFile::ReadOwner | QFile::ExeOwner);
    rename(failing);
    QFile::setPermissions(f.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[8353]);
    EXPECT_TRUE(QString::fromUtf8(ReadAll(log)).contains("Exception: RENM1172 "));
    EXPECT_EQ(w->CurrentOutlinePath, original);
    EXPECT_EQ(w->Panel_FileInformeTecnico->text(), "Informe_1");
    EXPECT_TRUE(QFile::exists(original));

    // A good name renames the outline file only.
    rename("Plan del sábado");
    const QString renamed = f.folder + "Plan del sábado.im2";
    EXPECT_TRUE(f.messages.asked.isEmpty());
    EXPECT_EQ(w->CurrentOutlinePath, renamed);
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_FALSE(QFile::exists(original));
    EXPECT_TRUE(QFile::exists(f.folder + "D0001.dps"));
    EXPECT_EQ(w->Panel_FileInformeTecnico->text(), "Plan del sábado");
    EXPECT_TRUE(w->OutlineModified());
}

TEST(GeneralDataPage, AuthorGoesToTheOutlineText)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = OpenPage(f);
    w->Panel_AutorInformeTecnico->setText("...");
    Click(w->Panel_AutorInformeTecnico);
    ASSERT_TRUE(w->Edit_AutorInformeTecnico->isVisible());
    EXPECT_EQ(w->Edit_AutorInformeTecnico->text(), "");
    // The author is a whole line of the outline text: a ";" is kept as shown.
    QTest::keyClicks(w->Edit_AutorInformeTecnico, "Ana;Ruiz");
    QTest::keyClick(w->Edit_AutorInformeTecnico, Qt::Key_Return);
    EXPECT_FALSE(w->Edit_AutorInformeTecnico->isVisible());
    EXPECT_EQ(w->Panel_AutorInformeTecnico->text(), "Ana;Ruiz");
    EXPECT_EQ(w->Memo1_Esquema.value(9), "Ana;Ruiz");
    EXPECT_TRUE(w->OutlineModified());
    const QString path = w->CurrentOutlinePath;
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    w->Panel_AutorInformeTecnico->setText("...");
    ASSERT_TRUE(w->LoadReportOutline(2, path, 2));
    EXPECT_EQ(w->Panel_AutorInformeTecnico->text(), "Ana;Ruiz") << "read back as saved";
}

TEST(GeneralDataPage, CrestOfANewClub)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    Program().DataRoot = f.home.Path() + "DATA/";
    Program().TeamSeasonName = "Atlético Sur [2026-2027]";
    const QString season = Program().DataRoot + "Teams/Atlético Sur [2026-2027]/";
    QDir().mkpath(season);
    TForm_Informe1 *w = OpenPage(f);
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.SetCell(TableStore::TeamRef, 1, "1");
    teams.SetCell(TableStore::TeamName, 1, "Atlético Sur");
    const QString picture = f.home.File("escudo.png");
    QImage crest(40, 48, QImage::Format_RGB32);
    crest.fill(Qt::red);
    ASSERT_TRUE(crest.save(picture));
    const QString club = season + "Team_DataBase/Real Norte/";

    // Cancel: nothing made.
    f.messages.answers = {QMessageBox::Cancel};
    Click(w->Image_EqpoVisit);
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[1203] + " \"Real Norte\".");
    EXPECT_FALSE(QFileInfo::exists(club));
    EXPECT_EQ(teams.FindRow(TableStore::TeamName, "Real Norte"), -1);
    EXPECT_TRUE(QFileInfo(season + "Match_DataBase").isDir());

    // OK: the folder, the row, and the picture copied there.
    f.messages.asked.clear();
    f.messages.answers = {QMessageBox::Ok};
    f.dialogs.answers = {ScriptedDialogs::File(picture)};
    Click(w->Image_EqpoVisit);
    ASSERT_EQ(f.dialogs.asked.size(), 1);
    EXPECT_EQ(f.dialogs.asked[0].initialDir, club);
    const int row = teams.FindRow(TableStore::TeamName, "Real Norte");
    ASSERT_EQ(row, 2);
    EXPECT_EQ(teams.Cell(TableStore::TeamRef, row), "2");
    EXPECT_EQ(teams.Cell(TableStore::TeamColor1, row), "$00F7F7F7");
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, row), club + "escudo.png");
    EXPECT_TRUE(QFileInfo::exists(club + "escudo.png"));
    EXPECT_EQ(w->Image_EqpoVisit->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(QFileInfo::exists(club + "Real Norte.tdb")) << "the table store wrote the club";

    // A club name too long for the club's file: the reason, nothing made.
    const QString tooLong(252, u'C');
    w->Label_EqpoLocal->setText(tooLong);
    f.messages.asked.clear();
    f.dialogs.asked.clear();
    f.messages.answers = {QMessageBox::Ok, QMessageBox::Ok};
    Click(w->Image_EqpoLocal);
    ASSERT_EQ(f.messages.asked.size(), 2);
    EXPECT_EQ(f.messages.asked[1].text, LangText[9514].arg(tooLong) + "\n" + LangText[9515]);
    EXPECT_TRUE(f.dialogs.asked.isEmpty());
    EXPECT_EQ(teams.FindRow(TableStore::TeamName, tooLong), -1);
    EXPECT_FALSE(QFileInfo::exists(season + "Team_DataBase/" + tooLong));

    // A full table grows: the club is filed as every window files a rival,
    // in a row of its own, no other row changed.
    for (int r = 3; r < teams.RowCount(); ++r) {
        teams.SetCell(TableStore::TeamRef, r, QString::number(r));
        teams.SetCell(TableStore::TeamName, r, "Club " + QString::number(r));
    }
    const int rows = teams.RowCount();
    const QStringList before = teams.Row(rows - 1);
    w->Label_EqpoLocal->setText("Sin sitio");
    f.messages.asked.clear();
    f.dialogs.asked.clear();
    f.messages.answers = {QMessageBox::Ok};
    Click(w->Image_EqpoLocal);
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[1203] + " \"Sin sitio\".");
    EXPECT_EQ(teams.FindRow(TableStore::TeamName, "Sin sitio"), rows);
    EXPECT_EQ(teams.Row(rows - 1), before);
    EXPECT_TRUE(QFileInfo(season + "Team_DataBase/Sin sitio").isDir());

    // A club name that is no folder name.
    w->Label_EqpoLocal->setText("../fuera");
    f.messages.asked.clear();
    Click(w->Image_EqpoLocal);
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[9530]);
    EXPECT_FALSE(QFileInfo::exists(season + "fuera"));
}

TEST(GeneralDataPage, ChoosingACompetition)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TextTable &competitions = Form_Datos->HG_Competiciones;
    competitions.SetCell(1, 0, "Liga");
    competitions.SetRow(1, {"1", "Copa"});
    TForm_Informe1 *w = OpenPage(f);
    ASSERT_FALSE(w->OutlineModified());
    Click(w->Label_Competic);
    ASSERT_TRUE(w->FCB_Competic->isVisible());
    EXPECT_EQ(w->FCB_Competic->currentText(), "Liga");
    w->FCB_Competic->setCurrentIndex(w->FCB_Competic->findText("Copa"));
    w->FCB_CompeticChange();
    EXPECT_EQ(w->Label_Competic->text(), "Copa");
    EXPECT_FALSE(w->FCB_Competic->isVisible());
    EXPECT_TRUE(w->OutlineModified());
}

TEST(GeneralDataPage, AnalysedMatchWhoseVideoMovedIsRelinked)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    Program().DataRoot = f.home.Path() + "DATA/";
    Program().TeamSeasonName = "Atlético Sur [2026-2027]";
    TForm_Informe1 *w = OpenPage(f);
    const QString moved = f.folder + "ya_no_esta.mp4", other = f.folder + "otro.mp4";
    AddItem(w, {"1", "1", "D0002.dps", moved, "25", "100", "25", "", "", "", "", "", "Partido.lumos", "V"});
    AddItem(w, {"2", "1", "D0003.dps", moved, "25", "100", "25", "", "", "", "", "", "Partido.lumos", "DP"});
    AddItem(w, {"3", "1", "D0004.dps", other, "25", "100", "25", "", "", "", "", "", "Otro.lumos", "V"});
    w->ShowReportFileInfo();
    RichTreeNode *match = nullptr;
    for (RichTreeNode *n : w->TV_PartidosAnalizados->Items()->Nodes())
        if (n->Text() == "Partido")
            match = n;
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->ImageIndex(), 21);
    w->TV_PartidosAnalizados->SetSelected(match);
    ASSERT_FALSE(w->OutlineModified());

    // Cancelled: the paths stay.
    w->TV_PartidosAnalizadosDblClick();
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[1021] + " " + LangText[1022] + "ya_no_esta.mp4).");
    EXPECT_EQ(f.messages.asked[0].title, LangText[1120]);
    ASSERT_EQ(f.dialogs.asked.size(), 1);
    EXPECT_EQ(f.dialogs.asked[0].title, LangText[2014]);
    EXPECT_TRUE(f.dialogs.asked[0].initialDir.endsWith("Atlético Sur [2026-2027]/Video_DataBase"));
    EXPECT_TRUE(f.dialogs.asked[0].filter.contains("*.mkv"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPathVideo, 1), moved);
    EXPECT_FALSE(w->OutlineModified());
    EXPECT_TRUE(w->PanelVideoClipInforme->isVisible());

    // Chosen: every row of that analysis takes the new path, the others keep theirs.
    const QString found = SamplePath(VideoSamples()[0]);
    f.dialogs.answers = {ScriptedDialogs::File(found)};
    w->TV_PartidosAnalizadosDblClick();
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPathVideo, 1), found);
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPathVideo, 2), found);
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPathVideo, 3), other);
    EXPECT_EQ(match->ImageIndex(), 7);
    EXPECT_EQ(match->SelectedIndex(), 7);
    EXPECT_EQ(match->FontColor(), QColor(Qt::white));
    EXPECT_TRUE(w->OutlineModified());

    // The chosen video plays whole in the free viewer, whose trackbar follows it and seeks.
    TVideoEngine *viewer = w->VG_Clip_Informe;
    EXPECT_EQ(viewer->PlayerFileName(), found);
    EXPECT_EQ(w->ClipViewerStyle(), 0);
    EXPECT_EQ(w->PanelVideoAsociado->text(), QStringLiteral("Partido"));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(w->PanelTrackBar_ClipVideo->isVisible());
    EXPECT_FALSE(w->ProgressBar_Clip2->isVisible());
    ASSERT_EVENTUALLY(w->PositionTrackBar_ClipVideo->x() > 2, 10000);
    viewer->PausePlayer();
    ASSERT_EVENTUALLY_EQ(viewer->PlayerState(), ps_Paused, 5000);
    const int bar = w->PanelTrackBar_ClipVideo->width();
    QTest::mousePress(w->PanelTrackBar_ClipVideo, Qt::LeftButton, Qt::NoModifier, QPoint(bar - 1, 4));
    EXPECT_EQ(viewer->PlayerFramePosition(), viewer->PlayerFrameCount() - 1);
    QTest::mousePress(w->PanelTrackBar_ClipVideo, Qt::LeftButton, Qt::NoModifier, QPoint(1, 4));
    EXPECT_EQ(viewer->PlayerFramePosition(), 1);
    w->Btn_CerrarVentanaClipInformeClick();
}

// An analysed match's video opens over the page down to the bottom of the
// team blocks the report shows: the away team's, or the club's in a rival or
// player report, which hide the away team.
TEST(GeneralDataPage, AnAnalysedMatchsViewerReachesTheTeamBlocksOnShow)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    const QString video = SamplePath(VideoSamples()[0]);
    const struct {
        int subtype;
        const char *lowest;
    } cases[] = {{1, "Panel_EqpoPropioRival"}, {2, "Panel_EqpoVisit"}, {3, "Panel_EqpoVisit"},
                 {4, "Panel_EqpoPropioRival"}, {1, "Panel_EqpoPropioRival"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subtype);
        TForm_Informe1 *w = OpenPage(f, 2, c.subtype);
        AddItem(w, {"1", "1", "D0002.dps", video, "25", "100", "25", "", "", "", "", "", "Partido.lumos", "V"});
        w->ShowReportFileInfo();
        ASSERT_EQ(w->TV_PartidosAnalizados->Items()->Count(), 1);
        w->TV_PartidosAnalizados->SetSelected(w->TV_PartidosAnalizados->Items()->GetFirstNode());
        w->TV_PartidosAnalizadosDblClick();
        const QWidget *block = w->findChild<QWidget *>(QLatin1String(c.lowest));
        ASSERT_TRUE(block->isVisible());
        const QWidget *viewer = w->PanelVideoClipInforme;
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->mapTo(w, QPoint(0, viewer->height())).y(), block->mapTo(w, QPoint(0, block->height())).y());
        EXPECT_GT(viewer->height(), w->Panel_DatosGenerales->height() / 3);
        w->Btn_CerrarVentanaClipInformeClick();
        w->HG_Clips_Diapo.SetRowCount(1);
    }
}

TEST(GeneralDataPage, AReportWithoutAMatchDateShowsNoDateButKeepsTheStoredOne)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    w->CurrentReportFolder = f.folder;
    w->CurrentOutlinePath = f.folder + QStringLiteral("Sin_Partido.im2");
    w->InitReportFromAnalysis(0, QString(), QString(), QString(), QString(), StandInDate(), QStringLiteral("Local"), 2, 2);
    EXPECT_EQ(w->Panel_Fecha->text(), QString());

    // The file holds the stand-in as before, and reading it back shows no date.
    QStringList lines;
    ASSERT_TRUE(ReadOutlineFile(w->CurrentOutlinePath, &lines));
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[5], "01/09/1969");
    w->Panel_Fecha->setText("x");
    ASSERT_TRUE(w->LoadReportOutline(2, w->CurrentOutlinePath, 2));
    EXPECT_EQ(w->Panel_Fecha->text(), QString());

    // A real date is shown and stored as it is.
    f.NewReport();
    EXPECT_EQ(w->Panel_Fecha->text(), "12/09/2026");
    ASSERT_TRUE(ReadOutlineFile(w->CurrentOutlinePath, &lines));
    EXPECT_EQ(lines.value(5), "12/09/2026");
}
