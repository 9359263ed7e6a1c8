// The reports window's outline as the user edits it: new sections and slides
// named in place, refusals, duplicates, deletion with the slide files, hiding
// and showing, moving, dropping a clip on another section, and the keys and
// header drag that must do nothing or stop at their limits.
#include "ReportsFixture.h"

#include "app/ErrorLog.h"
#include "canvas/DiagramView.h"
#include "platform/Cp1252.h"
#include "platform/TrcTreeView.h"
#include "reports/ReportOutline.h"
#include "reports/SlideFiles.h"
#include "app/LanguageTable.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QStringList Nodes(const RichTreeModel &tree)
{
    QStringList out;
    for (const RichTreeNode *n : tree.Nodes())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(n->Level())
                   .arg(n->Text())
                   .arg(n->ImageIndex())
                   .arg(n->SelectedIndex())
                   .arg(n->FontColor().name())
                   .arg(n->StateIndex());
    return out;
}

RichTreeNode *NodeNamed(TForm_Informe1 *w, const QString &text)
{
    for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
        if (n->Text() == OutlineCaption(text))
            return n;
    return nullptr;
}

// The report shown in slide design, its window active.
void OpenInDesign(ReportsFixture &f, int kind)
{
    f.NewReport(kind, kind == 1 ? 1 : 2);
    f.w->show();
    QApplication::setActiveWindow(f.w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.w)) << "the window never became active";
    f.w->Btn_Informe_Diapo2Click();
}

// Types into the open label editor and presses Enter.
void TypeCaption(TForm_Informe1 *w, const QString &text)
{
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : w->TV_Esquema->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_TRUE(editor) << "the label editor is open";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits on a queued call
}

void Touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A playlist: the cover, section A with clip "a1" (cover slide, video row and
// a key image) and section B with clip "b1"; their files on disk.
void FillPlaylist(ReportsFixture &f)
{
    TForm_Informe1 *w = f.w;
    auto slide = [w](const QStringList &cells) { w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), cells); };
    slide({"1", "0", "", "A", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0002.dps"});
    slide({"2", "1", "1", "a1", "clSilver", "", "22", "24", "", "", "", "", "D0003.dps"});
    slide({"3", "0", "", "B", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0004.dps"});
    slide({"4", "1", "3", "b1", "clSilver", "", "22", "24", "", "", "", "", "D0005.dps"});
    auto item = [w](const QStringList &cells) { w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), cells); };
    const QString video = f.folder + QStringLiteral("partido.mp4");
    item({"1", "", "D0002.dps", "", "0", "0", "", "", "", "", "", "", "", "D"});
    item({"2", "", "D0003.dps", "", "10", "10", "25", "a1", "", "", "", "", "", "DP"});
    item({"3", "", "D0003.dps", video, "10", "90", "25", "a1", "", "", "", "", "", "V"});
    item({"4", "", "D0006.dps", video, "40", "40", "25", "", "", "", "", "", "", "F", "D0003.dps"});
    item({"5", "", "../fuera.dps", video, "50", "50", "25", "", "", "", "", "", "", "F", "D0003.dps"});
    item({"6", "", "D0004.dps", "", "0", "0", "", "", "", "", "", "", "", "D"});
    item({"7", "", "D0005.dps", video, "5", "50", "25", "b1", "", "", "", "", "", "V"});
    for (const char *name : {"D0002.dps", "D0003.dps", "D0004.dps", "D0005.dps", "D0006.dps"})
        Touch(f.folder + QLatin1String(name));
    Touch(video);
    Touch(f.home.Path() + QStringLiteral("fuera.dps"));
    w->RebuildOutlineTree();
    w->TV_Esquema->FullExpand();
}

} // namespace

