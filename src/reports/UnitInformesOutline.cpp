// The report document: reading and writing the outline file, a new report
// from the analysis window or a template, saving and the autosave, hiding.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "canvas/DiagramView.h"
#include "formats/Colors.h"
#include "formats/Formats.h"
#include "formats/StandInDate.h"
#include "platform/FileDialogs.h"
#include "platform/FileWrites.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "platform/TrcTreeView.h"
#include "platform/WindowMinimise.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// A name can be appended directly to the result. An empty folder would come back as "/", the root,
// so CreateReportFromTemplate tests newFolder with isDir before it calls this.
QString WithSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Compares the files themselves, with links and ".." resolved, rather than the spelling of the
// paths. canonicalFilePath is empty for a file that does not exist, so two missing files never
// count as the same, and a copy target not yet there never blocks the copy.
bool SameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

} // namespace

// The enabled state of the save button is the modified flag itself; no other copy is kept.
// Disabling the button, or a parent widget of it, therefore makes the outline count as unmodified,
// and the save then skips it.
bool TForm_Informe1::OutlineModified() const { return Btn_GuardarEsquema->isEnabled(); }
void TForm_Informe1::SetOutlineModified(bool modified) { Btn_GuardarEsquema->setEnabled(modified); }
// The slide has a flag of its own, held the same way by its own button, because a slide can change
// while the outline does not.
bool TForm_Informe1::SlideModified() const { return Btn_GuardarDiapo->isEnabled(); }
void TForm_Informe1::SetSlideModified(bool modified) { Btn_GuardarDiapo->setEnabled(modified); }

// Collects the document from the controls and tables as they stand now. The save writes exactly
// this result, so anything that must reach the file has to be in those controls first.
ReportOutlineText TForm_Informe1::CurrentOutline() const
{
    ReportOutlineText t;
    t.header.subtype = ReportSubtype;
    t.header.homeTeam = Label_EqpoLocal->text();
    t.header.awayTeam = Label_EqpoVisit->text();
    t.header.subject = Label_EqpoPropioRival->text();
    t.header.competition = Label_Competic->text();
    // No date shown is stored as the stand-in date, as such files always held.
    t.header.matchDate = Panel_Fecha->text().isEmpty() ? FormatDate(StandInDate()) : Panel_Fecha->text();
    t.header.homeScore = Panel_Marcador_L->text();
    t.header.awayScore = Panel_Marcador_V->text();
    t.header.matchTime = Panel_Hora->text();
    t.header.kind = ReportKind;
    t.header.author = Panel_AutorInformeTecnico->text();
    // The slides are written in the order of the tree, not of the table, and only the tree is
    // handed over to find the rows. A tree with nodes taken out, as during a show, would give a
    // shorter outline.
    for (int row : OutlineRowsInTreeOrder(*TV_Esquema->Items()))
        t.slides.append(HG_Diapos.Row(row));
    for (const RichTreeNode *n : TV_PartidosAnalizados->Items()->Nodes())
        t.matches.append(n->Text());
    // Paths that LoadReportOutline left out because the file was missing are not in this list, so
    // the next save drops them from the outline too.
    t.analysisFiles = Memo_LUMOS_ANALIZADOS;
    for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r)
        t.clips.append(HG_Clips_Diapo.Row(r));
    // An empty memo still gives one empty line, never an empty list. LoadReportOutline joins the
    // lines with the same line feed, so the text comes back unchanged.
    t.comments = Memo_InformeComentarios->toPlainText().split(u'\n');
    return t;
}

// Refreshes the copies kept in memory only. The save calls CurrentOutline again for the file and
// does not read these lists.
void TForm_Informe1::BuildOutlineText()
{
    const ReportOutlineText t = CurrentOutline();
    Memo1 = t.comments;
    Memo1_Esquema = t.Lines();
    Memo2_Esquema = Memo1_Esquema; // enciphered when written (WriteOutlineFile)
}

