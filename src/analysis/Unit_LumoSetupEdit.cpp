// The analysis window's set-up button and the filling of the set-up window
// with the open match: match data, teams, references, line-ups, the links of
// the players and the analysis variables.
#include "analysis/Unit_Lumo.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/RecordCodecs.h"
#include "platform/ClickLabel.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoPlayer.h"
#include "setup/SetupRules.h"
#include "setup/VideoPageRules.h"
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/SquadRules.h"
#include "teams/TableStore.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "widgets/PictureControls.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

#include <memory>

namespace {
// Besides filling an empty colour cell, each default is handed to TextToQColor as the fallback for
// its own team.
const QColor kHomeDefault(0x00, 0xCE, 0x00); // $0000CE00
const QColor kAwayDefault(Qt::blue);         // clBlue

// A field of the match-data page: the value in both its editor and its
// label; only an empty field keeps its editor open.
void ShowField(QWidget *editor, QLabel *label, const QString &text)
{
    label->setText(text);
    // The editor arrives as a plain QWidget, so line edits and combos share one path; any other
    // kind of widget would only have its visibility set here.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setEditText(text);
    editor->setVisible(text.isEmpty());
}

// The call-up tree of a side marked as the set-up marks a line-up (the
// first eleven starters), then every player whose analysis call-up record
// puts him on the pitch or on the bench (a substitution, a booking) keeps
// that mark, so that editing the set-up never sends anybody back.
void MarkCallUpFromAnalysis(TFormConfig *setup, int side, const QString &column)
{
    // Runs first because the loop below overrides only players with a usable record; the others
    // keep the icons this call gives them.
    setup->RefreshTeamPlayerIcons(side);
    QTreeWidget *tree = side == 0 ? setup->TreeView_EquipoA : setup->TreeView_EquipoB;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    if (!root)
        return;
    // Records "text;absolute;level;index;image;selected;" each closed by "$";
    // the first is the team's own.
    QHash<QString, QStringList> records;
    // The index starts at 1 to pass over the team's record. Parts with fewer than six fields are
    // dropped, and when two records carry the same text the first one wins.
    const QStringList parts = column.split(u'$');
    for (int i = 1; i < parts.size(); ++i)
        if (const QStringList fields = SplitRecord(parts[i]); fields.size() >= 6 && !records.contains(fields[0]))
            records.insert(fields[0], fields);
    // Of these, 152, 158 and 162 are the pictures of a player on the pitch, and 153, 159 and 163
    // those of a player on the bench, as OnPitch and OnBench tell them apart in the analysis
    // window. A record with any other picture changes nothing.
    static const QSet<int> marks = {152, 153, 158, 159, 162, 163};
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *node = root->child(i);
        const auto found = records.constFind(node->text(0));
        if (found == records.constEnd())
            continue;
        bool ok = false;
        // Field 4 is the normal picture and field 5 the selected one. A record "[7] Ana
        // [7];3;1;2;158;160;" therefore keeps that player on the pitch with pictures 158 and 160,
        // even if the line-up marking had benched her.
        const int image = found->value(4).trimmed().toInt(&ok);
        if (!ok || !marks.contains(image))
            continue;
        // The flag is reused: when the selected picture is not a number, the side's plain one is
        // taken, 154 for side 0 and 155 for side 1, the same pair a substitution gives an unbooked
        // player who enters.
        const int selected = found->value(5).trimmed().toInt(&ok);
        SetItemImages(node, image, ok ? selected : 154 + side);
    }
}

// Copies an analysis-window tree node into a set-up call-up tree.
void CopyPlayerNode(const RichTreeNode *from, QTreeWidgetItem *to)
{
    // PrepareAnalysisSetupEdit later overwrites this role with a row number for every player it
    // can link; a node it cannot link is left alone by that step.
    to->setData(0, ItemDataRole, from->Data());
    SetItemImages(to, from->ImageIndex(), from->SelectedIndex(), from->StateIndex());
    SetItemBold(to, from->Bold());
    // Each new item is built with its parent, which owns it from then on, and the recursion
    // carries the copy down to any depth.
    for (int i = 0; i < from->Count(); ++i)
        CopyPlayerNode(from->Item(i), new QTreeWidgetItem(to, {from->Item(i)->Text()}));
}