TEST(OutlineEditing, SectionsAndSlidesAreNamedInPlace)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 2);
    TForm_Informe1 *w = f.w;
    const int before = w->TV_Esquema->Items()->Count();

    w->NuevaSeccion->trigger();
    RichTreeNode *section = w->TV_Esquema->Selected();
    ASSERT_TRUE(section);
    EXPECT_EQ(section->Text(), LangText[8126]);
    const int sectionRow = int(section->Data());
    EXPECT_EQ(w->HG_Diapos.Cell(dcFile, sectionRow), QStringLiteral("D0002.dps"));
    EXPECT_TRUE(QFileInfo::exists(f.folder + QStringLiteral("D0002.dps")));
    ASSERT_TRUE(w->TV_Esquema->IsEditing());
    // ";" cannot be typed; a section's name is stored in capitals.
    TypeCaption(w, QStringLiteral("ata;que"));
    EXPECT_EQ(section->Text(), QStringLiteral("ATAQUE"));
    EXPECT_EQ(w->HG_Diapos.Cell(dcTexto, sectionRow), QStringLiteral("ATAQUE"));
    EXPECT_FALSE(w->OutlineModified()) << "renaming saves at once";

    // Shift+Ins makes a slide in it, its caption kept as typed.
    QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
    RichTreeNode *slide = w->TV_Esquema->Selected();
    ASSERT_TRUE(slide && slide->Parent() == section);
    EXPECT_EQ(slide->ImageIndex(), 6);
    EXPECT_EQ(w->HG_Diapos.Cell(dcFile, int(slide->Data())), QStringLiteral("D0003.dps"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInsertada, w->HG_Clips_Diapo.RowCount() - 1), QStringLiteral("SI"));
    TypeCaption(w, QStringLiteral("Salida de balon"));
    EXPECT_EQ(slide->Text(), QStringLiteral("Salida de balon"));
    EXPECT_EQ(w->TV_Esquema->Items()->Count(), before + 2);

    // The cover, handled before the new nodes were made, shows again; then
    // nothing is made on it but the message.
    w->TV_Esquema->SetSelected(w->TV_Esquema->Items()->GetFirstNode());
    EXPECT_EQ(w->CurrentSlideFile, kCoverSlide);
    f.messages.asked.clear();
    w->Btn_NuevaDiapoClick();
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[8379]);
    EXPECT_EQ(w->TV_Esquema->Items()->Count(), before + 2);

    // Shift+Del and Ctrl+Del do nothing.
    w->SetOutlineModified(false);
    QTest::keyClick(w, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w->TV_Esquema->Items()->Count(), before + 2);
    EXPECT_FALSE(w->OutlineModified());
}

// A section's name shows, and is kept, in capitals: every character of the
// files' code page typed into it is saved and read back as the outline
// shows it, or refused as it is typed. A letter whose capital the files
// cannot hold ("µ", whose capital is the Greek "Μ") keeps its own form.
TEST(OutlineEditing, EveryCharacterOfTheCodePageInASectionNameIsSavedAsShown)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 2);
    TForm_Informe1 *w = f.w;
    w->NuevaSeccion->trigger();
    RichTreeNode *section = w->TV_Esquema->Selected();
    ASSERT_TRUE(section);
    TypeCaption(w, QStringLiteral("Inicio"));
    const QString file = w->HG_Diapos.Cell(dcFile, int(section->Data()));
    // The section's name as the outline file on disk holds it.
    const auto stored = [w, &file] {
        QStringList lines;
        if (!ReadOutlineFile(w->CurrentOutlinePath, &lines))
            return QStringLiteral("(unread)");
        for (const QStringList &row : ReportOutlineText::Parse(lines).slides)
            if (row.value(dcFile) == file)
                return row.value(dcTexto);
        return QStringLiteral("(none)");
    };
    ASSERT_EQ(stored(), QStringLiteral("INICIO"));
    QString typed;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const QString c = FromCp1252(QByteArray(1, char(byte)));
        if (c.size() == 1 && IsCp1252Character(c[0]) && c[0].category() != QChar::Other_Control)
            typed += c;
    }
    ASSERT_GT(typed.size(), 200);
    for (const QChar c : typed) {
        SCOPED_TRACE(QString(c).toStdString());
        w->TV_Esquema->SetSelected(section);
        w->TV_Esquema->EditText(section);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : w->TV_Esquema->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        ASSERT_TRUE(editor) << "the label editor is open";
        editor->selectAll();
        for (const QString &key : {QStringLiteral("a"), QString(c), QStringLiteral("b")})
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits on a queued call
        const QString shown = section->Text();
        for (const QChar s : shown)
            EXPECT_TRUE(IsCp1252Character(s)) << "shows " << shown.toStdString();
        EXPECT_EQ(stored(), shown) << "read back as shown";
    }
}

