// The event register of the analysis window: registering an event, the tree
// rebuilt from the grid, the deletions, and the start of a sequence.
#include "analysis/Unit_Lumo.h"

#include "analysis/Unit_LumoParts.h"
#include "widgets/WindowParts.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "widgets/PictureControls.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "app/ProgramState.h"
#include "teams/Unit_DATOS.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>

#include <memory>

using namespace LumoParts;
using namespace EventCol;

namespace {
// Runs a step when the scope ends, also after an exception.
template <class F>
struct Finally {
    F step;
    ~Finally() { step(); }
};
template <class F>
Finally(F) -> Finally<F>;


// The confirmation text of a deletion by the event's type.
int DeleteQuestion(const QString &type)
{
    switch (type.toInt()) {
    case CompetitionSequence: return 1016;
    case Replay: return 1017;
    case PhotoEvent: return 1018;
    case PlayingFormation: return 1019;
    case LabelEvent: return 1020;
    default: return 1003;
    }
}
} // namespace

// ---------------------------------------------------------------- clock

QString TForm_Lumo::FrameToMatchClockText(qint64 frame, const TVideoEngine *player, int style,
                                          const QString &unchanged) const
{
    if (!player || style < 0 || style > 2)
        return unchanged;
    const bool open = player->PlayerState() != ps_Closed;
    return MatchClockCaption(frame, PeriodFrames, open ? player->PlayerFrameRate() : 0, style);
}

QString TForm_Lumo::MatchClockPrefix(int matchRow, qint64 frame, MatchPeriodsCache *read) const
{
    if (read && read->prefixTag < 0)
        read->prefixTag = qMax(0, TagOf(Btn_RefTiempoClip));
    if ((read ? read->prefixTag : TagOf(Btn_RefTiempoClip)) != 1 || !Form_Datos)
        return {};
    const TVideoEngine *player = nullptr;
    if (!read) {
        player = CaptionClockPlayer(matchRow);
    } else if (auto known = read->players.constFind(matchRow); known != read->players.cend()) {
        player = *known;
    } else {
        player = CaptionClockPlayer(matchRow);
        read->players.insert(matchRow, player);
    }
    if (!player || player->PlayerState() == ps_Closed)
        return {};
    // Each match counts in its own periods, read from its row: the window's
    // PeriodFrames follow the match shown, and while several matches load
    // (or another is shown) they are not this match's. Captions outside the
    // periods carry no prefix at all.
    const TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    const QString references = m.Cell(21, matchRow), storedRate = m.Cell(10, matchRow);
    const double videoRate = player->PlayerFrameRate();
    if (!read)
        return EventClockPrefix(MatchClockCaption(frame, ::ReadTimeReferences(references, storedRate, videoRate),
                                                  videoRate, 2));
    auto it = read->periods.find(matchRow);
    if (it == read->periods.end() || it->references != references || it->storedRate != storedRate
        || it->videoRate != videoRate)
        it = read->periods.insert(matchRow, {references, storedRate, videoRate,
                                             ::ReadTimeReferences(references, storedRate, videoRate)});
    return EventClockPrefix(MatchClockCaption(frame, it->periods, videoRate, 2));
}

const TVideoEngine *TForm_Lumo::CaptionClockPlayer(int matchRow) const
{
    return matchRow == CurrentMatchRow() && CurrentPlayer ? CurrentPlayer : MatchPlayer(matchRow);
}

TForm_Lumo::EventTreeInputs TForm_Lumo::CurrentEventTreeInputs() const
{
    EventTreeInputs in;
    in.grid = HyperGrid_Eventos.Revision();
    in.prefixTag = TagOf(Btn_RefTiempoClip);
    in.currentMatch = CurrentMatchRow();
    in.plainColour = PlainEventColor;
    in.sequenceText = LangText[9002];
    in.eventWord = LangText[9003];
    if (!Form_Datos)
        return in;
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    in.matches = matches.Revision();
    in.sheet = Form_Datos->HG_ActaDigital.Revision();
    for (int m : OpenMatchRows(matches)) {
        const TVideoEngine *player = CaptionClockPlayer(m);
        in.players.append({player, !player || player->PlayerState() == ps_Closed, player ? player->PlayerFrameRate() : 0});
    }
    return in;
}

EventRegister TForm_Lumo::MakeRegister() const
{
    EventRegister reg(const_cast<TextTable &>(HyperGrid_Eventos), Form_Datos->HG_ListaMultiPartidos);
    reg.PlainEventColor = PlainEventColor;
    if (!LangText[9002].isEmpty())
        reg.SequenceText = LangText[9002];
    if (!LangText[9003].isEmpty())
        reg.EventWord = LangText[9003];
    // A register captions many events of few matches: each match's periods
    // are read from its row once, not for every caption (reading them again
    // for each of a long register's events made most of its tree's cost).
    reg.ClockPrefix = [this, read = std::make_shared<MatchPeriodsCache>()](int matchRow, qint64 frame) {
        return MatchClockPrefix(matchRow, frame, read.get());
    };
    reg.Sheet = &Form_Datos->HG_ActaDigital;
    return reg;
}

