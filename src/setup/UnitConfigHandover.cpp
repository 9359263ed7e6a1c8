// Handing analyses to the analysis window: the finish of a new analysis (and
// the Accept of the open analysis's edited set-up), and the loading of the
// analysed matches chosen in the browser.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "setup/AnalysisHandover.h"
#include "setup/SetupRules.h"

#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "pictures/ProceduralIcons.h"
#include "platform/DeferredPlainText.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/SafeNames.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/MemoFields.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace ConfigParts;

namespace {
constexpr int kFinishLockOwner = 12;
constexpr int kLoadLockOwner = 10;
constexpr int kMaxExtraPlayers = 100;

// The nodes of a call-up tree in tree order, as the match row keeps them.
QVector<CallUpNode> callUpNodes(const QTreeWidget *tree)
{
    QVector<CallUpNode> nodes;
    int absolute = 0;
    const std::function<void(const QTreeWidgetItem *, int, int)> walk = [&](const QTreeWidgetItem *item, int level,
                                                                              int index) {
        nodes.append({item->text(0), absolute++, level, index, item->data(0, ItemImageRole).toInt(),
                      item->data(0, ItemSelectedImageRole).toInt()});
        for (int c = 0; c < item->childCount(); ++c)
            walk(item->child(c), level + 1, c);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0, i);
    return nodes;
}

// The extra match players of an earlier analysis ("VG_Partido1" ...) are
// closed and freed; VG_Partido0 stays.
void freeExtraPlayers(TForm_Lumo *lumo)
{
    for (int n = 1; n <= kMaxExtraPlayers; ++n)
        if (auto *player = lumo->findChild<TVideoEngine *>(QStringLiteral("VG_Partido%1").arg(n))) {
            if (lumo->CurrentPlayer == player)
                lumo->CurrentPlayer = lumo->VG_Partido0;
            player->ClosePlayer();
            delete player;
        }
}

// Runs a closing step on every way out.
struct Closing {
    std::function<void()> step;
    ~Closing()
    {
        if (step)
            step();
    }
};
} // namespace

// ---------------------------------------------------------------- finish