TEST(OutlineEditing, PlaylistSlidesClipsAndHiddenSections)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 1);
    TForm_Informe1 *w = f.w;
    FillPlaylist(f);
    w->PanelBotonesEsquemaResize();
    EXPECT_FALSE(w->Btn_NuevaDiapo->isVisibleTo(w->PanelBotonesEsquema));
    EXPECT_TRUE(w->Btn_NuevaDiapo->isEnabled());

    // A clip refuses slides.
    w->TV_Esquema->SetSelected(NodeNamed(w, "a1"));
    f.messages.asked.clear();
    const int count = w->TV_Esquema->Items()->Count();
    w->NuevaDiapositiva->trigger();
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[8380]);
    EXPECT_EQ(w->TV_Esquema->Items()->Count(), count);

    // Hiding a section hides its clips; a slide made in it is hidden too.
    RichTreeNode *section = NodeNamed(w, "A");
    w->TV_Esquema->SetSelected(section);
    const QStringList shown = Nodes(*w->TV_Esquema->Items());
    w->Ocultar1Click();
    EXPECT_EQ(section->ImageIndex(), 10);
    EXPECT_EQ(NodeNamed(w, "a1")->ImageIndex(), 21);
    EXPECT_EQ(NodeNamed(w, "a1")->SelectedIndex(), 23);
    EXPECT_EQ(w->HG_Diapos.Cell(dcOculta, int(NodeNamed(w, "a1")->Data())), QStringLiteral("SI"));
    w->Mostrar1Click();
    EXPECT_EQ(Nodes(*w->TV_Esquema->Items()).join(u'/').toStdString(), shown.join(u'/').toStdString())
        << "showing restores every node below";
    EXPECT_TRUE(w->HG_Diapos.Cell(dcOculta, int(NodeNamed(w, "a1")->Data())).isEmpty());

    w->Ocultar1Click();
    w->NuevaDiapositiva->trigger();
    RichTreeNode *slide = w->TV_Esquema->Selected();
    ASSERT_TRUE(slide && slide->Parent() == section);
    EXPECT_EQ(slide->ImageIndex(), 5);
    EXPECT_EQ(w->HG_Diapos.Cell(dcOculta, int(slide->Data())), QStringLiteral("SI"));
}

TEST(OutlineEditing, DuplicateCopiesTheSlideFile)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 2);
    TForm_Informe1 *w = f.w;
    w->BtnNuevaCarpetaClick();
    TypeCaption(w, QStringLiteral("A"));
    w->Btn_NuevaDiapoClick();
    TypeCaption(w, QStringLiteral("Uno"));
    RichTreeNode *slide = w->TV_Esquema->Selected();
    const QByteArray bytes = ReadAll(f.folder + QStringLiteral("D0003.dps"));

    w->DuplicarDiapositiva1Click();
    RichTreeNode *copy = w->TV_Esquema->Selected();
    ASSERT_TRUE(copy && copy != slide);
    EXPECT_EQ(copy->Parent(), slide->Parent());
    EXPECT_EQ(copy->Text(), QStringLiteral("Uno"));
    EXPECT_EQ(w->HG_Diapos.Cell(dcFile, int(copy->Data())), QStringLiteral("D0004.dps"));
    EXPECT_EQ(ReadAll(f.folder + QStringLiteral("D0004.dps")), bytes);
    EXPECT_EQ(w->HG_Clips_Diapo.FindRow(ccDiapo, QStringLiteral("D0004.dps")), -1) << "a presentation's copy has no item";
    TypeCaption(w, QStringLiteral("Dos"));

    // A copy that fails is logged and the node stays.
    w->TV_Esquema->SetSelected(slide);
    QFile::remove(f.folder + QStringLiteral("D0003.dps"));
    const int count = w->TV_Esquema->Items()->Count();
    w->DuplicarDiapositiva1Click();
    EXPECT_EQ(w->TV_Esquema->Items()->Count(), count + 1);
    EXPECT_TRUE(ReadAll(ErrorLogPath()).contains("Exception: DUPL3445 "));
}

