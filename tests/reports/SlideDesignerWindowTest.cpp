// The slide designer in the reports window: inserting by mouse, the edit
// commands on the slide, the object menu, the format panel's sections and
// its read-back, the copy-format tool and the export of a slide.
#include "ReportsFixture.h"

#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/TrcTreeView.h"
#include "reports/SlideFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

namespace Tag = SlideObjectTag;

// A presentation shown in slide design on its cover, the window active.
struct Designer : ReportsFixture {
    Designer()
    {
        if (!w)
            return;
        NewReport();
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
        w->Btn_Informe_Diapo2Click();
        g = &w->SG_Diapositiva->Graph();
    }
    // A fresh slide holding only its background (not selectable) and the nodes asked.
    TGraphNode *Background()
    {
        g->Clear();
        TGraphNode *bg = g->InsertNode({0, 0, 1000, 560});
        bg->SetTag(Tag::Background);
        TGraphObjectOptions options = bg->Options();
        options.Exclude(TGraphObjectOption::goSelectable);
        bg->SetOptions(options);
        return bg;
    }
    TGraphNode *Node(GraphRect r, int tag = 0, bool selected = true)
    {
        TGraphNode *n = g->InsertNode(r);
        n->SetTag(tag);
        n->SetSelected(selected);
        return n;
    }
    void Select(std::initializer_list<TGraphObject *> objects)
    {
        g->ClearSelection();
        for (TGraphObject *o : objects)
            o->SetSelected(true);
    }
    // A drag on the slide canvas in its own pixels.
    void Drag(QPoint from, QPoint to)
    {
        DiagramView *view = w->SG_Diapositiva;
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, to);
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }
    TDiagramGraph *g = nullptr;
};

} // namespace

TEST(SlideDesignerWindow, InsertingTextBoxesAndArrows)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.Background();
    // A small drag with the text tool: a 200 x 100 box, "TEXTO..." selected in the text box.
    w->Btn_InsertarTextoClick();
    f.Drag({40, 40}, {50, 48});
    ASSERT_EQ(f.g->SelectedObjects().Count(), 1);
    auto *text = dynamic_cast<TGraphNode *>(f.g->SelectedObjects()[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Tag(), Tag::TextBox);
    EXPECT_EQ(text->Text(), LangText[8128]);
    EXPECT_GE(text->Width(), 200);
    EXPECT_GE(text->Height(), 100);
    EXPECT_EQ(w->Edit_TextObjeto->textCursor().selectedText(), LangText[8128]);
    EXPECT_EQ(w->Btn_FormatoDlg->property("Tag").toInt(), 1);
    EXPECT_TRUE(w->FormatSectionExpanded(w->PFD_Texto));
    EXPECT_EQ(f.g->CommandMode(), 2);
    EXPECT_TRUE(w->SlideModified());

    // The double arrow: the arrow heads follow the line's width.
    const struct {
        int width, size;
    } widths[] = {{2, 4}, {12, 9}, {5, 6}};
    for (const auto &c : widths) {
        f.g->ClearSelection();
        w->Btn_Linea1->click();
        w->Grosor_Linea->setValue(c.width);
        w->ChooseShape(12);
        EXPECT_EQ(f.g->CommandMode(), 4);
        f.Drag({120, 120}, {200, 170});
        ASSERT_EQ(f.g->SelectedObjects().Count(), 1);
        auto *line = dynamic_cast<TGraphLink *>(f.g->SelectedObjects()[0]);
        ASSERT_TRUE(line) << c.width;
        EXPECT_EQ(line->BeginStyle(), TLinkBeginEndStyle::lsArrowSimple);
        EXPECT_EQ(line->EndStyle(), TLinkBeginEndStyle::lsArrowSimple);
        EXPECT_EQ(line->BeginSize(), c.size) << c.width;
        EXPECT_EQ(line->EndSize(), c.size) << c.width;
        EXPECT_EQ(line->Pen().Width, c.width);
        EXPECT_EQ(line->Font().Name, QStringLiteral("Arial"));
    }
    // An insertion releases the copy-format tool.
    w->Btn_CopyFormat->setChecked(true);
    w->ChooseShape(0);
    f.Drag({220, 60}, {260, 90});
    EXPECT_FALSE(w->Btn_CopyFormat->isChecked());
}

