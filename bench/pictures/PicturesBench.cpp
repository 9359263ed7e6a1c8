// Metafiles that make very many objects: every create record takes the lowest
// free slot of the object table, so the table's bookkeeping decides the time.
// Prints the median of several runs in milliseconds. "--short": the first
// file, once.
#include "../BenchTiming.h"
#include "pictures/WmfReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

class Metafile
{
public:
    Metafile()
    {
        for (int v : {1, 9, 0x300, 0, 0, 0xFFFF, 0, 0, 0})   // header: the most objects a file may declare
            w16(v);
        record(0x020B, {0, 0});       // window origin
        record(0x020C, {100, 100});   // window extent
    }
    void record(int function, std::initializer_list<int> params)
    {
        w16(3 + int(params.size()));
        w16(0);
        w16(function);
        for (int p : params)
            w16(p);
    }
    void pen(int i) { record(0x02FA, {0, 1, 0, i & 0xFFFF, 0}); }
    void remove(int slot) { record(0x01F0, {slot}); }
    QByteArray finished()
    {
        record(0x012D, {0});
        record(0x0214, {10, 10});   // MoveTo, then LineTo: one line drawn
        record(0x0213, {90, 90});
        record(0, {});
        return m_bytes;
    }

private:
    void w16(int v) { m_bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
    QByteArray m_bytes;
};

QByteArray Creates(int count)
{
    Metafile m;
    for (int i = 0; i < count; ++i)
        m.pen(i);
    return m.finished();
}

// A full table, then each delete frees a slot spread over the table that
// the next create fills again.
QByteArray DeletesAndCreates(int pairs)
{
    Metafile m;
    for (int i = 0; i < 60000; ++i)
        m.pen(i);
    for (int i = 0; i < pairs; ++i) {
        m.remove(int((quint64(i) * 7919) % 60000));
        m.pen(i);
    }
    return m.finished();
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QGuiApplication app(argc, argv);
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"100k create records", Creates(100000)},
        {"300k create records", Creates(300000)},
        {"60k creates, then 100k deletes and creates", DeletesAndCreates(100000)},
    };
    int failures = 0;
    for (const auto &c : cases) {
        if (ShortRun() && &c != cases)
            break;
        QImage image;
        const double ms = MedianMs(5, [&] { image = RenderWmf(c.bytes); });
        failures += image.isNull();
        std::printf("%-45s %6.0f KB  %8.3f ms\n", c.name, c.bytes.size() / 1024.0, ms);
    }
    return failures ? 1 : 0;
}