// Empties the contents but leaves the outline tree, CurrentOutlinePath, the header labels and both
// modified flags alone. Each caller deals with those itself, in the order it needs.
void TForm_Informe1::ClearDocument()
{
    Memo1_Esquema.clear();
    Memo2_Esquema.clear();
    // One blank row stays in each table, so row 0 can always be read. RebuildOutlineTree takes a
    // blank reference in that row as "no outline".
    HG_Diapos.Clear(1);
    HG_Clips_Diapo.Clear(1);
    CurrentSlideFile.clear();
    Memo_LUMOS_ANALIZADOS.clear();
    Memo_InformeComentarios->clear();
    TV_PartidosAnalizados->Items()->Clear();
    qDeleteAll(TimelineClipPanels());
}

// Fills the header and the two tables only. The caller still has to rebuild the tree, and the
// comments and analysis files are not applied here. A template passes header as false, so the
// teams, date and author of the new report stay.
void TForm_Informe1::ApplyOutline(const ReportOutlineText &t, bool header)
{
    if (header) {
        Label_EqpoLocal->setText(t.header.homeTeam);
        Label_EqpoVisit->setText(t.header.awayTeam);
        Label_EqpoPropioRival->setText(t.header.subject);
        // Whatever its name says, ReportDate receives the subject, here and in
        // InitReportFromAnalysis. The date shown is the text of Panel_Fecha.
        ReportDate = t.header.subject;
        Label_Competic->setText(t.header.competition);
        // Reports stored with the stand-in date show no date either.
        Panel_Fecha->setText(ParseDate(t.header.matchDate) == StandInDate() ? QString() : t.header.matchDate);
        Panel_AutorInformeTecnico->setText(t.header.author);
        Panel_Hora->setText(t.header.matchTime);
        ReportKind = t.header.kind;
        // Without scoreRead both score panels keep the text they already show.
        if (t.scoreRead) {
            Panel_Marcador_L->setText(t.header.homeScore);
            Panel_Marcador_V->setText(t.header.awayScore);
        }
    }
    // The row count never falls below one: 5 slides give 5 rows, and 0 slides give 1 blank row,
    // the same state ClearDocument leaves.
    HG_Diapos.Clear(std::max<int>(1, int(t.slides.size())));
    for (int r = 0; r < t.slides.size(); ++r)
        HG_Diapos.SetRow(r, t.slides[r]);
    HG_Clips_Diapo.Clear(std::max<int>(1, int(t.clips.size())));
    for (int r = 0; r < t.clips.size(); ++r)
        HG_Clips_Diapo.SetRow(r, t.clips[r]);
}

// Returns false only when an existing file cannot be read. A path that does not exist is no
// failure: the result is true with an empty document and an empty CurrentOutlinePath, and a later
// save then writes no outline.
bool TForm_Informe1::LoadReportOutline(int kind, QString path, int subtype)
{
    // The file is read and deciphered before anything is cleared: a damaged
    // file leaves the open report as it was, and nothing is written over it.
    QStringList lines;
    const bool exists = QFileInfo::exists(path);
    if (exists) {
        QString error;
        OutlineReadFault why;
        if (!ReadOutlineFile(path, &lines, &error, &why)) {
            WriteLog(QStringLiteral("Exception: OFIT3039 ") + error);
            ModalBoxScope box;
            ShowMessage(MsgIcon::Error, LangText[4350].arg(QDir::toNativeSeparators(path), OutlineReadFaultText(why)),
                        LangText[1006]);
            return false;
        }
    }
    // Must come before the path and the tables are cleared: the open nodes are stored under
    // CurrentOutlinePath, and their references are read from HG_Diapos.
    RememberOpenOutlineNodes();
    ReportKind = kind;
    ReportSubtype = subtype;
    CurrentOutlinePath.clear();
    Panel_FileInformeTecnico->setToolTip(QString());
    ClearDocument();
    // The table is blank at this point, so this call takes the early way out and empties both the
    // tree and its copy.
    RebuildOutlineTree();
    TV_Esquema->Items()->Clear();
    if (!exists) {
        RefreshGeneralData();
        return true;
    }
    CurrentReportFolder = WithSlash(QFileInfo(path).absolutePath());
    CurrentOutlinePath = path;
    Panel_FileInformeTecnico->setToolTip(path);
    Memo1_Esquema = lines;
    ReportOutlineText t = ReportOutlineText::Parse(lines);
    // Done before the rows reach the table, so everything reading HG_Clips_Diapo sees the
    // normalized path. Indexing with [] requires every parsed row to have a cell at ccPathVideo.
    for (QStringList &row : t.clips)
        row[ccPathVideo] = NormalizeStoredPath(row[ccPathVideo]);
    ApplyOutline(t, true);
    RefreshGeneralData();
    TV_Esquema->SetSelected(nullptr);
    // The path is already the new one and the tree is empty, so the remembering inside this call
    // returns without overwriting what was stored for this report. Its nodes then open as they
    // were when it was last left.
    RebuildOutlineTree();
    for (const QString &file : t.analysisFiles) {
        const QString stored = NormalizeStoredPath(file);
        if (QFileInfo::exists(stored))
            Memo_LUMOS_ANALIZADOS.append(stored);
    }
    Memo_InformeComentarios->setPlainText(t.comments.join(u'\n'));
    // The flags go off after the controls are filled, so nothing switched on by the filling makes
    // a freshly read report look changed.
    SetSlideModified(false);
    SetOutlineModified(false);
    CurrentSlideFile.clear();
    TV_Esquema->SetSelected(nullptr);
    Btn_Informe_Info2Click();
    return true;
}