void TFormConfig::BtnFinalizarClick()
{
    TForm_Lumo *lumo = Form_Lumo;
    if (!MainWindow() || !Form_Datos || !lumo)
        return;
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), kFinishLockOwner, this);
    bool handedOver = false;
    lumo->TreeView_Eventos->BeginUpdate();
    Closing closing{[&] {
        lumo->TreeView_Eventos->EndUpdate();
        // A check that stopped the finish leaves the analysis window as it
        // was: only a finished set-up is shown there.
        if (handedOver) {
            lumo->show();
            lumo->TakeKeyboard();
            if (lumo->isVisible()) {
                lumo->raise();
                lumo->activateWindow();
            }
        }
        QCoreApplication::processEvents();
        lock.reset();
    }};

    // Checks.
    const QString fileName = EditNombreArchivo->text();
    if (!fileName.endsWith(QLatin1String(".lumos"))) {
        busy.Restore();
        ShowMessage(MsgIcon::Warning, MissingMatchDataText(), LangText[1014]);
        BtnConfig_InfoClick();
        return;
    }
    if (VG_ConfigVideo->PlayerFileName().isEmpty()) {
        busy.Restore();
        ShowMessage(MsgIcon::Warning, LangText[1023], LangText[1014], QMessageBox::Ok);
        BtnConfig_VideoClick();
        BtnCargarVideoClick();
        return;
    }
    const bool newAnalysis = Mode() < 3;
    // A new analysis whose set holds no variable has nothing to tag: it is
    // finished so only when the user says it is meant.
    if (newAnalysis && std::none_of(TreeViewVariables.begin(), TreeViewVariables.end(),
                                    [](const TrcTreeView *tree) { return tree->Items()->Count() > 0; })) {
        busy.Restore();
        if (ShowMessage(MsgIcon::Question, LangText[8611], LangText[1014], QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes) {
            BtnConfig_VariablesClick();
            return;
        }
    }
    // The variables defined under a file name reach that file with the
    // analysis, so the next wizard offers them (the edit of an open
    // analysis works on "Temp", which names no file).
    if (newAnalysis)
        Btn_SaveVarClick();

    // Folders of the team-season and the match.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString stem = AnalysisFileStem(fileName);
    if (place.IsValid()) {
        for (const QString &folder : {QString(), QStringLiteral("Match_DataBase"), QStringLiteral("Team_DataBase"),
                                      QStringLiteral("Report_DataBase"), QStringLiteral("Video_DataBase")})
            MakeFolderPath(place.Folder() + folder);
        if (IsValidPathName(stem))
            MakeFolderPath(place.MatchesFolder() + stem);
    }
    LangText[LangTextArray::kCurrentAnalysisName] = fileName;

    // The match row. An edited match keeps its own number.
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const int row = qMax(0, matches.CurrentRow());
    const auto set = [&](int col, const QString &text) { matches.SetCell(col, row, text); };
    if (newAnalysis || matches.Cell(0, row).isEmpty())
        set(0, QStringLiteral("0"));
    const QString matchRef = matches.Cell(0, row);
    set(1, Label_EquipoLocal->text());
    set(2, Label_EquipoVisitante->text());
    set(3, Edit_Marcador->toPlainText().section(u'\n', 0, 0));
    set(4, EditFechaComp->text());
    set(5, EditCompeticion->currentText());
    set(6, EditFecha->text());
    set(7, Label_TextAutor->text());
    set(8, place.MatchesFolder() + stem + u'/' + fileName);
    set(13, EditHora->text());
    set(14, Label_TextoOrganizacion->text());
    set(15, MemoToDollarText(Memo_Observaciones_Compet));
    set(16, EditLugarComp->text());
    if (TagOf(Btn_LockArchivo) == 1)
        set(17, Program().TeamSeasonAccessKey);
    const QColor home = SwatchColour(Color_EA), away = SwatchColour(Color_EB);
    set(23, QColorToText(home));
    set(24, QColorToText(away));
    set(25, Label_NombreCorto_EA->text());
    set(26, Label_NombreCorto_EB->text());
    set(36, Image_Escud_EA->toolTip());
    set(37, Image_Escud_EB->toolTip());
    set(38, Panel2_EquipoLocal->toolTip());
    set(39, Panel2_EquipoVisitante->toolTip());
    set(46, MemoToDollarText(MemoObsEquipoA));
    set(47, MemoToDollarText(MemoObsEquipoB));
    lumo->TeamColors[0] = home;
    lumo->TeamColors[1] = away;
    lumo->TeamShortNames[0] = NomCorto_EA->text();
    lumo->TeamShortNames[1] = NomCorto_EB->text();

    // Video: the analysis player takes the set-up player's video and settings.
    set(9, VG_ConfigVideo->PlayerFileName());
    set(10, FormatFrameRate(VG_ConfigVideo->PlayerFrameRate()));
    // A new analysis has VG_Partido0 alone; an edited match keeps its own
    // player and the other matches keep theirs.
    TVideoEngine *player = lumo->VG_Partido0;
    if (newAnalysis) {
        lumo->CurrentPlayer = player;
        freeExtraPlayers(lumo);
    } else if (TVideoEngine *own = lumo->MatchPlayer(row)) {
        player = own;
    }
    lumo->CurrentPlayer = player;
    if (player->PlayerFileName() != VG_ConfigVideo->PlayerFileName()) {
        player->ClosePlayer();
        player->SetPlayerFileName(VG_ConfigVideo->PlayerFileName());
        if (!player->OpenPlayer())
            WriteLog(QStringLiteral("Exception: FINL4104 ") + player->LastError());
        lumo->PositionTrackBarPartido->setText(QStringLiteral("0:00:00"));
        player->PausePlayer();
        lumo->VideoFrameRate = player->PlayerFrameRate();
        lumo->BtnFrIniJug->raise();
    } else {
        player->SetPlayerFramePosition(VG_ConfigVideo->PlayerFramePosition());
    }
    player->Player()->SetBrightness(VG_ConfigVideo->Player()->Brightness());
    player->Player()->SetContrast(VG_ConfigVideo->Player()->Contrast());
    player->Player()->SetSaturation(VG_ConfigVideo->Player()->Saturation());
    lumo->PlayerMuted = VG_ConfigVideo->MuteAudioRendering();
    player->SetMuteAudioRendering(lumo->PlayerMuted);
    player->SetAudioVolume(VG_ConfigVideo->AudioVolume());

    // Time references.
    set(21, TimeReferenceText(PeriodMarks));
    set(22, TimeReferenceText(SecondReferences));
    for (int i = 1; i <= 18; ++i) {
        lumo->PeriodFrames[i] = PeriodMarks[i];
        lumo->SecondReferences[i] = SecondReferences[i];
    }
    lumo->PanelVideoPartidoResize();
    if (newAnalysis && lumo->PeriodFrames[1] > 0 && player->PlayerFrameRate() > 0) {
        player->SetPlayerFramePosition(lumo->PeriodFrames[1]);
        lumo->TreeView_Eventos->SetSelected(nullptr);
    }

    // Teams and their players (the same team on both sides takes the away values).
    TextTable &teams = Form_Datos->HG_Equipos;
    UpdateTeamIdentity(teams, Label_EquipoLocal->text(), Image_Escud_EA->toolTip(), Panel2_EquipoLocal->toolTip(),
                       Label_NombreCorto_EA->text());
    UpdateTeamIdentity(teams, Label_EquipoVisitante->text(), Image_Escud_EB->toolTip(),
                       Panel2_EquipoVisitante->toolTip(), Label_NombreCorto_EB->text());
    set(27, CallUpRecordsText(callUpNodes(TreeView_EquipoA)));
    set(28, CallUpRecordsText(callUpNodes(TreeView_EquipoB)));
    ReplaceTeamPlayers(Form_Datos->HG_Jugadores, HG_Jug_EquiposConfig, Label_EquipoLocal->text());
    ReplaceTeamPlayers(Form_Datos->HG_Jugadores, HG_Jug_EquiposConfig, Label_EquipoVisitante->text());

    // Variables: the groups' texts, then the match's rows in tree order.
    QToolButton *groupButtons[] = {lumo->BtnVariables_G1, lumo->BtnVariables_G2, lumo->BtnVariables_G3,
                                   lumo->BtnVariables_G4, lumo->BtnVariables_G5};
    for (int g = 0; g < kVariableGroups; ++g) {
        set(41 + g, GroupName(g) + u';' + GroupDescription(g));
        groupButtons[g]->setToolTip(GroupName(g));
    }
    TakeVariableTrees(Variables);
    ReplaceMatchVariables(Form_Datos->HyperGrid_Lumo_Variables, Variables, matchRef);

    if (newAnalysis)
        StartMatchSheet(Form_Datos->HG_ActaDigital);
    set(TableStore::MatchUnsaved, QStringLiteral("1"));
    CommitOpenMatches();
    handedOver = true;
    lumo->HG_ListaMultiPartidosClick(row);
    close();
    QCoreApplication::processEvents();

    if (newAnalysis) {
        // The event register starts with the match's root alone.
        ResetEventGrid(lumo->HyperGrid_Eventos);
        lumo->BuildEventTree(lumo->TreeView_Eventos);
        if (RichTreeNode *root = lumo->TreeView_Eventos->Items()->GetFirstNode())
            lumo->TreeView_Eventos->SetSelected(root);
        lumo->setGeometry(QRect(MainWindowWidget()->geometry().topLeft(), MainWindowWidget()->size()));
        QCoreApplication::processEvents();
        lumo->Btn_AplicLumo_Editar2->click();
        lumo->ActivateWorkArea(0);
        QCoreApplication::processEvents();
    }
}

