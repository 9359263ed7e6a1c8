// What a field of the reports side shows is what its file keeps: the text
// fields of the reports window whose text goes into the report's files, given
// text every way a person gives it (typed, Ctrl+V, Shift+Insert, the middle
// button's paste, a drop), a character the file cannot hold refused on the
// way and more typed after, then left every way the window is left (its
// slide view shown, a message box in between, the window closed); the file is
// read from disk after each. On a real window system, where the middle
// button pastes the X selection and the boxes and notices are real windows.
#include "TextKeptAsShown.h"

#include "reports/ReportOutline.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"

#include <QDir>
#include <QFileInfo>

using namespace journey;

namespace {

// A report on the club's analysed match, made on the reports desk.
struct Report {
    Club club;
    TForm_Informe1 *r = nullptr;
    QString name = QStringLiteral("Presion alta"); // as the desk lists it now
    QString folder, suffix;

    void Begin()
    {
        // The analysis closed beside it: the report has the whole place,
        // with its general-data page and its own close button.
        ReportOnANewAnalysis(club, name);
        r = Form_Informe1;
        ASSERT_FALSE(Form_Lumo->isVisible());
        folder = r->CurrentReportFolder;
        suffix = QFileInfo(r->CurrentOutlinePath).suffix();
    }

    // The report in front, on its general-data page.
    void Front()
    {
        if (!r->isVisible())
            OpenReportFromDesk(name);
        ASSERT_TRUE(r->isVisible());
        if (!r->Panel_DatosGenerales->isVisible())
            Click(r->Btn_Informe_Info2);
        ASSERT_TRUE(r->Panel_DatosGenerales->isVisible());
    }

    // The outline as its file on disk holds it (the one outline file of the
    // report's folder, whatever its name now).
    ReportOutlineText Stored() const
    {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.") + suffix}, QDir::Files);
        QStringList lines;
        if (files.size() != 1 || !ReadOutlineFile(folder + files[0], &lines))
            return {};
        return ReportOutlineText::Parse(lines);
    }
    QString StoredName() const
    {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.") + suffix}, QDir::Files);
        return files.size() == 1 ? QFileInfo(files[0]).completeBaseName() : QStringLiteral("(%1 files)").arg(files.size());
    }

    void Close()
    {
        Click(r->BtnFormMax);
        ASSERT_FALSE(r->isVisible());
        name = StoredName();
    }

    // The report's other view shown: its slides.
    void SlideView()
    {
        Click(r->Btn_Informe_Diapo2);
        ASSERT_FALSE(r->Panel_DatosGenerales->isVisible());
    }

    // The window's ways out: the report is written when the window closes
    // (its one save command), and by its autosave.
    std::vector<WayOut> WaysOut(bool keeps = true)
    {
        return {
            {"the slide view shown, then the window closed",
             [this] {
                 SlideView();
                 Close();
             },
             keeps},
            {"a message box in between, then the window closed",
             [this] {
                 BoxInBetween();
                 Close();
             },
             keeps},
            {"the window closed", [this] { Close(); }, keeps},
        };
    }
};

} // namespace

// The report's comments and author; and its file name, which Enter
// renames the outline file with, while any other way out of its editor
// closes it without renaming (the old name shows again).
TEST(DISABLED_TextKeptAsShownReportsChild, ReportWindow)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Report s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    TForm_Informe1 *r = s.r;
    std::vector<FieldCase> fields = {
        {"comments",
         [&s, r]() -> QWidget * {
             s.Front();
             Click(r->Memo_InformeComentarios->viewport());
             return r->Memo_InformeComentarios;
         },
         [&s] { return s.Stored().comments.join(u'\n'); }},
        {"author",
         [&s, r]() -> QWidget * {
             s.Front();
             Click(r->Panel_AutorInformeTecnico);
             return r->Edit_AutorInformeTecnico->isVisible() ? r->Edit_AutorInformeTecnico : nullptr;
         },
         [&s] { return s.Stored().header.author; }},
    };
    // The comments are the outline's last lines, kept as they are.
    fields[0].asKept = AsShown;
    TryAll(fields, s.WaysOut());

    const FieldCase fileName{"file name",
                             [&s, r]() -> QWidget * {
                                 s.Front();
                                 Click(r->Panel_FileInformeTecnico);
                                 return r->Edit_FileInformeTecnico->isVisible() ? r->Edit_FileInformeTecnico : nullptr;
                             },
                             [&s] { return s.StoredName(); }};
    std::vector<WayOut> ways = s.WaysOut(false);
    ways.insert(ways.begin(), WayOut{"Enter", [&s, r] {
                                         Key(r->Edit_FileInformeTecnico, Qt::Key_Return);
                                         EXPECT_FALSE(r->Edit_FileInformeTecnico->isVisible());
                                         EXPECT_EQ(r->Panel_FileInformeTecnico->text(), s.StoredName());
                                         s.Close();
                                     }});
    TryAll({fileName}, ways);
}

