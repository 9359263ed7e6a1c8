// The reports window's full-screen show: leaving it (and the full-screen
// design) and the clip buttons laid over a presentation slide's clip markers.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "formats/Formats.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/PanelPaint.h"
#include "reports/ReportShow.h"
#include "reports/SlideFiles.h"
#include "shell/Calend.h"
#include "widgets/Glyphs.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>

#include <optional>

namespace {

int TagOf(const QObject *o)
{
    const QVariant tag = o->property("Tag");
    return tag.isValid() ? tag.toInt() : -2;
}

} // namespace

void TForm_Informe1::BuildShow()
{
    // The slide area's own children keep Tag -2; clip buttons take their clip's number.
    for (QWidget *fixed : std::initializer_list<QWidget *>{SG_Diapositiva, SG_Foto, Panel_VG_Playlist})
        fixed->setProperty("Tag", -2);

    Min_DisenyoDiapo = new QAction(this);
    Min_DisenyoDiapo->setObjectName(QStringLiteral("Min_DisenyoDiapo"));
    addAction(Min_DisenyoDiapo);
    connect(Min_DisenyoDiapo, &QAction::triggered, this, &TForm_Informe1::Min_DisenyoDiapoExecute);

    // The template of the clip buttons: a white panel holding the play picture.
    Btn_ClickVideo000 = new QFrame(Panel_DisenioDiapo);
    Btn_ClickVideo000->setObjectName(QStringLiteral("Btn_ClickVideo000"));
    Btn_ClickVideo000->hide();
    Image_ClickVideo000 = new QLabel(Btn_ClickVideo000);
    Image_ClickVideo000->setObjectName(QStringLiteral("Image_ClickVideo000"));
    Image_ClickVideo000->setPixmap(Glyph(QStringLiteral("media-playback-start"), QSize(32, 32), QColor(0x30, 0x30, 0x30)));
}

// ---- Leaving the full-screen design or the show ----

void TForm_Informe1::Min_DisenyoDiapoExecute()
{
    SG_Foto->hide();
    RichTreeModel *items = TV_Esquema->Items();
    if (items->Selected()) {
        std::optional<RedrawLockGuard> lock;
        if (Form2)
            lock.emplace(Form2->RedrawLockOwner, 31, this);
        ClipPlayMode = 2;
        Panel_EsquemaTV->move(Panel_EsquemaTV->x(), Panel_Menu_Informe->y() + Panel_Menu_Informe->height() - 1);
        QCoreApplication::processEvents();
        RestoreOutlineFromCopy();
        const bool fullDesign = (WindowMode() == 2 || WindowMode() == 3) && Btn_MaxVentana->property("Tag").toInt() == 1;
        if (fullDesign || ShowRunning) {
            Btn_MaxVentana->setProperty("Tag", 0);
            Panel_Info_ModoPresentac->hide();
            Paint(Panel_DisenioDiapo, QColor(0x40, 0x40, 0x40), Qt::white);
            LeaveFullScreen();
            ArrangeReportPanels(WindowMode());
            ShowRunning = false;
            Panel_DisenioDiapoResize();
            Panel2_DisenioDiapo->show();
            Panel_ProgressBar_Clip->hide();
            Btn_MaxVentana->raise();
            if (ReportKind == 2) {
                RemoveClipButtons();
                for (TGraphObject *o : SG_Diapositiva->Graph().Objects())
                    if (o->Tag() == SlideObjectTag::ClipMarker)
                        o->SetVisible(true);
            }
        }
        Panel_EsquemaTV->show();
        if (ReportKind == 1 && !(Form_Lumo && Form_Lumo->isVisible())) {
            Panel_Menu_VideoClipsPL->show();
            Panel_Menu_VideoClipsPL->raise();
            Panel_EsquemaTVResize();
        }
        if (const RichTreeNode *node = items->Selected();
            node && ReportKind == 2 && (node->ImageIndex() == 5 || node->ImageIndex() == 6) && node->HasChildren())
            RebuildTimelineClipPanels(HG_Diapos.Cell(dcRef, NodeRow(node)));
        DrawPresentationTimeline();
        SG_Diapositiva->Graph().SetCommandMode(2);
        if (PanelBotonesDiapo->isVisible())
            Panel_FormatoDlg->raise();
    }
    TimerDiapositiva->stop();
}

