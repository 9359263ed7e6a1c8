// The reports window's document and frame: a new report written at once and
// read back, damaged files that change nothing, saving and the autosave's
// guards, hiding, templates, the layout of the areas (also once the analysis
// window beside it closes) and the window's keys.
#include "EncipheredFixtures.h"
#include "ReportsFixture.h"

#include "analysis/Unit_Lumo.h"
#include "canvas/DiagramView.h"
#include "formats/DataFiles.h"
#include "platform/TrcTreeView.h"
#include "shell/Calend.h"
#include "app/LanguageTable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QStringList Rows(const TextTable &t)
{
    QStringList out;
    for (int r = 0; r < t.RowCount(); ++r)
        out << t.Row(r).join(u'|');
    return out;
}

QStringList Nodes(const RichTreeModel &tree)
{
    QStringList out;
    for (const RichTreeNode *n : tree.Nodes())
        out << QStringLiteral("%1|%2|%3|%4|%5").arg(n->Level()).arg(n->Text()).arg(n->Data()).arg(n->ImageIndex())
                   .arg(n->StateIndex());
    return out;
}

// Adds a section with a slide, a clip under it and a hidden section.
void FillOutline(TForm_Informe1 *w)
{
    auto add = [w](const QStringList &cells) { w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), cells); };
    add({"1", "0", "", "NUEVA SECCIÓN", "clWhite", "", "9", "9", "", "", "", "", "D0002.dps"});
    add({"2", "1", "1", "Nueva Diapositiva", "clSilver", "", "6", "6", "", "SI", "", "", "D0003.dps"});
    add({"3", "2", "2", "Juan  |||  Pase", "clSilver", "", "22", "24", "", "", "", "", "D0004.dps"});
    add({"4", "0", "", "Oculta", "clWhite", "", "10", "10", "", "", "SI", "", "D0005.dps"});
    auto clip = [w](const QStringList &cells) {
        w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), cells);
    };
    clip({"1", "", "D0002.dps", "", "0", "0", "", "", "", "SI", "", "", "", "D"});
    clip({"2", "", "D0004.dps", "", "100", "100", "25", "Pase", "", "", "", "", "", "DP"});
    clip({"3", "", "D0004.dps", "C:\\videos\\m.mp4", "100", "250", "25", "Pase", "texto", "", "", "", "a.lum", "V"});
    w->Memo_InformeComentarios->setPlainText(QStringLiteral("Bien\n\n#ojo"));
    w->RebuildOutlineTree();
    w->SetOutlineModified(true);
}

} // namespace

TEST(ReportWindow, NewReportIsWrittenAtOnceAndReadsBackTheSame)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    const QString path = w->CurrentOutlinePath;
    ASSERT_TRUE(QFile::exists(path)) << "the outline file exists at once";
    EXPECT_FALSE(w->OutlineModified());
    EXPECT_EQ(w->TV_PartidosAnalizados->Items()->Count(), 1);
    EXPECT_EQ(w->TV_PartidosAnalizados->Items()->GetFirstNode()->Text(),
              "[12/09/2026]  Atlético Sur [2-1] Real Norte  [Liga]");

    FillOutline(w);
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_FALSE(w->OutlineModified());
    const QStringList slides = Rows(w->HG_Diapos), tree = Nodes(*w->TV_Esquema->Items());
    QStringList lines;
    ASSERT_TRUE(ReadOutlineFile(path, &lines));
    EXPECT_EQ(lines[1], "Atlético Sur");
    EXPECT_EQ(lines[6], "2-1");
    EXPECT_EQ(lines[13], "#DIAPOSITIVAS#");

    // Another report replaces it; then the first one is opened again.
    w->Label_EqpoLocal->setText(QStringLiteral("otro"));
    ASSERT_TRUE(w->LoadReportOutline(2, path, 2));
    EXPECT_EQ(Rows(w->HG_Diapos), slides);
    EXPECT_EQ(Nodes(*w->TV_Esquema->Items()), tree);
    EXPECT_EQ(w->Label_EqpoLocal->text(), "Atlético Sur");
    EXPECT_EQ(w->Panel_Marcador_L->text(), "2");
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPathVideo, 3), "C:/videos/m.mp4") << "stored paths use /";
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, 3), "V");
    EXPECT_EQ(w->Memo_InformeComentarios->toPlainText(), "Bien\n\n#ojo") << "the comments as they were";
    EXPECT_EQ(w->WindowMode(), 1);
    EXPECT_EQ(w->CurrentReportFolder, f.folder);
}