// Makes the tree again from HG_Diapos, keeping the open nodes and the current row. The table is
// the source; a change made only in the tree is lost here.
void TForm_Informe1::RebuildOutlineTree()
{
    if (HG_Diapos.Cell(dcRef, 0).isEmpty()) {
        TV_Esquema->Items()->Clear();
        TV_Copia_Esquema->Items()->Clear();
        return;
    }
    RememberOpenOutlineNodes();
    OutlineChangeSuspended = true;
    // The destructor finishes the work on leaving the function, even if filling the tree throws.
    // Its order matters: nodes are reopened and selected while OutlineChangeSuspended is still
    // true, so the selection is not handled as a choice by the user, and the flag goes off last.
    struct Done {
        TForm_Informe1 *w;
        ~Done()
        {
            w->TV_Esquema->EndUpdate();
            w->ReopenOutlineNodes();
            w->SelectNodeOfCurrentRow();
            w->OutlineChangeSuspended = false;
        }
    };
    TV_Esquema->BeginUpdate();
    Done done{this};
    TV_Esquema->Items()->Clear();
    TV_Copia_Esquema->Items()->Clear();
    FillOutlineTree(*TV_Esquema->Items(), HG_Diapos, ReportKind);
}

void TForm_Informe1::RememberOpenOutlineNodes()
{
    const RichTreeModel *items = TV_Esquema->Items();
    // An empty tree says nothing about what was open, so the set stored earlier for this path is
    // kept.
    if (items->Count() == 0)
        return;
    QSet<QString> open;
    // A node's Data() is its row in HG_Diapos. The reference in that row is stored instead of the
    // node, because a rebuild deletes every node and makes new ones.
    for (const RichTreeNode *n : items->Nodes())
        if (n->HasChildren() && TV_Esquema->IsExpanded(n))
            open.insert(HG_Diapos.Cell(dcRef, int(n->Data())));
    // Stored even when the set is empty, so closing all nodes replaces an older set.
    OpenOutlineRefs.insert(CurrentOutlinePath, open);
}

void TForm_Informe1::ReopenOutlineNodes()
{
    // A path never remembered and one whose nodes were all closed both give an empty set, and the
    // tree stays as it was built.
    const QSet<QString> open = OpenOutlineRefs.value(CurrentOutlinePath);
    if (open.isEmpty())
        return;
    for (RichTreeNode *n : TV_Esquema->Items()->Nodes())
        if (n->HasChildren() && open.contains(HG_Diapos.Cell(dcRef, int(n->Data()))))
            TV_Esquema->Expand(n);
}

