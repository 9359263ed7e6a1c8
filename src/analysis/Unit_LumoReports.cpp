// The analysis window's report bridge: the set-up window's template page
// filled with the report templates of a kind and subtype, and a new report
// created from the new-report wizard's values, beside the analysis window
// when matches are analysed.
#include "analysis/Unit_Lumo.h"

#include "app/ErrorLog.h"
#include "app/FolderMessages.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "platform/ClickLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "reports/ReportFiles.h"
#include "reports/ReportsDesk.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

#include <cmath>
#include <optional>

namespace {

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A flat panel's style sheet with the background `colour` (its border kept).
void SetPanelBackground(QFrame *panel, const QColor &colour)
{
    static const QRegularExpression background(QStringLiteral("background:[^;}]*"));
    QString sheet = panel->styleSheet();
    if (sheet.contains(background))
        sheet.replace(background, QStringLiteral("background:") + colour.name());
    else
        sheet = QStringLiteral("QFrame#%1{background:%2;}").arg(panel->objectName(), colour.name());
    panel->setStyleSheet(sheet);
}

// The template's first slide beside its outline file.
QString FirstSlideOf(const QString &outlinePath)
{
    return QFileInfo(outlinePath).absolutePath() + QStringLiteral("/D0001.dps");
}
} // namespace

// ---------------------------------------------------------------- template page

