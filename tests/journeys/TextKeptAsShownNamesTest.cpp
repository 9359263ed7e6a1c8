// What a name field shows is the name of what it makes: the sign-in's new
// profile, team and season names, which name folders and files and go into
// the records, given text every way a person gives it (typed, Ctrl+V,
// Shift+Insert, the middle button's paste, a drop), a character the files
// cannot hold refused on the way and more typed after, then left every way
// the sign-in is left (its Enter or "Nuevo", a message box in between, the
// window closed); the data folder is read from disk after each. What a
// folder name or a record cannot hold is refused with the reason, never
// left out quietly. The same for the reports window's match date and a
// slide's title, its outline file read after each way the window is left. On a real window system, where the middle button pastes
// the X selection and the boxes and notices are real windows.
#include "TextKeptAsShown.h"

#include "options/UnitOptions.h"
#include "reports/ReportOutline.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace journey;

namespace {

// The folders of `folder` made since `Mark`, each holding its own file
// (`suffix`), as "name" ("a|b" for more than one, "" for none).
struct MadeFolders {
    QString folder, suffix;
    QSet<QString> known;

    QStringList Now() const { return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden); }
    void Mark()
    {
        const QStringList now = Now();
        known = QSet<QString>(now.begin(), now.end());
    }
    QString Made() const
    {
        QStringList made;
        for (const QString &name : Now())
            if (!known.contains(name))
                made << (QFileInfo(folder + name + u'/' + name + suffix).isFile() ? name : name + QStringLiteral(" (no file)"));
        return made.join(u'|');
    }
};

// The sign-in dialog, opened from the start page for each case.
struct SignIn {
    TFormSujetos *d = nullptr; // while it shows
    MadeFolders users, teams;
    int made = 0;

    void Begin()
    {
        users = {Program().DataRoot + QStringLiteral("Users/"), QStringLiteral(".usr"), {}};
        teams = {Program().DataRoot + QStringLiteral("Teams/"), QStringLiteral(".tam"), {}};
        ScriptedMessages boxes(QMessageBox::Ok);
        Click(Form2->ImageESP2->isVisible() ? Form2->ImageESP2 : Form2->ImageESP1);
        Click(Form2->BitBtnIni);
        ASSERT_TRUE(FormTransparent->Panel_InfoNovedades->isVisible()) << "the news come first";
        Click(FormTransparent->BitBtnAceptarNovedades);
    }
    static void Open() { Click(Form2->BitBtnIni); }

    // Enter in the new profile's field: the new profile opens its options.
    void MakeProfile() const
    {
        EXPECT_TRUE(InModal<TForm_Options>([this] { Key(d->Edit_Nuevo_UsuarioEquipo, Qt::Key_Return); },
                                           [](TForm_Options *o) { o->reject(); }))
            << "the new profile's options never came";
    }

    QWidget *NewProfile()
    {
        users.Mark();
        Click(d->Btn_NuevoUsuario->isVisible() ? d->Btn_NuevoUsuario : d->Btn_MasUsuario);
        Click(d->Edit_Nuevo_UsuarioEquipo);
        return d->Edit_Nuevo_UsuarioEquipo->isVisible() ? d->Edit_Nuevo_UsuarioEquipo : nullptr;
    }

    // The new team-season's fields, a profile chosen first; `other` given
    // the name of a pair not made yet.
    QWidget *NewTeamSeason(QLineEdit *TFormSujetos::*field, QLineEdit *TFormSujetos::*other, const QString &name)
    {
        if (d->LabelMiniPanel_Usuario->text().isEmpty()) {
            NewProfile();
            Type(d->Edit_Nuevo_UsuarioEquipo, QStringLiteral("Analista %1").arg(++made));
            MakeProfile();
        }
        if (!d->Edit_Nuevo_EquipoTemp->isVisible())
            Click(d->Btn_MasCompetic);
        if (!(d->*field)->isVisible())
            return nullptr;
        teams.Mark();
        Click(d->*other);
        Type(d->*other, name);
        Click(d->*field);
        return d->*field;
    }