TEST(ReportWindow, DamagedFileChangesNothing)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    FillOutline(w);
    const QStringList slides = Rows(w->HG_Diapos);
    const QString openPath = w->CurrentOutlinePath;

    QByteArray good;
    {
        QFile file(openPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        good = file.readAll();
    }
    // An outline whose slides tag stands a header line early: read, it would
    // take the tag for the author, and a save would keep no slide.
    QStringList shortHeader;
    ASSERT_TRUE(ReadOutlineFile(openPath, &shortHeader));
    for (int line : {12, 11, 10, 7})
        shortHeader.removeAt(line);
    // Why, as the user is told it: a text of the language tables (for a
    // file cut short, whichever damage of its cipher text the cut left).
    const QList<int> anyCipherFault = {9594, 9595, 9596, 9597, 9598};
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList lines;
        QList<int> reasons;
    } cases[] = {{"nobase64.im2", QByteArray("{\\rtf1 esto no es un informe\\par}"), {}, {9594}},
                 {"truncated.im2", good.left(good.size() / 3), {}, anyCipherFault},
                 // Deciphered under this password, another's text is noise:
                 // not an outline, or damaged inside (at whichever line).
                 {"otherpassword.im2", QByteArray(), {}, {9580, 9945}},
                 {"shortheader.im2", QByteArray(), shortHeader, {9581}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = f.folder + QLatin1String(c.name);
        if (!c.lines.isEmpty()) {
            ASSERT_TRUE(WriteEncipheredRichText(bad, c.lines)); // a damaged outline, as it stands
        } else if (c.bytes.isEmpty()) {
            // Written under another password.
            TempProgramFolder other;
            QFile ini(other.File(QStringLiteral("Lumora.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[Data]\nFilePassword=otra\n");
            ini.close();
            ASSERT_TRUE(WriteOutlineFile(bad, ReportOutlineText().Lines()));
        } else {
            QFile out(bad);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        const QByteArray before = ReadAll(bad);
        f.messages.asked.clear();
        EXPECT_FALSE(w->LoadReportOutline(2, bad, 2));
        ASSERT_EQ(f.messages.asked.size(), 1);
        QStringList told;
        for (int reason : c.reasons) {
            QString text = LangText[reason];
            if (reason == 9581)
                text = text.arg(u'"' + kTagSlides + u'"');
            if (reason == 9945) {
                for (int line = 1; line <= 40; ++line)
                    told << LangText[4350].arg(QDir::toNativeSeparators(bad), LangText[9945].arg(line));
                continue;
            }
            told << LangText[4350].arg(QDir::toNativeSeparators(bad), text);
        }
        EXPECT_TRUE(told.contains(f.messages.asked.first().text)) << f.messages.asked.first().text.toStdString();
        EXPECT_EQ(w->CurrentOutlinePath, openPath) << "the open report stays open";
        EXPECT_EQ(Rows(w->HG_Diapos), slides);
        EXPECT_TRUE(w->OutlineModified());
        // A save and an autosave tick write the open report, never the damaged file.
        w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
        w->SetOutlineModified(true);
        w->Timer_GuardarTimer();
        EXPECT_EQ(ReadAll(bad), before);
        QStringList lines;
        EXPECT_TRUE(ReadOutlineFile(openPath, &lines));
    }
}

TEST(ReportWindow, SavingAndTheAutosaveGuards)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    w->show();

    // A report without a path: nothing is written and it stays modified.
    const QString path = w->CurrentOutlinePath;
    w->CurrentOutlinePath.clear();
    w->SetOutlineModified(true);
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    EXPECT_TRUE(w->OutlineModified());
    w->CurrentOutlinePath = path;
    // The right button saves nothing.
    w->Btn_Informe_Guardar2MouseDown(Qt::RightButton, Qt::NoModifier, 2, 2);
    EXPECT_TRUE(w->OutlineModified());

    const struct {
        const char *guard;
        std::function<void(bool)> set;
    } guards[] = {
        {"modal box", [](bool on) { Form_Lumo->ModalBoxOpen = on ? 1 : 0; }},
        {"hidden", [w](bool on) { w->setVisible(!on); }},
        {"show running", [w](bool on) { w->ShowRunning = on; }},
    };
    for (const auto &g : guards) {
        SCOPED_TRACE(g.guard);
        g.set(true);
        w->SetOutlineModified(true);
        w->Timer_GuardarTimer();
        EXPECT_TRUE(w->OutlineModified());
        g.set(false);
        w->Timer_GuardarTimer();
        EXPECT_FALSE(w->OutlineModified());
    }
    EXPECT_EQ(w->Timer_Guardar->interval(), 30000);
    EXPECT_TRUE(w->Timer_Guardar->isActive());
    w->hide();
}

TEST(ReportWindow, HidingAsksAboutUnsavedChanges)
{
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        ReportsFixture f;
        ASSERT_TRUE(f.app.ok);
        TForm_Informe1 *w = f.w;
        f.NewReport();
        w->show();
        FillOutline(w);
        const QString path = w->CurrentOutlinePath;
        const QByteArray before = ReadAll(path);
        f.messages.answers = {answer};
        w->hide();
        ASSERT_EQ(f.messages.asked.size(), 1);
        EXPECT_EQ(f.messages.asked[0].title, LangText[1025]);
        EXPECT_EQ(ReadAll(path) != before, answer == QMessageBox::Yes);
        EXPECT_TRUE(w->CurrentOutlinePath.isEmpty()) << "the report is closed after the question";
        EXPECT_EQ(w->HG_Diapos.RowCount(), 1);
        EXPECT_FALSE(w->Timer_Guardar->isActive());
        // Without changes nothing is asked and the grids stay.
        f.NewReport();
        w->show();
        f.messages.asked.clear();
        w->hide();
        EXPECT_TRUE(f.messages.asked.isEmpty());
        EXPECT_FALSE(w->CurrentOutlinePath.isEmpty());
    }
}

TEST(ReportWindow, TemplateFillsTheNewReportSafely)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    // A template with its slide files, a hidden section and a foreign file name,
    // saved in the data folder and then kept outside it: a template is read
    // from wherever the user keeps it.
    const QString saved = f.home.Path() + QStringLiteral("DATA/Plantilla/");
    const QString templates = f.home.Path() + QStringLiteral("Plantilla/");
    QDir().mkpath(saved);
    f.NewReport();
    FillOutline(w);
    w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(),
                        {"5", "0", "", "Fuera", "clWhite", "", "9", "9", "", "", "", "", "../fuera.dps"});
    w->RebuildOutlineTree();
    w->CurrentOutlinePath = saved + QStringLiteral("Plantilla.im2");
    w->SetOutlineModified(true);
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ASSERT_TRUE(QDir().rename(saved, templates));
    for (const char *name : {"D0001.dps", "D0002.dps", "D0003.dps", "D0005.dps"}) {
        QFile slide(templates + QLatin1String(name));
        ASSERT_TRUE(slide.open(QIODevice::WriteOnly));
        slide.write(QByteArray("slide ") + name);
    }
    QFile outside(f.home.Path() + QStringLiteral("fuera.dps"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("outside");
    outside.close();

    f.NewReport();
    w->CreateReportFromTemplate(templates + QStringLiteral("Plantilla.im2"), f.folder);
    QStringList texts;
    for (const RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
        texts << n->Text();
    EXPECT_EQ(texts, QStringList({LangText[8125], "NUEVA SECCIÓN", "Nueva Diapositiva", "Fuera"}));
    for (int r = 0; r < w->HG_Clips_Diapo.RowCount(); ++r) {
        const QString kind = w->HG_Clips_Diapo.Cell(ccTipoObjeto, r);
        EXPECT_TRUE(kind == "P" || kind == "D") << kind.toStdString();
        EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccNum, r), QString::number(r));
    }
    EXPECT_EQ(ReadAll(f.folder + QStringLiteral("D0002.dps")), "slide D0002.dps");
    EXPECT_FALSE(QFile::exists(f.folder + QStringLiteral("D0005.dps"))) << "hidden section not copied";
    EXPECT_EQ(ReadAll(f.home.Path() + QStringLiteral("fuera.dps")), "outside");

    // A template from the report's own folder leaves its slide files intact.
    w->CurrentOutlinePath = f.folder + QStringLiteral("Informe_1.im2");
    w->CreateReportFromTemplate(w->CurrentOutlinePath, f.folder);
    EXPECT_EQ(ReadAll(f.folder + QStringLiteral("D0002.dps")), "slide D0002.dps");
}

