#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "platform/ClickLabel.h"
#include "options/UnitOptions.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "formats/StandInDate.h"
#include "app/LanguageTable.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/TextFilters.h"
#include "widgets/WindowParts.h"
#include "pictures/ProceduralIcons.h"
#include "platform/SystemHelpers.h"
#include "teams/TeamLists.h"
#include "teams/TeamServices.h"
#include "teams/RivalTeams.h"
#include "teams/SeasonCalendar.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "teams/UserProfiles.h"
#include "platform/RedrawLock.h"
#include "reports/UnitInformes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

using namespace SujetosParts;

// ---------------------------------------------------------------- fixture

namespace {
// The rivals' files and the team-season's, after the page's fixture or
// competitions went into them. A file that could not be written keeps the
// page open with its work: the save said why, and the next "Aceptar"
// tries again.
bool SavedFixtureFiles(bool competitionsToo)
{
    Form_Datos->SaveModifiedRivalTeams();
    if (competitionsToo)
        SaveCompetitionsSection(Form_Datos->Memo_Temporal_Equipo, Form_Datos->HG_Competiciones);
    const bool rivals = !RivalChangesUnwritten(*Form_Datos, TForm_Datos::CurrentPlace());
    return Form_Datos->SaveTeamSeasonFileTelling(QStringLiteral("GCAL1144")) && rivals;
}
} // namespace

bool TFormSujetos::CommitFixture()
{
    const QString competition = FCB_Equipo->currentText();
    const QString home = FCB_ELocal->currentText(), away = FCB_EVisitante->currentText();
    // A day without a fixture, whose page was given none (no team, no
    // result, no observations) but changed the competition types: those
    // alone are kept, without a fixture nobody wanted.
    const bool noFixture = Form_Datos->HG_Competiciones.Tag != 0 && home.isEmpty() && away.isEmpty() && Edit_Resultado->text().trimmed().isEmpty()
                           && MemoGrupoSujetos->toPlainText().trimmed().isEmpty()
                           && SeasonCalendar::DayFixture(Form_Datos->Memo_Temporal_Equipo, m_fixtureOpenedOn).line < 0;
    if (noFixture) {
        KeepFixtureCrests();
        return SavedFixtureFiles(true);
    }
    if (competition.isEmpty()) {
        ShowMessage(MsgIcon::Information, LangText[9642],
                    LangText[1014]);
        FCB_Equipo->setFocus();
        return false;
    }
    if (home.isEmpty() || away.isEmpty()) {
        ShowMessage(MsgIcon::Information,
                    LangText[9643],
                    LangText[1014]);
        (home.isEmpty() ? FCB_ELocal : FCB_EVisitante)->setFocus();
        return false;
    }
    const QString day = FlatPanelSujetos->toolTip();
    // A fixture given a day that holds another replaces it only when the
    // user has said so.
    if (!FixtureDayFree(day))
        return false;
    TeamSeasonText &text = Form_Datos->Memo_Temporal_Equipo;
    const qsizetype tag = text.Lines.indexOf(TeamTags::CALEND.toString(), 20);
    if (tag >= 0) {
        // The fixture leaves the day the page was opened on (it may have
        // been given another day) and takes the day's place: a day holds
        // one fixture. The days' own records, never one that only mentions
        // the date.
        QStringList days{day};
        if (m_fixtureOpenedOn != day)
            days << m_fixtureOpenedOn;
        for (const QString &each : days) {
            const int old = text.DayFixtureLine(each);
            if (old > tag)
                text.Lines.removeAt(old);
        }
        text.Lines.insert(tag + 1, FixtureRecord(day));
        // The day holds this page's own fixture now: an "Aceptar" again
        // after a save that failed replaces it without asking.
        if (day != m_fixtureOpenedOn)
            m_replacedDay = day;
        if (Form_Datos->HG_Competiciones.Tag != 0)
            SaveCompetitionsSection(text, Form_Datos->HG_Competiciones);
        if (MainWindow() && MainWindow()->Desk_Calendario) {
            MainWindow()->Desk_Calendario->Redraw();
            if (!ParseDate(day).isValid())
                MainWindow()->Panel_Titulo_Temp->setToolTip(FormatDate(QDate::currentDate()));
            MainWindow()->Desk_Calendario->MarkSelectedDay();
            MainWindow()->Desk_Calendario->ShowCalendarEntry(0, MainWindow()->Panel_Titulo_Temp->toolTip());
        }
    }
    KeepFixtureCrests();
    return SavedFixtureFiles(false);
}

