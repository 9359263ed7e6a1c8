// What a field of the technical-comments window shows is what its panel
// file keeps: the names of its categories and comments, given text every
// way a person gives it (typed, Ctrl+V, Shift+Insert, the middle button's
// paste, a drop), a character the file cannot hold (or its separator)
// refused on the way and more typed after, then left every way the window
// is left (the other tree clicked, "Aceptar", a message box in between, the
// window closed, the window's timed save); the file is read from disk after
// each. On a real window system, where the middle button pastes the X
// selection and the boxes and notices are real windows.
#include "TextKeptAsShown.h"

#include "comments/ComenTecPanelFile.h"
#include "comments/UnitComenTec.h"
#include "platform/TrcTreeView.h"

using namespace journey;

namespace {

// The name field of the newest line of a section of the open panel's file.
QString NewestName(const QString &path, const QString &tag)
{
    QStringList lines;
    if (path.isEmpty() || !ReadComenTecPanelFile(path, &lines))
        return QStringLiteral("(no panel)");
    const qsizetype start = lines.indexOf(tag);
    QString newest = QStringLiteral("(none)");
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && !lines[i].startsWith(u'#'); ++i)
        if (!lines[i].isEmpty())
            newest = lines[i].split(u';').value(3);
    return newest;
}

struct Comments {
    Club club;
    TForm_ComenTec *w = nullptr;
    QString path; // the panel's file, once made

    // The window with its panel: made by its new-panel field at first.
    void Panel()
    {
        if (!w->CurrentPanelPath.isEmpty())
            return;
        if (!w->Edit_NuevaFile_ComenTec->isVisible())
            Click(w->Btn_NewFileComenT);
        ASSERT_TRUE(w->Edit_NuevaFile_ComenTec->isVisible());
        Type(w->Edit_NuevaFile_ComenTec, QStringLiteral("Defensa"));
        Key(w->Edit_NuevaFile_ComenTec, Qt::Key_Return);
        ASSERT_FALSE(w->CurrentPanelPath.isEmpty());
        path = w->CurrentPanelPath;
    }

    // A new entry of a tree, its name being edited.
    QWidget *NewCategory()
    {
        Panel();
        Hover(w->TV_Categorias->viewport()); // its command bar shows
        Click(w->BtnNuevaCategoria);
        return TForm_ComenTec::LabelEditorOf(w->TV_Categorias);
    }
    QWidget *NewComment()
    {
        Panel();
        if (w->TV_Categorias->Items()->Count() == 0) {
            Hover(w->TV_Categorias->viewport());
            Click(w->BtnNuevaCategoria);
            Key(TForm_ComenTec::LabelEditorOf(w->TV_Categorias), Qt::Key_Return);
        }
        if (!w->TV_Categorias->Selected())
            ClickNode(w->TV_Categorias, w->TV_Categorias->Items()->TopLevel(0)->Text());
        Hover(w->TV_ComentariosT->viewport());
        Click(w->BtnNuevoComentarioT);
        return TForm_ComenTec::LabelEditorOf(w->TV_ComentariosT);
    }

    // `other` the tree beside the field's.
    std::vector<WayOut> WaysOut(TrcTreeView *TForm_ComenTec::*other)
    {
        const auto accept = [this] { Click(w->BitBtnAceptarComTec); };
        const auto elsewhere = [this, other] {
            QWidget *area = (w->*other)->viewport();
            Click(area, Qt::LeftButton, {}, QPoint(10, area->height() - 10));
        };
        return {
            {"the other tree clicked, then Aceptar",
             [elsewhere, accept] {
                 elsewhere();
                 accept();
             }},
            {"Aceptar", accept},
            {"a message box in between, then Aceptar",
             [accept] {
                 BoxInBetween();
                 accept();
             }},
            // Closed however: a changed panel is saved.
            {"the window closed", [this] { w->close(); }},
            // The window left open long enough for its timed save, which
            // waits for a running label edit to end.
            {"the other tree clicked, then the timed save",
             [this, elsewhere] {
                 elsewhere();
                 for (int tick = 0; tick <= 150; ++tick)
                     w->Timer4Timer();
             }},
        };
    }
};

} // namespace

TEST(DISABLED_TextKeptAsShownOptionsChild, TechnicalComments)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Comments c;
    SignInAsANewClub(c.club);
    BoxAnswerer answers;
    const auto open = [] { Form2->OpenTechCommentsEditor(0, nullptr, nullptr); };
    // A category's name is kept in capitals: the marker is one already.
    FieldCase category{"category name", [&c] { return c.NewCategory(); },
                       [&c] { return NewestName(c.path, ComenTec::kCategoriesTag); },
                       [](int n) { return QStringLiteral("ÑOTA %1").arg(n); }, QStringLiteral(" Y MÁS")};
    category.asKept = [](const QString &shown) { return shown.toUpper(); };
    TryAllInADialog<TForm_ComenTec>(open, c.w, {category}, c.WaysOut(&TForm_ComenTec::TV_ComentariosT));
    const FieldCase comment{"comment name", [&c] { return c.NewComment(); },
                            [&c] { return NewestName(c.path, ComenTec::kCommentsTag); }};
    TryAllInADialog<TForm_ComenTec>(open, c.w, {comment}, c.WaysOut(&TForm_ComenTec::TV_Categorias));

    // The file's separator, however it comes, is refused whole with its
    // reason, not left out quietly.
    for (const WayIn &in : kWaysIn) {
        SCOPED_TRACE(in.name);
        const bool shown = InModal<TForm_ComenTec>(open, [&](TForm_ComenTec *w) {
            c.w = w;
            QWidget *field = c.NewComment();
            ASSERT_NE(field, nullptr);
            const QString before = TextOf(field);
            in.enter(field, QStringLiteral("2;1"));
            ASSERT_EVENTUALLY(w->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
            EXPECT_EQ(w->findChild<QMessageBox *>(QStringLiteral("Notice"))->text(), LangText[9956].arg(QStringLiteral(";")));
            // Keys go one by one (the new name selected, then replaced);
            // text that comes whole is refused whole.
            const bool typed = QLatin1String(in.name) == QLatin1String("typed");
            EXPECT_EQ(TextOf(field), typed ? QStringLiteral("21") : before);
            w->reject();
        });
        c.w = nullptr;
        ASSERT_TRUE(shown);
    }
}

TEST(TextKeptAsShown, TechnicalComments)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownOptionsChild.TechnicalComments");
}