TEST(ReportWindow, LayoutByScreenModeAndAnalysisWindow)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    const struct {
        QSize screen;
        int outlinePercent, timelinePercent;
    } screens[] = {{{1024, 768}, 22, 26}, {{1280, 799}, 25, 26}, {{1280, 800}, 25, 24}, {{1024, 800}, 22, 24}};
    for (const auto &s : screens) {
        SCOPED_TRACE(s.screen.width() * 10000 + s.screen.height());
        f.screen = s.screen;
        w->Panel_EsquemaTV->setProperty("Tag", 0);
        w->ArrangeReportPanels(1);
        EXPECT_EQ(w->Panel_EsquemaTV->width(), w->frameGeometry().width() * s.outlinePercent / 100);
        EXPECT_EQ(w->Panel_TimeLine->height(), w->frameGeometry().height() * s.timelinePercent / 100);
        EXPECT_EQ(w->Panel_Menu_Informe->width(), w->Panel_EsquemaTV->width());
        EXPECT_EQ(w->Panel_DisenioDiapo->x(), w->Panel_EsquemaTV->x() + w->Panel_EsquemaTV->width() - 1);
    }
    // A dragged outline keeps its share through mode changes.
    w->Panel_EsquemaTV->setProperty("Tag", 31);
    w->Btn_Informe_Diapo2Click();
    w->Btn_Informe_Info2Click();
    EXPECT_EQ(w->Panel_EsquemaTV->width(), w->frameGeometry().width() * 31 / 100);

    // Mode bar: three buttons alone, two beside the analysis window; the
    // marker under the active mode.
    const int bw = w->Panel_Menu_Informe->width();
    EXPECT_EQ(w->Btn_Informe_Diapo2->width(), bw / 3 - 4);
    EXPECT_EQ(w->Modo_Selecc->geometry().center().x(), w->Btn_Informe_Info2->geometry().center().x());
    // Beside the report: laid out for the place the report leaves it, shown.
    Form_Lumo->ArrangeWorkspace(8);
    Form_Lumo->show();
    w->Panel_Menu_InformeResize();
    EXPECT_TRUE(w->Btn_Informe_Info2->isHidden());
    EXPECT_EQ(w->Btn_Informe_Play2->width(), bw / 2 - 4);
    EXPECT_EQ(w->Btn_Informe_Play2->x(), bw / 2 - 2);
    // Beside the analysis the report has no close button; closing the
    // analysis window gives it the whole place back, and its buttons.
    w->show();
    w->setGeometry(Form2->geometry().adjusted(0, 0, -Form2->width() / 4, 0));
    w->ArrangeReportPanels(w->WindowMode());
    EXPECT_TRUE(w->BtnFormMax->isHidden());
    Form_Lumo->BtnFormMaxClick();
    EXPECT_FALSE(Form_Lumo->isVisible());
    EXPECT_EQ(w->geometry(), Form2->geometry());
    EXPECT_FALSE(w->BtnFormMax->isHidden());
    EXPECT_FALSE(w->BtnFormMin->isHidden());
    EXPECT_FALSE(w->Btn_Informe_Info2->isHidden());
    w->Btn_Informe_Diapo2Click();
    EXPECT_EQ(w->WindowMode(), 3);
    EXPECT_EQ(w->Modo_Selecc->geometry().center().x(), w->Btn_Informe_Diapo2->geometry().center().x());
    EXPECT_TRUE(w->Panel_DatosGenerales->isHidden());
    // The play button lights up under the pointer and rests again when it leaves.
    auto glyph = [w] { return w->Btn_Informe_Play2->icon().pixmap(48).toImage(); };
    const QImage rest = glyph();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w->Btn_Informe_Play2, &enter);
    EXPECT_NE(glyph(), rest);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->Btn_Informe_Play2, &leave);
    EXPECT_EQ(glyph(), rest);

    // The theme: 2R + 5G + B of exactly 1024 is light.
    w->ApplyHeaderTheme(QColor(2, 204, 0)); // 4 + 1020 + 0
    EXPECT_EQ(w->Label_INFORME1->palette().color(QPalette::WindowText), QColor(Qt::black));
    w->ApplyHeaderTheme(QColor(1, 204, 0));
    EXPECT_EQ(w->Label_INFORME1->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Subtype 2 is the game plan's green.
    EXPECT_EQ(w->HighlightColor, QColor(0x00, 0xC4, 0x00));
}