// Selects the first node whose row is the table's current one. With no such node the selection
// stays as it is.
void TForm_Informe1::SelectNodeOfCurrentRow()
{
    const int row = HG_Diapos.CurrentRow();
    for (RichTreeNode *n : TV_Esquema->Items()->Nodes())
        if (n->Data() == row) {
            TV_Esquema->SetSelected(n);
            return;
        }
}

// Builds a new report in memory with a cover as its only slide, then saves it. CurrentOutlinePath
// is not set here, so it must already name the new file; otherwise no outline is written and the
// outline stays modified.
void TForm_Informe1::InitReportFromAnalysis(int listMatches, const QString &score, const QString &competition,
                                            const QString &awayTeam, const QString &homeTeam,
                                            const QDate &matchDate, const QString &subject, int subtype, int kind)
{
    ReportKind = kind;
    ReportSubtype = subtype;
    ReportDate = subject;
    ReportHomeTeam = homeTeam;
    ReportAwayTeam = awayTeam;
    ReportCompetition = competition;
    Panel2_DisenioDiapo->setText(LangText[kind == 1 ? 4304 : 4305]);
    ClearDocument();
    Label_EqpoPropioRival->setText(subject);
    Label_EqpoLocal->setText(homeTeam);
    Label_EqpoVisit->setText(awayTeam);
    // A report made without a match has no date: the stand-in is not shown.
    Panel_Fecha->setText(FormatKnownDate(matchDate));
    Panel_Hora->clear(); // typed on the report's page, never handed over
    Label_Competic->setText(competition);
    if (const auto split = SplitScoreLine(score)) {
        Panel_Marcador_L->setText(split->first);
        Panel_Marcador_V->setText(split->second);
    }
    RichTreeModel *matches = TV_PartidosAnalizados->Items();
    // The matches are listed only when listMatches is above zero, while the analysis files further
    // down are taken from the same table in either case.
    if (listMatches > 0 && Form_Datos) {
        const TextTable &list = Form_Datos->HG_ListaMultiPartidos;
        for (int r = 0; r < list.RowCount(); ++r) {
            auto cell = [&](int c) { return list.Cell(c, r); };
            // With cells 1 to 5 holding a, b, c, d and e the text is "[d]  a [c] b  [e]".
            // CurrentOutline stores this finished text, not the separate cells.
            RichTreeNode *n = matches->AddChild(nullptr, u'[' + cell(4) + QStringLiteral("]  ") + cell(1)
                                                             + QStringLiteral(" [") + cell(3) + QStringLiteral("] ")
                                                             + cell(2) + QStringLiteral("  [") + cell(5) + u']');
            matches->SetSelected(n);
        }
    }
    RefreshGeneralData();
    Panel_AutorInformeTecnico->setText(Program().CurrentUserName);
    SetOutlineModified(false);
    SetSlideModified(false);
    if (Form_Datos) {
        const TextTable &list = Form_Datos->HG_ListaMultiPartidos;
        for (int r = 0; r < list.RowCount(); ++r) {
            const QString path = NormalizeStoredPath(list.Cell(8, r));
            if (!path.isEmpty() && QFileInfo::exists(path))
                Memo_LUMOS_ANALIZADOS.append(path);
        }
    }
    // Changes of selection stay suspended until the cover has its node, its row and its slide, so
    // nothing acts on a half-made outline.
    OutlineChangeSuspended = true;
    TV_Esquema->BeginUpdate();
    TV_Esquema->Items()->Clear();
    TV_Copia_Esquema->Items()->Clear();
    RichTreeNode *cover = TV_Esquema->Items()->AddChild(nullptr, LangText[8125]);
    // Ties the node to row 0 of HG_Diapos, the row filled just below.
    cover->SetData(0);
    cover->SetFontColor(HighlightColor);
    cover->SetBold(true);
    cover->SetImageIndex(0);
    cover->SetSelectedIndex(0);
    HG_Diapos.SetCurrentRow(0);
    HG_Diapos.SetRow(0, {QStringLiteral("0"), QStringLiteral("0"), QString(), LangText[8125],
                         QColorToText(HighlightColor), QStringLiteral("fsBold"), QStringLiteral("0"),
                         QStringLiteral("0"), QString(), QString(), QString(), QString(),
                         QStringLiteral("D0001.dps")});
    LoadOrCreateSlide(3, QStringLiteral("D0001.dps"));
    // The clip row names the same slide file as the cover's row. Clip rows and slides are matched
    // by this name, so the two must stay equal.
    HG_Clips_Diapo.SetRow(0, {QStringLiteral("0"), QString(), QStringLiteral("D0001.dps"), QString(),
                              QStringLiteral("0"), QStringLiteral("0"), QString(), QString(), QString(), QString(),
                              QString(), QString(), QString(), QStringLiteral("P")});
    TV_Esquema->EndUpdate();
    OutlineChangeSuspended = false;
    // The suspension is off by now, so this selection is handled like any other. Loading the cover
    // again afterwards makes it the last slide loaded, whatever that handling did.
    TV_Esquema->SetSelected(cover);
    LoadOrCreateSlide(3, QStringLiteral("D0001.dps"));
    // The save writes the outline only when this flag is set, so it has to come first.
    SetOutlineModified(true);
    Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ShowReportFileInfo();
}