void CopyTeamTree(const TrcTreeView *from, QTreeWidget *to)
{
    to->clear();
    const RichTreeModel *items = from->Items();
    for (int i = 0; i < items->TopLevelCount(); ++i)
        CopyPlayerNode(items->TopLevel(i), new QTreeWidgetItem(to, {items->TopLevel(i)->Text()}));
    // Expansion reaches only items that already exist, so it has to follow the copying.
    to->expandAll();
}

// Gives an empty string for a tree without nodes. The player filter in PrepareAnalysisSetupEdit
// tests for an empty team because of this; otherwise players without a team would match an empty
// tree.
QString RootCaption(const TrcTreeView *tree)
{
    const RichTreeNode *root = tree->Items()->GetFirstNode();
    return root ? root->Text() : QString();
}
} // namespace

// Returns the row in the given table, or -1 when the node yields no name or nobody matches. The
// scan does not stop at a hit, so with matches in rows 3 and 7 the answer is 7. Name and team must
// both be equal, which keeps namesakes in the two teams apart.
int LinkedPlayerRow(const QString &nodeText, const QString &team, const TextTable &players)
{
    const QString name = PlayerNodeName(nodeText);
    int linked = -1;
    if (name.isEmpty())
        return linked;
    for (int r = 0; r < players.RowCount(); ++r)
        if (players.Cell(TableStore::PlayerName, r) == name && players.Cell(TableStore::PlayerTeam, r) == team)
            linked = r;
    return linked;
}