    void New() const
    {
        EXPECT_TRUE(d->BtnNuevoEquipoTemp->isVisible() && d->BtnNuevoEquipoTemp->isEnabled());
        Click(d->BtnNuevoEquipoTemp);
    }

    // Ways out of the sign-in: `make` (Enter, "Nuevo"), a message box in
    // between then `make`, the window closed (nothing made).
    std::vector<WayOut> WaysOut(std::function<void()> make)
    {
        return {
            {"made", make},
            {"a message box in between, then made",
             [make] {
                 BoxInBetween();
                 make();
             }},
            {"the window closed", [this] { d->close(); }, false},
        };
    }
};

} // namespace

TEST(DISABLED_TextKeptAsShownNamesChild, SignInNames)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    SignIn s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;

    const FieldCase profile{"new profile", [&s] { return s.NewProfile(); }, [&s] { return s.users.Made(); }};
    TryAllInADialog<TFormSujetos>(SignIn::Open, s.d, {profile}, s.WaysOut([&s] { s.MakeProfile(); }));

    const auto teamOf = [&s](bool season) {
        return [&s, season] {
            const QString made = s.teams.Made();
            return made.isEmpty() || made.contains(u'|') ? made
                   : season ? TeamSeasonPlace::SeasonOf(made) : TeamSeasonPlace::TeamOf(made);
        };
    };
    int seasons = 0;
    const std::vector<FieldCase> pair = {
        {"new team",
         [&s] {
             return s.NewTeamSeason(&TFormSujetos::Edit_Nuevo_EquipoTemp, &TFormSujetos::Edit_Nuevo_TempEquipo,
                                    QStringLiteral("2026-2027"));
         },
         teamOf(false)},
        // A season is digits and hyphens; each case's team is new.
        Shaped({"new season",
                [&s, &seasons] {
                    return s.NewTeamSeason(&TFormSujetos::Edit_Nuevo_TempEquipo, &TFormSujetos::Edit_Nuevo_EquipoTemp,
                                           QStringLiteral("Club %1").arg(++seasons));
                },
                teamOf(true)},
               [](int n) { return QStringLiteral("%1-%2").arg(2000 + n).arg(2001 + n); }),
    };
    TryAllInADialog<TFormSujetos>(SignIn::Open, s.d, pair, s.WaysOut([&s] { s.New(); }));
}

TEST(TextKeptAsShownNames, SignInNames)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownNamesChild.SignInNames");
}