TEST(SlideDesignerWindow, SelectAllOrderAndDelete)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    TGraphNode *bg = f.Background();
    TGraphNode *a = f.Node({10, 10, 60, 60}, 0, false), *b = f.Node({100, 10, 160, 60}, 0, false);
    // Select all on objects made unselectable selects nothing.
    f.Select({a, b});
    w->Btn_NoSeleccionableClick();
    EXPECT_TRUE(f.g->SelectedObjects().IsEmpty());
    w->EditSelectAllExecute();
    EXPECT_TRUE(f.g->SelectedObjects().IsEmpty());
    w->Btn_TodoSeleccionableClick();
    w->EditSelectAllExecute();
    EXPECT_EQ(f.g->SelectedObjects().Count(), 3); // the background too, now selectable
    // "Enviar al fondo" leaves the background first.
    f.Select({b});
    w->EditSendToBackExecute();
    EXPECT_EQ(f.g->Objects()[0], bg);
    EXPECT_EQ(f.g->Objects()[1], b);

    // Delete: what goes and what is asked, by what is selected.
    w->SG_Diapositiva->setFocus();
    const struct {
        const char *what;
        std::vector<int> tags;
        QMessageBox::StandardButton answer;
        int deleted;
        int asked;
    } cases[] = {
        {"background alone", {Tag::Background}, QMessageBox::Ok, 0, 0},
        {"two shapes and a marker", {0, 0, Tag::ClipMarker}, QMessageBox::Ok, 0, 0},
        {"autocomplete, OK", {Tag::HomeTeamName}, QMessageBox::Ok, 1, 1},
        {"autocomplete, Cancel", {Tag::HomeTeamName}, QMessageBox::Cancel, 0, 1},
        {"text box", {Tag::TextBox}, QMessageBox::Ok, 1, 0},
        {"two shapes", {0, 0}, QMessageBox::Ok, 2, 0},
    };
    for (const auto &c : cases) {
        f.Background();
        f.g->ClearSelection();
        for (int tag : c.tags)
            f.Node({10, 10, 50, 50}, tag);
        const int before = f.g->Objects().Count();
        f.messages.asked.clear();
        f.messages.answers = {c.answer};
        w->EditDeleteExecute();
        EXPECT_EQ(before - f.g->Objects().Count(), c.deleted) << c.what;
        EXPECT_EQ(f.messages.asked.size(), c.asked) << c.what;
    }
    // Not while the text box has the focus.
    f.Background();
    f.Node({10, 10, 50, 50}, Tag::TextBox);
    w->Edit_TextObjeto->setFocus();
    w->EditDeleteExecute();
    EXPECT_EQ(f.g->Objects().Count(), 2);
}

TEST(SlideDesignerWindow, AlignmentAndRotation)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.Background();
    TGraphNode *a = f.Node({100, 100, 150, 150}), *b = f.Node({300, 40, 330, 70}), *c = f.Node({500, 400, 560, 420});
    w->Btn_Alinear_H_Left->click();
    EXPECT_EQ(b->Left(), 100);
    EXPECT_EQ(c->Left(), 100);
    EXPECT_EQ(b->Top(), 40);
    EXPECT_EQ(c->Top(), 400);
    EXPECT_EQ(a->Left(), 100);
    // The menu's "Distribuir horizontalmente" does nothing; the button with that hint spaces.
    a->SetBounds(0, 0, 20, 20);
    b->SetBounds(30, 0, 20, 20);
    c->SetBounds(200, 0, 20, 20);
    w->PopupMenu_ObjectPopup();
    w->DistribuirH1->trigger();
    EXPECT_EQ(b->Left(), 30);
    w->Btn_Alinear_V_Space->click();
    EXPECT_EQ(b->Left(), 100);

    // Rotation turns lines only; a vertical flip reverses them.
    TGraphLink *line = f.g->InsertLink(QVector<QPoint>{{100, 300}, {300, 300}});
    f.Select({line, a});
    const GraphRect aBefore = a->GetBoundsRect();
    w->Btn_Girar_90DClick();
    EXPECT_EQ(line->PointList()[0].x(), 200);
    EXPECT_EQ(a->GetBoundsRect(), aBefore);
    w->Btn_Voltear_VClick(); // nodes and lines together: nothing
    EXPECT_EQ(line->PointList()[0].x(), 200);
    f.Select({line});
    const QPoint first = line->PointList().first();
    w->Btn_Voltear_VClick();
    EXPECT_EQ(line->PointList().last(), first);
}