TEST(OutlineEditing, DeletingASectionTakesItsFilesOnly)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 1);
    TForm_Informe1 *w = f.w;
    FillPlaylist(f);
    w->TV_Esquema->SetSelected(NodeNamed(w, "A"));
    w->HG_Clips_Diapo.SetCurrentRow(1);

    f.messages.answers = {QMessageBox::Cancel};
    w->Eliminar1Click();
    EXPECT_TRUE(NodeNamed(w, "A"));
    f.messages.answers = {QMessageBox::Ok};
    w->Eliminar1Click();
    EXPECT_EQ(f.messages.asked.last().text,
              LangText[8382]);
    EXPECT_FALSE(NodeNamed(w, "A"));
    EXPECT_FALSE(NodeNamed(w, "a1"));
    for (const char *gone : {"D0002.dps", "D0003.dps", "D0006.dps"})
        EXPECT_FALSE(QFileInfo::exists(f.folder + QLatin1String(gone))) << gone;
    for (const char *kept : {"D0001.dps", "D0004.dps", "D0005.dps", "partido.mp4"})
        EXPECT_TRUE(QFileInfo::exists(f.folder + QLatin1String(kept))) << kept;
    EXPECT_TRUE(QFileInfo::exists(f.home.Path() + QStringLiteral("fuera.dps"))) << "nothing outside the folder";
    // Only the other section's rows and the cover stay.
    QStringList slides;
    for (int r = 0; r < w->HG_Clips_Diapo.RowCount(); ++r)
        slides << w->HG_Clips_Diapo.Cell(ccDiapo, r);
    EXPECT_EQ(slides, (QStringList{"D0001.dps", "D0004.dps", "D0005.dps"}));

    // The cover is never deleted.
    w->TV_Esquema->SetSelected(w->TV_Esquema->Items()->GetFirstNode());
    f.messages.asked.clear();
    w->Eliminar1Click();
    EXPECT_TRUE(f.messages.asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.folder + kCoverSlide));
}

TEST(OutlineEditing, ClipDroppedOnAnotherSectionStaysThere)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 1);
    TForm_Informe1 *w = f.w;
    FillPlaylist(f);
    w->TV_Esquema->SetSelected(NodeNamed(w, "a1"));
    RichTreeNode *target = NodeNamed(w, "B");
    QPoint at;
    for (int y = 0; y < w->TV_Esquema->viewport()->height() && at.isNull(); ++y)
        if (w->TV_Esquema->GetNodeAt(QPoint(40, y)) == target)
            at = QPoint(40, y);
    ASSERT_FALSE(at.isNull());
    EXPECT_FALSE(w->TV_EsquemaDragOver(w->TV_Esquema, QPoint(40, 2))) << "not onto the cover";
    ASSERT_TRUE(w->TV_EsquemaDragOver(w->TV_Esquema, at));
    w->TV_EsquemaDragDrop(w->TV_Esquema, at);
    EXPECT_EQ(NodeNamed(w, "a1")->Parent(), target);

    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ASSERT_TRUE(w->LoadReportOutline(1, w->CurrentOutlinePath, 1));
    EXPECT_EQ(NodeNamed(w, "a1")->Parent(), NodeNamed(w, "B"));
}

TEST(OutlineEditing, MovesSelectionAndHeaderDrag)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 1);
    TForm_Informe1 *w = f.w;
    FillPlaylist(f);
    RichTreeModel *items = w->TV_Esquema->Items();

    // B moves forward past A; then it is right after the cover and goes no further.
    RichTreeNode *b = NodeNamed(w, "B");
    w->TV_Esquema->SetSelected(b);
    w->Btn_ClipAdelantarClick();
    EXPECT_EQ(items->TopLevel(1), b);
    EXPECT_EQ(w->TV_Esquema->Selected(), b);
    EXPECT_FALSE(w->Btn_ClipAdelantar->isEnabled());
    EXPECT_TRUE(w->Btn_ClipRetrasar->isEnabled());
    w->Btn_ClipRetrasarClick();
    EXPECT_EQ(items->TopLevel(2), b);

    // Selecting the node already handled does nothing.
    w->TV_Esquema->SetSelected(NodeNamed(w, "A"));
    ASSERT_EQ(w->LastHandledNode, NodeNamed(w, "A"));
    w->CurrentNodeKind = 99;
    w->TV_EsquemaChange(NodeNamed(w, "A"));
    EXPECT_EQ(w->CurrentNodeKind, 99);

    // The header drag keeps the outline between a fifth and a half of the window.
    const int client = w->width();
    const QPoint start = w->Panel2_EsquemaTV->mapToGlobal(QPoint(10, 5));
    w->Panel2_EsquemaTVMouseDown(start);
    const int startWidth = w->Panel_EsquemaTV->width();
    w->Panel2_EsquemaTVMouseMove(start + QPoint(client, 0));
    EXPECT_EQ(w->Panel_EsquemaTV->width(), startWidth);
    w->Panel2_EsquemaTVMouseMove(start + QPoint(client / 2 - startWidth - 2, 0));
    EXPECT_LT(w->Panel_EsquemaTV->width(), client / 2);
    EXPECT_GT(w->Panel_EsquemaTV->width(), startWidth);
    const int wide = w->Panel_EsquemaTV->width();
    w->Panel2_EsquemaTVMouseMove(start - QPoint(client, 0));
    EXPECT_EQ(w->Panel_EsquemaTV->width(), wide);
    EXPECT_EQ(w->Panel_EsquemaTV->property("Tag").toInt(), wide * 100 / client);
    w->Panel2_EsquemaTVMouseUp();
}