// What a folder name or its record cannot hold, and a leading "." (a hidden
// folder, or one leading out of the data folder), however it comes, is
// refused whole with its reason, not left out quietly; nothing is made
// outside the program's folders.
TEST(DISABLED_TextKeptAsShownNamesChild, SignInNamesRefuseWhatANameCannotHold)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    SignIn s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    const QString names = LangText[9994], dot = LangText[9995];
    struct Case {
        const char *field, *entered, *typedKeeps;
        QString told;
    } const cases[] = {
        {"Edit_Nuevo_UsuarioEquipo", "Real/Madrid", "RealMadrid", names.arg(QStringLiteral("/"))},
        {"Edit_Nuevo_UsuarioEquipo", "../Equipo", "Equipo", names.arg(QStringLiteral("/")) + u'\n' + dot},
        {"Edit_Nuevo_UsuarioEquipo", ".oculto", "oculto", dot},
        {"Edit_Nuevo_EquipoTemp", "Club: Sur|B", "Club SurB", names.arg(QStringLiteral(": |"))},
        {"Edit_Nuevo_EquipoTemp", "2;1 & más", "21  más", names.arg(QStringLiteral("; &"))},
        {"Edit_Nuevo_TempEquipo", "2026/2027", "20262027", names.arg(QStringLiteral("/"))},
    };
    for (const Case &c : cases)
        for (const WayIn &in : kWaysIn) {
            SCOPED_TRACE(std::string(c.field) + " " + c.entered + ", " + in.name);
            const bool shown = InModal<TFormSujetos>(SignIn::Open, [&](TFormSujetos *d) {
                s.d = d;
                QLineEdit *TFormSujetos::*other = &TFormSujetos::Edit_Nuevo_TempEquipo;
                QWidget *field = QLatin1String(c.field) == QLatin1String("Edit_Nuevo_UsuarioEquipo") ? s.NewProfile()
                                 : QLatin1String(c.field) == QLatin1String("Edit_Nuevo_EquipoTemp")
                                     ? s.NewTeamSeason(&TFormSujetos::Edit_Nuevo_EquipoTemp, other, QStringLiteral("2030-2031"))
                                     : s.NewTeamSeason(other, &TFormSujetos::Edit_Nuevo_EquipoTemp, QStringLiteral("Club"));
                ASSERT_NE(field, nullptr);
                ASSERT_EQ(field->objectName(), QLatin1String(c.field));
                const QString before = TextOf(field);
                const QStringList top = QDir(Program().DataRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
                in.enter(field, QString::fromUtf8(c.entered));
                ASSERT_EVENTUALLY(d->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
                EXPECT_EQ(d->findChild<QMessageBox *>(QStringLiteral("Notice"))->text(), c.told);
                const bool typed = QLatin1String(in.name) == QLatin1String("typed");
                EXPECT_EQ(TextOf(field), typed ? QString::fromUtf8(c.typedKeeps) : before);
                d->findChild<QMessageBox *>(QStringLiteral("Notice"))->close();
                // Whatever the field keeps is what a folder is made with, in
                // its own place.
                if (const QString kept = TextOf(field); field == d->Edit_Nuevo_UsuarioEquipo && !kept.isEmpty()) {
                    s.MakeProfile();
                    EXPECT_EQ(s.users.Made(), kept);
                }
                EXPECT_EQ(QDir(Program().DataRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), top);
                d->close();
            });
            s.d = nullptr;
            ASSERT_TRUE(shown);
        }
}

TEST(TextKeptAsShownNames, SignInNamesRefuseWhatANameCannotHold)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownNamesChild.SignInNamesRefuseWhatANameCannotHold");
}

namespace {

// A report on the club's analysed match, made on the reports desk, the
// analysis closed beside it; written when its window closes (its save).
struct Report {
    Club club;
    TForm_Informe1 *r = nullptr;
    QString name = QStringLiteral("Presion alta");
    QString slide; // the file of the slide whose title is edited

    void Begin()
    {
        ReportOnANewAnalysis(club, name);
        r = Form_Informe1;
        ASSERT_FALSE(Form_Lumo->isVisible());
        // A section with two slides, each named as proposed.
        SlideView();
        r->TV_Esquema->SetSelected(r->TV_Esquema->Items()->GetFirstNode());
        Key(r->TV_Esquema, Qt::Key_Insert);
        CommitOutlineLabel(r);
        for (int i = 0; i < 2; ++i) {
            Key(r->TV_Esquema, Qt::Key_Insert, Qt::ShiftModifier);
            CommitOutlineLabel(r);
        }
        ASSERT_GE(Slides().size(), 2);
    }

    void Shown()
    {
        if (!r->isVisible())
            OpenReportFromDesk(name);
        ASSERT_TRUE(r->isVisible());
    }
    void GeneralData()
    {
        Shown();
        if (!r->Panel_DatosGenerales->isVisible())
            Click(r->Btn_Informe_Info2);
    }
    void SlideView()
    {
        Click(r->Btn_Informe_Diapo2);
        ASSERT_FALSE(r->Panel_DatosGenerales->isVisible());
    }
    void Close()
    {
        Click(r->BtnFormMax);
        ASSERT_FALSE(r->isVisible());
    }

    ReportOutlineText Stored() const
    {
        QStringList lines;
        return ReadOutlineFile(r->CurrentOutlinePath, &lines) ? ReportOutlineText::Parse(lines) : ReportOutlineText{};
    }
    QString StoredTitle() const
    {
        for (const QStringList &row : Stored().slides)
            if (row.value(dcFile) == slide)
                return row.value(dcTexto);
        return QStringLiteral("(no slide %1)").arg(slide);
    }