// The analysis window appearing beside the report, or going, lays the mode
// bar and the title bar's window buttons out again at once.
TEST(ReportWindow, ModeBarFollowsTheAnalysisWindowAsItComesAndGoes)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    w->Btn_Informe_Info2Click();
    w->show();
    ASSERT_FALSE(w->Btn_Informe_Info2->isHidden());
    const int bw = w->Panel_Menu_Informe->width();
    Form_Lumo->ArrangeWorkspace(8);
    Form_Lumo->show();
    EXPECT_TRUE(w->Btn_Informe_Info2->isHidden());
    EXPECT_EQ(w->Btn_Informe_Play2->width(), bw / 2 - 4);
    EXPECT_TRUE(w->BtnFormMax->isHidden());
    EXPECT_TRUE(w->BtnFormMin->isHidden());
    Form_Lumo->hide();
    // Gone, however it was closed: the report has the whole place again,
    // with its own window buttons.
    EXPECT_EQ(w->geometry(), Form2->geometry());
    EXPECT_FALSE(w->Btn_Informe_Info2->isHidden());
    EXPECT_EQ(w->Btn_Informe_Play2->width(), w->Panel_Menu_Informe->width() / 3 - 4);
    EXPECT_FALSE(w->BtnFormMax->isHidden());
    EXPECT_FALSE(w->BtnFormMin->isHidden());
    w->hide();
}

