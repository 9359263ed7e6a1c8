/*
 * Builds a panel of caption, thin bar and button over a backdrop it paints itself. The two texts
 * live in function-local statics shared by every instance: SetTexts only stores them, and
 * SetPercent copies them into the widgets. PlaceIn sets the geometry once for the size it is
 * given, so it has to be called again when that size changes.
 */
#include "OpenProgressOverlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QString &PreparingText()
{
    static QString text = QStringLiteral("Preparando el vídeo...");
    return text;
}

QString &CancelText()
{
    static QString text = QStringLiteral("Cancelar");
    return text;
}
} // namespace

void OpenProgressOverlay::SetTexts(const QString &preparing, const QString &cancel)
{
    // An empty string leaves the text in use as it is, so either text can be changed alone.
    if (!preparing.isEmpty())
        PreparingText() = preparing;
    if (!cancel.isEmpty())
        CancelText() = cancel;
}

OpenProgressOverlay::OpenProgressOverlay(QWidget *parent)
    : QWidget(parent), text_(new QLabel(this)), bar_(new QProgressBar(this)), cancel_(new QPushButton(this))
{
    setObjectName("OpenProgress");
    text_->setObjectName("OpenProgressText");
    bar_->setObjectName("OpenProgressBar");
    cancel_->setObjectName("OpenProgressCancel");
    QPalette light = text_->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    text_->setPalette(light);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    bar_->setRange(0, 100);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(text_);
    column->addWidget(bar_);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addLayout(column, 1);
    row->addWidget(cancel_, 0, Qt::AlignVCenter);
    connect(cancel_, &QPushButton::clicked, this, &OpenProgressOverlay::CancelClicked);
    // Starts in the unknown state; this call also gives the caption and button their first text.
    SetPercent(-1);
}

void OpenProgressOverlay::SetPercent(int percent)
{
    cancel_->setText(CancelText());
    if (percent < 0) {
        // An empty range puts QProgressBar in its busy state, so known progress has to set 0 to
        // 100 again below.
        bar_->setRange(0, 0);
        text_->setText(PreparingText());
        return;
    }
    percent = std::min(percent, 100);
    bar_->setRange(0, 100);
    bar_->setValue(percent);
    text_->setText(QStringLiteral("%1 %2 %").arg(PreparingText()).arg(percent));
}

QString OpenProgressOverlay::Text() const
{
    return text_->text();
}

void OpenProgressOverlay::PlaceIn(const QSize &area)
{
    // Leaves 8 pixels each side up to a width of 420: an area 300 wide gives 284 at x = 8, one 800
    // wide gives 420 at x = 190.
    const int w = std::min(area.width() - 16, 420);
    const int h = sizeHint().height();
    setGeometry((area.width() - w) / 2, (area.height() - h) / 2, std::max(w, 0), h);
}

void OpenProgressOverlay::paintEvent(QPaintEvent *)
{
    // Dark and half see-through: the picture behind stays in view.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 180));
    p.drawRoundedRect(rect(), 6, 6);
}