// ---------------------------------------------------------------- loader

void TFormConfig::PlaceAnalysisWindow(TForm_Lumo *lumo)
{
    const QRect main(MainWindowWidget()->geometry().topLeft(), MainWindowWidget()->size());
    TForm_Informe1 *report = Form_Informe1;
    // The layout is chosen by what is shown now, never kept from an earlier
    // report: alone, the window's own layout.
    if (!report || !report->isVisible()) {
        lumo->setGeometry(main);
        lumo->ArrangeWorkspace(0);
        return;
    }
    // Beside an open report: the report takes three quarters of the main
    // window, the analysis window the rest.
    report->resize(main.width() * 3 / 4, report->height());
    report->ArrangeReportPanels(0);
    const int left = report->width() + main.x() - 1;
    lumo->setGeometry(left, main.y(), main.width() + main.x() - left, main.height());
    lumo->Panel_HourGlass->raise();
    lumo->Panel_HourGlass->show();
    lumo->Panel_HourGlass->repaint();
    lumo->ArrangeWorkspace(8);
    report->Btn_Informe_Diapo2Click();
}

void TFormConfig::ShowLoadProgress(int match, int count, const QString &record, int bar)
{
    Label_CargandoComponentes->setText(FileNamePart(record));
    Panel_Cargando->setText(count >= 2 ? LangText[2168] + QStringLiteral("...   (%1 %2 %3)").arg(match + 1).arg(LangText[2111]).arg(count)
                                       : LangText[2168] + QStringLiteral("..."));
    if (bar >= 0)
        ProgressBar_CargandoComponentes->setValue(bar);
    QCoreApplication::processEvents();
}

