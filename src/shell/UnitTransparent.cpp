#include "shell/UnitTransparent.h"
#include "shell/MainWindowParts.h"
#include "shell/Calend.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/SystemHelpers.h"
#include "widgets/PictureControls.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>
#include <QPainterPath>
#include <QTextCursor>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <tuple>

TFormTransparent *FormTransparent = nullptr;

namespace {
constexpr int kCurrentNews = 1;

constexpr int kPanelWidth = 320;
constexpr int kPanelHeight = 130;
// The pointer picture and where its arrow's tip lies in it.
constexpr QSize kPointerSize(44, 74);
constexpr QPoint kPointerTip(22, 0);

// A red ring with an arrow rising straight from it to the button the news is about.
QPixmap drawNewsPointer()
{
    QPixmap pm(kPointerSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xD0, 0x00, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawEllipse(QRectF(7, 42, 30, 30));
    p.drawLine(QPointF(22, 40), QPointF(22, 12));
    QPainterPath head;
    head.moveTo(kPointerTip);
    head.lineTo(13, 14);
    head.lineTo(31, 14);
    head.closeSubpath();
    p.setBrush(pen.color());
    p.drawPath(head);
    return pm;
}
} // namespace

TFormTransparent::TFormTransparent(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormTransparent"));
    setAttribute(Qt::WA_TranslucentBackground);
    InstallDimmingOverlay();
    // A video playing under the overlay is taken a few times a second, not
    // at each of its frames.
    m_redrawnUnder.setSingleShot(true);
    m_redrawnUnder.setInterval(100);
    connect(&m_redrawnUnder, &QTimer::timeout, this, &TFormTransparent::TakePictureAgain);
    // The news panel is made when the news first show: most starts never
    // show it, and its text box is the costliest part of the overlay.
    setEnabled(false);
}

void TFormTransparent::MakeNewsPanel()
{
    if (Panel_InfoNovedades)
        return;
    try {
        Panel_InfoNovedades = new QFrame(this);
        Panel_InfoNovedades->setObjectName(QStringLiteral("Panel_InfoNovedades"));
        Panel_InfoNovedades->setStyleSheet(QStringLiteral("QFrame#Panel_InfoNovedades{background:white; border:2px solid #d00000;}"));
        Panel_InfoNovedades->resize(kPanelWidth, kPanelHeight);
        Panel_InfoNovedades->hide();

        Memo_InfoNovedades = new QTextEdit(Panel_InfoNovedades);
        Memo_InfoNovedades->setObjectName(QStringLiteral("Memo_InfoNovedades"));
        Memo_InfoNovedades->setReadOnly(true);
        Memo_InfoNovedades->setFrameStyle(QFrame::NoFrame);
        Memo_InfoNovedades->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Memo_InfoNovedades->setGeometry(10, 10, kPanelWidth - kPointerSize.width() - 30, 70);
        SetNewsText();

        // The picture points up at the top bar's "help us improve" button.
        Image_InfoNovedades = new QLabel(Panel_InfoNovedades);
        Image_InfoNovedades->setObjectName(QStringLiteral("Image_InfoNovedades"));
        Image_InfoNovedades->setPixmap(drawNewsPointer());
        Image_InfoNovedades->setGeometry(QRect(QPoint(kPanelWidth - kPointerSize.width() - 10, 4), kPointerSize));

        BitBtnAceptarNovedades = new QPushButton(Panel_InfoNovedades);
        BitBtnAceptarNovedades->setObjectName(QStringLiteral("BitBtnAceptarNovedades"));
        BitBtnAceptarNovedades->setText(LangText[2000]);
        BitBtnAceptarNovedades->setGeometry(0, kPanelHeight - 34 - 10, 110, 34);
        connect(BitBtnAceptarNovedades, &QPushButton::clicked, this, &TFormTransparent::BitBtnAceptarNovedadesClick);
        Panel_InfoNovedadesResize();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFTR3902 ") + QString::fromLocal8Bit(e.what()));
    }
}

int TFormTransparent::NewsNumber() const
{
    return kCurrentNews;
}

void TFormTransparent::ShowMaximised(QWidget *dialog)
{
    QScreen *s = screen();
    if (s)
        setGeometry(s->geometry());
    // Without a compositing window manager a translucent window shows black:
    // a picture of what lies under it is painted under the dimming instead.
    // The screen itself can be taken only while the overlay is not on it.
    if (!isVisible())
        m_screen = s ? s->grabWindow(0) : QPixmap();
    m_dialog = dialog;
    m_background = PictureUnder(dialog);
    // A window manager stacks a dialog's owner and the windows that belong
    // to it together, raising the owner with the dialog: the overlay belongs
    // to the dialog's owner too, or the owner would come up over it.
    const QWidget *owner = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (owner == this)
        owner = nullptr;
    if (owner)
        winId();
    if (QWindow *window = windowHandle())
        window->setTransientParent(owner ? owner->windowHandle() : nullptr);
    update();
    raise();
    show();
}

QPixmap TFormTransparent::PictureUnder(const QWidget *dialog) const
{
    // The program's own windows under the overlay are drawn as they are now,
    // over the screen taken when the overlay came up: whatever changed under
    // it since (another season signed in, a dialog opened below the one it
    // now dims for) and whatever was not yet painted on the screen shows as
    // it is. Only what lies outside the program's windows is the screen's.
    QPixmap picture(size());
    picture.fill(Qt::black);
    QPainter p(&picture);
    if (!m_screen.isNull())
        p.drawPixmap(picture.rect(), m_screen);
    QList<QWidget *> under;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (LiesUnder(w, dialog))
            under << w;
    // The main window lies lowest, the program's other windows over it, the
    // dialogs over those, each over the ones made before it.
    const QWindowList made = QGuiApplication::topLevelWindows();
    const auto layer = [&](const QWidget *w) {
        return std::tuple(w != Form2, w->windowType() != Qt::Window, made.indexOf(w->windowHandle()));
    };
    std::sort(under.begin(), under.end(), [&](const QWidget *a, const QWidget *b) { return layer(a) < layer(b); });
    for (QWidget *w : std::as_const(under)) {
        const QRect at = w->geometry().translated(-geometry().topLeft());
        if (w->updatesEnabled())
            p.drawPixmap(at.topLeft(), w->grab());
        else if (!m_background.isNull())
            // A window whose drawing is held still shows what it showed:
            // here, what the overlay showed of it last.
            p.drawPixmap(at, m_background, at);
    }
    return picture;
}

bool TFormTransparent::LiesUnder(const QWidget *w, const QWidget *dialog) const
{
    const Qt::WindowType type = w->windowType();
    if (w == this || !w->isVisible() || !w->windowHandle()
        || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
        return false;
    // The dialog dimmed for and the windows it owns lie over the overlay.
    for (const QWidget *owner = w; dialog && owner; owner = owner->parentWidget())
        if (owner == dialog)
            return false;
    return true;
}

bool TFormTransparent::eventFilter(QObject *watched, QEvent *event)
{
    // A window is drawn anew after anything in it changed: a window under
    // the overlay still being built when the overlay came up (an analysis
    // just made fills its event tree in) shows as it stands, not as the
    // overlay first took it. Changes close together are taken in one go.
    if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() && !m_redrawnUnder.isActive()) {
        const auto *w = static_cast<const QWidget *>(watched);
        if (w->isWindow() && LiesUnder(w, m_dialog))
            m_redrawnUnder.start();
    }
    return QWidget::eventFilter(watched, event);
}

void TFormTransparent::TakePictureAgain()
{
    if (!isVisible())
        return;
    m_background = PictureUnder(m_dialog);
    update();
}

void TFormTransparent::SetNewsText()
{
    Memo_InfoNovedades->setPlainText(LangText[9520]);
    Memo_InfoNovedades->selectAll();
    Memo_InfoNovedades->setAlignment(Qt::AlignHCenter);
    Memo_InfoNovedades->moveCursor(QTextCursor::Start);
}

void TFormTransparent::ShowNews(const QRect &button)
{
    MakeNewsPanel();
    SetNewsText();
    BitBtnAceptarNovedades->setText(LangText[2000]);
    ShowMaximised();
    // Under the button, never over it: the arrow's tip just below the
    // button's middle, the panel kept on the screen.
    const QRect target = button.translated(-geometry().topLeft());
    // The button itself stays lit, so the user sees what the news is about.
    m_spotlight = target.adjusted(-3, -3, 3, 3);
    update();
    const QPoint tip(target.center().x(), target.bottom() + 3);
    const int panelLeft = qBound(2, tip.x() - (Image_InfoNovedades->x() + kPointerTip.x()),
                                 qMax(2, width() - kPanelWidth - 2));
    Panel_InfoNovedades->move(panelLeft, tip.y() - Image_InfoNovedades->y());
    Image_InfoNovedades->move(qBound(0, tip.x() - panelLeft - kPointerTip.x(), kPanelWidth - kPointerSize.width()),
                              Image_InfoNovedades->y());
    Panel_InfoNovedades->show();
    Panel_InfoNovedades->raise();
    setEnabled(true);
}

void TFormTransparent::BitBtnAceptarNovedadesClick()
{
    emit newsAccepted();
    m_spotlight = QRect();
    if (Panel_InfoNovedades)
        Panel_InfoNovedades->hide();
    lower();
    hide();
    setEnabled(false);
}

void TFormTransparent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_background.isNull())
        p.drawPixmap(rect(), m_background);
    QRegion dimmed(rect());
    if (!m_spotlight.isEmpty())
        dimmed -= QRegion(m_spotlight);
    p.setClipRegion(dimmed);
    FillWithoutPaintingThreads(p, rect(), QColor(0, 0, 0, 180));
}