// However the analysis window beside the report goes, and whatever it lays
// out on its way (the window system may still hand the hidden window a
// resize; its search and edit layouts arrange the report's title bar), the
// report is left with its own close and minimise buttons, named as the
// module's.
TEST(ReportWindow, TheAnalysisGoingLeavesTheReportItsWindowButtons)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    EXPECT_EQ(w->BtnFormMax->toolTip(), LangText[4330]);
    EXPECT_EQ(w->BtnFormMin->toolTip(), LangText[165]);
    TForm_Lumo *a = Form_Lumo;
    const struct {
        const char *how;
        std::function<void()> go;
    } ways[] = {
        {"its close button", [a] { a->BtnFormMaxClick(); }},
        {"hidden", [a] { a->hide(); }},
        {"closed", [a] { a->close(); }},
    };
    const struct {
        const char *what;
        std::function<void()> after;
    } afterwards[] = {
        {"nothing", [] {}},
        {"a resize of the hidden window",
         [a] {
             QResizeEvent resize(a->size() + QSize(1, 1), a->size());
             QApplication::sendEvent(a, &resize);
         }},
        {"its search mode laid out", [a] { a->Btn_AplicLumo_Buscar2Click(); }},
    };
    for (const int mode : {0, 1, 3}) {
        for (const auto &way : ways) {
            for (const auto &after : afterwards) {
                SCOPED_TRACE(std::string("mode ") + std::to_string(mode) + ", " + way.how + ", then " + after.what);
                if (mode == 1)
                    w->Btn_Informe_Info2Click();
                else if (mode == 3)
                    w->Btn_Informe_Diapo2Click();
                else
                    w->Panel_Menu_Informe->setProperty("Tag", 0);
                w->show();
                w->setGeometry(Form2->geometry().adjusted(0, 0, -Form2->width() / 4, 0));
                a->show();
                a->Btn_AplicLumo_Buscar2Click();
                a->FCB_Bus_MostrarTodosMouseUp(); // the search beside the report
                ASSERT_EQ(a->WorkspaceLayout, 8);
                w->ArrangeReportPanels(mode);
                ASSERT_TRUE(w->BtnFormMax->isHidden());
                way.go();
                ASSERT_FALSE(a->isVisible());
                after.after();
                QApplication::processEvents();
                EXPECT_EQ(w->geometry(), Form2->geometry());
                EXPECT_FALSE(w->BtnFormMax->isHidden());
                EXPECT_FALSE(w->BtnFormMin->isHidden());
                EXPECT_GT(w->BtnFormMax->x(), w->BtnFormMin->x());
            }
        }
    }
    w->hide();
}