// Takes the slides and clips of a template into the open report and copies their slide files to
// newFolder. The outline itself is saved to CurrentOutlinePath; the template is only read.
void TForm_Informe1::CreateReportFromTemplate(const QString &templatePath, const QString &newFolder)
{
    const QFileInfo info(templatePath);
    const QString templateFolder = WithSlash(info.absolutePath());
    // Returns before anything has changed, and without a message, when the template is no file or
    // newFolder is no folder.
    if (!info.isFile() || !QFileInfo(newFolder).isDir() || !QFileInfo(templateFolder).isDir())
        return;
    QStringList lines;
    QString error;
    OutlineReadFault why;
    if (!ReadOutlineFile(templatePath, &lines, &error, &why)) {
        // A damaged template fills nothing: the new report keeps its own outline.
        WriteLog(QStringLiteral("Exception: OFIT3040 ") + error);
        ModalBoxScope box;
        ShowMessage(MsgIcon::Error,
                    LangText[4350].arg(QDir::toNativeSeparators(templatePath), OutlineReadFaultText(why)),
                    LangText[1006]);
        return;
    }
    Memo0_Esquema = lines;
    ReportOutlineText t = ReportOutlineText::Parse(lines);
    KeepTemplateRows(t);
    ApplyOutline(t, false);

    // Slide files are copied only under the names a report gives them, and
    // never onto themselves (a template chosen from the report's own folder).
    const QString target = WithSlash(newFolder);
    // The names are gathered before the copying so that the progress bar knows its full range.
    QStringList copies;
    for (const QStringList &row : t.slides) {
        const QString &name = row.value(dcFile);
        if (IsSlideFileName(name) && QFileInfo::exists(templateFolder + name)
            && !SameFile(templateFolder + name, target + name))
            copies.append(name);
    }
    QElapsedTimer clock;
    clock.start();
    // A null cancel text gives a dialog without a cancel button, so the user cannot stop the
    // copying halfway.
    QProgressDialog progress(LangText[8357], QString(), 0, int(copies.size()), this);
    progress.setWindowTitle(LangText[8357]);
    progress.setMinimumDuration(1000); // shown only when the copy takes long
    for (int i = 0; i < copies.size(); ++i) {
        const QString &name = copies[i];
        // A failed copy is logged and the loop goes on, so one bad file does not cost the report
        // its other slides.
        if (const WriteResult copied = CopyFileInside(templateFolder + name, target + name, DataFolder()); !copied)
            WriteLog(QStringLiteral("Exception: OFIT3041 ") + templateFolder + name + QStringLiteral(": ")
                     + copied.error);
        // Counts finished files: with 3 copies the values are 1, 2 and 3, and the last one reaches
        // the maximum, which resets and hides the dialog.
        progress.setValue(i + 1);
    }
    RebuildOutlineTree();
    SetOutlineModified(true);
    Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    // The save may just have cleared both flags. Set again, they make the next autosave write the
    // outline once more.
    SetOutlineModified(true);
    SetSlideModified(true);
}

