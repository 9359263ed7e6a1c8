#pragma once
// The steps of the journeys that take an analysis out of the program: its
// events queued and exported as clips, and the files those steps write.
#include "JourneySteps.h"

#include "analysis/EventRegister.h"
#include "options/ClipJobRecord.h"
#include "platform/RichTree.h"
#include "reports/ReportsDesk.h"
#include "reports/UnitInformes.h"
#include "shell/SessionEnd.h"

#include <QCryptographicHash>
#include <QMenu>
#include <QProcess>
#include <QTreeWidgetItemIterator>

namespace journey {

// One sitting of the program: an empty program folder and the windows of
// one start, freed at the end of the journey.
struct Sitting {
    TempProgramFolder home;
    Started program;
};

// The real start-up of a sitting, then the club signed in and its new
// analysis in front.
inline void StartWithNewAnalysis(const Sitting &sitting, const Club &club)
{
    ASSERT_TRUE(sitting.program.ok);
    StartUp();
    ClubWithNewAnalysis(club);
}

// A sequence of the match cut from frame `from` to frame `to` with the
// start and end buttons.
inline void CutSequence(TForm_Lumo *a, int from, int to)
{
    SeekMatch(a, from);
    Click(a->BtnFrIniJug);
    SeekMatch(a, to);
    Click(a->BtnFrFinJug);
}

// An item of a context menu on show picked by a click on its row.
inline void ChooseFromMenu(QMenu *menu, QAction *item)
{
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_EVENTUALLY(menu->isVisible(), 3000);
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->text().toStdString() << " is not offered";
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    ASSERT_EVENTUALLY(!menu->isVisible(), 3000);
}

// The event whose caption holds `name` right-clicked in the analysis
// window's event tree, and "Guardar en Panel de Grabación" chosen.
inline void QueueEvent(TForm_Lumo *a, const QString &name)
{
    TrcTreeView *tree = a->TreeView_Eventos;
    RichTreeNode *node = FindNode(tree, name);
    ASSERT_NE(node, nullptr) << name.toStdString();
    const QPoint at = NodePoint(tree, node);
    ASSERT_GE(at.y(), 0) << name.toStdString() << " is not shown";
    Click(tree->viewport(), Qt::RightButton, {}, at);
    ChooseFromMenu(a->PopupMenu_Eventos, a->GuardarParaExportar1);
}

// The first and last source frames an event of the analysis window spans.
inline std::pair<int, int> EventFrames(TForm_Lumo *a, const QString &name)
{
    RichTreeNode *node = FindNode(a->TreeView_Eventos, name);
    const int row = node ? FindEventRow(a->HyperGrid_Eventos, node->Data()) : -1;
    if (row < 0)
        return {-1, -1};
    return {a->HyperGrid_Eventos.Cell(EventCol::Start, row).toInt(),
            a->HyperGrid_Eventos.Cell(EventCol::End, row).toInt()};
}

// The clip of the export panel's tree whose name holds `name`.
inline QTreeWidgetItem *PanelClip(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->parent() && (*it)->text(0).contains(name))
            return *it;
    return nullptr;
}

// A row of a tree widget clicked.
inline void ClickRow(QTreeWidget *tree, QTreeWidgetItem *row)
{
    ASSERT_NE(row, nullptr);
    tree->scrollToItem(row);
    Click(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    ASSERT_EQ(tree->currentItem(), row);
}

inline QByteArray FileHash(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// The video frames a file holds, each one decoded and counted by ffprobe;
// -1 when it cannot be read.
inline int CountedFrames(const QString &file)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                           "stream=nb_read_frames", "-of", "default=noprint_wrappers=1:nokey=1", file});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const int frames = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? frames : -1;
}

// Picture `k` (from 0) of a video file, decoded by ffmpeg.
inline QImage PictureOf(const QString &file, int k)
{
    QByteArray png;
    RunFfmpeg({"-v", "error", "-i", file, "-vf", QStringLiteral("select=eq(n\\,%1)").arg(k), "-frames:v", "1", "-f",
               "image2pipe", "-c:v", "png", "-"},
              &png);
    return QImage::fromData(png, "PNG");
}

// Runs the message loop as the program does until the session's end stops
// it; false when it was stopped otherwise (the guard of a broken build).
inline bool LoopUntilTheSessionEnds()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(120000);
    return QApplication::exec() == 0 && SessionEndWatch::Ended();
}

