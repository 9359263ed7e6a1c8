// Key images in the show (the clip stops on them and shows their slide) and
// the playlist's import of a whole video file as a clip of a section.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "formats/Formats.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportClips.h"
#include "reports/ReportKeyImages.h"
#include "reports/SlideFiles.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include <optional>

void TForm_Informe1::FindNextKeyImage(qint64 frame)
{
    if (!ShowRunning)
        return;
    const NextKeyImageHit hit = NextKeyImage(HG_Clips_Diapo, HG_Clips_Diapo.CurrentRow(), frame);
    NextKeyImageRow = hit.row;
    NextKeyImageFrame = int(hit.frame);
}

void TForm_Informe1::ShowKeyImage(int row)
{
    const QString slide = HG_Clips_Diapo.Cell(ccDiapo, row);
    if (slide.isEmpty() || !QFileInfo::exists(CurrentReportFolder + slide))
        return;
    TDiagramGraph &g = SG_Foto->Graph();
    try {
        g.Clear();
        g.LoadFromFile(CurrentReportFolder + slide);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: FOTO4415 ") + QString::fromLocal8Bit(e.what()));
        return;
    }
    g.SetCommandMode(0);
    const QSize page = SlidePageExtent(g);
    SG_Foto->setGeometry(Diapo_Disenyo->rect());
    if (page.width() > 0 && page.height() > 0)
        g.SetZoom(std::max(1, std::min(Diapo_Disenyo->width() * 100 / page.width(),
                                       Diapo_Disenyo->height() * 100 / page.height())));
    SG_Foto->show();
    SG_Foto->raise();
    Panel_VG_Playlist->hide();
}

// ---- Importing a video file as a clip ----

namespace {

QString ImportFilter()
{
    static const char *const kPatterns[] = {"mp*", "vro", "avi", "asf", "wmv", "vob", "avs", "mov", "divx", "mp4",
                                            "mts", "3gp", "swf", "m2v", "mkv", "flv", "wemb", "ts", "m4v", "mp4v",
                                            "ogg", "amv", "rm", "m2t*"};
    QStringList patterns;
    for (const char *p : kPatterns)
        patterns << QStringLiteral("*.") + QLatin1String(p);
    // Names are matched whatever their case, as on the system the files come from.
    QStringList both = patterns;
    for (const QString &p : patterns)
        both << p.toUpper();
    const QString list = both.join(u';');
    return QStringLiteral("Archivo de vídeo (%1)|%1").arg(list);
}

} // namespace

void TForm_Informe1::Btn_ImportarClipClick()
{
    RichTreeModel *items = TV_Esquema->Items();
    if (ReportKind != 1 || items->Count() == 0)
        return;
    RichTreeNode *selected = items->Selected();
    if (items->Count() == 1 || !selected || selected->ImageIndex() == 0) {
        ShowMessage(MsgIcon::Warning, QStringLiteral("No es posible insertar un Clip de vídeo en la diapositiva de Portada."),
                    QStringLiteral("Información"), QMessageBox::Ok);
        return;
    }
    PanelVideoClipInforme->hide();
    RichTreeNode *section = selected->Level() == 0 ? selected : selected->Parent();
    if (!section || !Form2)
        return;
    FileDialog *dialog = Form2->DlgOpen;
    dialog->FileName.clear();
    dialog->InitialDir = Form2->DataRoot + QStringLiteral("Teams/") + Form2->TeamSeasonName + QStringLiteral("/Video_DataBase/");
    dialog->Title = LangText[2014];
    dialog->Filter = ImportFilter();
    dialog->FilterIndex = 1;
    bool chosen = false;
    {
        ModalBoxScope box;
        chosen = dialog->Execute(this);
    }
    const QString file = dialog->FileName;
    if (!chosen || !QFileInfo::exists(file))
        return;
    // The video is opened first: a file the player can't read adds nothing.
    OpenClipInPlayer(VG_Clip_Playlist, file, 1);
    const qint64 frames = VG_Clip_Playlist->PlayerFileName() == file ? VG_Clip_Playlist->PlayerFrameCount() : 0;
    if (frames <= 0) {
        const QString reason = VG_Clip_Playlist->LastError();
        WriteLog(QStringLiteral("Exception: IMPC4416 ") + reason);
        ShowMessage(MsgIcon::Warning, LangText[9561].arg(QFileInfo(file).fileName(), reason), LangText[1014],
                    QMessageBox::Ok);
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<RedrawLockGuard> lock;
    if (Form2)
        lock.emplace(Form2->RedrawLockOwner, 363, this);
    Btn_Informe_Diapo2Click();
    const bool suspended = OutlineChangeSuspended;
    OutlineChangeSuspended = true;
    const QString name = QFileInfo(file).completeBaseName();
    RichTreeNode *node = AddClipOutlineRow(section, name, true, 22);
    if (node) {
        const int row = int(node->Data());
        LoadOrCreateSlide(10, HG_Diapos.Cell(dcFile, row));
        const QString slide = HG_Diapos.Cell(dcFile, row);
        const double playerRate = VG_Clip_Playlist->PlayerFrameRate();
        const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
        const QString rate = playerRate > 0 ? FormatFrameRate(playerRate) : matches.Cell(10, matches.CurrentRow());
        QStringList cover(kOutlineColumns), clip(kOutlineColumns);
        cover[ccDiapo] = clip[ccDiapo] = slide;
        cover[ccInicio] = cover[ccFin] = clip[ccInicio] = QStringLiteral("1");
        clip[ccFin] = QString::number(frames);
        cover[ccFrameRate] = clip[ccFrameRate] = rate;
        clip[ccPathVideo] = file;
        clip[ccCaption] = name;
        AppendClipItemRows(cover, clip);
        ShowClipCoverPreview(slide);
        OutlineChangeSuspended = suspended;
        FitSlideToPanel();
        ArrangeKeyImageStrip();
        for (QLabel *marker : {PositionTrackBar_IniJ, PositionTrackBar_FinJ})
            Paint(marker, Qt::red);
        LastHandledNode = nullptr;
        TV_EsquemaChange(node);
        VG_Clip_Playlist->SetPlayerFramePosition(1);
        CaptureFrameIntoSlide(0, SG_Diapositiva, slide);
        ArrangeReportPanels(WindowMode());
        SetOutlineModified(true);
    }
    OutlineChangeSuspended = suspended;
    lock.reset();
    QApplication::restoreOverrideCursor();
}
