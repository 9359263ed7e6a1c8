#include "shell/UnitTransparent.h"

#include "analysis/Unit_Lumo.h"
#include "shell/ErrorLog.h"
#include "shell/LanguageTable.h"
#include "shell/SystemHelpers.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QScreen>
#include <QTimer>

TFormTransparent *FormTransparent = nullptr;

namespace {
constexpr int kCurrentNews = 1;
}

TFormTransparent::TFormTransparent(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormTransparent"));
    setAttribute(Qt::WA_TranslucentBackground);
    try {
        Panel_InfoNovedades = new QFrame(this);
        Panel_InfoNovedades->setObjectName(QStringLiteral("Panel_InfoNovedades"));
        Panel_InfoNovedades->setProperty("Tag", kCurrentNews);
        Panel_InfoNovedades->setStyleSheet(QStringLiteral("QFrame#Panel_InfoNovedades{background:white; border:2px solid #d00000;}"));
        Panel_InfoNovedades->resize(300, 190);
        Panel_InfoNovedades->hide();

        Memo_InfoNovedades = new QPlainTextEdit(Panel_InfoNovedades);
        Memo_InfoNovedades->setObjectName(QStringLiteral("Memo_InfoNovedades"));
        Memo_InfoNovedades->setReadOnly(true);
        Memo_InfoNovedades->setFrameStyle(QFrame::NoFrame);
        Memo_InfoNovedades->setPlainText(QStringLiteral(
            "NOVEDAD: Pulsa este botón \npara comunicar errores en el \nfuncionamiento del software o \npropuestas de mejora."));
        Memo_InfoNovedades->setGeometry(10, 10, 280, 110);
        for (QTextBlock b = Memo_InfoNovedades->document()->begin(); b.isValid(); b = b.next()) {
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.setAlignment(Qt::AlignHCenter);
            c.setBlockFormat(f);
        }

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
    const QScreen *s = screen();
    if (s)
        setGeometry(s->geometry());
    raise();
    show();
}

void TFormTransparent::ShowNews(int mainWindowWidth)
{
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

void ShowDimmingOverlay(QWidget *dialog)
{
    if (!FormTransparent)
        return;
    FormTransparent->ShowMaximised();
    // The overlay is mapped after the dialog that asked for it; put the dialog
    // back on top once both are on screen, or it would sit under the overlay.
    if (dialog)
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->raise();
            dialog->activateWindow();
        });
}

void HideDimmingOverlay()
{
    if (FormTransparent) {
        FormTransparent->lower();
        FormTransparent->hide();
    }
}

void DimmedDialog::showEvent(QShowEvent *event)
{
    ShowDimmingOverlay(this);
    QDialog::showEvent(event);
}

void DimmedDialog::hideEvent(QHideEvent *event)
{
    HideDimmingOverlay();
    QDialog::hideEvent(event);
}
