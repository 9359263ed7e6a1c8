#include "shell/UnitTransparent.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/SystemHelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QScreen>
#include <QTimer>

TFormTransparent *FormTransparent = nullptr;

namespace {
constexpr int kCurrentNews = 1;

// A red ring with an arrow rising from it towards the button the news is about.
QPixmap drawNewsPointer()
{
    QPixmap pm(44, 84);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xD0, 0x00, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawEllipse(QRectF(6, 50, 30, 30));
    p.drawLine(QPointF(21, 48), QPointF(33, 8));
    QPainterPath head;
    head.moveTo(35, 2);
    head.lineTo(25, 12);
    head.lineTo(38, 14);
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
    try {
        Panel_InfoNovedades = new QFrame(this);
        Panel_InfoNovedades->setObjectName(QStringLiteral("Panel_InfoNovedades"));
        Panel_InfoNovedades->setProperty("Tag", kCurrentNews);
        Panel_InfoNovedades->setStyleSheet(QStringLiteral("QFrame#Panel_InfoNovedades{background:white; border:2px solid #d00000;}"));
        Panel_InfoNovedades->resize(300, 190);
        Panel_InfoNovedades->hide();

        Memo_InfoNovedades = new QTextEdit(Panel_InfoNovedades);
        Memo_InfoNovedades->setObjectName(QStringLiteral("Memo_InfoNovedades"));
        Memo_InfoNovedades->setReadOnly(true);
        Memo_InfoNovedades->setFrameStyle(QFrame::NoFrame);
        Memo_InfoNovedades->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Memo_InfoNovedades->setPlainText(QStringLiteral(
            "NOVEDAD: Pulsa este botón \npara comunicar errores en el \nfuncionamiento del software o \npropuestas de mejora."));
        Memo_InfoNovedades->selectAll();
        Memo_InfoNovedades->setAlignment(Qt::AlignHCenter);
        Memo_InfoNovedades->moveCursor(QTextCursor::Start);
        Memo_InfoNovedades->setGeometry(10, 10, 240, 80);

        // The picture points up at the top bar's "help us improve" button.
        Image_InfoNovedades = new QLabel(Panel_InfoNovedades);
        Image_InfoNovedades->setObjectName(QStringLiteral("Image_InfoNovedades"));
        Image_InfoNovedades->setPixmap(drawNewsPointer());
        Image_InfoNovedades->setGeometry(250, 6, 44, 84);

        BitBtnAceptarNovedades = new QPushButton(Panel_InfoNovedades);
        BitBtnAceptarNovedades->setObjectName(QStringLiteral("BitBtnAceptarNovedades"));
        BitBtnAceptarNovedades->setText(LangText[2000]);
        BitBtnAceptarNovedades->setGeometry(0, 140, 110, 34);
        connect(BitBtnAceptarNovedades, &QPushButton::clicked, this, &TFormTransparent::BitBtnAceptarNovedadesClick);
        Panel_InfoNovedadesResize();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFTR3902 ") + QString::fromLocal8Bit(e.what()));
    }
    setEnabled(false);
}

int TFormTransparent::NewsNumber() const
{
    return Panel_InfoNovedades->property("Tag").toInt();
}

void TFormTransparent::ShowMaximised()
{
    QScreen *s = screen();
    if (s)
        setGeometry(s->geometry());
    // Without a compositing window manager a translucent window shows black:
    // the screen as it was is kept and painted under the dimming instead.
    if (!isVisible())
        m_background = s ? s->grabWindow(0) : QPixmap();
    raise();
    show();
}

void TFormTransparent::ShowNews(int mainWindowWidth)
{
    BitBtnAceptarNovedades->setText(LangText[2000]);
    Panel_InfoNovedades->move(mainWindowWidth - Panel_InfoNovedades->width() - 24, 2);
    Panel_InfoNovedades->show();
    ShowMaximised();
    setEnabled(true);
}

void TFormTransparent::BitBtnAceptarNovedadesClick()
{
    emit newsAccepted();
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
    p.fillRect(rect(), QColor(0, 0, 0, 180));
}

void TFormTransparent::showEvent(QShowEvent *event)
{
    TrimWorkingSet();
    QWidget::showEvent(event);
}

void TFormTransparent::hideEvent(QHideEvent *event)
{
    if (Form_Lumo)
        Form_Lumo->ModalBoxOpen = 0;
    QWidget::hideEvent(event);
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
            FormTransparent->ShowMaximised();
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