void TForm_Lumo::ListReportTemplates(int kind, int subtype)
{
    if (!FormConfig || !MainWindow())
        return;
    // The template list is kept by the reports desk: built here if not shown yet.
    MainWindow()->EnsureReportsDesk();
    TFormConfig *setup = FormConfig;
    QStringList &lines = MainWindow()->Desk_Informes->Memo_Files_Playlist;
    lines.clear();
    if ((kind == 1 || kind == 2) && subtype >= 1 && subtype <= 4)
        ListReportFiles(Program().DataRoot + QStringLiteral("Users/Templates"),
                        (kind == 1 ? QStringLiteral(".pl") : QStringLiteral(".im")) + QString::number(subtype), lines);
    QFrame *strip = setup->Panel2_Nuevo_Cargar_Playlist;
    strip->move(0, strip->y());
    if (lines.isEmpty()) {
        setup->Btn_NuevoPlaylistClick();
        return;
    }

    SetPanelBackground(setup->Panel_Nuevo_Cargar_Playlist, Qt::white);
    SetPanelBackground(strip, Qt::white);
    setup->Label_NuevoPlaylist->setText(LangText[8556]);
    setup->Btn_NuevoPlaylist->setToolTip(kind == 1 ? LangText[8557]
                                                   : LangText[8558]);
    setup->Btn_NuevoPlaylist->setIcon((kind == 1 ? setup->Btn_TipoPLAYLIST : setup->Btn_TipoMULTIMEDIA)->icon());
    const bool scroll = lines.size() != 1;
    setup->Btn_MoverIzda_CargarPL->setVisible(scroll);
    setup->Btn_MoverDcha_CargarPL->setVisible(scroll);

    // The first preview. Without its first slide the picture, size and place
    // stay, but it still names this template: choosing it must never take a
    // template listed by an earlier run.
    QFrame *first = setup->Panel_CargarPL_01;
    DiagramView *firstCanvas = setup->SG_CargarPL_01;
    ClickLabel *firstLabel = setup->Label_CargarPL_01;
    const QString firstPath = ReportPathOf(lines.at(0));
    firstLabel->setText(QFileInfo(firstPath).completeBaseName());
    firstLabel->setProperty("Hint", lines.at(0));
    first->setToolTip(lines.at(0));
    if (!QFileInfo::exists(FirstSlideOf(firstPath))) {
        firstCanvas->Graph().Clear();
    } else {
        const QSize page = ReportsDesk::LoadPreview(firstCanvas, firstPath);
        firstCanvas->setToolTip(LangText[9784]);
        if (page.width() > 0 && page.height() > 0) {
            const int zoom = (first->height() - 2) * 100 / page.height();
            firstCanvas->Graph().SetZoom(zoom);
            firstCanvas->resize(int(std::lround(zoom * page.width() / 100.0)),
                                int(std::lround(zoom * page.height() / 100.0)));
            first->resize(firstCanvas->width() + 2, firstCanvas->height() + 2);
        }
        QToolButton *blank = setup->Btn_NuevoPlaylist;
        blank->setGeometry(blank->x(), (strip->height() - first->height()) / 2, first->width(), first->height());
        setup->Label_NuevoPlaylist->setGeometry(blank->x(), blank->y() + blank->height() + 2, blank->width(),
                                                setup->Label_NuevoPlaylist->height());
        first->move(3 * blank->x() + blank->width(), blank->y());
        firstLabel->setGeometry(first->x(), setup->Label_NuevoPlaylist->y(), first->width(), firstLabel->height());
    }

    // The previews of an earlier run.
    const QObjectList children = strip->children();
    for (QObject *child : children) {
        const bool preview = (qobject_cast<QLabel *>(child) || qobject_cast<QFrame *>(child)) && TagOf(child) > 1;
        if (preview)
            delete child;
    }
    // A shorter list than before leaves no empty strip to scroll through.
    strip->resize(qMax(setup->Panel_Nuevo_Cargar_Playlist->width(), first->x() + first->width() + 10), strip->height());

    const QString firstSheet = first->styleSheet();
    const QString firstName = first->objectName();
    for (int r = 1; r < lines.size(); ++r) {
        const QString number = TwoDigits(r + 1);
        const QString path = ReportPathOf(lines.at(r));
        auto *panel = new QFrame(strip);
        panel->setObjectName(QStringLiteral("Panel_CargarPL_") + number);
        panel->setStyleSheet(QString(firstSheet).replace(firstName, panel->objectName()));
        panel->setProperty("BorderColor", first->property("BorderColor"));
        panel->setGeometry((r + 1) * (first->width() + 16) + 8, first->y(), first->width(), first->height());
        panel->setToolTip(lines.at(r));
        SetTag(panel, r + 1);
        strip->resize(qMax(strip->width(), panel->x() + panel->width() + 10), strip->height());

        auto *canvas = new DiagramView(panel);
        canvas->setObjectName(QStringLiteral("SG_CargarPL_") + number);
        canvas->setGeometry(1, 1, firstCanvas->width(), firstCanvas->height());
        ReportsDesk::LoadPreview(canvas, path);
        canvas->Graph().SetZoom(firstCanvas->Graph().Zoom());
        canvas->setToolTip(LangText[9784]);

        auto *label = new ClickLabel(strip);
        label->setObjectName(QStringLiteral("Label_CargarPL_") + number);
        SetTag(label, r + 1);
        label->setText(QFileInfo(path).completeBaseName());
        label->setGeometry(panel->x(), panel->y() + panel->height() + 2, panel->width(), firstLabel->height());
        label->setFixedSize(label->size());
        label->setAlignment(Qt::AlignCenter);
        label->setFont(firstLabel->font());
        label->setPalette(firstLabel->palette());
        label->setProperty("Hint", lines.at(r));
        setup->ConnectTemplateCard(canvas, label);

        panel->show();
        canvas->show();
        canvas->raise();
        label->show();
    }
}

// ---------------------------------------------------------------- new report

void TForm_Lumo::PlaceReportHeaderButtons()
{
    // Only a report beside a shown analysis gives its window buttons and its
    // general-data mode up: once this window is gone (a layout or a resize it
    // still gets on its way), or while it is not laid out beside the report,
    // the report keeps them.
    if (TForm_Informe1 *report = Form_Informe1.Existing())
        report->FollowAnalysisWindow();
}

void TForm_Lumo::StandAlone()
{
    // A closed analysis is laid out when it is loaded again.
    if (!isVisible() || (WorkspaceLayout != 8 && WorkspaceLayout != 9))
        return;
    if (MainWindow())
        setGeometry(QRect(MainWindowWidget()->geometry().topLeft(), MainWindowWidget()->size()));
    ArrangeWorkspace(0);
    // Beside the report the window only searches: its search layout again,
    // now with the timeline the report's place held.
    if (TagOf(Panel_Menu_Lumo) == 1)
        Btn_AplicLumo_Buscar2Click();
}