// ---------------------------------------------------------------- insertion

void TForm_Lumo::InsertEvent(int EventType, int EventKind, qint64 Frame, int SecondsBefore, int SecondsAfter,
                             int ImageIndex, int SelectedIndex)
{
    if (!CurrentPlayer || !Form_Datos)
        return;
    SetTag(PanelActa, 0);
    QApplication::beep();
    if (Program().PauseAfterEventOption == 1)
        CurrentPlayer->PausePlayer();
    if (VideoLayoutMode == 1)
        ShowPlaybackIndicator(10);

    const int matchRow = CurrentMatchRow();
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 62, this);
    TreeView_Eventos->BeginUpdate();
    // Whatever happens, the lock, the tree and the match's mark come right.
    Finally restore{[&] {
        LabelForward_X->hide();
        lock.reset();
        TreeView_Eventos->EndUpdate();
        TreeView_Eventos->MakeTopItem(TreeView_Eventos->Selected());
        MarkMatchChanged(matchRow);
    }};
    try {
        UpdateSetScores();
        EventRegister::Request q;
        q.type = EventType;
        q.kind = EventKind;
        q.frame = Frame;
        q.secondsBefore = SecondsBefore;
        q.secondsAfter = SecondsAfter;
        q.image = ImageIndex;
        q.selectedImage = SelectedIndex;
        q.subject = EventSubjectText;
        q.description = EventDescriptionText;
        q.matchRow = matchRow;
        q.frameRate = CurrentPlayer->PlayerFrameRate();
        q.playing = CurrentPlayer->PlayerState() == ps_Playing;
        q.scores = ScoreMarkerTexts;
        const EventRegister::Inserted e = MakeRegister().Insert(*TreeView_Eventos->Items(), q);
        EventSubjectText = e.subject;
        EventDescriptionText = e.description;
        CurrentEventStart = e.start;
        CurrentEventEnd = e.end;
        if (EventKind == 1 || EventKind == 2)
            SetTag(BtnFrIniJug, 3);

        MarcadorEjercicioActivo->hide();
        if (Program().RewindToSequenceStartOption == 1
            && CurrentPlayer->PlayerFramePosition() > CurrentEventStart + 10)
            CurrentPlayer->SetPlayerFramePosition(CurrentEventStart);
        EventDescriptionText.clear();
        Memo_ComentarioEvento->clear();
        RefreshEventPanel();
        if (VideoLayoutMode == 1)
            ShowEventsWindow();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: INEV6210 ") + QString::fromLocal8Bit(e.what()));
    }
}

// ---------------------------------------------------------------- tree