TEST(TextKeptAsShown, ReportWindow)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownReportsChild.ReportWindow");
}

namespace {
// The name the outline file of the report the wizard made last holds on
// disk, "(none)" before any.
QString NewestReportName()
{
    const QString path = Form_Informe1->CurrentOutlinePath;
    QStringList lines;
    return !path.isEmpty() && ReadOutlineFile(path, &lines) ? QFileInfo(path).completeBaseName() : QStringLiteral("(none)");
}
} // namespace

// The new-report wizard's report name, which names the report's outline
// file: a game plan between two teams typed in, from the reports desk.
// "Finalizar" makes the report; "Cancelar" and the window closed make none.
TEST(DISABLED_TextKeptAsShownReportsChild, NewReportWizard)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    BoxAnswerer answers;
    TFormConfig *w = nullptr;
    // The desk's new-report tile (its "+" once reports are listed), the
    // report made before closed first.
    const auto open = [] {
        if (Form_Informe1->isVisible())
            Click(Form_Informe1->BtnFormMax);
        Click(Form2->Btn_Aplic_PlanJuego2);
        ReportsDesk *desk = Form2->Desk_Informes;
        Click(desk->Panel_Cargar_IT_00->isVisible() ? static_cast<QWidget *>(desk->Image_Cargar_IT_00)
                                                    : static_cast<QWidget *>(Form2->Btn_Mas));
    };
    const std::vector<FieldCase> fields = {
        {"report name",
         [&w]() -> QWidget * {
             Click(w->Btn_TipoMULTIMEDIA);
             Click(w->Btn_Informe_PlanJuego2);
             const QString teams[] = {QStringLiteral("Atletico Sur"), QStringLiteral("Real Norte")};
             ClickLabel *sides[] = {w->Image_Icono1_NuevoIT, w->Image_Icono2_NuevoIT};
             for (int i = 0; i < 2; ++i) {
                 // The chooser of the side before may still close under this
                 // click; a person clicks again.
                 for (int attempt = 0; attempt < 2 && !w->FCB_ELocalVisit->isVisible(); ++attempt)
                     Click(sides[i]);
                 if (!w->FCB_ELocalVisit->isVisible()) {
                     ADD_FAILURE() << "no team chooser " << i;
                     return nullptr;
                 }
                 QTest::keyClicks(w->FCB_ELocalVisit->lineEdit(), teams[i]);
                 Key(w->FCB_ELocalVisit->lineEdit(), Qt::Key_Return);
             }
             if (!w->Edit_Name_Informe->isVisible()) {
                 ADD_FAILURE() << "no name field: " << sides[0]->text().toStdString() << "/" << sides[1]->text().toStdString();
                 return nullptr;
             }
             // The team chooser's list has just closed: the keyboard comes
             // back to the wizard before a person's click goes on.
             if (!WaitInFront(w))
                 ADD_FAILURE() << "the wizard never had the keyboard back";
             Click(w->Edit_Name_Informe);
             return w->Edit_Name_Informe;
         },
         NewestReportName},
    };
    const auto finish = [&w] {
        Hover(w->BitBtnFinalizarNuevoIT);
        Click(w->BitBtnFinalizarNuevoIT);
    };
    const std::vector<WayOut> ways = {
        {"Finalizar", finish},
        {"a message box in between, then Finalizar",
         [finish] {
             BoxInBetween();
             finish();
         }},
        {"Cancelar", [&w] { Click(w->Btn_CancelarNuevoPlaylist); }, false},
        {"the window closed", [&w] { w->close(); }, false},
    };
    TryAllInADialog<TFormConfig>(open, w, fields, ways);
}

TEST(TextKeptAsShown, NewReportWizard)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownReportsChild.NewReportWizard");
}