// "Maximizar" then "Contraer" of the design panel, in either mode and by
// either control: the background goes back behind every area, so the mode
// bar shows again, and in general data the page lies over the timeline.
TEST(ReportWindow, RestoringTheDesignPanelBringsTheModeBarBack)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    w->show();
    const auto stackIndex = [w](QWidget *child) { return w->children().indexOf(child); };
    const struct {
        int mode;
        bool byHeader; // the header's double click, else the thin expand button
    } kCases[] = {{3, true}, {3, false}, {1, true}, {1, false}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.mode * 10 + c.byHeader);
        if (c.mode == 3)
            w->Btn_Informe_Diapo2Click();
        else
            w->Btn_Informe_Info2Click();
        const QRect designBefore = w->Panel_DisenioDiapo->geometry();
        for (int toggle = 0; toggle < 2; ++toggle) {
            c.byHeader ? w->Panel2_DisenioDiapoDblClick() : w->BtnExpandir_MenuClick();
            EXPECT_EQ(w->Panel2_DisenioDiapo->width(), w->Panel_DisenioDiapo->width()) << "the header spans the panel";
        }
        EXPECT_EQ(w->Panel2_DisenioDiapo->property("Tag").toInt(), 0);
        EXPECT_EQ(w->Panel_DisenioDiapo->geometry(), designBefore);
        for (QWidget *area : std::initializer_list<QWidget *>{w->Panel_Menu_Informe, w->Panel_EsquemaTV,
                                                              w->FlatPanel_Informes_Tecnicos, w->Panel_DisenioDiapo})
            EXPECT_GT(stackIndex(area), stackIndex(w->Panel_INFORMES)) << area->objectName().toStdString();
        // What the screen shows at the mode buttons is the mode bar.
        const QPoint button = w->Btn_Informe_Diapo2->mapTo(w, w->Btn_Informe_Diapo2->rect().center());
        EXPECT_EQ(w->childAt(button), w->Btn_Informe_Diapo2);
        if (c.mode == 1) {
            EXPECT_GT(stackIndex(w->Panel_DisenioDiapo), stackIndex(w->Panel_TimeLine));
            const QPoint page = w->Panel_TimeLine->geometry().center();
            QWidget *shown = w->childAt(page);
            EXPECT_TRUE(shown && (shown == w->Panel_DatosGenerales || w->Panel_DatosGenerales->isAncestorOf(shown)))
                << (shown ? shown->objectName().toStdString() : std::string("nothing"));
        }
    }
    w->hide();
}

TEST(ReportWindow, OutlineRefusesCollapseAndCursorKeys)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    FillOutline(w);
    TrcTreeView *tree = w->TV_Esquema;
    tree->FullExpand();
    RichTreeNode *section = tree->Items()->TopLevel(1);
    tree->Collapse(section);
    EXPECT_TRUE(tree->IsExpanded(section));
    w->CollapseAllowed = true;
    tree->Collapse(section);
    EXPECT_FALSE(tree->IsExpanded(section));
    w->CollapseAllowed = false;

    tree->SetSelected(tree->Items()->GetFirstNode());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &down);
    EXPECT_EQ(tree->Selected(), tree->Items()->GetFirstNode());
}