TEST(SlideDesignerWindow, ObjectMenuStates)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    const struct {
        const char *what;
        int tag;
        bool locked;
        bool background, cutVisible, cutEnabled, lockReadsLock, rotateEnabled, formatVisible;
    } cases[] = {
        {"background", Tag::Background, false, true, false, false, true, false, false},
        {"locked node", 0, true, false, true, false, false, false, true},
        {"pitch picture", 201, false, false, true, true, true, true, true},
        {"autocomplete", Tag::OwnTeamName, false, false, true, true, true, false, true},
        {"clip marker", Tag::ClipMarker, false, false, false, true, true, false, false},
    };
    for (const auto &c : cases) {
        f.Background();
        TGraphNode *n = f.Node({10, 10, 60, 60}, c.tag);
        if (c.locked)
            n->SetNodeOptions({TGraphNodeOption::gnoShowBackground});
        ASSERT_TRUE(w->PopupMenu_ObjectPopup()) << c.what;
        EXPECT_EQ(w->ColordeFondo1->isVisible(), c.background) << c.what;
        EXPECT_EQ(w->Cortar1->isVisible(), c.cutVisible) << c.what;
        if (c.cutVisible)
            EXPECT_EQ(w->Cortar1->isEnabled(), c.cutEnabled) << c.what;
        if (!c.background) {
            EXPECT_EQ(w->Bloquear1->text() == LangText[8270], c.lockReadsLock) << c.what;
            EXPECT_EQ(w->GirarVoltear1->isEnabled(), c.rotateEnabled) << c.what;
        }
        EXPECT_EQ(w->Formatodeobjeto1->isVisible(), c.formatVisible) << c.what;
    }
    // The autocomplete item of a single Tag-51 object is ticked.
    f.Background();
    f.Node({10, 10, 60, 60}, Tag::OwnTeamName);
    w->PopupMenu_ObjectPopup();
    bool ticked = false;
    for (QAction *a : w->PopupMenu_Object->findChildren<QAction *>())
        if (a->text() == LangText[8278] && a->isChecked())
            ticked = true;
    EXPECT_TRUE(ticked);
    // Nothing selected: the menu does not open.
    f.g->ClearSelection();
    EXPECT_FALSE(w->PopupMenu_ObjectPopup());
}

TEST(SlideDesignerWindow, FormatPanelSectionsAndReadBack)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.Background();
    // A single line: the widened "Línea contínua" and the end buttons; fill and position folded and disabled.
    TGraphLink *line = f.g->InsertLink(QVector<QPoint>{{100, 300}, {300, 300}});
    line->SetSelected(true);
    w->SetFormatSectionExpanded(w->PFD_Linea, true);
    w->SetFormatSectionExpanded(w->PFD_Relleno, true);
    w->SetFormatPanelExpanded(1);
    EXPECT_EQ(w->Btn_FormatoDlg->property("Tag").toInt(), 1);
    EXPECT_GT(w->Panel_FormatoDlg->height(), w->PanelBotonesDiapo->height());
    EXPECT_EQ(w->Panel_FormatoDlg->width(), 202);
    EXPECT_FALSE(w->Btn_Linea0->isVisibleTo(w->PFD_Linea));
    EXPECT_TRUE(w->Btn_Linea1->isVisibleTo(w->PFD_Linea));
    EXPECT_EQ(w->Btn_Linea1->x() + w->Btn_Linea1->width(), w->Btn_Linea2->x() + w->Btn_Linea2->width());
    EXPECT_TRUE(w->Btn_LineaOrigen->isVisibleTo(w->PFD_Linea));
    EXPECT_TRUE(w->Btn_LineaFinal->isVisibleTo(w->PFD_Linea));
    EXPECT_FALSE(w->FormatSectionExpanded(w->PFD_Relleno));
    EXPECT_FALSE(w->PFD_Relleno->isEnabled());
    EXPECT_FALSE(w->FormatSectionExpanded(w->PFD_Posicion));
    EXPECT_FALSE(w->PFD_Posicion->isEnabled());
    // Sections overlap by one pixel.
    EXPECT_EQ(w->PFD_Relleno->y(), w->PFD_Linea->y() + w->PFD_Linea->height() - 1);

    // "Línea discontinua": dashed pens of width 1, the thickness disabled at 1.
    TGraphNode *a = f.Node({10, 20, 60, 60}, 0, false), *b = f.Node({100, 5, 130, 35}, 0, false);
    f.Select({a, b});
    w->PrepareFormatPanel(0, a);
    w->Btn_Linea2->click();
    for (TGraphNode *n : {a, b}) {
        EXPECT_EQ(n->Pen().Style, TPenStyle::psDash);
        EXPECT_EQ(n->Pen().Width, 1);
    }
    EXPECT_FALSE(w->Grosor_Linea->isEnabled());
    EXPECT_EQ(w->Grosor_Linea->value(), 1);
    // Thickness 0 presses "Sin contorno" and clears the pens.
    w->Btn_Linea1->click();
    w->Grosor_Linea->setValue(0);
    EXPECT_TRUE(w->Btn_Linea0->isChecked());
    EXPECT_EQ(a->Pen().Style, TPenStyle::psClear);
    // A font size that is no number keeps the size and applies it again.
    w->cbxFontSize->setEditText(QStringLiteral("20"));
    EXPECT_EQ(w->cbxFontSize->property("Tag").toInt(), 20);
    w->cbxFontSize->setEditText(QStringLiteral("abc"));
    EXPECT_EQ(w->cbxFontSize->property("Tag").toInt(), 20);
    EXPECT_EQ(b->Font().Height, -27);
    // The position section of two nodes.
    w->SetFormatSectionExpanded(w->PFD_Posicion, true);
    EXPECT_EQ(w->Btn_Pos_X->text(), QStringLiteral("  10"));
    EXPECT_EQ(w->Btn_Pos_Y->text(), QStringLiteral("  5"));
    EXPECT_EQ(w->Btn_Height->text(), QStringLiteral("  55"));
    EXPECT_EQ(w->Btn_Width->text(), QStringLiteral("  120"));
    // A click on the empty slide folds the dialog.
    f.g->ClearSelection();
    w->SG_DiapositivaMouseUp(Qt::LeftButton);
    EXPECT_EQ(w->Btn_FormatoDlg->property("Tag").toInt(), 0);
    EXPECT_EQ(w->Panel_FormatoDlg->height(), w->PanelBotonesDiapo->height());
}

