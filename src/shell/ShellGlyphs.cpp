#include "shell/ShellGlyphs.h"

#include "widgets/Glyphs.h"

namespace {
void put(ImageList &list, int index, const QPixmap &glyph)
{
    QPixmap blank(list.Size());
    blank.fill(Qt::transparent);
    while (list.Count() <= index)
        list.Add(blank);
    list.Replace(index, glyph);
}
} // namespace

void FillShellGlyphLists(ShellGlyphLists &l)
{
    const QColor rest(0x8A, 0x8F, 0x96);
    const QColor hover(0x00, 0x74, 0xAC);
    const QColor light(0xC8, 0xDC, 0xF0);
    const QColor white(Qt::white);
    const struct { int index; const char *name; } modules[] = {
        {0, "system-users"}, {2, "view-calendar-month"}, {3, "camera-video"}, {4, "office-chart-bar"}};
    for (const auto &m : modules) {
        put(l.Btn64, m.index, Glyph(QLatin1String(m.name), l.Btn64.Size(), rest));
        put(l.Btn75, m.index, Glyph(QLatin1String(m.name), l.Btn75.Size(), hover));
    }
    const QSize startGlyph(40, 40);
    put(l.Btn64, 30, Glyph(QStringLiteral("help-about"), startGlyph, light));
    put(l.Btn64, 31, Glyph(QStringLiteral("help-about"), startGlyph, white));
    put(l.Btn64, 32, Glyph(QStringLiteral("configure"), startGlyph, light));
    put(l.Btn64, 33, Glyph(QStringLiteral("configure"), startGlyph, white));

    const struct { int index; const char *name; QColor color; } top[] = {
        {34, "configure", white},         {35, "configure", light},
        {36, "window-minimize", white},   {37, "window-minimize", light},
        {38, "window-close", white},      {39, "window-close", QColor(0xFF, 0xD0, 0xD0)},
        {80, "tools-report-bug", white},  {81, "tools-report-bug", light},
        {65, "media-record", QColor(0xD0, 0x20, 0x20)}};
    for (const auto &t : top)
        put(l.Btn16, t.index, Glyph(QLatin1String(t.name), l.Btn16.Size(), t.color));

    put(l.Btn21x42, 0, Glyph(QStringLiteral("dialog-ok-apply"), l.Btn21x42.Size(), QColor(0x2E, 0x8B, 0x3E)));
    put(l.Btn21x42, 1, Glyph(QStringLiteral("dialog-ok-apply"), l.Btn21x42.Size(), QColor(0x1B, 0x5E, 0x27)));
    put(l.Btn21x42, 2, Glyph(QStringLiteral("dialog-cancel"), l.Btn21x42.Size(), QColor(0xC0, 0x39, 0x2B)));
    put(l.Btn22, 23, Glyph(QStringLiteral("dialog-ok-apply"), l.Btn22.Size(), QColor(0x2E, 0x8B, 0x3E)));
}
