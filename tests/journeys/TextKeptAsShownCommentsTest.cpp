// What a comment shows is what its file keeps, for the comments made in the
// technical-comments window and for a report's comments:
// - the text composed in the technical-comments window opened from an event
//   or the match of the analysis window, given every way a person gives it,
//   reaches that comment at "Aceptar" as shown, and the analysis record on
//   disk holds it once saved; closing the window leaves the comment as it was;
// - the new-panel name names the panel's file: the name shown is the file
//   made and listed, and what a file name cannot hold is refused with a word;
// - a report's comments, of whatever shape, read back as they were shown.
// On a real window system, where the middle button pastes the X selection
// and the boxes and notices are real windows.
#include "TextKeptAsShown.h"

#include "comments/ComenTecPanelFile.h"
#include "comments/UnitComenTec.h"
#include "formats/RecordCodecs.h"
#include "platform/TrcTreeView.h"
#include "reports/ReportOutline.h"
#include "reports/UnitInformes.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>

using namespace journey;

namespace {

// ---------------------------------------------------------------- inserting

// The analysis of the club's match with a pass and then a sequence tagged,
// and the technical-comments window opened on it in insert mode.
struct Inserting {
    Club club;
    TForm_Lumo *a = nullptr;
    TForm_ComenTec *w = nullptr; // while it shows
    QString pass;                // the event made first
    QString passNumber;
    QString sequence;            // the one made last
    QString sequenceNumber;

    void Begin()
    {
        ClubWithNewAnalysis(club);
        a = Form_Lumo;
        {
            ScriptedMessages boxes(QMessageBox::Ok);
            TagRivalPass(a, club);
            CutSequence(a, 300, 350);
            Click(a->Btn_AplicLumo_Guardar2);
        }
        ASSERT_EQ(Events(a).size(), 2);
        pass = Events(a)[0];
        sequence = Events(a)[1];
        passNumber = Number(pass);
        sequenceNumber = Number(sequence);
    }
    QString Number(const QString &event) const
    {
        const TextTable &grid = a->HyperGrid_Eventos;
        return grid.Cell(EventCol::Number, FindEventRow(grid, FindNode(a->TreeView_Eventos, event)->Data()));
    }

    // The window opened by the button beside the comment of `node`.
    std::function<void()> OpenFrom(std::function<QString()> node)
    {
        return [this, node] {
            ClickNode(a->TreeView_Eventos, node());
            Click(a->Btn_EditorComenTec);
        };
    }
    QString Match() const { return a->TreeView_Eventos->Items()->TopLevel(0)->Text(); }

    // The window's panel: made by its new-panel field the first time.
    void Panel(const QString &name = QStringLiteral("Defensa"))
    {
        if (!w->Edit_NuevaFile_ComenTec->isVisible())
            return;
        Type(w->Edit_NuevaFile_ComenTec, name);
        Key(w->Edit_NuevaFile_ComenTec, Qt::Key_Return);
        ASSERT_FALSE(w->CurrentPanelPath.isEmpty());
    }
    QWidget *TextToInsert()
    {
        Panel();
        Click(w->Memo_ComentariosTecnicos->viewport());
        return w->Memo_ComentariosTecnicos;
    }

    QString StoredEventComment(const QString &number) const
    {
        return DollarTextToMemo(RecordField(club, "#EVENTOS REGISTRADOS#", number + u';', 16));
    }
    QString StoredEventComment() const { return StoredEventComment(passNumber); }
    QString StoredMatchComment() const
    {
        return DollarTextToMemo(RecordSection(club, "#INFORMACION GENERAL#").value(5));
    }

    // The window left, then the analysis saved.
    std::vector<WayOut> WaysOut()
    {
        const auto save = [this] { Click(a->Btn_AplicLumo_Guardar2); };
        const auto accept = [this, save] {
            Click(w->BitBtnAceptarComTec);
            ASSERT_FALSE(w->isVisible());
            save();
        };
        return {
            {"Aceptar", accept},
            {"a message box in between, then Aceptar",
             [accept] {
                 BoxInBetween();
                 accept();
             }},
            {"the window closed",
             [this, save] {
                 w->close();
                 save();
             },
             false},
        };
    }
};

} // namespace