// This is the general save as well as the button's handler: other methods call it with the left
// button and a position that is not used.
void TForm_Informe1::Btn_Informe_Guardar2MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                                   int y)
{
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    // During a show PruneOutlineForShow has taken nodes out of the tree, and the outline is read
    // from that tree. Saving now would write the shortened one.
    if (ShowRunning)
        return;
    // A caption being typed is taken first: the window's close is this
    // save, and the caption shown must be the one written.
    if (TV_Esquema->IsEditing() && !m_labelCommitting)
        EndLabelEdit();
    if (button == Qt::LeftButton && OutlineModified()) {
        BuildOutlineText();
        // Without a path nothing is written, and the outline stays modified.
        if (!CurrentOutlinePath.isEmpty()) {
            QString error;
            const WriteResult written = WriteOutlineFile(CurrentOutlinePath, CurrentOutline(), &error);
            if (written) {
                // Only a successful write clears the flag. After a failure the outline stays
                // modified, which is what makes the autosave try again.
                SetOutlineModified(false);
                // Forgetting the path lets a later failure of the same report be shown anew.
                OutlineSaveFailureShown.clear();
            } else {
                WriteLog(QStringLiteral("Exception: GUAR3395 ") + error);
                // Said once for a report: the autosave tries again every 30 seconds.
                if (OutlineSaveFailureShown != CurrentOutlinePath) {
                    // Noted before the box opens, so a save that runs while it is up finds the
                    // path and opens no second box.
                    OutlineSaveFailureShown = CurrentOutlinePath;
                    ModalBoxScope box;
                    ShowMessage(MsgIcon::Warning,
                                LangText[8358] + QLatin1Char('\n') + QDir::toNativeSeparators(CurrentOutlinePath)
                                    + QStringLiteral(": ") + WriteFaultText(written),
                                LangText[1006]);
                }
            }
        }
        if (WindowMode() == 3)
            SaveCurrentSlide(WindowMode(), CurrentSlideFile);
        SetSlideModified(false);
    }
    // Stands outside the test above, so the current slide is saved even when the outline has no
    // changes or another button was pressed.
    SaveCurrentSlide(3, CurrentSlideFile);
    ShowReportFileInfo();
}

// A skipped turn loses nothing, since the flags stay set for the next one. While a caption is
// being typed the turn must be skipped, because the save would end the edit and take the
// half-typed text.
void TForm_Informe1::Timer_GuardarTimer()
{
    if ((Form_Lumo && TForm_Lumo::ModalBoxOpen) || !isVisible() || ShowRunning || TV_Esquema->IsEditing())
        return;
    Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
}

void TForm_Informe1::FormHide()
{
    Diapo_Disenyo->hide();
    SelectedKeyImageName.clear();
    TimerDiapositiva->stop();
    // Stopped before the pending events run, so no autosave can start between here and the
    // question below.
    Timer_Guardar->stop();
    QCoreApplication::processEvents();
    if (SlideModified() || OutlineModified()) {
        // A changed slide is saved without asking; the question below concerns the outline only.
        if (SlideModified() && !CurrentSlideFile.isEmpty())
            SaveCurrentSlide(3, CurrentSlideFile);
        if (OutlineModified()) {
            {
                ModalBoxScope box;
                if (ShowMessage(MsgIcon::Information,
                                LangText[8359],
                                LangText[1025], QMessageBox::Yes | QMessageBox::No)
                    == QMessageBox::Yes)
                    Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
            }
            // Reached after either answer: No discards the changes to the outline. When only the
            // slide was modified, or nothing was, the document stays loaded.
            CloseDocument();
        }
    }
    // Leads the main window on only when the reports page is the one showing and the analysis is
    // not visible. Tag 1 marks a report opened only to play, which stays out of this.
    if (!Form_Lumo.IsVisible() && MainWindow() && MainWindow()->Panel_Aplicaciones
        && MainWindow()->Panel_Aplicaciones->property("Tag").toInt() == 3 && MainWindow()->PanelInformes
        && MainWindow()->PanelInformes->isVisible() && Tag != 1)
        MainWindow()->Btn_Aplic_PlanJuego2Click();
}

