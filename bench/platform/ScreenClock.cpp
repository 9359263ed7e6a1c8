// screen_clock WIDTH HEIGHT: a window at the screen's top-left corner that
// shows the steady clock, in milliseconds, as 24 black or white blocks in two
// rows of 12 (least significant first), painted anew every few
// milliseconds. A recording of the screen tells from each picture when the
// screen was as it shows, so its pictures can be set against their times.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace {

class Clock : public QWidget
{
public:
    Clock()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { repaint(); });
        timer_.start(4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace std::chrono;
        const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        QPainter p(this);
        const int w = width() / 12, h = height() / 2;
        for (int bit = 0; bit < 24; ++bit)
            p.fillRect((bit % 12) * w, (bit / 12) * h, w, h, (ms >> bit) & 1 ? Qt::white : Qt::black);
    }

private:
    QTimer timer_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    Clock clock;
    clock.setGeometry(0, 0, args.value(1, "320").toInt(), args.value(2, "48").toInt());
    clock.show();
    return app.exec();
}