// The reports desk's new-report tile (its "+" once reports are listed): a
// multimedia report for the own team on the analysed match, named `name`;
// the report window in front.
inline void NewReportOnTheMatch(const QString &name)
{
    Click(Form2->Btn_Aplic_PlanJuego2);
    ReportsDesk *desk = Form2->Desk_Informes;
    QWidget *newReport = desk->Panel_Cargar_IT_00->isVisible() ? static_cast<QWidget *>(desk->Image_Cargar_IT_00)
                                                               : static_cast<QWidget *>(Form2->Btn_Mas);
    ASSERT_TRUE(newReport->isVisible());
    const bool wizard = InModal<TFormConfig>([&] { Click(newReport); }, [&](TFormConfig *w) {
        Snapshot(w, "r1");
        Click(w->Btn_TipoMULTIMEDIA);
        Snapshot(w, "r2");
        Click(w->Btn_Informe_Equipo2);
        Snapshot(w, "r3");
        Click(w->Btn_Select_Partido_IT);
        Snapshot(w, "r4");
        ASSERT_EVENTUALLY(w->TreeView_BuscarEquipo->topLevelItemCount() > 0, 5000);
        QTreeWidgetItem *match = w->TreeView_BuscarEquipo->topLevelItem(0);
        DoubleClick(w->TreeView_BuscarEquipo->viewport(), w->TreeView_BuscarEquipo->visualItemRect(match).center());
        ASSERT_EQ(w->TreeView_ListadoP->topLevelItemCount(), 1);
        Click(w->BitBtnAceptarS);
        Snapshot(w, "r5");
        ASSERT_TRUE(w->Edit_Name_Informe->isVisible());
        Type(w->Edit_Name_Informe, name);
        Hover(w->BitBtnFinalizarNuevoIT);
        Click(w->BitBtnFinalizarNuevoIT);
    });
    ASSERT_TRUE(wizard) << "the new-report wizard opens";
    ASSERT_EVENTUALLY(Form_Informe1->isVisible(), 10000);
    Snapshot(Form_Informe1, "r6");
    ASSERT_TRUE(QFileInfo::exists(Form_Informe1->CurrentOutlinePath)) << Form_Informe1->CurrentOutlinePath.toStdString();
    ASSERT_TRUE(WaitInFront(Form_Informe1));
}

// A club's new analysis with a sequence cut, saved and closed, and the
// report `name` made on its match: the report window alone on the screen,
// with its own close button.
inline void ReportOnANewAnalysis(const Club &club, const QString &name)
{
    ClubWithNewAnalysis(club);
    TForm_Lumo *a = Form_Lumo;
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        CutSequence(a, 400, 450);
        Click(a->Btn_AplicLumo_Guardar2);
    }
    a->hide();
    NewReportOnTheMatch(name);
    if (a->isVisible()) {
        ScriptedMessages boxes(QMessageBox::Ok);
        Click(a->BtnFormMax);
    }
}

// The outline's label opened for naming a new node, taken as proposed.
inline void CommitOutlineLabel(TForm_Informe1 *r)
{
    for (QLineEdit *e : r->TV_Esquema->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            Key(e, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// A section and a slide in it made from the report's outline, their names
// taken as proposed; the new slide stays chosen. `slideName` gets its
// caption, `slide` its file.
inline void NewSectionAndSlide(TForm_Informe1 *r, QString *slideName, QString *slide)
{
    Hover(r->TV_Esquema);
    Click(r->BtnNuevaCarpeta);
    CommitOutlineLabel(r);
    Click(r->Btn_NuevaDiapo);
    CommitOutlineLabel(r);
    ASSERT_NE(r->TV_Esquema->Selected(), nullptr);
    *slideName = r->TV_Esquema->Selected()->Text();
    *slide = r->SlidePath(r->CurrentSlideFile);
    ASSERT_TRUE(QFileInfo::exists(*slide));
}

// The report named `name` opened for editing from its tile on the reports
// desk: the pointer over its name, the edit button.
inline void OpenReportFromDesk(const QString &name)
{
    Click(Form2->Btn_Aplic_PlanJuego2);
    ReportsDesk *desk = Form2->Desk_Informes;
    int tile = 1;
    while (desk->TileLabel(tile) && desk->TileLabel(tile)->text() != name)
        ++tile;
    ASSERT_NE(desk->TileLabel(tile), nullptr) << "no tile for " << name.toStdString();
    Hover(desk->TileLabel(tile));
    Click(desk->Btn_EditarInforme);
    ASSERT_EVENTUALLY(Form_Informe1->isVisible(), 10000);
}

} // namespace journey