TEST(SlideDesignerWindow, ProportionalPicturesAndCopyFormat)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    f.Background();
    // A 300 x 150 picture file for the fill's picture dialog; a damaged one is refused.
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = f.folder + QStringLiteral("pic.bmp"), bad = f.folder + QStringLiteral("bad.bmp");
    ASSERT_TRUE(picture.save(file, "BMP"));
    QFile damaged(bad);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture");
    damaged.close();
    TGraphNode *n = f.Node({100, 100, 200, 200});
    f.dialogs.answers = {ScriptedDialogs::File(bad)};
    w->Btn_ImageRellenoClick();
    EXPECT_TRUE(n->Background().IsEmpty());
    ASSERT_FALSE(f.messages.asked.isEmpty());
    EXPECT_EQ(f.messages.asked.last().text, LangText[1049]);
    f.dialogs.answers = {ScriptedDialogs::File(file)};
    w->Btn_ImageRellenoClick();
    ASSERT_FALSE(n->Background().IsEmpty());
    // "Proporcional": 200 wide about the same centre; with Shift the picture's size + 1.
    w->Image_Proporcional->setChecked(true);
    w->Image_ProporcionalClick(false);
    EXPECT_EQ(n->Width(), 200);
    EXPECT_EQ(n->Left(), 50);
    EXPECT_EQ(n->Height(), 100);
    w->Image_ProporcionalClick(true);
    EXPECT_EQ(n->Width(), 301);
    EXPECT_EQ(n->Height(), 151);
    // A node whose picture has no size keeps its own.
    TGraphNode *empty = f.Node({0, 0, 80, 80});
    empty->SetBackground(TGraphPicture(TGraphPicture::Kind::Bitmap, QByteArray("BM")));
    f.Select({empty});
    w->Image_ProporcionalClick(false);
    EXPECT_EQ(empty->Width(), 80);
    w->SG_DiapositivaNodeMoveResize(empty);
    EXPECT_EQ(empty->Width(), 80);
    w->Image_Proporcional->setChecked(false);

    // Copy format: nothing selected says so; a double click arms repeated use.
    TGraphNode *source = f.Node({10, 300, 110, 350}, Tag::TextBox, false);
    source->SetBrush({0x00FF00, TBrushStyle::bsClear});
    TGraphNode *r1 = f.Node({200, 300, 260, 350}, 0, false), *r2 = f.Node({300, 300, 360, 350}, 0, false);
    f.g->ClearSelection();
    f.messages.asked.clear();
    w->Btn_CopyFormatMouseDown(false);
    ASSERT_EQ(f.messages.asked.size(), 1);
    EXPECT_EQ(f.messages.asked[0].text, LangText[8344]);
    EXPECT_FALSE(w->Btn_CopyFormat->isChecked());
    f.Select({source});
    w->Btn_CopyFormatMouseDown(false);
    w->Btn_CopyFormatMouseDown(true);
    EXPECT_TRUE(w->Btn_CopyFormat->isChecked());
    for (TGraphNode *target : {r1, r2}) {
        f.Select({target});
        w->SG_DiapositivaObjectClick(target);
        EXPECT_EQ(target->Brush().Color, TColor(0x00FF00));
        EXPECT_TRUE(w->Btn_CopyFormat->isChecked()) << "repeated use stays armed";
    }
    // A single press applies once and releases the tool.
    f.Select({source});
    w->Btn_CopyFormatMouseDown(false); // releases
    w->Btn_CopyFormatMouseDown(false); // arms for one use
    f.Select({r1});
    w->SG_DiapositivaObjectClick(r1);
    EXPECT_FALSE(w->Btn_CopyFormat->isChecked());
}