namespace {

// A presentation: the cover, section S (slide s1 in progress with clip c1,
// hidden slide s2 finished) and hidden section H with slide h1.
void FillPresentation(ReportsFixture &f)
{
    TForm_Informe1 *w = f.w;
    auto slide = [w](const QStringList &cells) { w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), cells); };
    slide({"1", "0", "", "S", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0002.dps"});
    slide({"2", "1", "1", "s1", "clWhite", "", "6", "6", "1", "", "", "", "D0003.dps"});
    slide({"3", "2", "2", "c1", "clSilver", "", "22", "24", "3", "", "", "", "D0004.dps"});
    slide({"4", "1", "1", "s2", "clGray", "", "5", "5", "3", "", "SI", "", "D0005.dps"});
    slide({"5", "0", "", "H", "clGray", "fsBold", "10", "10", "", "", "SI", "", "D0006.dps"});
    slide({"6", "1", "5", "h1", "clGray", "", "5", "5", "", "", "SI", "", "D0007.dps"});
    w->RebuildOutlineTree();
    w->TV_Esquema->FullExpand();
}

// The popup menu's visible items for a node: "name:enabled" (separators "-").
QString MenuFor(TForm_Informe1 *w, const QString &node)
{
    w->TV_Esquema->SetSelected(NodeNamed(w, node));
    if (!w->PopupMenu_EsquemaPopup())
        return QStringLiteral("(none)");
    QStringList shown;
    for (QAction *a : w->PopupMenu_Esquema->actions())
        if (a->isVisible())
            shown << (a->isSeparator() ? QStringLiteral("-")
                                       : a->objectName() + (a->isEnabled() ? QString() : QStringLiteral("(off)")));
    return shown.join(u' ');
}

} // namespace

TEST(OutlineEditing, PopupMenuOffersWhatTheNodeAllows)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 2);
    FillPresentation(f);
    // The finished marks as a playlist shows them (a presentation's rebuild gives every item state 20).
    NodeNamed(f.w, "s1")->SetStateIndex(1);
    NodeNamed(f.w, "s2")->SetStateIndex(3);
    NodeNamed(f.w, "c1")->SetStateIndex(3);
    const struct {
        const char *node, *items;
    } cases[] = {
        {"PORTADA", "NuevaSeccion1"},
        {"S", "NuevaSeccion1 NuevaDiapositiva1 DuplicarDiapositiva1 Eliminar1 Ocultar1"},
        {"H", "NuevaSeccion1 NuevaDiapositiva1 DuplicarDiapositiva1 Eliminar1 Mostrar1"},
        {"s1", "DuplicarDiapositiva1 Eliminar1 - Ocultar1 NoTerminada1"},
        {"s2", "DuplicarDiapositiva1 Eliminar1 - Mostrar1 Terminada1"},
        {"h1", "DuplicarDiapositiva1 Eliminar1 - Mostrar1(off)"},
        {"c1", "Eliminar1 - Terminada1"}, // a presentation's clip is never hidden by hand
    };
    for (const auto &c : cases)
        EXPECT_EQ(MenuFor(f.w, QString::fromUtf8(c.node)).toStdString(), c.items) << c.node;
    EXPECT_EQ(f.w->Eliminar1->text(), LangText[8396]);

    // Nothing is prepared during the show.
    f.w->ShowRunning = true;
    EXPECT_EQ(MenuFor(f.w, QStringLiteral("S")), QStringLiteral("(none)"));
    f.w->ShowRunning = false;
}