    // The outline's slides (not the cover's), in order.
    QList<RichTreeNode *> Slides() const
    {
        QList<RichTreeNode *> slides;
        for (RichTreeNode *node : r->TV_Esquema->Items()->Nodes())
            if (node->Level() > 0 && r->TV_EsquemaEditing(node))
                slides << node;
        return slides;
    }
    void Choose(RichTreeNode *node) const
    {
        const QModelIndex at = r->TV_Esquema->Items()->IndexOf(node);
        r->TV_Esquema->scrollTo(at);
        Click(r->TV_Esquema->viewport(), Qt::LeftButton, {}, r->TV_Esquema->visualRect(at).center());
    }

    // The last slide's title open for editing: the slide chosen, then its
    // label opened (as a second click on the chosen slide opens it).
    QWidget *Title()
    {
        Shown();
        if (r->Panel_DatosGenerales->isVisible())
            SlideView();
        r->TV_Esquema->FullExpand();
        const QList<RichTreeNode *> slides = Slides();
        if (slides.size() < 2) {
            ADD_FAILURE() << "the report has " << slides.size() << " slides";
            return nullptr;
        }
        Choose(slides.last());
        slide = r->HG_Diapos.Cell(dcFile, int(slides.last()->Data()));
        r->TV_Esquema->EditText(slides.last());
        for (QLineEdit *e : r->TV_Esquema->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
};

} // namespace

// The reports window's match date on its general-data page (a date's
// shape) and a slide's title edited in place in its outline, each left
// every way the window is left.
TEST(DISABLED_TextKeptAsShownNamesChild, ReportDateAndSlideTitle)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    Report s;
    ASSERT_NO_FATAL_FAILURE(s.Begin());
    BoxAnswerer answers;
    TForm_Informe1 *r = s.r;
    const std::vector<WayOut> ways = {
        {"the slide view shown, then the window closed",
         [&s] {
             if (s.r->Panel_DatosGenerales->isVisible())
                 s.SlideView();
             s.Close();
         }},
        {"another slide chosen, then the window closed",
         [&s] {
             if (s.r->Panel_DatosGenerales->isVisible())
                 s.SlideView();
             const QList<RichTreeNode *> slides = s.Slides();
             ASSERT_GE(slides.size(), 2);
             s.Choose(slides.first());
             s.Close();
         }},
        {"a message box in between, then the window closed",
         [&s] {
             BoxInBetween();
             s.Close();
         }},
        {"the window closed", [&s] { s.Close(); }},
    };
    const std::vector<FieldCase> fields = {
        Shaped({"match date",
                [&s, r]() -> QWidget * {
                    s.GeneralData();
                    Click(r->Panel_Fecha);
                    return r->Edit_FechaCompeti->isVisible() ? r->Edit_FechaCompeti : nullptr;
                },
                [&s] { return s.Stored().header.matchDate; }},
               [](int n) { return QStringLiteral("%1/10/2026").arg(n % 28 + 1, 2, 10, QLatin1Char('0')); }),
        {"slide title", [&s] { return s.Title(); }, [&s] { return s.StoredTitle(); }},
    };
    TryAll(fields, ways);