TEST(SlideDesignerWindow, ExportAndBackground)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    TGraphNode *bg = f.Background();
    // Each filter writes one file, under the typed name with that filter's extension.
    const struct {
        const char *typed;
        int filter;
        const char *written;
        QByteArray start;
    } kExports[] = {{"sin_extension", 3, "sin_extension.wmf", QByteArray("\x01\x00\x00\x00", 4)}, // an enhanced metafile
                    {"foto", 2, "foto.jpg", QByteArray("\xFF\xD8")},
                    {"plano", 1, "plano.bmp", QByteArray("BM")}};
    for (const auto &e : kExports) {
        SCOPED_TRACE(e.typed);
        const QStringList before = QDir(f.folder).entryList(QDir::Files);
        DialogAnswer answer = ScriptedDialogs::File(f.folder + QLatin1String(e.typed));
        answer.filterIndex = e.filter;
        f.dialogs.answers = {answer};
        w->Btn_GuardarComoDiapoClick();
        ASSERT_FALSE(f.dialogs.asked.isEmpty());
        EXPECT_EQ(f.dialogs.asked.last().initialDir, f.folder);
        QStringList added = QDir(f.folder).entryList(QDir::Files);
        for (const QString &name : before)
            added.removeOne(name);
        EXPECT_EQ(added.join(u','), QLatin1String(e.written));
        EXPECT_TRUE(ReadAll(f.folder + QLatin1String(e.written)).startsWith(e.start));
    }
    // A picture that can't be written, in any format: the export's message
    // from the language table (the system's reason goes to the log).
    for (int filter : {1, 2, 3}) {
        DialogAnswer bad = ScriptedDialogs::File(f.folder + QStringLiteral("none/y"));
        bad.filterIndex = filter;
        f.dialogs.answers = {bad};
        f.messages.asked.clear();
        w->Btn_GuardarComoDiapoClick();
        ASSERT_EQ(f.messages.asked.size(), 1) << filter;
        EXPECT_EQ(f.messages.asked[0].text, LangText[8285]) << filter;
        EXPECT_EQ(f.messages.asked[0].title, LangText[1006]) << filter;
    }

    // The background colour applies to the selected background and the slide is stored.
    TGraphObjectOptions options = bg->Options();
    options.Include(TGraphObjectOption::goSelectable);
    bg->SetOptions(options);
    f.Select({bg});
    w->FRB_AplicarFondoTodasMouseUp(); // "Aplicar a todas" is not available: back to the current slide
    EXPECT_TRUE(w->FRB_AplicarFondoDiapoActual->isChecked());
    f.dialogs.answers = {ScriptedDialogs::Colour(QColor(0, 0, 255))};
    w->Btn_ColorFondoClick();
    EXPECT_EQ(bg->Brush().Color, TColor(0xFF0000));
    EXPECT_EQ(bg->Brush().Style, TBrushStyle::bsSolid);
    EXPECT_EQ(bg->Pen().Style, TPenStyle::psClear);
    TDiagramGraph stored;
    stored.LoadFromFile(f.folder + w->CurrentSlideFile);
    bool found = false;
    for (TGraphObject *o : stored.Objects())
        found = found || (o->Tag() == Tag::Background && o->Brush().Color == TColor(0xFF0000));
    EXPECT_TRUE(found);
}