void TForm_Informe1::RestoreOutlineFromCopy()
{
    RichTreeModel *items = TV_Esquema->Items();
    RichTreeModel *copy = TV_Copia_Esquema->Items();
    if (copy->Count() == 0)
        return;
    const qint64 shown = items->Selected() ? items->Selected()->Data() : -1;
    // The node is selected quietly: whoever leaves the show shows it.
    const bool suspended = OutlineChangeSuspended;
    OutlineChangeSuspended = true;
    items->Assign(*copy);
    TV_Esquema->FullExpand();
    items->SetSelected(items->FindByData(shown));
    OutlineChangeSuspended = suspended;
    // An outline edited after the show must not come back as it was then.
    copy->Clear();
}

void TForm_Informe1::LeaveFullScreen()
{
    if (isWindow() && (windowState() & Qt::WindowFullScreen)) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (SavedGeometry.isValid())
            setGeometry(SavedGeometry);
    }
    if (SavedFormWidth > 0 && SavedFormHeight > 0)
        resize(SavedFormWidth, SavedFormHeight);
}

// ---- Clip buttons over a presentation slide ----

void TForm_Informe1::RemoveClipButtons()
{
    if (ReportKind == 1)
        return;
    for (QObject *child : Diapo_Disenyo->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && TagOf(w) >= -1) {
            w->hide();
            w->deleteLater();
            w->setParent(nullptr);
        }
    }
}

void TForm_Informe1::CreateClipButtons()
{
    if (ReportKind != 2)
        return;
    if (VG_Clip_Informe && VG_Clip_Informe->PlayerState() == ps_Playing)
        VG_Clip_Informe->PausePlayer();
    RemoveClipButtons();
    const QString ref = HG_Diapos.Cell(dcRef, HG_Diapos.CurrentRow());
    const int zoom = SG_Diapositiva->Graph().Zoom();
    const TGraphObjectList &objects = SG_Diapositiva->Graph().Objects();
    for (int i = objects.Count() - 1; i >= 0; --i) {
        auto *node = dynamic_cast<TGraphNode *>(objects[i]);
        if (!node || node->Tag() != SlideObjectTag::ClipMarker)
            continue;
        const QString id = QString::number(node->ID());
        // The clip placed here: its row whose cover belongs to a child of the shown node.
        for (int r = 0; r < HG_Clips_Diapo.RowCount(); ++r) {
            if (HG_Clips_Diapo.Cell(ccInsertada, r) != QLatin1String("SI") || HG_Clips_Diapo.Cell(ccObjectID, r) != id)
                continue;
            const QString cover = HG_Clips_Diapo.Cell(ccDiapo, r);
            for (int d = 0; d < HG_Diapos.RowCount(); ++d)
                if (HG_Diapos.Cell(dcParent, d) == ref && !ref.isEmpty() && HG_Diapos.Cell(dcFile, d) == cover) {
                    HG_Clips_Diapo.SetCurrentRow(r);
                    break;
                }
        }
        node->SetVisible(false);
        const QRect b = ClipButtonRect(node->Left(), node->Top(), node->Width(), node->Height(), zoom);
        const int row = HG_Clips_Diapo.CurrentRow();
        bool numeric = false;
        const int num = HG_Clips_Diapo.Cell(ccNum, row).toInt(&numeric);
        const QString hint = QString(HG_Clips_Diapo.Cell(ccCaption, row)).replace(u'|', u'/');

        auto *button = new QFrame(Diapo_Disenyo);
        button->setObjectName(QStringLiteral("BtnClip_") + id);
        Paint(button, Qt::white);
        button->setFrameShape(QFrame::Panel);
        button->setGeometry(b);
        button->setProperty("Tag", numeric ? num : 0);
        button->setToolTip(hint);
        auto *picture = new QLabel(button);
        picture->setObjectName(QStringLiteral("Image_Clip_") + id);
        picture->setPixmap(Image_ClickVideo000->pixmap());
        picture->adjustSize();
        picture->setAttribute(Qt::WA_TranslucentBackground);
        picture->move((b.width() - picture->width()) / 2, (b.height() - picture->height()) / 2);
        picture->setProperty("Tag", button->property("Tag"));
        picture->setToolTip(hint);
        for (QWidget *w : std::initializer_list<QWidget *>{button, picture})
            w->installEventFilter(this);
        button->show();
        button->raise();
    }
}