// The text to insert, given every way, reaches the event's and the match's
// comment at "Aceptar" and the record on disk once saved; closed, the
// window leaves the comment as it was. Each event gets its own comment,
// whichever row of the event grid is its current one.
TEST(DISABLED_TextKeptAsShownCommentsChild, InsertedTechnicalComments)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Inserting s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    const FieldCase eventComment{"event comment", [&s] { return s.TextToInsert(); },
                                 [&s] { return s.StoredEventComment(); }};
    TryAllInADialog<TForm_ComenTec>(s.OpenFrom([&s] { return s.pass; }), s.w, {eventComment}, s.WaysOut());
    const FieldCase lastComment{"comment of the event made last", [&s] { return s.TextToInsert(); },
                                [&s] { return s.StoredEventComment(s.sequenceNumber); }};
    TryAllInADialog<TForm_ComenTec>(s.OpenFrom([&s] { return s.sequence; }), s.w, {lastComment}, s.WaysOut());
    const FieldCase matchComment{"match comment", [&s] { return s.TextToInsert(); },
                                 [&s] { return s.StoredMatchComment(); }};
    TryAllInADialog<TForm_ComenTec>(s.OpenFrom([&s] { return s.Match(); }), s.w, {matchComment}, s.WaysOut());

    // A second panel, and none chosen (as after a new sign-in): "Aceptar"
    // closes the window without a panel, and still inserts the text.
    const auto secondPanel = [&s] {
        const bool shown = InModal<TForm_ComenTec>(s.OpenFrom([&s] { return s.pass; }), [&](TForm_ComenTec *w) {
            s.w = w;
            Click(w->Btn_NewFileComenT);
            s.Panel(QStringLiteral("Ataque"));
            w->accept();
        });
        ASSERT_TRUE(shown);
    };
    ASSERT_NO_FATAL_FAILURE(secondPanel());
    const FieldCase noPanel{"event comment, no panel chosen",
                            [&s]() -> QWidget * {
                                if (!s.w->FCB_File_ComenTec->isVisible() || !s.w->FCB_File_ComenTec->currentText().isEmpty())
                                    return nullptr;
                                Click(s.w->Memo_ComentariosTecnicos->viewport());
                                return s.w->Memo_ComentariosTecnicos;
                            },
                            [&s] { return s.StoredEventComment(); }};
    const auto openUnchosen = [&s] {
        Program().LastComenTecPanelPath.clear();
        s.OpenFrom([&s] { return s.pass; })();
    };
    TryAllInADialog<TForm_ComenTec>(openUnchosen, s.w, {noPanel}, {s.WaysOut()[0]});

    // A comment of a panel picked: it goes in as the panel holds it, or,
    // when it holds a character the comment cannot, is refused with the
    // reason and the text stays as it was.
    const QString users = Program().DataRoot + QStringLiteral("Users");
    const QStringList panel = {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                               QString(), QString(), ComenTec::kCategoriesTag, QStringLiteral("1;0;;PRESION;clBlack;fsBold;"),
                               ComenTec::kCommentsTag, QStringLiteral("1;0;;Falta $10;clBlack;;1;13;13;4;;"),
                               QString::fromUtf8("2;0;;Presión alta;clBlack;;1;13;13;4;;"),
                               QStringLiteral("#OPCIONES USUARIO#"), QStringLiteral("#OBSERVACIONES#")};
    ASSERT_TRUE(WriteComenTecPanelFile(
        ComenTecUserFolder(users, Program().CurrentUserName) + QStringLiteral("Picks") + ComenTec::kExtension, panel));
    const bool shown = InModal<TForm_ComenTec>(s.OpenFrom([&s] { return s.pass; }), [&](TForm_ComenTec *w) {
        s.w = w;
        Choose(w->FCB_File_ComenTec, QStringLiteral("Picks"));
        QTextEdit *text = w->Memo_ComentariosTecnicos;
        // The caret at the end of the text: a comment picked goes in there.
        Click(text->viewport());
        Key(text, Qt::Key_End, Qt::ControlModifier);
        for (const QString &name : {QStringLiteral("Falta $10"), QString::fromUtf8("Presión alta")}) {
            SCOPED_TRACE(name.toStdString());
            const QString before = text->toPlainText();
            RichTreeNode *node = FindNode(w->TV_ComentariosT, name);
            ASSERT_NE(node, nullptr);
            DoubleClick(w->TV_ComentariosT->viewport(), NodePoint(w->TV_ComentariosT, node));
            if (name.contains(u'$')) {
                ASSERT_EVENTUALLY(w->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
                EXPECT_EQ(w->findChild<QMessageBox *>(QStringLiteral("Notice"))->text(),
                          LangText[9956].arg(QStringLiteral("$")));
                EXPECT_EQ(text->toPlainText(), before);
            } else {
                EXPECT_EQ(text->toPlainText(), before + name + QStringLiteral(". "));
            }
        }
        const QString shownText = text->toPlainText();
        Click(w->BitBtnAceptarComTec);
        Click(s.a->Btn_AplicLumo_Guardar2);
        EXPECT_EQ(s.a->Memo_ComentarioEvento->toPlainText(), shownText);
        // A comment picked ends with a blank; the record's multi-line fields
        // are read back trimmed of their outer blanks, as they always were.
        ASSERT_TRUE(shownText.endsWith(QStringLiteral(". ")));
        EXPECT_EQ(s.StoredEventComment(), shownText.chopped(1));
    });
    ASSERT_TRUE(shown);
}