bool TForm_Lumo::CreateTechnicalReport(const QString &folder, const QString &name, int kind, int subtype,
                                       const QString &addressee, const QDate &matchDate, const QString &home,
                                       const QString &away, const QString &competition, const QString &score,
                                       int matchCount)
{
    TForm_Informe1 *report = Form_Informe1;
    if (!report || !MainWindow())
        return false;
    // An unknown kind or subtype names no outline file: writing anyway would
    // overwrite the report opened last.
    const QString extension = ReportExtension(kind, subtype);
    if (extension.isEmpty()) {
        WriteLog(QStringLiteral("Exception: NINF1911 no report of kind %1, subtype %2").arg(kind).arg(subtype));
        return false;
    }
    // The report goes only into a folder of the team-season's reports, under
    // a name that is a single path part.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString reports = place.IsValid() ? place.Folder() + QStringLiteral("Report_DataBase") : QString();
    if (reports.isEmpty() || !IsValidPathName(name) || !FitsNameLength(name + extension)
        || !LiesInsideFolder(folder, reports)) {
        QApplication::beep();
        ShowMessage(MsgIcon::Warning, LangText[1113], LangText[1119]);
        return false;
    }

    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 18, this);
    // On every way out: the cover off and the workspace back.
    struct Restore {
        TForm_Lumo *w;
        std::optional<RedrawLockGuard> &lock;
        ~Restore()
        {
            lock.reset();
            TrimWorkingSet();
            w->Panel_HourGlass->hide();
            w->Panel2Lumo->show();
        }
    } restore{this, lock};

    bool created = false;
    try {
        report->ReportKind = kind;
        report->ReportSubtype = subtype;
        report->ReportDate = addressee;
        report->ReportHomeTeam = home;
        report->ReportAwayTeam = away;
        report->ReportCompetition = competition;

        const QString target = QDir::cleanPath(folder) + u'/';
        QString detail;
        const FolderFailure failure = MakeFolderPath(target, &detail);
        if (failure != FolderFailure::None) {
            WriteLog(QStringLiteral("Exception: NINF1912 ") + detail);
            ShowMessage(MsgIcon::Warning,
                        FolderFailureMessage(failure, QFileInfo(QDir::cleanPath(folder)).fileName(),
                                             QFileInfo(QDir::cleanPath(folder)).absolutePath(), detail),
                        LangText[1119]);
            return false;
        }

        if (isVisible()) {
            Panel_HourGlass->raise();
            Panel_HourGlass->show();
            Panel2Lumo->hide();
            PlaceReportHeaderButtons();
        }
        Program().ConfigMode = 10;
        if (FormConfig)
            FormConfig->ShowConfigMode(10);
        report->Panel_DatosGeneralesResize();

        report->CurrentReportFolder = target;
        report->CurrentOutlinePath = target + name + extension;
        report->Panel_FileInformeTecnico->setToolTip(report->CurrentOutlinePath);
        report->InitReportFromAnalysis(matchCount, score, competition, away, home, matchDate, addressee, subtype,
                                       kind);
        created = QFileInfo::exists(report->CurrentOutlinePath);

        const QRect main = MainWindowWidget()->geometry();
        report->setGeometry(main.x(), main.y(), matchCount > 0 ? main.width() * 3 / 4 : main.width(), main.height());
        report->Btn_Informe_Info2Click();
        report->Diapo_Disenyo->hide();
        report->lower();
        report->Tag = 0;
        report->show();
        report->raise();
        // The general-data page fills its file block only while it shows: the
        // new report's name, dates and counters, now that it does.
        report->ShowReportFileInfo();

        if (matchCount > 0) {
            const int left = report->width() + report->x() - 1;
            setGeometry(left, main.y(), main.width() + main.x() - left, main.height());
            Panel_HourGlass->raise();
            Panel_HourGlass->show();
            Panel_HourGlass->repaint();
            if (WorkspaceLayout != 8)
                ArrangeWorkspace(8);
            report->Btn_Informe_Diapo2Click();
            Btn_AplicLumo_Buscar2Click();
            show();
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: NINF1913 ") + QString::fromLocal8Bit(e.what()));
    }
    return created;
}