void TFormSujetos::KeepFixtureCrests()
{
    TextTable &teams = Form_Datos->HG_Equipos;
    for (auto it = m_fixtureCrests.cbegin(); it != m_fixtureCrests.cend(); ++it)
        if (const int row = teams.FindRow(TableStore::TeamName, it.key(), kFirstRivalRow); row >= kFirstRivalRow) {
            teams.SetCurrentRow(row);
            teams.SetCell(TableStore::TeamCrest, row, it.value());
            teams.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
        }
    m_fixtureCrests.clear();
}

QString TFormSujetos::FixtureRecord(const QString &day) const
{
    // A result of blanks only is no result.
    const QString result = Edit_Resultado->text().trimmed().isEmpty() ? QString() : Edit_Resultado->text();
    const QStringList fields = {day, QStringLiteral("0"), FCB_Equipo->currentText(), FCB_ELocal->currentText(),
                                FCB_EVisitante->currentText(), result, QStringLiteral("0"),
                                QStringLiteral("0"), MemoToDollarText(MemoGrupoSujetos)};
    return fields.join(u';') + u';';
}

// ---------------------------------------------------------------- fixture date

void TFormSujetos::FixtureDateClick()
{
    if (Mode() != 0 || !MainWindow())
        return;
    // Under the header, in its colours.
    const QColor header = Program().AccentColor.isValid() ? Program().AccentColor : QColor(0x00, 0xA5, 0xF4);
    CalendarIniFin->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar{background:%1;}"
                       "QCalendarWidget QToolButton{color:white;}")
            .arg(header.name()));
    // Days of the other months are drawn in the view's disabled text colour.
    if (auto *days = CalendarIniFin->findChild<QAbstractItemView *>()) {
        QPalette palette = days->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, LightenColor(header, 30));
        days->setPalette(palette);
    }
    QDate shown = ParseDate(MainWindow()->Panel_Titulo_Temp->toolTip());
    if (!shown.isValid()) {
        WriteLog(QStringLiteral("Exception: CDAT3739 "));
        shown = QDate::currentDate();
    }
    CalendarIniFin->setSelectedDate(shown);
    CalendarIniFin->resize(CalendarIniFin->sizeHint());
    CalendarIniFin->move(width() / 2 - CalendarIniFin->width() / 2, FlatPanelSujetos->geometry().bottom() + 1 - 2);
    CalendarIniFin->show();
    CalendarIniFin->raise();
    CalendarIniFin->setFocus();
}

void TFormSujetos::MoveFixture(QDate day)
{
    if (Mode() != 0 || !MainWindow() || !Form_Datos || !day.isValid())
        return;
    CalendarIniFin->hide();
    const QString after = FormatDate(day);
    // A day that holds another fixture: replace it, or both stay on their days.
    if (!FixtureDayFree(after))
        return;
    SetHeader(FixtureHeaderText(day));
    MainWindow()->Panel_Titulo_Temp->setToolTip(after);
    // The fixture moves at the accept, with the page's values: the
    // team-season text is left alone until then, so that closing the page
    // leaves nothing of it behind for the next save to write.
    FlatPanelSujetos->setToolTip(after);
}