// Reached from PrepareAnalysisSetup when the analysis is not new, with repainting of the call-up
// trees already switched off. The order of the steps matters: the player table is filled before
// the line-ups and links that use its rows, and the variable table before the badges that are
// numbered by it.
void TForm_Lumo::PrepareAnalysisSetupEdit()
{
    TFormConfig *setup = FormConfig;
    if (!setup || !MainWindow() || !Form_Datos)
        return;
    // The open analysis's rows go back as they were unless the set-up is accepted.
    setup->KeepOpenMatchesForCancel();
    // The row is fixed once for the whole method, while the lambda reads the table anew at each
    // call. All the column numbers passed to it below belong to this one match row.
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const int row = matches.CurrentRow();
    const auto cell = [&](int col) { return matches.Cell(col, row); };

    // The analysis file's name, cut with its name as hint when too wide.
    CurrentAnalysisName = QFileInfo(cell(8)).fileName();
    setup->EditNombreArchivo->setText(CurrentAnalysisName);
    setup->PlaceFileNameLabel();

    // Match data: each value in its editor and label.
    ShowField(setup->FCB_ConfigELocal, setup->Label_EquipoLocal, cell(1));
    ShowField(setup->FCB_ConfigEVisitante, setup->Label_EquipoVisitante, cell(2));
    // The score may run over several lines. The editor keeps them all and the label takes the
    // first, read back from the editor's document, so the text has to be set before the label:
    // "2-1" above "(1-0)" shows as "2-1".
    setup->Edit_Marcador->setPlainText(cell(3));
    setup->Label_MarcadorArchivo->setText(setup->Edit_Marcador->document()->firstBlock().text());
    ShowField(setup->EditFechaComp, setup->Label_Fecha, cell(4));
    setup->Label_Competicion->setText(cell(5));
    ShowField(setup->EditAutor, setup->Label_TextAutor, cell(7));
    ShowField(setup->NomCorto_EA, setup->Label_NombreCorto_EA, cell(25));
    ShowField(setup->NomCorto_EB, setup->Label_NombreCorto_EB, cell(26));
    ShowField(setup->EditOrganizacion, setup->Label_TextoOrganizacion, cell(14));
    ShowField(setup->EditLugarComp, setup->Label_Lugar, cell(16));
    setup->EditFecha->setText(cell(6));
    setup->EditHora->setText(cell(13));
    // ShowField leaves an editor open when its value is empty. Team names and score are closed
    // here whatever they hold, and their labels are shown instead.
    for (QWidget *w : {static_cast<QWidget *>(setup->FCB_ConfigELocal), static_cast<QWidget *>(setup->FCB_ConfigEVisitante),
                       static_cast<QWidget *>(setup->Edit_Marcador)})
        w->hide();
    for (QWidget *w : {static_cast<QWidget *>(setup->Label_EquipoLocal), static_cast<QWidget *>(setup->Label_EquipoVisitante),
                       static_cast<QWidget *>(setup->Label_MarcadorArchivo)})
        w->show();

    // Competition: the list refilled, the logo of the competition shown.
    FillCompetitionList(nullptr, setup->EditCompeticion);
    // Comes after the refill, so the combo ends on this match's competition whatever the refill
    // did to its text.
    ShowField(setup->EditCompeticion, setup->Label_Competicion, cell(5));
    setup->Image_IconCompetic->clear();
    setup->Panel_IconCompetic->hide();
    const TextTable &competitions = Form_Datos->HG_Competiciones;
    // The first row with the same name supplies the logo. Without a match the picture stays
    // cleared and its panel hidden, as set just above.
    for (int r = 0; r < competitions.RowCount(); ++r)
        if (competitions.Cell(1, r) == setup->Label_Competicion->text()) {
            LoadImageFile(competitions.Cell(3, r), setup->Image_IconCompetic);
            setup->Panel_IconCompetic->show();
            break;
        }

    // Colours, crests, comment, flags and notes of both teams.
    ConfigParts::SetSwatch(setup->Color_EA, cell(23).isEmpty() ? kHomeDefault : TextToQColor(cell(23), kHomeDefault));
    ConfigParts::SetSwatch(setup->Color_EB, cell(24).isEmpty() ? kAwayDefault : TextToQColor(cell(24), kAwayDefault));
    for (const auto &[crest, column] : {std::pair{setup->Image_Escud_EA, 36}, std::pair{setup->Image_Escud_EB, 37}}) {
        // The default crest goes in first and the team's own is loaded over it. The tooltip
        // receives the path only if the file exists and the load reports success, so an empty
        // tooltip goes with the default crest.
        crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
        crest->setToolTip(QString());
        if (QFileInfo(cell(column)).isFile() && LoadImageFile(cell(column), crest))
            crest->setToolTip(cell(column));
    }
    // An empty cell leaves the memo as it is rather than clearing it; the two team memos below
    // follow the same rule.
    if (!cell(15).isEmpty())
        DollarTextToMemo(cell(15), setup->Memo_Observaciones_Compet);
    // The position in this list also picks the picture from ImageList_Banderas, so the names must
    // keep the order of the combo box.
    QStringList countries;
    if (MainWindow()->ComboBox_BanderaPais)
        for (int i = 0; i < MainWindow()->ComboBox_BanderaPais->count(); ++i)
            countries << MainWindow()->ComboBox_BanderaPais->itemText(i);
    for (const auto &[flag, panel, column] :
         {std::tuple{setup->Image_Bandera_EA, setup->Panel2_EquipoLocal, 38},
          std::tuple{setup->Image_Bandera_EB, setup->Panel2_EquipoVisitante, 39}}) {
        // Three outcomes: an empty cell shows picture 0 without tooltips, a country found above
        // index 0 shows its flag, name and code, and any other value leaves flag and tooltips
        // untouched.
        if (cell(column).isEmpty()) {
            flag->setPixmap(Pictures().ImageList_Banderas.Get(0));
            flag->setToolTip(QString());
            panel->setToolTip(QString());
        } else if (const int country = CountryIndexOf(countries, cell(column)); country > 0) {
            flag->clear();
            flag->setPixmap(Pictures().ImageList_Banderas.Get(country));
            flag->setToolTip(CountryNameOf(countries[country]));
            panel->setToolTip(CountryCodeOf(countries[country]));
        }
    }
    if (!cell(46).isEmpty())
        DollarTextToMemo(cell(46), setup->MemoObsEquipoA);
    if (!cell(47).isEmpty())
        DollarTextToMemo(cell(47), setup->MemoObsEquipoB);

    // The video: the analysis player's file, paused on its frame, with its
    // picture and sound settings. A file that does not open leaves the
    // player closed and its facts empty.
    const QString file = CurrentPlayer ? CurrentPlayer->PlayerFileName() : QString();
    QLabel *path = setup->Edit_PathVideo;
    path->setText(file);
    path->setToolTip(QString());
    // A path wider than its label is shortened, and the tooltip then holds the full path.
    if (path->fontMetrics().horizontalAdvance(file) > path->width()) {
        path->setText(ShortVideoPath(file));
        path->setToolTip(file);
    }
    TVideoEngine *preview = setup->VG_ConfigVideo;
    preview->ClosePlayer();
    preview->SetPlayerFileName(file);
    for (QLabel *l : {setup->LabelDuracion, setup->LabelFrameRate, setup->LabelTamano, setup->LabelNFrames,
                      setup->LabelEntrelazado, setup->LabelVideoCodec})
        l->clear();
    // A file name can be non-empty only if CurrentPlayer exists, so this test also guards every
    // use of CurrentPlayer inside the branch.
    if (!file.isEmpty() && preview->OpenPlayer()) {
        preview->PausePlayer();
        preview->SetPlayerFramePosition(CurrentPlayer->PlayerFramePosition());
        preview->show();
        preview->raise();
        setup->ShowVideoProperties();
        setup->PanelAjustesImagen->setEnabled(true);
        setup->PanelAjustesSonido->setEnabled(true);
        const VideoPlayer *from = CurrentPlayer->Player();
        // The picture settings go to the preview's own player, and the knobs below are placed from
        // the values read back from it, so they show what it actually holds.
        VideoPlayer *to = preview->Player();
        to->SetBrightness(from->Brightness());
        to->SetContrast(from->Contrast());
        to->SetSaturation(from->Saturation());
        const struct {
            QFrame *knob, *track;
            int value;
        } knobs[] = {{setup->PositionTrackBar_Brillo, setup->PanelTrackBar_Brillo, to->Brightness()},
                     {setup->PositionTrackBar_Contraste, setup->PanelTrackBar_Contraste, to->Contrast()},
                     {setup->PositionTrackBar_Saturacion, setup->PanelTrackBar_Saturacion, to->Saturation()}};
        // The inverse of the knobs' own mapping, value = (half track − left − half knob) × 3.
        for (const auto &k : knobs) {
            // With a track 200 wide, a knob 10 wide and a value of 30, the left edge is 100 − 10 −
            // 5 = 85, and the mapping gives (100 − 85 − 5) × 3 = 30 again. A value of 31 also
            // lands on 85 through the integer division, so the tooltip carries the exact number.
            k.knob->move(k.track->width() / 2 - k.value / 3 - k.knob->width() / 2, k.knob->y());
            k.knob->setToolTip(QString::number(k.value));
        }
        preview->SetMuteAudioRendering(PlayerMuted);
        setup->BtnMute->setChecked(PlayerMuted);
        preview->SetAudioVolume(CurrentPlayer->AudioVolume());
        // Volume runs from 0 to 65535. On a track 100 wide, 0 gives 1 and 65535 gives 101. The
        // product is taken before the division, since dividing first would give 0 for everything
        // below full volume.
        const int left = preview->AudioVolume() * setup->PanelTrackBar_Volumen->width() / 65535 + 1;
        setup->PositionTrackBar_Volumen->move(left, setup->PositionTrackBar_Volumen->y());
        setup->PositionTrackBar_Volumen->setToolTip(LangText[148] + QStringLiteral(": ") + QString::number(left - 2));
        preview->RefreshPlayerOverlays();
    } else {
        preview->ClosePlayer();
        preview->hide();
    }

    // The references and their graph.
    for (int i = 1; i <= 18; ++i) {
        // Both arrays are used from 1 to 18 here and slot 0 is not copied. The graph is drawn
        // after the loop, once the values are in place.
        setup->SecondReferences[size_t(i)] = SecondReferences[size_t(i)];
        setup->PeriodMarks[size_t(i)] = PeriodFrames[size_t(i)];
    }
    setup->DrawTimeReferenceGraph();

    // The teams page: its view buttons, the call-ups of the analysis, the
    // side the user worked on.
    setup->Btn_RecAlineacion->hide();
    // The two buttons share the width of the memo with a gap between them. For a memo at x 10, 300
    // wide, and this button also at 10, it becomes 148 wide, the second starts at 161 and is 10 +
    // 300 − 1 − 161 = 148 wide too.
    setup->Btn_Observaciones->resize(setup->MemoObsEquipoA->width() / 2 - 2, setup->Btn_Observaciones->height());
    const int posLeft = setup->Btn_Observaciones->x() + setup->Btn_Observaciones->width() + 3;
    setup->Btn_Posicionam->setGeometry(posLeft, setup->Btn_Posicionam->y(),
                                       setup->MemoObsEquipoA->x() + setup->MemoObsEquipoA->width() - 1 - posLeft,
                                       setup->Btn_Posicionam->height());
    // The set-up receives items of its own, so editing them does not touch the trees of the
    // analysis window.
    CopyTeamTree(TreeView_Equipo1, setup->TreeView_EquipoA);
    CopyTeamTree(TreeView_Equipo2, setup->TreeView_EquipoB);
    (TreeView_Equipo2->Selected() ? setup->Btn_EquipoB : setup->Btn_EquipoA)->click();

    // Both teams' players, then their line-ups from the record.
    const QString teamA = RootCaption(TreeView_Equipo1), teamB = RootCaption(TreeView_Equipo2);
    TextTable &players = setup->HG_Jug_EquiposConfig;
    players.Clear(1);
    const TextTable &squads = Form_Datos->HG_Jugadores;
    for (int r = 0; r < squads.RowCount(); ++r) {
        const QString team = squads.Cell(TableStore::PlayerTeam, r);
        if (!team.isEmpty() && (team == teamA || team == teamB))
            players.SetRow(players.AppendRow(), squads.Row(r));
    }
    FillLineupTrees({setup->TreeView_EquipoA, setup->TreeView_EA_Plantilla, &players, &setup->AddingPlayer}, teamA,
                    cell(8));
    FillLineupTrees({setup->TreeView_EquipoB, setup->TreeView_EB_Plantilla, &players, &setup->AddingPlayer}, teamB,
                    cell(8));
    // Follows FillLineupTrees so that the marks of the analysis have the last word on the
    // pictures. Columns 27 and 28 are the ones KeepCallUpMarks rewrites after a substitution.
    MarkCallUpFromAnalysis(setup, 0, cell(27));
    MarkCallUpFromAnalysis(setup, 1, cell(28));
    // A node links the row of its own player only: same name, same team.
    for (QTreeWidget *tree : {setup->TreeView_EquipoA, setup->TreeView_EquipoB}) {
        QTreeWidgetItem *root = tree->topLevelItem(0);
        if (!root)
            continue;
        for (int i = 0; i < root->childCount(); ++i) {
            QTreeWidgetItem *node = root->child(i);
            // The stored number is a row of the set-up's own player table, not of HG_Jugadores,
            // whose rows were filtered on the way. Moving rows in that table would make the links
            // point to other players.
            if (const int linked = LinkedPlayerRow(node->text(0), root->text(0), players); linked >= 0)
                node->setData(0, ItemDataRole, linked);
        }
    }

    // The analysis variables of this match.
    setup->FCB_File_Var->setEditText(QStringLiteral("Temp"));
    // Trees and buttons are listed in the same group order, because one index picks the tree, its
    // button and the set-up's tree together.
    TrcTreeView *const own[kVariableGroups] = {TreeViewVariables_G1, TreeViewVariables_G2, TreeViewVariables_G3,
                                               TreeViewVariables_G4, TreeViewVariables_G5};
    QToolButton *const buttons[kVariableGroups] = {BtnVariables_G1, BtnVariables_G2, BtnVariables_G3, BtnVariables_G4,
                                                   BtnVariables_G5};
    for (int g = 0; g < kVariableGroups; ++g) {
        setup->SetGroupName(g, buttons[g]->toolTip());
        setup->SetGroupDescription(g, own[g]->toolTip()); // the "$" field
        TrcTreeView *tree = setup->GroupTree(g);
        tree->Items()->Assign(*own[g]->Items());
        for (RichTreeNode *node : tree->Items()->Nodes()) {
            SetTreeNodeBold(node, node->Level() == 0);
            node->SetImageIndex(node->SelectedIndex());
        }
        tree->FullExpand();
    }
    // The tag is checked because it indexes the array of trees. The set-up opens on the group the
    // user had open, and that tree in the analysis window loses its selection.
    if (const int group = TagOf(PanelVariables); group >= 0 && group < kVariableGroups) {
        setup->BtnVariables_G1Click(group);
        own[group]->SetSelected(nullptr);
    }
    TextTable &variables = setup->HyperGrid_Variables;
    variables.ClearCells();
    const TextTable &all = Form_Datos->HyperGrid_Lumo_Variables;
    const QString match = cell(0);
    // Next free row in the set-up's table; both tables are used from row 1 on.
    int to = 1;
    for (int r = 1; r < all.RowCount(); ++r) {
        // One blank row is a gap and is skipped; two in a row, or a blank last row, end the list.
        // With rows 1 to 4 and 6 filled and 5, 7 and 8 blank, row 6 is still read and the scan
        // stops at 7.
        if (all.Cell(0, r).isEmpty()) {
            if (r + 1 >= all.RowCount() || all.Cell(0, r + 1).isEmpty())
                break;
            continue;
        }
        if (all.Cell(VariableColumn::MatchRef, r) != match)
            continue;
        // Grown in blocks before the write, since the highest valid row is one less than the
        // count.
        if (to >= variables.RowCount())
            variables.SetRowCount(variables.RowCount() + kVariableGridRows);
        variables.SetRow(to++, all.Row(r));
    }
    // The trees came from this window, where a node's picture may be its
    // badge and its badge is numbered by this window's rows: each node shows
    // its own icon, or the badge of its row in the set-up's table, drawn there.
    const bool badges = Program().ShowHotKeysOption == 1;
    for (int g = 0; g < kVariableGroups; ++g) {
        TrcTreeView *tree = setup->GroupTree(g);
        // Paired with EndUpdate after the node loop, so nothing in that loop may leave early.
        tree->BeginUpdate();
        for (RichTreeNode *node : tree->Items()->Nodes()) {
            const int at = setup->VariableRow(node);
            const QString key = at > 0 ? variables.Cell(VariableColumn::HotKey, at) : QString();
            bool ok = false;
            const int icon = at > 0 ? variables.Cell(VariableColumn::ImageIndex, at).toInt(&ok) : -1;
            // For a node in row 12 whose icon is 40, the picture is 12 with the option on and 40
            // with it off. A node without a row gets 0 or −1. The flag is needed because a failed
            // toInt returns 0, which would pass for a real picture.
            const int image = badges ? qMax(at, 0) : (ok ? icon : -1);
            node->SetImageIndex(image);
            node->SetSelectedIndex(image);
            // The state picture is numbered by the row, the same number under which the badge is
            // drawn just below; a node without a key gets −1 so that it points to no badge.
            node->SetStateIndex(key.isEmpty() ? -1 : at);
            if (!key.isEmpty())
                setup->DrawHotKeyBadge(at, key, TextToQColor(variables.Cell(VariableColumn::Colour, at), Qt::white));
        }
        tree->EndUpdate();
    }
    // Cleared last, so nothing that the group click or the tree filling put into these fields
    // remains.
    setup->EditVariableSeleccionada->clear();
    setup->EditNombreCortoVariable->clear();
    setup->Edit_TeclaRapidaVar->clear();
    setup->Image_IconoVariable->clear();
}

void TForm_Lumo::Btn_ConfigClick()
{
    if (!MainWindow())
        return;
    BusyCursor busy;
    Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    Program().ConfigMode = 3;
    // Must be set before PrepareAnalysisSetup, which takes the edit branch for any value other
    // than 1.
    Program().IsNewAnalysis = 0;
    {
        // Freed on every way out.
        std::unique_ptr<TFormConfig> setup(new TFormConfig(this));
        PrepareAnalysisSetup();
        // Opens the page that corresponds to the current work area; other areas leave the window
        // on whatever page it has.
        switch (WorkArea) {
        case 1:
            setup->BtnConfig_EquiposClick();
            break;
        case 2:
            SetTag(setup->Panel_GrupoVariables_No, TagOf(PanelVariables));
            setup->BtnConfig_VariablesClick();
            break;
        case 10:
            setup->BtnConfig_VideoClick();
            break;
        default:
            break;
        }
        // exec does not return until the window closes, so the cursor is restored here instead of
        // waiting for the end of the method.
        busy.Restore();
        setup->exec();
    }
    // The inner block has destroyed the set-up window by now, whether it was accepted or
    // cancelled.
    DrawMatchHotKeyBadges(CurrentMatchRef());
    TrimWorkingSet();
}