// Saves nothing and asks nothing, so a caller that wants to keep changes must save first. With the
// path empty, HoldsReportIn answers false and a later save writes no outline.
void TForm_Informe1::CloseDocument()
{
    ClearDocument();
    HG_Diapos.SetCurrentRow(0);
    TV_Esquema->Items()->Clear();
    CurrentReportFolder.clear();
    CurrentOutlinePath.clear();
    Panel_FileInformeTecnico->setToolTip(QString());
    // No report is open now: nothing is left to save.
    SetOutlineModified(false);
    SetSlideModified(false);
}

bool TForm_Informe1::HoldsReportIn(const QString &folder) const
{
    return !CurrentOutlinePath.isEmpty() && LiesInsideFolder(CurrentOutlinePath, folder);
}

void TForm_Informe1::LetGoOfReport()
{
    // Its files are about to go: nothing is saved, nothing asked.
    SetOutlineModified(false);
    SetSlideModified(false);
    // Both flags must be off before this, since FormHide saves a modified slide and asks about a
    // modified outline.
    if (isVisible())
        hide();
    SG_Diapositiva->Graph().Clear();
    // Called explicitly because FormHide closes the document only when the outline was modified.
    CloseDocument();
}

void TForm_Informe1::BtnAbrirEsquemaClick()
{
    EndLabelEdit(); // the caption being typed is taken first
    const bool playlist = ReportKind == 1;
    {
        ModalBoxScope box;
        const QString question =
            LangText[playlist ? 8360 : 8361];
        if (ShowMessage(MsgIcon::Information, question, LangText[1014], QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    const int kNames[] = {8142, 2166, 8143, 8144};
    // Keeps the index into kNames valid: a subtype of 0 counts as 1 and one of 7 counts as 4.
    const int subtype = std::clamp(ReportSubtype, 1, 4);
    const QString ext = playlist ? QStringLiteral("pl") : QStringLiteral("im");
    OpenDialog_Esquema->Title = playlist ? LangText[8362]
                                         : LangText[8363];
    // For a playlist of subtype 3 the patterns are *.pl3 first and *.pl* second; for the other
    // kind they are *.im3 and *.im*.
    OpenDialog_Esquema->Filter = QStringLiteral("%1 (*.%2%3)|*.%2%3|%4 (*.%2*)|*.%2*")
                                     .arg(LangText[kNames[subtype - 1]], ext)
                                     .arg(subtype)
                                     .arg(LangText[8141]);
    OpenDialog_Esquema->FilterIndex = 1;
    OpenDialog_Esquema->InitialDir = CurrentReportFolder;
    // Cleared so that the name chosen last time is not offered again.
    OpenDialog_Esquema->FileName.clear();
    QString chosen;
    {
        ModalBoxScope box;
        if (OpenDialog_Esquema->Execute(this))
            chosen = OpenDialog_Esquema->FileName;
    }
    if (!chosen.isEmpty())
        CreateReportFromTemplate(chosen, CurrentReportFolder);
}

// Saves, then switches both flags off so that FormHide has nothing to ask and leaves the document
// loaded. LeaveShow calls this only after EndShow, because the save does nothing while ShowRunning
// is true.
void TForm_Informe1::BtnFormMaxClick()
{
    Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    SetOutlineModified(false);
    SetSlideModified(false);
    hide();
}

void TForm_Informe1::BtnFormMinClick()
{
    // Without a main window, window() gives the top-level widget of this form, which can be the
    // form itself.
    QWidget *main = MainWindow() ? MainWindowWidget() : window();
    MinimiseWindows({main, this});
}