bool TFormConfig::OpenMatchVideo(TVideoEngine *player, const QString &video, const std::function<void()> &meanwhile)
{
    if (!QFileInfo(video).isFile()) {
        meanwhile();
        WriteLog(QStringLiteral("Exception: CARV8481 no such video ") + video);
        return false;
    }
    // A long open shows its percentage here, with the button that cancels it.
    Btn_CancelarCarga->show();
    Btn_CancelarCarga->raise();
    const QString caption = Label_CargandoComponentes->text();
    const QMetaObject::Connection progress =
        connect(player, &TVideoEngine::OnOpenProgress, this, [this, caption](int percent) {
            Label_CargandoComponentes->setText(caption + QStringLiteral("  (%1 %)").arg(percent));
        });
    const QMetaObject::Connection cancel = connect(Btn_CancelarCarga, &QPushButton::clicked, player, &TVideoEngine::CancelOpen);
    player->Player()->SetOpenInputWidget(Btn_CancelarCarga);
    const bool opened = player->OpenPlayer(meanwhile);
    player->Player()->SetOpenInputWidget(nullptr);
    disconnect(progress);
    disconnect(cancel);
    Btn_CancelarCarga->hide();
    Label_CargandoComponentes->setText(caption);
    if (!opened)
        WriteLog(QStringLiteral("Exception: CARV8481 ") + video + QStringLiteral(": ") + player->LastError());
    return opened;
}