namespace {

// Everything of a slide object that its file keeps, as one line per object.
QString Describe(const TGraphObject *o)
{
    const TGraphFont &font = o->Font();
    QString s = QStringLiteral("%1 tag %2 text \"%3\" hint \"%4\" visible %5 options %6 brush %7/%8 pen %9/%10/%11/%12 "
                               "font %13/%14/%15/%16")
                    .arg(QLatin1String(o->Class().name))
                    .arg(o->Tag())
                    .arg(o->Text(), o->Hint())
                    .arg(o->Visible())
                    .arg(o->Options().Bits())
                    .arg(o->Brush().Color)
                    .arg(int(o->Brush().Style))
                    .arg(o->Pen().Color)
                    .arg(int(o->Pen().Style))
                    .arg(o->Pen().Width)
                    .arg(int(o->Pen().Mode))
                    .arg(font.Name)
                    .arg(font.Height)
                    .arg(font.Color)
                    .arg(font.Style.Bits());
    if (const auto *n = dynamic_cast<const TGraphNode *>(o)) {
        const TBackgroundMargins &m = n->BackgroundMargins();
        s += QStringLiteral(" bounds %1,%2 %3x%4 align %5 layout %6 margin %7 node options %8 picture %9 "
                            "margins %10,%11,%12,%13")
                 .arg(n->Left())
                 .arg(n->Top())
                 .arg(n->Width())
                 .arg(n->Height())
                 .arg(int(n->Alignment()))
                 .arg(int(n->Layout()))
                 .arg(n->Margin())
                 .arg(n->NodeOptions().Bits())
                 .arg(QString::fromLatin1(n->Background().FileBytes().toHex().left(64)))
                 .arg(m.Left)
                 .arg(m.Top)
                 .arg(m.Right)
                 .arg(m.Bottom);
    } else if (const auto *l = dynamic_cast<const TGraphLink *>(o)) {
        s += QStringLiteral(" ends %1:%2 %3:%4 link options %5 points").arg(int(l->BeginStyle())).arg(l->BeginSize())
                 .arg(int(l->EndStyle())).arg(l->EndSize()).arg(l->LinkOptions().Bits());
        for (const QPoint &p : l->PointList())
            s += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y());
    }
    return s;
}

QStringList DescribeSlide(const TDiagramGraph &g)
{
    QStringList out;
    for (const TGraphObject *o : g.Objects())
        out << Describe(o);
    return out;
}