TEST(OutlineEditing, CollapseClosesSlidesThenSectionsAndExpandReopensThem)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 2);
    FillPresentation(f);
    TForm_Informe1 *w = f.w;
    auto open = [w](const char *name) { return w->TV_Esquema->IsExpanded(NodeNamed(w, QString::fromUtf8(name))); };
    auto inFront = [w](QWidget *button) { return w->PanelBotonesEsquema->children().last() == button; };

    w->BtnContraerClick(); // slides with clips close, sections stay open
    EXPECT_TRUE(open("S"));
    EXPECT_FALSE(open("s1"));
    w->BtnContraerClick(); // no slide open: everything closes
    EXPECT_FALSE(open("S"));
    EXPECT_FALSE(open("H"));
    EXPECT_TRUE(inFront(w->BtnNoContraer));

    w->BtnNoContraerClick(); // nothing open: sections open, slides stay closed
    EXPECT_TRUE(open("S"));
    EXPECT_FALSE(open("s1"));
    EXPECT_TRUE(inFront(w->BtnContraer));
    w->BtnNoContraerClick(); // a section open: the whole tree opens
    EXPECT_TRUE(open("s1"));

    // The tree refuses a collapse the tools did not ask for.
    w->TV_Esquema->Collapse(NodeNamed(w, "s1"));
    EXPECT_TRUE(open("s1"));
}

// The nodes the user opened stay open when a section is moved, when the
// report is read again and after the show; the closed ones stay closed.
TEST(OutlineEditing, OpenNodesStayOpen)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 2);
    FillPresentation(f);
    TForm_Informe1 *w = f.w;
    w->BtnContraerClick(); // the sections open, the slide with a clip closed
    const auto openNodes = [w] {
        QStringList open;
        for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
            if (n->HasChildren() && w->TV_Esquema->IsExpanded(n))
                open << n->Text();
        open.sort();
        return open;
    };
    const QStringList open = {"H", "S"};
    ASSERT_EQ(openNodes(), open);

    w->TV_Esquema->SetSelected(NodeNamed(w, "S"));
    w->Btn_ClipRetrasarClick();
    ASSERT_EQ(w->TV_Esquema->Items()->TopLevel(2), NodeNamed(w, "S")) << "S moved below H";
    EXPECT_EQ(openNodes(), open) << "moved down";
    w->Btn_ClipAdelantarClick();
    EXPECT_EQ(openNodes(), open) << "moved up";

    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ASSERT_TRUE(w->LoadReportOutline(2, w->CurrentOutlinePath, 2));
    EXPECT_EQ(openNodes(), open) << "read again";

    w->Btn_Informe_Diapo2Click();
    w->TV_Esquema->SetSelected(NodeNamed(w, "S"));
    w->PlayPresentacion->trigger();
    ASSERT_TRUE(w->ShowRunning);
    w->ShowKeyPress(Qt::Key_Escape);
    ASSERT_FALSE(w->ShowRunning);
    EXPECT_EQ(openNodes(), open) << "after the show";
}

TEST(OutlineEditing, MouseMovesHighlightTheAreaUnderThePointer)
{
    ReportsFixture f;
    ASSERT_TRUE(f.app.ok);
    OpenInDesign(f, 2);
    TForm_Informe1 *w = f.w;
    const struct {
        QWidget *over;
        int area;
    } cases[] = {
        {w->TV_Esquema->viewport(), 2}, {w->Panel2_DisenioDiapo, 3}, {w->Panel_EsquemaTV, 2},
        {w->Panel_DatosGenerales, 3},   {w->Panel_TimeLine, 4},      {w->Panel_DisenioDiapo, 3},
    };
    for (const auto &c : cases) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), c.over->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c.over, &move);
        EXPECT_EQ(w->ActiveArea, c.area) << c.over->objectName().toStdString();
    }
}