void TFormConfig::LoadSelectedAnalyses()
{
    TForm_Lumo *lumo = Form_Lumo;
    if (!MainWindow() || !Form_Datos || !lumo)
        return;
    BusyCursor busy;
    std::optional<RedrawLockGuard> lock;
    Closing closing{[&] {
        lumo->show();
        lumo->TakeKeyboard();
        lumo->raise();
        lock.reset();
        QCoreApplication::processEvents();
    }};
    // Blank badges up to 501, a badge per variable row with a hot key.
    ImageList &badges = Pictures().ImageList_TeclasRapidas;
    while (badges.Count() < 501)
        badges.Add(QPixmap::fromImage(BlankHotKeyBadge()));
    const BadgeDrawer badge = [this](int row, const QString &key, const QString &colour) {
        DrawHotKeyBadge(row, key, TextToQColor(colour, Qt::white));
    };

    const int listed = TreeView_ListadoP->topLevelItemCount();
    if (listed == 0)
        return;
    if (TreeView_ListadoP->selectedItems().isEmpty())
        TreeView_ListadoP->topLevelItem(0)->setSelected(true);
    const TextTable &chosen = Form_Datos->HyperGrid_ListaPartidosSelect;

    // Every chosen record read and examined first. A record gone since it
    // was listed, or one that cannot be read whole (plain text, damaged), is
    // named and left out, so that no save writes an empty match over it;
    // the others keep consecutive numbers. When none can be opened, what
    // was open stays as it was and no empty analysis opens: the browser
    // stays, to choose again.
    struct Opening {
        int source = -1;
        QString record;
        QStringList lines;
    };
    std::vector<Opening> opening;
    for (int e = 0; e < listed; ++e) {
        const QString entry = QString::number(TreeView_ListadoP->topLevelItem(e)->data(0, ItemDataRole).toInt());
        int source = -1;
        for (int r = 0; r < chosen.RowCount() && !chosen.Cell(0, r).isEmpty() && source < 0; ++r)
            if (chosen.Cell(0, r) == entry)
                source = r;
        const QString record = source >= 0 ? NormalizeStoredPath(chosen.Cell(8, source)) : QString();
        RecordToOpen read = ReadRecordToOpen(record);
        if (!read.Ok()) {
            busy.Restore();
            // Titled as the browser's box of records it cannot list: a file
            // that is not valid.
            ShowMessage(MsgIcon::Warning, RecordRefusedText(LangText[1053], record, read), LangText[1119]);
            WriteLog(QStringLiteral("Exception: CARV8480 ") + read.log);
            continue;
        }
        opening.push_back({source, record, std::move(read.lines)});
    }
    if (opening.empty()) {
        closing.step = nullptr;
        Panel_CargandoComponentes->hide();
        return;
    }

    // What the open analysis has not saved yet is saved before it goes.
    if (lumo->HasUnsavedMatches())
        lumo->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);

    // Reset.
    TextTable &events = lumo->HyperGrid_Eventos;
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    TextTable &sheet = Form_Datos->HG_ActaDigital;
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    ResetEventGrid(events);
    // The search tree goes with the event tree: neither shows the previous
    // record while this one loads.
    lumo->TreeView_Eventos->Items()->Clear();
    lumo->TreeView_EventosBusqueda->Items()->Clear();
    variables.Clear(1000);
    LoadBuffers buffers;
    matches.Clear(1);
    matches.SetCurrentRow(0);
    sheet.Clear(1);
    lumo->CurrentPlayer = lumo->VG_Partido0;
    freeExtraPlayers(lumo);

    int loaded = 0;
    const int count = int(opening.size());
    for (Opening &next : opening) {
        const int source = next.source;
        const QString &record = next.record;
        const QStringList lines = std::move(next.lines);
        const int i = loaded++;
        matches.SetRowCount(loaded);
        matches.SetRow(i, chosen.Row(source));
        matches.SetCell(0, i, QString::number(i));
        ShowLoadProgress(i, count, record, count == 1 ? 15 : -1);

        // The match's player: VG_Partido0, or a new one like it.
        TVideoEngine *player = lumo->VG_Partido0;
        if (i > 0) {
            player = new TVideoEngine(lumo->PanelVideoPartido);
            player->setObjectName(QStringLiteral("VG_Partido%1").arg(i));
            player->setGeometry(lumo->VG_Partido0->geometry());
            player->SetAutoFilePrefix(lumo->VG_Partido0->AutoFilePrefix());
            player->SetAutoFileNameMinDigits(4);
            lumo->ConnectMatchPlayer(player);
            player->show();
        }
        if (count == 1)
            ProgressBar_CargandoComponentes->setValue(35);
        player->StopPlayer();
        player->SetPlayerFileName(matches.Cell(9, i));
        QCoreApplication::processEvents();
        if (i == 0)
            player->show();
        // The record's body (match sheet, events, variables) is read while
        // the video opens on its helper thread: neither needs the other, and
        // this thread would otherwise only wait.
        const int sheetFrom = int(buffers.sheet.size()), eventFrom = int(buffers.events.size());
        const auto readBody = [&] {
            std::array<QString, 5> groups;
            ReadRecordBody(lines, i, buffers, groups, variables, badge);
            for (int g = 0; g < 5; ++g)
                if (!groups[g].isNull())
                    matches.SetCell(41 + g, i, groups[g]);
            PutSheetLines(buffers.sheet, sheetFrom, sheet);
            PutEventLines(buffers.events, eventFrom, count, events);
        };
        const bool opened = OpenMatchVideo(player, matches.Cell(9, i), readBody);
        player->SetMuteAudioRendering(i == 0 ? lumo->PlayerMuted : true);
        const double fps = opened ? player->PlayerFrameRate() : 0;
        matches.SetCell(19, i, FormatFrameRate(fps));
        lumo->BtnFrIniJug->raise();
        ShowLoadProgress(i, count, record, count == 1 ? 65 : (i + 1) * 100 / count);

        Form_Datos->LoadRivalTeamFile(matches.Cell(1, i));
        Form_Datos->LoadRivalTeamFile(matches.Cell(2, i));

        if (count == 1) {
            ProgressBar_CargandoComponentes->setValue(75);
            ProgressBar_CargandoComponentes->setValue(90);
        }

        // A video whose rate differs from the record's: its frames follow
        // the video when the user agrees.
        if (FrameRateChanged(fps, matches.Cell(10, i))) {
            const QString question = LangText[9810].arg(FormatFrameRate(fps), matches.Cell(10, i));
            if (ShowMessage(MsgIcon::Information, question, LangText[1004], QMessageBox::Ok | QMessageBox::Cancel)
                == QMessageBox::Ok)
                RescaleMatchFrames(matches, i, events, sheet, fps);
        }
    }

    lumo->BuildEventTree(lumo->TreeView_Eventos);
    lumo->FlatMemo_DATOS_Eventos->SetLines(buffers.events);
    if (count == 1)
        ProgressBar_CargandoComponentes->setValue(100);

    // The first match becomes the current one, and its last event the
    // register's current event: that of another match would take the next
    // tag there.
    if (RichTreeNode *first = lumo->TreeView_Eventos->Items()->GetFirstNode()) {
        lumo->TreeView_Eventos->SetSelected(first);
        first->SetStateIndex(kCurrentMatchRootState);
        const int row = matches.FindRow(0, QString::number(first->Data()));
        lumo->HG_ListaMultiPartidosClick(qMax(0, row));
        events.SetCurrentRow(LastEventRowOfMatch(events, lumo->CurrentMatchRef()));
    }
    lumo->ReadTimeReferences(qMax(0, matches.CurrentRow()));
    if (TVideoEngine *current = lumo->CurrentPlayer) {
        current->SetPlayerFramePosition(lumo->PeriodFrames[1] > 0 ? lumo->PeriodFrames[1] : 0);
        lumo->SelectMatchSheetRowAtFrame(current->PlayerFramePosition());
    }

    lock.emplace(RedrawLockOwner(), kLoadLockOwner, this);
    QCoreApplication::processEvents();
    lumo->PanelVideoPartidoResize();
    QCoreApplication::processEvents();
    lumo->LoadMatchIntoView();
    if (lumo->isVisible())
        lumo->raise();
    QCoreApplication::processEvents();
    if (!lumo->isVisible())
        PlaceAnalysisWindow(lumo);
    lumo->Btn_AplicLumo_Buscar2->click();
    CommitOpenMatches();
    close();
}