bool TFormSujetos::FixtureDayFree(const QString &day)
{
    if (day == m_fixtureOpenedOn || day == m_replacedDay || !Form_Datos)
        return true;
    const SeasonCalendar::Fixture other = SeasonCalendar::DayFixture(Form_Datos->Memo_Temporal_Equipo, day);
    if (other.line < 0)
        return true;
    const QString fixture = other.home + QStringLiteral(" - ") + other.away
                            + (other.competition.isEmpty() ? QString() : QStringLiteral(" (") + other.competition + u')');
    if (ShowMessage(MsgIcon::Warning, LangText[9932].arg(day, fixture), LangText[1014],
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    m_replacedDay = day;
    return true;
}

// ---------------------------------------------------------------- competition box and new reports

void TFormSujetos::CompetitionBoxChange()
{
    const int mode = Mode();
    if ((mode != 0 && mode != 2) || !Form_Datos)
        return;
    const QString name = FCB_Equipo->currentText();
    const QList<QTreeWidgetItem *> nodes = TreeView_Competic->findItems(name, Qt::MatchExactly);
    if (!name.isEmpty() && !nodes.isEmpty())
        TreeView_Competic->setCurrentItem(nodes.first());
    TextTable &competitions = Form_Datos->HG_Competiciones;
    const int row = name.isEmpty() ? -1 : competitions.FindRow(1, name);
    if (FCB_Equipo->currentIndex() < 0 || row < 0) {
        ResetCompetitionPanel();
    } else {
        competitions.SetCurrentRow(row);
        Form_Datos->HG_CompeticionesClick();
    }
    UpdateReportButtons();
}

void TFormSujetos::UpdateReportButtons()
{
    const bool filled = !FCB_Equipo->currentText().isEmpty() && !FCB_ELocal->currentText().isEmpty()
                        && !FCB_EVisitante->currentText().isEmpty();
    for (QPushButton *b : {Btn_Informe_Rival0, Btn_Informe_PlanJuego0, Btn_Informe_Equipo0})
        b->setEnabled(Mode() == 0 && filled);
}

void TFormSujetos::NewReportClick(int kind)
{
    if (Mode() != 0 || !MainWindow() || kind < 1 || kind > 3)
        return;
    const QString home = FCB_ELocal->currentText(), away = FCB_EVisitante->currentText();
    const QString competition = FCB_Equipo->currentText();
    const QString day = FlatPanelSujetos->toolTip();
    if (home.isEmpty() || away.isEmpty() || competition.isEmpty() || ParseDate(day) == QDate::currentDate())
        return;
    // The set-up window takes the page's place: what the page shows is
    // stored, or let go, as the user says first, as at the close ("Sí"
    // runs the accept, which ends the dialog when it stores the fixture).
    if (!MayLeave() && isVisible())
        return;
    // The page's changes let go ("No"): a competition type added on it is
    // gone with them, and never files the game plan's fixture.
    const bool kept = !isVisible() && result() == QDialog::Accepted;
    if (!kept && m_competitionsAtOpen && Form_Datos)
        Form_Datos->HG_Competiciones.Restore(*m_competitionsAtOpen);
    const bool stored = Form_Datos && Form_Datos->HG_Competiciones.FindRow(1, competition) >= 0;
    const QString own = MainWindow()->Label_EQUIPO1->text();
    QStringList presets(4);
    if (kind == 1)
        presets[0] = home == own ? away : (away == own ? home : QString());
    else if (kind == 2)
        presets = {ParseDate(day).isValid() ? day : FormatDate(StandInDate()), home, away,
                   stored ? competition : QString()};
    else
        presets[0] = own;
    {
        RedrawLockGuard lock(RedrawLockOwner(), 48 + kind, MainWindowWidget());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Program().ConfigMode = 13;
        if (Form_Informe1)
            for (int i = 0; i < 4; ++i)
                Form_Informe1->NewReportPresets[i] = presets.at(i);
        // This dialog ends before the set-up window opens in its place.
        if (isVisible()) {
            hide();
            reject();
        }
        QApplication::restoreOverrideCursor();
        try {
            OpenNewReportSetup(kind, kind == 2 ? 2 : 0);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Exception: INFT4901 ") + QString::fromLocal8Bit(e.what()));
        }
    }
    TrimWorkingSet();
}

// ---------------------------------------------------------------- the day's fixture

void TFormSujetos::ShowDayFixture(int line, const QString &competition, const QString &home, const QString &away,
                                  const QString &score, const QString &observations)
{
    if (Mode() != 0)
        return;
    if (line < 0) {
        // No fixture that day: nothing picked; the swatch takes the key field's colour, no logo.
        for (QComboBox *side : {FCB_ELocal, FCB_EVisitante}) {
            side->setCurrentIndex(-1);
            side->setEditText(QString());
        }
        Competicion_Color->setStyleSheet(QStringLiteral("background-color: %1;")
                                             .arg(Edit_Password->palette().color(QPalette::Base).name()));
        Image_Icon->setPixmap(QPixmap());
        for (QWidget *box : {static_cast<QWidget *>(FCB_Equipo), static_cast<QWidget *>(FCB_ELocal),
                             static_cast<QWidget *>(FCB_EVisitante), static_cast<QWidget *>(Edit_Resultado)})
            SettleFixtureBox(box);
        UpdateReportButtons();
        return;
    }
    // Its competition's name, colour, logo and level; one that is no longer
    // listed shows nothing of another.
    {
        const QSignalBlocker block(FCB_Equipo);
        FCB_Equipo->setCurrentIndex(FCB_Equipo->findText(competition));
    }
    CompetitionBoxChange();
    FCB_ELocal->setCurrentText(home);
    FCB_EVisitante->setCurrentText(away);
    Edit_Resultado->setText(score);
    DollarTextToMemo(observations, MemoGrupoSujetos);
    for (QWidget *box : {static_cast<QWidget *>(FCB_Equipo), static_cast<QWidget *>(FCB_ELocal),
                         static_cast<QWidget *>(FCB_EVisitante), static_cast<QWidget *>(Edit_Resultado)})
        SettleFixtureBox(box);
    UpdateReportButtons();
    if (Form_Datos) {
        Form_Datos->ShowTeamCrest(home, Img_EscudoEA);
        Form_Datos->ShowTeamCrest(away, Img_EscudoEB);
    }
}

// ---------------------------------------------------------------- home, away and result

void TFormSujetos::PlaceFixturePanels(bool editing)
{
    // At rest: competition and result on top, home and away under them,
    // their crests, then the observations. While the competition types are
    // edited their panel takes the top: observations at the bottom, home,
    // result and away just above them, the crests out of the way.
    const int h = PanelDatosRegistro->height();
    if (editing) {
        PanelObservaciones->setGeometry(10, h - 10 - 100, 410, 100);
        const int top = PanelObservaciones->y() - 8 - 56;
        MiniPanel_EquipoLocal->setGeometry(10, top, 250, 56);
        MiniPanel_Resultado->setGeometry(270, top, 100, 56);
        MiniPanel_EquipoVisitante->setGeometry(380, top, 250, 56);
        MiniPanel_Equipo->setGeometry(10, 10, PanelDatosRegistro->width() - 20, top - 8 - 10);
    } else {
        MiniPanel_Equipo->setGeometry(10, 10, 300, 56);
        MiniPanel_Resultado->setGeometry(320, 10, 100, 56);
        MiniPanel_EquipoLocal->setGeometry(10, 76, 300, 56);
        MiniPanel_EquipoVisitante->setGeometry(320, 76, 300, 56);
        Img_EscudoEA->setGeometry(10, 142, 64, 64);
        Img_EscudoEB->setGeometry(320, 142, 64, 64);
        PanelObservaciones->setGeometry(10, 216, 410, 100);
    }
    Img_EscudoEA->setVisible(!editing);
    Img_EscudoEB->setVisible(!editing);
    for (QWidget *panel : {static_cast<QWidget *>(MiniPanel_EquipoLocal), static_cast<QWidget *>(MiniPanel_EquipoVisitante),
                           static_cast<QWidget *>(MiniPanel_Resultado)}) {
        QWidget *box = panel == MiniPanel_EquipoLocal       ? static_cast<QWidget *>(FCB_ELocal)
                       : panel == MiniPanel_EquipoVisitante ? static_cast<QWidget *>(FCB_EVisitante)
                                                            : static_cast<QWidget *>(Edit_Resultado);
        box->setGeometry(6, 26, panel->width() - 12, 24);
        FixtureCaption(box)->setGeometry(box->geometry());
    }
}

void TFormSujetos::InstallFixtureHandlers()
{
    // The home panel is the key panel at sign-in: its title shows on the fixture page only.
    MiniPanel2_EquipoLocal = MakeTitle(MiniPanel_EquipoLocal, "MiniPanel2_EquipoLocal", LangText[2510]);
    MiniPanel2_EquipoLocal->setGeometry(0, 0, 2000, 20);
    MiniPanel2_EquipoLocal->lower();
    MiniPanel2_EquipoLocal->hide();
    Btn_EditCompetic = new QToolButton(MiniPanel_Equipo);
    Btn_EditCompetic->setObjectName(QStringLiteral("Btn_EditCompetic"));
    Btn_EditCompetic->setText(QStringLiteral("..."));
    Btn_EditCompetic->setToolTip(LangText[2032]);
    Btn_EditCompetic->setGeometry(266, 26, 28, 24);
    Btn_EditCompetic->hide();
    for (QComboBox *side : {FCB_ELocal, FCB_EVisitante}) {
        side->lineEdit()->setMaxLength(25);
        // Keys reach the box or, sent straight to it, its editor.
        side->installEventFilter(this);
        side->lineEdit()->installEventFilter(this);
        // The separator item is no team: the own team (item 0) takes its place.
        connect(side, &QComboBox::currentTextChanged, this, [this, side](const QString &text) {
            if (Mode() == 0 && text.startsWith(QStringLiteral("----")) && side->count() > 0)
                side->setCurrentIndex(0);
        });
        connect(side, &QComboBox::activated, this, [this, side] {
            PaintField(side, QStringLiteral("white"));
            ShowFixtureCrest(side);
        });
        OnFocusEnter(side, [this, side] {
            if (Mode() != 0)
                return;
            ResetFieldColors();
            PaintField(side, QStringLiteral("white"));
        });
        OnFocusExit(side, [this, side](QWidget *) { SettleTeamName(side); });
    }
    Edit_Resultado->installEventFilter(this);
    // (What the field takes in each mode: the links page's filter.)
    OnFocusEnter(Edit_Resultado, [this] {
        if (Mode() == 0)
            ResetFieldColors();
    });
    OnFocusExit(Edit_Resultado, [this](QWidget *) {
        if (Mode() != 0)
            return;
        if (Edit_Resultado->text().trimmed().isEmpty())
            Edit_Resultado->clear();
        SettleFixtureBox(Edit_Resultado);
    });
    OnFocusExit(FCB_Equipo, [this](QWidget *) {
        if (Mode() == 0)
            SettleFixtureBox(FCB_Equipo);
    });

    // The values shown as captions; a click on a caption or its panel opens the box.
    const struct { QFrame *panel; ClickLabel **caption; const char *name; QWidget *box; } captions[] = {
        {MiniPanel_EquipoLocal, &LabelMiniPanel_EquipoLocal, "LabelMiniPanel_EquipoLocal", FCB_ELocal},
        {MiniPanel_EquipoVisitante, &LabelMiniPanel_EquipoVisitante, "LabelMiniPanel_EquipoVisitante",
         FCB_EVisitante},
        {MiniPanel_Resultado, &LabelMiniPanel_Resultado, "LabelMiniPanel_Resultado", Edit_Resultado}};
    for (const auto &c : captions) {
        *c.caption = Make<ClickLabel>(c.panel, c.name);
        ClickLabel *caption = *c.caption;
        caption->setAlignment(Qt::AlignCenter);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setCursor(Qt::PointingHandCursor);
        caption->lower(); // under its box, which shows while empty
        caption->hide();
        QWidget *box = c.box;
        connect(caption, &ClickLabel::clicked, this, [this, box] { OpenFixtureBox(box); });
        c.panel->installEventFilter(this);
    }
    Label_TipoCompetic->setAlignment(Qt::AlignCenter);
    Label_TipoCompetic->setCursor(Qt::PointingHandCursor);
    Label_TipoCompetic->installEventFilter(this);
}

ClickLabel *TFormSujetos::FixtureCaption(const QWidget *box) const
{
    if (box == FCB_ELocal)
        return LabelMiniPanel_EquipoLocal;
    if (box == FCB_EVisitante)
        return LabelMiniPanel_EquipoVisitante;
    if (box == Edit_Resultado)
        return LabelMiniPanel_Resultado;
    return nullptr;
}

void TFormSujetos::SettleFixtureBox(QWidget *box)
{
    if (Mode() != 0)
        return;
    QString text;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        text = combo->currentText();
    else if (auto *edit = qobject_cast<QLineEdit *>(box))
        text = edit->text();
    if (box == FCB_Equipo)
        Label_TipoCompetic->setText(text);
    else if (ClickLabel *caption = FixtureCaption(box))
        caption->setText(text);
    box->setVisible(text.isEmpty());
}

void TFormSujetos::OpenFixtureBox(QWidget *box)
{
    if (Mode() != 0 || !box)
        return;
    if (box == FCB_Equipo) {
        const int item = FCB_Equipo->findText(Label_TipoCompetic->text());
        if (item >= 0 && item != FCB_Equipo->currentIndex())
            FCB_Equipo->setCurrentIndex(item);
    } else if (ClickLabel *caption = FixtureCaption(box)) {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            combo->setCurrentText(caption->text());
        else if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->setText(caption->text());
    }
    box->show();
    box->raise();
    box->setFocus();
}

bool TFormSujetos::FixtureEvent(QObject *watched, QEvent *e)
{
    if (Mode() != 0)
        return false;
    if (e->type() == QEvent::MouseButtonPress) {
        const struct { QObject *place; QWidget *box; } opens[] = {
            {MiniPanel_EquipoLocal, FCB_ELocal}, {MiniPanel_EquipoVisitante, FCB_EVisitante},
            {MiniPanel_Resultado, Edit_Resultado}, {Label_TipoCompetic, FCB_Equipo}};
        for (const auto &o : opens)
            if (watched == o.place) {
                OpenFixtureBox(o.box);
                return true;
            }
        if (watched == Img_EscudoEA || watched == Img_EscudoEB) {
            // After the press: it may ask and open the picture dialog.
            const bool home = watched == Img_EscudoEA;
            QTimer::singleShot(0, this, [this, home] { FixtureCrestPress(home); });
            return true;
        }
    }
    const bool home = watched == FCB_ELocal || watched == FCB_ELocal->lineEdit();
    const bool away = watched == FCB_EVisitante || watched == FCB_EVisitante->lineEdit();
    if (!home && !away)
        return false;
    if (e->type() == QEvent::KeyRelease) {
        ShowFixtureCrest(home ? FCB_ELocal : FCB_EVisitante);
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget *next = home ? static_cast<QWidget *>(Edit_Resultado) : static_cast<QWidget *>(MemoGrupoSujetos);
            if (next->isVisible())
                next->setFocus();
            return true;
        }
    }
    return false;
}

void TFormSujetos::SettleTeamName(QComboBox *side)
{
    if (Mode() != 0)
        return;
    QString text = side->currentText();
    if (text.trimmed().isEmpty())
        text.clear();
    // A known team typed in other letters takes the list's spelling, a kept
    // rival its folder's.
    for (int i = 0; i < side->count(); ++i)
        if (side->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            text = side->itemText(i);
            break;
        }
    if (const QString kept = KeptRivalName(TForm_Datos::CurrentPlace(), text); !kept.isEmpty())
        text = kept;
    if (text != side->currentText())
        side->setCurrentText(text);
    PaintField(side, QStringLiteral("#E4E4E4"));
    SettleFixtureBox(side);
    ShowFixtureCrest(side);
    UpdateReportButtons();
}

void TFormSujetos::ShowFixtureCrest(QComboBox *side)
{
    if (Mode() != 0 || !Form_Datos || !MainWindow())
        return;
    QLabel *crest = side == FCB_ELocal ? Img_EscudoEA : Img_EscudoEB;
    const QString text = side->currentText();
    if (text == MainWindow()->Label_EQUIPO1->text() || text.startsWith(QStringLiteral("----"))) {
        // The own team never reads a rival file.
        crest->setPixmap(MainWindow()->Desk_Calendario ? MainWindow()->Desk_Calendario->ImageEscudoEquipo->pixmap() : QPixmap());
        crest->setToolTip(TForm_Datos::CurrentPlace().RivalsFolder());
    } else if (text.isEmpty()) {
        crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
        crest->setToolTip(QString());
    } else if (const auto picked = m_fixtureCrests.constFind(text); picked != m_fixtureCrests.cend()) {
        // Picked on this page, not kept yet.
        LoadImageFile(*picked, crest);
        crest->setToolTip(*picked);
    } else {
        Form_Datos->ShowTeamCrest(text, crest);
        const int row = Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, text);
        const QString path = row >= 0 ? Form_Datos->HG_Equipos.Cell(TableStore::TeamCrest, row) : QString();
        crest->setToolTip(QFileInfo(path).isFile() ? path : QString());
    }
}