// Commits the outline's open label editor as it stands.
void CommitLabel(TForm_Informe1 *w)
{
    for (QLineEdit *e : w->TV_Esquema->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A new section and a new slide in it, named as proposed; the slide's file.
QString NewSectionAndSlide(TForm_Informe1 *w)
{
    w->BtnNuevaCarpetaClick();
    CommitLabel(w);
    w->Btn_NuevaDiapoClick();
    CommitLabel(w);
    return w->CurrentSlideFile;
}

} // namespace

TEST(SlideDesignerWindow, DesignedSlideComesBackWhenTheReportIsReopened)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    // A section and a slide, as the user adds them in the outline.
    const QString slideFile = NewSectionAndSlide(w);
    ASSERT_FALSE(slideFile.isEmpty());
    ASSERT_NE(slideFile, kCoverSlide);
    TDiagramGraph &g = *f.g;
    // Points on the slide as parts of the canvas's size.
    const QSize view = w->SG_Diapositiva->size();
    auto at = [view](double x, double y) { return QPoint(int(view.width() * x), int(view.height() * y)); };

    // A text box, typed into and formatted in the text section.
    w->Btn_InsertarTextoClick();
    f.Drag(at(0.1, 0.2), at(0.12, 0.22));
    ASSERT_EQ(g.SelectedObjects().Count(), 1);
    TGraphObject *text = g.SelectedObjects()[0];
    for (const QChar c : QStringLiteral("Presión alta"))
        QTest::sendKeyEvent(QTest::Click, w->Edit_TextObjeto, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(text->Text(), QStringLiteral("Presión alta"));
    w->Btn_Font_Negrita->click();
    w->Btn_Font_Left->click();
    w->Btn_Font_Up->click();
    w->cbxFontSize->setEditText(QStringLiteral("28"));
    f.dialogs.answers = {ScriptedDialogs::Colour(QColor(200, 0, 0))};
    w->Color_Fuente->click();

    // An ellipse with its own fill and a dashed green outline.
    g.ClearSelection();
    w->ChooseShape(1);
    f.Drag(at(0.45, 0.4), at(0.6, 0.6));
    ASSERT_EQ(g.SelectedObjects().Count(), 1);
    TGraphObject *ellipse = g.SelectedObjects()[0];
    w->Relleno_Trasparente->click(); // a fill of its own
    f.dialogs.answers = {ScriptedDialogs::Colour(QColor(0, 128, 255))};
    w->Color_Relleno->click();
    w->Btn_Linea2->click();
    f.dialogs.answers = {ScriptedDialogs::Colour(QColor(0, 160, 0))};
    w->Color_Linea->click();

    // A thick arrow in another colour.
    g.ClearSelection();
    w->Btn_Linea1->click();
    w->Grosor_Linea->setValue(6);
    w->ChooseShape(11);
    f.Drag(at(0.1, 0.8), at(0.35, 0.7));
    ASSERT_EQ(g.SelectedObjects().Count(), 1);
    TGraphObject *arrow = g.SelectedObjects()[0];
    ASSERT_TRUE(arrow->IsLink());
    f.dialogs.answers = {ScriptedDialogs::Colour(QColor(255, 200, 0))};
    w->Color_Linea->click();
    EXPECT_EQ(static_cast<TGraphLink *>(arrow)->BeginStyle(), TLinkBeginEndStyle::lsNone);
    EXPECT_EQ(static_cast<TGraphLink *>(arrow)->EndStyle(), TLinkBeginEndStyle::lsArrowSimple);

    // A rectangle that takes the ellipse's format, then both aligned to the top.
    g.ClearSelection();
    w->ChooseShape(0);
    f.Drag(at(0.7, 0.3), at(0.8, 0.45));
    ASSERT_EQ(g.SelectedObjects().Count(), 1);
    TGraphObject *rectangle = g.SelectedObjects()[0];
    f.Select({ellipse});
    w->Btn_CopyFormatMouseDown(false);
    f.Select({rectangle});
    w->SG_DiapositivaObjectClick(rectangle);
    EXPECT_EQ(rectangle->Brush().Color, ellipse->Brush().Color);
    f.Select({ellipse, rectangle});
    w->Btn_Alinear_V_Up->click();
    EXPECT_EQ(rectangle->GetBoundsRect().Top, ellipse->GetBoundsRect().Top);

    // The ellipse locked; the background coloured.
    f.Select({ellipse});
    w->Btn_Bloqueado->click();
    ASSERT_FALSE(static_cast<TGraphNode *>(ellipse)->NodeOptions().Has(TGraphNodeOption::gnoMovable));
    TGraphNode *background = nullptr;
    for (TGraphObject *o : g.Objects())
        if (o->Tag() == Tag::Background)
            background = static_cast<TGraphNode *>(o);
    ASSERT_TRUE(background);
    f.Select({background});
    f.dialogs.answers = {ScriptedDialogs::Colour(QColor(30, 60, 90))};
    w->Btn_ColorFondo->click();
    EXPECT_EQ(background->Brush().Color, TColor(0x5A3C1E));
    g.ClearSelection();
    const QStringList designed = DescribeSlide(g);
    ASSERT_EQ(designed.size(), 5 + 1) << designed.join(u'\n').toStdString(); // the slide's title too

    // The report closed (its changes saved) and opened again from its file.
    const QString outline = w->CurrentOutlinePath;
    f.messages.answers = {QMessageBox::Yes};
    w->hide();
    ASSERT_TRUE(w->LoadReportOutline(2, outline, 2));
    w->show();
    w->Btn_Informe_Diapo2Click();
    RichTreeNode *slide = nullptr;
    for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
        if (n->Level() == 1)
            slide = n;
    ASSERT_TRUE(slide);
    w->TV_Esquema->SetSelected(slide);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->CurrentSlideFile, slideFile);
    EXPECT_EQ(DescribeSlide(w->SG_Diapositiva->Graph()), designed);
    EXPECT_FALSE(w->SlideModified());
}

TEST(SlideDesignerWindow, ToolCaptionsAreReadableAndWhole)
{
    Designer f;
    ASSERT_TRUE(f.app.ok);
    TForm_Informe1 *w = f.w;
    auto light = [](const QColor &c) { return (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) / 255.0; };
    for (QWidget *area : {static_cast<QWidget *>(w->PanelBotonesDiapo), static_cast<QWidget *>(w->Panel_FormatoDlg)}) {
        for (QAbstractButton *b : area->findChildren<QAbstractButton *>()) {
            const QString what = b->objectName() + QStringLiteral(" \"") + b->text() + u'"';
            const QPalette p = b->palette();
            if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
                // Drawn on the panel beneath, and never cut.
                const QPalette under = b->parentWidget()->palette();
                EXPECT_GT(std::abs(light(p.color(QPalette::WindowText)) - light(under.color(QPalette::Window))), 0.4)
                    << what.toStdString();
                EXPECT_LE(b->sizeHint().width(), b->width()) << what.toStdString();
            } else if (!b->text().trimmed().isEmpty()) {
                // A caption on the button's own face, at rest or lit under the pointer.
                EXPECT_GT(std::abs(light(p.color(QPalette::ButtonText)) - light(p.color(QPalette::Button))), 0.4)
                    << what.toStdString();
            }
        }
    }
}