TEST(ReportWindow, WindowKeysCanvasesAndHeaderRelease)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Each key reaches its action.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QAction *action;
    } kKeys[] = {
        {Qt::Key_Insert, Qt::NoModifier, w->NuevaSeccion},     {Qt::Key_Insert, Qt::ShiftModifier, w->NuevaDiapositiva},
        {Qt::Key_F9, Qt::NoModifier, w->PlayPresentacion},     {Qt::Key_F2, Qt::NoModifier, w->MostrarEsquema},
        {Qt::Key_F1, Qt::NoModifier, w->Ayuda},
    };
    for (const auto &k : kKeys) {
        QSignalSpy fired(k.action, &QAction::triggered);
        QTest::keyClick(w, k.key, k.modifiers);
        EXPECT_EQ(fired.count(), 1) << k.action->objectName().toStdString();
    }
    QSignalSpy play(w->PlayPresentacion, &QAction::triggered);
    w->Btn_Informe_Play2->click();
    EXPECT_EQ(play.count(), 1);
    w->ShowKeyPress(Qt::Key_Escape); // F9 started the show
    EXPECT_FALSE(w->ShowRunning);

    // Ctrl alone gives the clip graph the sizing cursor; letting go or another
    // modifier with it gives the default back.
    QTest::keyPress(w, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(w->Image_EVC->cursor().shape(), Qt::SizeHorCursor);
    QTest::keyRelease(w, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(w->Image_EVC->cursor().shape(), Qt::ArrowCursor);
    QTest::keyPress(w, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->Image_EVC->cursor().shape(), Qt::ArrowCursor);

    // The canvases are primed: a black outline round white, or the timeline's colour.
    const QImage graph = w->Image_EVC->pixmap().toImage();
    EXPECT_EQ(graph.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(graph.pixelColor(graph.width() / 2, graph.height() / 2), QColor(Qt::white));
    // (The timeline's graph, drawn since, keeps that colour away from its boxes.)
    const QImage timeline = w->Image_TimeLine_Informe->pixmap().toImage();
    EXPECT_EQ(timeline.pixelColor(timeline.width() - 2, 1), w->Panel_TimeLine->palette().color(QPalette::Window));
    EXPECT_EQ(w->Image_EVC->property("PenColor").value<QColor>(), QColor(0xEC, 0xEC, 0xEC));

    // Letting go of the outline header ends its drag and frees the update lock.
    w->HeaderDrag.outline = w->HeaderDrag.timeline = true;
    RedrawLockOwner() = 100;
    QTest::mouseRelease(w->Panel2_EsquemaTV, Qt::LeftButton);
    EXPECT_FALSE(w->HeaderDrag.outline || w->HeaderDrag.timeline);
    EXPECT_EQ(RedrawLockOwner(), 0);
    w->hide();
}

TEST(ReportWindow, CompetitionLogoSizeBySubtype)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.screen = QSize(1280, 1000);
    // Block 200 x 300, logo top 30: subtype 2 fills down to 7 % above the
    // bottom, 3 takes 7 % of the screen height, others keep their size; never
    // wider than the block less 2.
    const struct {
        int subtype, width, side;
    } kCases[] = {{2, 300, 300 - 30 - 21}, {3, 200, 70}, {1, 200, 50}, {2, 100, 98}};
    for (const auto &c : kCases) {
        w->ReportSubtype = c.subtype;
        w->Panel_ImageCompetic->setGeometry(0, 30, 50, 50);
        w->Panel_Competic->resize(c.width, 300);
        w->Panel_CompeticResize();
        EXPECT_EQ(w->Panel_ImageCompetic->size(), QSize(c.side, c.side)) << c.subtype << " " << c.width;
        EXPECT_EQ(w->Panel_ImageCompetic->x(), (c.width - c.side) / 2);
        EXPECT_EQ(w->FCB_Competic->geometry().left(), 4);
        EXPECT_EQ(w->FCB_Competic->width(), c.width - 8);
    }
}

// The pointer over every control, then the window going with an object
// selected on its slide: the canvas lets its objects go after the window's
// own part is gone, and neither that nor an Enter taken for a mouse event may
// reach the window (the sanitizer build reports either).
TEST(ReportWindow, GoesWithAnObjectSelectedAfterThePointerPassedOverIt)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.NewReport();
    w->show();
    TDiagramGraph &g = w->SG_Diapositiva->Graph();
    TGraphNode *box = g.InsertNode({100, 100, 300, 200});
    box->SetSelected(true);
    PassPointerOver(w);
    EXPECT_TRUE(box->Selected());
    QPointer<TForm_Informe1> gone(w);
    delete Form_Informe1;
    Form_Informe1 = nullptr;
    EXPECT_TRUE(gone.isNull());
}

// Leaving the program from the main window while a report holds outline
// changes not yet saved: the report asks to keep them, and "Yes" writes them.
TEST(ReportWindow, LeavingTheProgramKeepsTheOpenReportsChanges)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    f.NewReport();
    TForm_Informe1 *w = f.w;
    w->show();
    QCoreApplication::processEvents();
    const QString outline = w->CurrentOutlinePath;
    w->TV_Esquema->Items()->GetFirstNode()->SetText(QStringLiteral("PORTADA NUEVA"));
    w->HG_Diapos.SetCell(dcTexto, 0, QStringLiteral("PORTADA NUEVA"));
    w->SetOutlineModified(true);
    f.messages.asked.clear();
    f.messages.answers = {QMessageBox::Ok, QMessageBox::Yes};
    Form2->close();
    QStringList asked;
    for (const auto &box : f.messages.asked)
        asked << box.text;
    EXPECT_TRUE(asked.contains(LangText[8359])) << asked.join(u'|').toStdString();
    QStringList lines;
    ASSERT_TRUE(ReadOutlineFile(outline, &lines));
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("PORTADA NUEVA")));
    EXPECT_FALSE(w->isVisible());
}