    // The outline record's separator, however it comes, is refused whole
    // with its reason, not left out of the stored title.
    for (const WayIn &in : kWaysIn) {
        SCOPED_TRACE(in.name);
        QWidget *title = s.Title();
        ASSERT_NE(title, nullptr);
        const QString before = TextOf(title);
        in.enter(title, QStringLiteral("2;1"));
        ASSERT_EVENTUALLY(r->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
        EXPECT_EQ(r->findChild<QMessageBox *>(QStringLiteral("Notice"))->text(), LangText[9956].arg(QStringLiteral(";")));
        const bool typed = QLatin1String(in.name) == QLatin1String("typed");
        EXPECT_EQ(TextOf(title), typed ? QStringLiteral("21") : before);
        const QString shown = TextOf(title);
        Key(title, Qt::Key_Return);
        s.Close();
        EXPECT_EQ(s.StoredTitle(), shown);
    }
}

TEST(TextKeptAsShownNames, ReportDateAndSlideTitle)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownNamesChild.ReportDateAndSlideTitle");
}

namespace {
// The variables files of the signed-in profile's folder, without their
// ".var", made since `Mark`.
struct VariablesFiles {
    QSet<QString> known;
    static QString Folder() { return Program().DataRoot + QStringLiteral("Users/") + Program().CurrentUserName + u'/'; }
    static QStringList Now()
    {
        QStringList names;
        for (const QFileInfo &file : QDir(Folder()).entryInfoList({QStringLiteral("*.var")}, QDir::Files | QDir::Hidden))
            names << file.completeBaseName();
        return names;
    }
    void Mark()
    {
        const QStringList now = Now();
        known = QSet<QString>(now.begin(), now.end());
    }
    QString Made() const
    {
        QStringList made;
        for (const QString &name : Now())
            if (!known.contains(name))
                made << name;
        return made.join(u'|');
    }
};
} // namespace

// The variables editor's new-file name, which names the variables file:
// the file made, and listed in the file box, has the name shown. Enter or
// "Aceptar" makes it; closed, the window makes none.
TEST(DISABLED_TextKeptAsShownNamesChild, VariablesFileName)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    BoxAnswerer answers;
    VariablesFiles files;
    TFormConfig *w = nullptr;
    const FieldCase name{"variables file name",
                         [&w, &files]() -> QWidget * {
                             files.Mark();
                             Click(w->Btn_NewFileVar);
                             return w->Edit_Nuevo_ArchivoVar->isVisible() ? w->Edit_Nuevo_ArchivoVar : nullptr;
                         },
                         [&w, &files] {
                             const QString made = files.Made();
                             // Listed as made.
                             if (!made.isEmpty() && w && w->FCB_File_Var->findText(made) < 0)
                                 return made + QStringLiteral(" (not listed)");
                             return made;
                         }};
    const auto enter = [&w] { Key(w->Edit_Nuevo_ArchivoVar, Qt::Key_Return); };
    const std::vector<WayOut> ways = {
        {"Enter", enter},
        {"a message box in between, then Enter",
         [enter] {
             BoxInBetween();
             enter();
         }},
        {"Aceptar", [&w] { Click(w->BitBtnAceptarS); }},
    };
    const bool tools = InModal<TForm_Options>([] { Form2->OpenOptionsPage(8, 0); }, [&](TForm_Options *o) {
        TryAllInADialog<TFormConfig>([o] { Click(o->Btn_EditorVariables); }, w, {name}, ways);
        // What a file name cannot hold, and a leading ".", however it comes,
        // is refused whole with its reason, not left out quietly.
        const struct {
            const char *entered, *typedKeeps;
            QString told;
        } refused[] = {
            {"Plan/2026", "Plan2026", LangText[9994].arg(QStringLiteral("/"))},
            {".oculto", "oculto", LangText[9995]},
        };
        for (const auto &c : refused)
            for (const WayIn &in : kWaysIn) {
                SCOPED_TRACE(std::string(c.entered) + ", " + in.name);
                const bool shown = InModal<TFormConfig>([o] { Click(o->Btn_EditorVariables); }, [&](TFormConfig *setUp) {
                    w = setUp;
                    QWidget *field = name.open();
                    ASSERT_NE(field, nullptr);
                    const QString before = TextOf(field);
                    in.enter(field, QString::fromUtf8(c.entered));
                    ASSERT_EVENTUALLY(setUp->findChild<QMessageBox *>(QStringLiteral("Notice")), 5000);
                    EXPECT_EQ(setUp->findChild<QMessageBox *>(QStringLiteral("Notice"))->text(), c.told);
                    const bool typed = QLatin1String(in.name) == QLatin1String("typed");
                    EXPECT_EQ(TextOf(field), typed ? QString::fromUtf8(c.typedKeeps) : before);
                    setUp->reject();
                });
                w = nullptr;
                ASSERT_TRUE(shown);
            }
        o->reject();
    });
    EXPECT_TRUE(tools);
}

TEST(TextKeptAsShownNames, VariablesFileName)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownNamesChild.VariablesFileName");
}