// A shape drawn on a slide is kept when the outline's "new section" or "new
// slide" button is pressed next: the slide is written before the new node
// takes the canvas.
TEST(SlideDesignerWindow, ANewSectionOrSlideKeepsTheShapeJustDrawn)
{
    const struct {
        const char *what;
        void (TForm_Informe1::*press)();
    } kButtons[] = {{"new section", &TForm_Informe1::BtnNuevaCarpetaClick},
                    {"new slide", &TForm_Informe1::Btn_NuevaDiapoClick}};
    for (const auto &b : kButtons) {
        SCOPED_TRACE(b.what);
        Designer f;
        ASSERT_TRUE(f.app.ok);
        TForm_Informe1 *w = f.w;
        const QString slide = NewSectionAndSlide(w);
        ASSERT_FALSE(slide.isEmpty());
        const int before = f.g->Objects().Count();
        w->ChooseShape(1);
        f.Drag({100, 100}, {200, 160});
        ASSERT_EQ(f.g->Objects().Count(), before + 1);
        ASSERT_TRUE(w->SlideModified());

        (w->*b.press)();
        CommitLabel(w);
        ASSERT_NE(w->CurrentSlideFile, slide);
        TDiagramGraph stored;
        stored.LoadFromFile(f.folder + slide);
        EXPECT_EQ(stored.Objects().Count(), before + 1);
    }
}

// A drawing tool taken takes the next drag and draws what shows, whatever
// was edited before: a text box just typed into, one clicked and typed
// into, a shape without outline. The object edited before keeps its text
// and its look.
TEST(SlideDesignerWindow, ATakenToolDrawsWhatShowsWhateverWasEditedBefore)
{
    enum Before { TypedNewTextBox, TypedClickedTextBox, ShapeWithoutOutline };
    const struct {
        const char *what;
        Before before;
    } kBefore[] = {{"a text box just drawn and typed into", TypedNewTextBox},
                   {"a text box clicked and typed into", TypedClickedTextBox},
                   {"a shape without outline selected", ShapeWithoutOutline}};
    // The ten palette buttons, and the "Forma" button itself (-1) on the last one chosen.
    const int kTools[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, -1};
    for (const auto &b : kBefore) {
        Designer f;
        ASSERT_TRUE(f.app.ok);
        TForm_Informe1 *w = f.w;
        for (const int tool : kTools) {
            SCOPED_TRACE(std::string(b.what) + ", tool " + std::to_string(tool));
            f.Background();
            w->SetFormatPanelExpanded(0);
            TGraphObject *edited = nullptr;
            if (b.before == ShapeWithoutOutline) {
                w->ChooseShape(0);
                f.Drag({40, 40}, {160, 120});
                ASSERT_EQ(f.g->SelectedObjects().Count(), 1);
                edited = f.g->SelectedObjects()[0];
                w->SetFormatPanelExpanded(1);
                w->Btn_Linea0->click();
                ASSERT_EQ(edited->Pen().Style, TPenStyle::psClear);
            } else {
                w->Btn_InsertarTextoClick();
                f.Drag({40, 40}, {50, 48});
                ASSERT_EQ(f.g->SelectedObjects().Count(), 1);
                edited = f.g->SelectedObjects()[0];
                if (b.before == TypedClickedTextBox) {
                    f.g->ClearSelection();
                    const QPoint centre = f.g->GraphToClient(edited->GetBoundsRect()).center();
                    QTest::mouseClick(w->SG_Diapositiva, Qt::LeftButton, {}, centre);
                    ASSERT_TRUE(edited->Selected());
                    w->Edit_TextObjeto->setFocus();
                    w->Edit_TextObjeto->selectAll();
                }
                QTest::keyClicks(w->Edit_TextObjeto, QStringLiteral("Hola"));
                ASSERT_EQ(edited->Text(), QStringLiteral("Hola"));
            }
            const TGraphPen editedPen = edited->Pen();
            const int objects = f.g->Objects().Count();

            if (tool >= 0)
                w->ChooseShape(tool);
            else
                w->Btn_InsertFormaBasicaClick();
            f.Drag({300, 200}, {420, 300});

            ASSERT_EQ(f.g->Objects().Count(), objects + 1) << "the drag drew";
            ASSERT_EQ(f.g->SelectedObjects().Count(), 1);
            const TGraphObject *drawn = f.g->SelectedObjects()[0];
            ASSERT_NE(drawn, edited);
            EXPECT_NE(drawn->Pen().Style, TPenStyle::psClear) << "it shows its outline";
            EXPECT_GE(drawn->Pen().Width, 1);
            if (b.before != ShapeWithoutOutline)
                EXPECT_EQ(edited->Text(), QStringLiteral("Hola")) << "the text typed is kept";
            EXPECT_EQ(edited->Pen(), editedPen) << "the object edited before keeps its look";
        }
    }
}