TEST(TextKeptAsShown, InsertedTechnicalComments)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownCommentsChild.InsertedTechnicalComments");
}

// ---------------------------------------------------------------- the new-panel name

namespace {
QStringList ListedPanels(TForm_ComenTec *w)
{
    QStringList names;
    for (int i = 0; i < w->FCB_File_ComenTec->count(); ++i)
        names << w->FCB_File_ComenTec->itemText(i);
    return names;
}

QStringList PanelFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*") + ComenTec::kExtension}, QDir::Files | QDir::Hidden);
}
} // namespace

// The new-panel field names the panel's file. What a file name cannot hold
// is refused whole, however it comes in, with that reason, and the field
// keeps what it showed; a name no panel file can bear (a hidden file's, one
// too long) or one a panel has already (in the user's or the shared folder)
// is refused with its box and makes nothing. Whatever is made is the file
// of the name shown, listed under it, in the user's folder.
TEST(DISABLED_TextKeptAsShownCommentsChild, NewPanelName)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    BoxAnswerer answers;
    const QString users = Program().DataRoot + QStringLiteral("Users");
    const QString own = ComenTecUserFolder(users, Program().CurrentUserName);
    const QString shared = ComenTecSharedFolder(users);
    const auto open = [] { Form2->OpenTechCommentsEditor(0, nullptr, nullptr); };
    // The new-panel field, emptied.
    const auto field = [](TForm_ComenTec *w) {
        if (!w->Edit_NuevaFile_ComenTec->isVisible())
            Click(w->Btn_NewFileComenT);
        Click(w->Edit_NuevaFile_ComenTec);
        w->Edit_NuevaFile_ComenTec->selectAll();
        Key(w->Edit_NuevaFile_ComenTec, Qt::Key_Delete);
        return w->Edit_NuevaFile_ComenTec;
    };

    int n = 0;
    for (const WayIn &in : kWaysIn) {
        // Keys come one at a time: a path typed is refused key by key.
        const bool typed = QLatin1String(in.name) == QLatin1String("typed");
        const struct {
            const char *text, *named;
        } refusals[] = {{"/", "/"}, {"..\\..\\fuera", "\\"}, {"a:b|c", ": |"}, {"x\ty", "U+0009"}};
        for (const auto &[text, named] : refusals) {
            const QString refused = QString::fromUtf8(text);
            if (typed && refused.size() > 1)
                continue;
            SCOPED_TRACE(std::string(in.name) + ", " + text);
            const QString name = QStringLiteral("Base %1").arg(++n);
            const bool shown = InModal<TForm_ComenTec>(open, [&](TForm_ComenTec *w) {
                QLineEdit *edit = field(w);
                TypeKeys(edit, name);
                in.enter(edit, refused);
                ASSERT_EVENTUALLY(w->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
                EXPECT_EQ(w->findChild<QMessageBox *>(QStringLiteral("Notice"))->text(),
                          LangText[9994].arg(QString::fromUtf8(named)));
                EXPECT_EQ(edit->text(), name) << "refused whole";
                Key(edit, Qt::Key_Return);
                EXPECT_TRUE(QFileInfo::exists(own + name + ComenTec::kExtension)) << PanelFiles(own).join(", ").toStdString();
                EXPECT_TRUE(ListedPanels(w).contains(name));
                EXPECT_EQ(w->Label_MiniPanel_FileComenT->text(), name);
                w->accept();
            });
            ASSERT_TRUE(shown);
        }
    }

    // Names a file could hold elsewhere in the data, kept as they show.
    for (const QString &name : {QStringLiteral("2;1 presión"), QStringLiteral("Base.2"), QStringLiteral("Base 1 ")}) {
        SCOPED_TRACE(name.toStdString());
        QFile::remove(own + name + ComenTec::kExtension);
        const bool shown = InModal<TForm_ComenTec>(open, [&](TForm_ComenTec *w) {
            TypeKeys(field(w), name);
            Key(w->Edit_NuevaFile_ComenTec, Qt::Key_Return);
            EXPECT_TRUE(QFileInfo::exists(own + name + ComenTec::kExtension)) << PanelFiles(own).join(", ").toStdString();
            EXPECT_EQ(w->Label_MiniPanel_FileComenT->text(), name);
            w->accept();
        });
        ASSERT_TRUE(shown);
    }

    // Names no panel may bear: the box, and nothing made or listed, by
    // Enter or by "Aceptar".
    ASSERT_TRUE(QFile::copy(own + QStringLiteral("Base 1") + ComenTec::kExtension,
                            shared + QStringLiteral("Compartido") + ComenTec::kExtension));
    const QStringList refusedNames = {QStringLiteral(".oculto"), QString(300, u'x'), QStringLiteral("Compartido"),
                                      QStringLiteral("Base 1")};
    for (const QString &name : refusedNames)
        for (const bool byEnter : {true, false}) {
            SCOPED_TRACE(name.left(20).toStdString() + (byEnter ? ", Enter" : ", Aceptar"));
            const QStringList before = PanelFiles(own);
            answers.asked.clear();
            const bool shown = InModal<TForm_ComenTec>(open, [&](TForm_ComenTec *w) {
                QLineEdit *edit = field(w);
                edit->setText(name); // as a paste of it would
                if (byEnter)
                    Key(edit, Qt::Key_Return);
                else
                    Click(w->BitBtnAceptarComTec);
                EXPECT_TRUE(w->isVisible()) << "the window stays";
                EXPECT_EQ(answers.asked.size(), 1);
                EXPECT_TRUE(edit->isVisible());
                EXPECT_EQ(edit->text(), name);
                EXPECT_EQ(ListedPanels(w).count(name), name == u"Compartido" || name == u"Base 1" ? 1 : 0);
                w->reject();
            });
            ASSERT_TRUE(shown);
            EXPECT_EQ(PanelFiles(own), before);
        }

    // Every panel made is listed under its name when the window opens again.
    const bool shown = InModal<TForm_ComenTec>(open, [&](TForm_ComenTec *w) {
        QStringList names;
        for (const QString &file : PanelFiles(own) + PanelFiles(shared))
            if (!names.contains(file.chopped(ComenTec::kExtension.size())))
                names << file.chopped(ComenTec::kExtension.size());
        names.sort();
        EXPECT_EQ(ListedPanels(w), names);
        w->reject();
    });
    ASSERT_TRUE(shown);
}