void TFormTransparent::showEvent(QShowEvent *event)
{
    TrimWorkingSet();
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void TFormTransparent::hideEvent(QHideEvent *event)
{
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
    qApp->removeEventFilter(this);
    m_redrawnUnder.stop();
    m_dialog = nullptr;
    // The pictures are as big as the screen: hidden, the overlay keeps none
    // (the next showing takes them anew).
    m_screen = QPixmap();
    m_background = QPixmap();
    QWidget::hideEvent(event);
    // Hidden, the overlay also gives back its window and the screen-sized
    // buffer it is painted in; the next showing makes them anew.
    WhenStillHidden(this, [this] { destroy(); });
}

void TFormTransparent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void TFormTransparent::mousePressEvent(QMouseEvent *)
{
    // A click on the overlay itself does nothing.
}

void TFormTransparent::Panel_InfoNovedadesResize()
{
    BitBtnAceptarNovedades->move(Panel_InfoNovedades->width() / 2 - BitBtnAceptarNovedades->width() / 2,
                                 BitBtnAceptarNovedades->y());
}

void InstallDimmingOverlay()
{
    SetDimmingOverlaySteps(
        [](QWidget *dialog) {
            if (!FormTransparent)
                return;
            FormTransparent->ShowMaximised(dialog);
            // The overlay is mapped after the dialog that asked for it; put the
            // dialog back on top once both are on screen, or it would sit under
            // the overlay.
            if (dialog)
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->raise();
                    dialog->activateWindow();
                });
        },
        [] {
            if (FormTransparent) {
                FormTransparent->lower();
                FormTransparent->hide();
            }
        });
}

QWidget *DimmingOverlay()
{
    return FormTransparent;
}