void TForm_Lumo::BuildEventTree(TrcTreeView *tree)
{
    if (!tree || !Form_Datos)
        return;
    const bool eventTree = tree == TreeView_Eventos;
    // The event tree listing the whole register shows no search result, so
    // the timeline carries no search marks.
    if (eventTree)
        SearchMarkKeys.clear();
    RichTreeModel &searchTree = *TreeView_EventosBusqueda->Items();
    TreeRebuilding = true;
    TreeView_Eventos->BeginUpdate();
    TreeView_EventosBusqueda->BeginUpdate();
    Finally restore{[&] {
        TreeView_EventosBusqueda->EndUpdate();
        TreeView_Eventos->EndUpdate();
        TreeRebuilding = false;
    }};
    try {
        // What this build reads, taken before it: the tree then holds what
        // these inputs make.
        const EventTreeInputs inputs = CurrentEventTreeInputs();
        // The full tree kept for searches needs no build when it already
        // holds one from the same inputs, untouched since (a load builds
        // the event tree, copies it there and asks for a search at once).
        const bool searchTreeHolds = !eventTree && SearchTreeBuilt && SearchTreeInputs == inputs
                                     && searchTree.Revision() == SearchTreeRevision;
        SearchTreeBuilt = false;
        if (!searchTreeHolds) {
            tree->Items()->Clear();
            searchTree.Clear();
        }
        if (eventTree)
            MatchRootNodes.fill(nullptr, 101);
        ClearPhotoThumbnails();

        const TextTable &grid = HyperGrid_Eventos;
        QVector<int> photoRows;
        const auto photoRow = [&](int row) {
            photoRows.append(row);
            // A photo whose picture lies in its match's folder gets its thumbnail.
            const int matchRow = MatchRowOfRef(grid.Cell(Match, row));
            const QString file = FileInFolder(MatchFolder(matchRow), grid.Cell(Photo, row));
            if (file.isEmpty() || !QFileInfo(file).isFile())
                return;
            const QSize size = QImageReader(file).size();
            AddPhotoThumbnail(file, CellNumber(grid, Key, row), size.width(), size.height());
            if (CurrentPhotoImage)
                LoadImageFile(file, CurrentPhotoImage);
        };
        if (searchTreeHolds) {
            // As a build leaves it: no match marked current, nothing
            // selected, the photos told again.
            for (int i = 0; i < searchTree.TopLevelCount(); ++i)
                searchTree.TopLevel(i)->SetStateIndex(kMatchRootState);
            searchTree.SetSelected(nullptr);
            for (int row : SearchTreePhotoRows)
                photoRow(row);
        } else {
            QVector<RichTreeNode *> roots;
            MakeRegister().BuildTree(*tree->Items(), &roots, photoRow);
            if (eventTree) {
                for (int m = 0; m < roots.size() && m < MatchRootNodes.size(); ++m)
                    MatchRootNodes[m] = roots[m];
                // The current match keeps its marker through a rebuild.
                if (RichTreeNode *current = roots.value(CurrentMatchRow()))
                    current->SetStateIndex(kCurrentMatchRootState);
            }
        }
        RestackPhotoThumbnails();
        if (eventTree)
            searchTree.Assign(*tree->Items());
        if (tree->Items()->Count() == 0) {
            HyperGrid_Eventos.SetCurrentRow(1);
        } else {
            const qint64 key = CellNumber(grid, Key, grid.CurrentRow(), -1);
            RichTreeNode *node = key > 0 ? tree->Items()->FindByData(key, 1) : nullptr;
            // The event current before the rebuild is selected again when it
            // belongs to the match shown; one of another match is not, or
            // the next tag would go to that match at this video's frame.
            if (node && !InCurrentMatch(node)) {
                HyperGrid_Eventos.SetCurrentRow(EventListEnd(grid));
                node = tree->Items()->FindByData(CurrentMatchRef().toLongLong(), 0, 0);
            }
            if (node)
                tree->SetSelected(node);
        }
        SearchTreeInputs = inputs;
        SearchTreeRevision = searchTree.Revision();
        SearchTreePhotoRows = photoRows;
        SearchTreeBuilt = true;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: REVT4120 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_Lumo::TreeView_EventosChange(RichTreeNode *node)
{
    if (!node)
        return;
    // A match root or an event of another match makes that match current,
    // also while a rebuild or a search selects it: the selection and the
    // match on screen never part.
    if (Form_Datos && !InCurrentMatch(node)) {
        const RichTreeNode *root = node;
        while (root->Parent())
            root = root->Parent();
        const int matchRow = MatchRowOfRef(QString::number(root->Data()));
        if (matchRow >= 0)
            HG_ListaMultiPartidosClick(matchRow);
    }
    if (TreeRebuilding)
        return;
    if (node->Level() > 0) {
        const int row = FindEventRow(HyperGrid_Eventos, node->Data());
        if (row > 0)
            HyperGrid_Eventos.SetCurrentRow(row);
    }
    RefreshEventPanel();
}

// ---------------------------------------------------------------- deletions

void TForm_Lumo::DeleteAllEvents()
{
    if (!Form_Datos)
        return;
    BusyCursor wait;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 61, this);
    TreeView_Eventos->BeginUpdate();
    Finally restore{[&] {
        lock.reset();
        TreeView_Eventos->EndUpdate();
    }};
    try {
        RichTreeModel &tree = *TreeView_Eventos->Items();
        tree.Clear();
        ResetEventGrid(HyperGrid_Eventos);
        const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        ResetMatchSheet(Form_Datos->HG_ActaDigital, matches);
        const EventRegister reg = MakeRegister();
        MatchRootNodes.fill(nullptr, 101);
        const int current = CurrentMatchRow();
        for (int m : OpenMatchRows(matches)) {
            RichTreeNode *root = reg.AddMatchRoot(tree, m);
            root->SetStateIndex(m == current ? kCurrentMatchRootState : kMatchRootState);
            if (m < MatchRootNodes.size())
                MatchRootNodes[m] = root;
        }
        TreeView_EventosBusqueda->Items()->Assign(tree);
        ClearPhotoThumbnails();
        HyperGrid_Eventos.SetCurrentRow(1);
        RefreshEventPanel();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: DALL6110 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_Lumo::DeleteMatchSheetEntryOfEvent(int row)
{
    if (Form_Datos)
        ::DeleteMatchSheetEntryOfEvent(Form_Datos->HG_ActaDigital, HyperGrid_Eventos, row);
}

void TForm_Lumo::DeleteEventPhoto(int row)
{
    const TextTable &grid = HyperGrid_Eventos;
    if (grid.Cell(Type, row) != QLatin1String("4"))
        return;
    const QString name = QStringLiteral("Imagen") + grid.Cell(Key, row);
    if (QWidget *thumbnail = ScrollBoxFotos->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly)) {
        delete thumbnail;
        PhotoThumbnailCount = qMax(0, PhotoThumbnailCount - 1);
    }
    MarcadorEjercicioActivo->hide();
    RestackPhotoThumbnails();
    // Only the stored name's file part, inside the event's match folder: a
    // name that leads elsewhere deletes nothing there.
    const QString file = FileInFolder(MatchFolder(MatchRowOfRef(grid.Cell(Match, row))), grid.Cell(Photo, row));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QFile picture(file);
    if (!picture.remove()) {
        ShowMessage(MsgIcon::Warning, LangText[1080], LangText[1014]);
        WriteLog(QStringLiteral("Exception: BFOT3913 ") + picture.errorString());
    }
}

void TForm_Lumo::ClearPhotoThumbnails()
{
    try {
        static const QRegularExpression thumbnailName(QStringLiteral("^Imagen\\d+$"));
        const QList<QWidget *> thumbnails =
            ScrollBoxFotos->findChildren<QWidget *>(thumbnailName, Qt::FindDirectChildrenOnly);
        qDeleteAll(thumbnails);
        PhotoThumbnailCount = 0;
        MarcadorEjercicioActivo->hide();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: BPFT8221 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_Lumo::EliminarEvento1Click()
{
    RichTreeNode *node = TreeView_Eventos->Selected();
    if (!node || node->Level() == 0 || !Form_Datos)
        return;
    Finally restore{[&] { RefreshEventPanel(); }};
    ModalBoxScope modal(this);
    TextTable &grid = HyperGrid_Eventos;
    const int row = FindEventRow(grid, node->Data());
    const QString type = row > 0 ? grid.Cell(Type, row) : QString();
    const bool confirmed = ShowMessage(MsgIcon::Information, LangText[DeleteQuestion(type)], LangText[1002],
                                       QMessageBox::Ok | QMessageBox::Cancel)
                           == QMessageBox::Ok;
    if (confirmed) {
        const int matchRow = row > 0 ? MatchRowOfRef(grid.Cell(Match, row)) : CurrentMatchRow();
        const int current = grid.CurrentRow();
        // The event and every node below it in the tree.
        QVector<qint64> keys{node->Data()};
        for (RichTreeNode *n = node->GetNext(); n && n->Level() > node->Level(); n = n->GetNext())
            keys << n->Data();
        MakeRegister().DeleteEventRows(keys, [this](int r) {
            DeleteMatchSheetEntryOfEvent(r);
            DeleteEventPhoto(r);
        });
        TreeView_Eventos->Items()->Delete(node);
        grid.SetCurrentRow(current);
        ShowScoreAndLineups(0);
        MarkMatchChanged(matchRow);
        if (TagOf(Panel_Menu_Lumo) == 1)
            BuildEventTree(TreeView_EventosBusqueda);
    }
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
}

void TForm_Lumo::BorrartodoslosEventos1Click()
{
    if (!Form_Datos)
        return;
    ModalBoxScope modal(this);
    if (ShowMessage(MsgIcon::Information, LangText[1024], LangText[1002], QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    DeleteAllEvents();
    // Every open match lost its events, so every one must be saved.
    for (int m : OpenMatchRows(Form_Datos->HG_ListaMultiPartidos))
        MarkMatchChanged(m);
}

// ---------------------------------------------------------------- sequences

void TForm_Lumo::StartSequenceMark()
{
    if (!CurrentPlayer)
        return;
    if (CurrentPlayer->PlayerFramePosition() < 0)
        CurrentPlayer->SetPlayerFramePosition(0);
    SetTag(BtnFrIniJug, 2);
    if (ScoreboardSide == 0)
        ScoreboardSide = 1;
    BtnFrFinJug->setEnabled(true);
    if (CurrentPlayer->PlayerState() != ps_Playing)
        BtnPlayPartidoMouseDown(Qt::LeftButton);
    SequenceStartFrame = CurrentPlayer->PlayerFramePosition();
    SetTag(PanelNGolpes_P, 0);
    const int width = PanelInsertEvent->width();
    BtnFrIniJug->resize(width / 2, BtnFrIniJug->height());
    const int left = BtnFrIniJug->x() + BtnFrIniJug->width() - 1;
    BtnFrFinJug->setGeometry(left, BtnFrFinJug->y(), width - left, BtnFrFinJug->height());
}

void TForm_Lumo::ShowPossessionTimePanel()
{
    Label_TiempoPosesion->setText(QStringLiteral("00:00"));
    PanelInfo_TiempoPosesion->show();
    PanelInfo_TiempoPosesion->raise();
}