TEST(TextKeptAsShown, NewPanelName)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownCommentsChild.NewPanelName");
}

// ---------------------------------------------------------------- a report's comments

namespace {
// A report on the club's analysed match, its window alone on the screen.
struct CommentedReport {
    Club club;
    TForm_Informe1 *r = nullptr;
    QString name = QStringLiteral("Comentado");
    QString path;

    void Begin()
    {
        ReportOnANewAnalysis(club, name);
        r = Form_Informe1;
        path = r->CurrentOutlinePath;
    }
    QPlainTextEdit *Comments()
    {
        if (!r->isVisible())
            OpenReportFromDesk(name);
        if (!r->Panel_DatosGenerales->isVisible())
            Click(r->Btn_Informe_Info2);
        return r->Memo_InformeComentarios;
    }
    void Close()
    {
        Click(r->BtnFormMax);
        ASSERT_FALSE(r->isVisible());
    }
    QString Stored() const
    {
        QStringList lines;
        return ReadOutlineFile(path, &lines) ? ReportOutlineText::Parse(lines).comments.join(u'\n')
                                             : QStringLiteral("(unread)");
    }
};
} // namespace

// A report's comments of every shape: saved as shown, read back as shown,
// and shown so when the report is opened again. Empty lines (between, in
// front, at the end), blanks, and lines that begin with "#" once the text in
// front of it is deleted (a "#" the comments held when the report was read).
TEST(DISABLED_TextKeptAsShownCommentsChild, ReportComments)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    CommentedReport s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    const char *const shapes[] = {"a\n\nb", "\n\nEn frente", "Al final\n\n", "\n", "  \n \nblancos ", "uno\n\n\ndos\n"};
    for (const char *shape : shapes) {
        const QString comment = QString::fromUtf8(shape);
        SCOPED_TRACE(QString(comment).replace(u'\n', QStringLiteral("\\n")).toStdString());
        QPlainTextEdit *memo = s.Comments();
        memo->setFocus();
        memo->selectAll();
        QApplication::clipboard()->setText(comment);
        Key(memo, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(memo->toPlainText(), comment);
        s.Close();
        EXPECT_EQ(s.Stored(), comment) << "read from disk";
        EXPECT_EQ(s.Comments()->toPlainText(), comment) << "opened again";
    }

    // "#" held by a report saved before (written by the program, as no
    // person may enter it now), and the text in front of it deleted.
    s.Close();
    {
        QStringList lines;
        ASSERT_TRUE(ReadOutlineFile(s.path, &lines));
        ReportOutlineText outline = ReportOutlineText::Parse(lines);
        outline.comments = {QStringLiteral("Jugada #3"), QStringLiteral("Otra #4"), QStringLiteral("Y  #5")};
        ASSERT_TRUE(WriteOutlineFile(s.path, outline.Lines()));
    }
    QPlainTextEdit *memo = s.Comments();
    ASSERT_EQ(memo->toPlainText(), "Jugada #3\nOtra #4\nY  #5");
    // "Jugada " and "Otra" deleted, and "Y" of the last.
    const auto deleteFront = [memo](int line, int count) {
        QTextCursor cursor(memo->document()->findBlockByNumber(line));
        memo->setTextCursor(cursor);
        for (int i = 0; i < count; ++i)
            Key(memo, Qt::Key_Delete);
    };
    memo->setFocus();
    deleteFront(0, 7);
    deleteFront(1, 4);
    deleteFront(2, 1);
    const QString shown = memo->toPlainText();
    ASSERT_EQ(shown, "#3\n #4\n  #5");
    s.Close();
    EXPECT_EQ(s.Stored(), shown) << "read from disk";
    EXPECT_EQ(s.Comments()->toPlainText(), shown) << "opened again";
}

TEST(TextKeptAsShown, ReportComments)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownCommentsChild.ReportComments");
}
