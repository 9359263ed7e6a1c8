#include "shell/ShellGlyphs.h"

#include "widgets/Glyphs.h"

#include <QPainter>

void FillShellGlyphLists(ShellGlyphLists &l)
{
    const QColor rest(0x8A, 0x8F, 0x96);
    const QColor hover(0x00, 0x74, 0xAC);
    const QColor light(0xC8, 0xDC, 0xF0);
    const QColor white(Qt::white);
    // Only the glyphs the start panel shows at rest are drawn now; the rest
    // (the desk's module menu, which lies behind the start panel until the
    // sign-in, and every look under the pointer) when a window first takes
    // them.
    const struct { int index; const char *name; } modules[] = {
        {0, "system-users"}, {2, "view-calendar-month"}, {3, "camera-video"}, {4, "office-chart-bar"}};
    for (const auto &m : modules)
        PutGlyphLater(l.Btn64, m.index, m.name, rest);
    const QSize startGlyph(40, 40);
    l.Btn64.Put(30, Glyph(QStringLiteral("help-about"), startGlyph, light));
    l.Btn64.PutLater(31, [startGlyph, white] { return Glyph(QStringLiteral("help-about"), startGlyph, white); });
    l.Btn64.Put(32, Glyph(QStringLiteral("configure"), startGlyph, light));
    l.Btn64.PutLater(33, [startGlyph, white] { return Glyph(QStringLiteral("configure"), startGlyph, white); });

    const struct { int index; const char *name; QColor color; bool underPointer; } top[] = {
        {34, "configure", white, false},        {35, "configure", light, true},
        {36, "window-minimize", white, false},  {37, "window-minimize", light, true},
        {38, "window-close", white, false},     {39, "window-close", QColor(0xFF, 0xD0, 0xD0), true},
        {80, "tools-report-bug", white, false}, {81, "tools-report-bug", light, true}};
    for (const auto &t : top) {
        if (t.underPointer)
            PutGlyphLater(l.Btn16, t.index, t.name, t.color);
        else
            l.Btn16.Put(t.index, Glyph(QLatin1String(t.name), l.Btn16.Size(), t.color));
    }
    PutGlyphLater(l.Btn16, 65, "media-record", QColor(0xD0, 0x20, 0x20));
    PutGlyphLater(l.Btn16, 76, "cursor-arrow", QColor(0xD0, 0x20, 0x20));

    // The comments window's panel buttons: each glyph at rest and under the pointer.
    const QColor panelRest(0x5A, 0x5F, 0x66);
    const struct { int rest; int hot; const char *name; } panel[] = {
        {0, 1, "folder-new"},        {2, 3, "folder-add"},      {4, 25, "document-save-as"},
        {6, 7, "format-text-color"}, {10, 11, "collapse-all"},  {12, 13, "expand-all"},
        {14, 15, "view-pim-notes"},  {16, 17, "draw-star"},     {18, 19, "document-new"},
        {20, 21, "edit-delete"},     {22, 23, "format-text-bold"}, {26, 27, "go-up"},
        {28, 29, "go-down"},         {32, 33, "document-open"}, {67, 68, "document-open"}};
    for (const auto &p : panel) {
        PutGlyphLater(l.Btn16, p.rest, p.name, panelRest);
        PutGlyphLater(l.Btn16, p.hot, p.name, hover);
    }

    PutGlyphLater(l.Btn64, 36, "view-fullscreen", white);
    PutGlyphLater(l.Btn64, 37, "flag", QColor(0xFF, 0xD0, 0x40));
    // The analysis window's events bar: each glyph grey at rest and blue
    // under the pointer.
    const struct { int rest; int hot; const char *name; } events[] = {
        {54, 55, "list-add"},     {60, 61, "collapse-all"}, {62, 63, "expand-all"}, {58, 59, "chronometer"},
        {90, 91, "document-open"}, {56, 57, "document-save-as"}, {44, 45, "document-edit"}};
    for (const auto &e : events) {
        PutGlyphLater(l.Btn16, e.rest, e.name, panelRest);
        PutGlyphLater(l.Btn16, e.hot, e.name, hover);
    }
    PutGlyphLater(l.Btn16, 92, "media-record", panelRest);
    // Close and minimise: 40 and 41 close on a dark bar (41 under the
    // pointer); 42 and 43 minimise and close on a light bar.
    PutGlyphLater(l.Btn16, 40, "window-close", white);
    PutGlyphLater(l.Btn16, 41, "window-close", QColor(0xFF, 0xD0, 0xD0));
    PutGlyphLater(l.Btn16, 42, "window-minimize", QColor(0x30, 0x30, 0x30));
    PutGlyphLater(l.Btn16, 43, "window-close", QColor(0x30, 0x30, 0x30));
    // The analysis modes: 9 editing, 10 search (64 plain, 75 big), 22 and 23
    // the same under the pointer at the small size.
    const struct { int plain; int hot; const char *name; } modes[] = {{9, 22, "document-edit"}, {10, 23, "edit-find"}};
    for (const auto &m : modes) {
        PutGlyphLater(l.Btn64, m.plain, m.name, rest);
        PutGlyphLater(l.Btn64, m.hot, m.name, hover);
    }

    // The menu buttons' hover looks are drawn when a button first shows one.
    const struct { int index; const char *name; } looks[] = {{0, "system-users"}, {2, "view-calendar-month"},
        {3, "camera-video"}, {4, "office-chart-bar"}, {9, "document-edit"}, {10, "edit-find"}};
    for (const auto &g : looks)
        PutGlyphLater(l.Btn75, g.index, g.name, hover);
    // The analysis window's glyphs are drawn when it first shows each; the
    // lists no window of the start panel shows (the dialogs' accept and
    // cancel, the lock of the access key) on their first use.
    l.Btn21x42.Defer([](ImageList &list) {
        list.Put(9, Glyph(QStringLiteral("document-open-folder"), list.Size(), QColor(0x2E, 0x8B, 0x3E)));
        list.Put(0, Glyph(QStringLiteral("dialog-ok-apply"), list.Size(), QColor(0x2E, 0x8B, 0x3E)));
        list.Put(1, Glyph(QStringLiteral("dialog-ok-apply"), list.Size(), QColor(0x1B, 0x5E, 0x27)));
        list.Put(2, Glyph(QStringLiteral("dialog-cancel"), list.Size(), QColor(0xC0, 0x39, 0x2B)));
        list.Put(3, Glyph(QStringLiteral("dialog-cancel"), list.Size(), QColor(0x8E, 0x1F, 0x14)));
        list.Put(4, Glyph(QStringLiteral("help-contents"), list.Size(), QColor(0x2A, 0x6F, 0xB0)));
        list.Put(5, Glyph(QStringLiteral("help-contents"), list.Size(), QColor(0x17, 0x45, 0x73)));
        list.Put(6, Glyph(QStringLiteral("list-add"), list.Size(), QColor(0x2E, 0x8B, 0x3E)));
        list.Put(7, Glyph(QStringLiteral("list-add"), list.Size(), QColor(0x1B, 0x5E, 0x27)));
    });
    {
        ImageList &list = l.Btn22;
        // The analysis file lock: 20 locked, 21 open.
        PutGlyphLater(list, 20, "object-locked", QColor(0xC0, 0x39, 0x2B));
        PutGlyphLater(list, 21, "object-unlocked", QColor(0x2E, 0x8B, 0x3E));
        PutGlyphLater(list, 23, "dialog-ok-apply", QColor(0x2E, 0x8B, 0x3E));
        // The analysis video: sound by volume (0 muted .. 3 loud; 50.. under the
        // pointer), play and pause; the large layout and event glyphs.
        const char *const volume[] = {"audio-volume-muted", "audio-volume-low", "audio-volume-medium",
                                      "audio-volume-high"};
        for (int i = 0; i < 4; ++i) {
            PutGlyphLater(list, i, volume[i], white);
            PutGlyphLater(list, 50 + i, volume[i], light);
        }
        // The current event's play and pause buttons, on the light events panel.
        PutGlyphLater(list, 54, "media-playback-start", QColor(0x00, 0x74, 0xAC));
        PutGlyphLater(list, 55, "media-playback-pause", QColor(0x00, 0x74, 0xAC));
        // The pitch view's two looks: 31/32 playing system, 33/34 drawing board,
        // each pressed (the first) and not.
        PutGlyphLater(list, 31, "system-users", hover);
        PutGlyphLater(list, 32, "system-users", rest);
        PutGlyphLater(list, 33, "draw-line", hover);
        PutGlyphLater(list, 34, "draw-line", rest);
        // The analysis window's transport: dimmed at rest, white under the
        // pointer (43 and 45 are also the video's own play and pause).
        const QColor dim(0xB4, 0xB4, 0xB4);
        const struct { int rest; int hot; const char *name; } transport[] = {
            {42, 43, "media-playback-start"}, {44, 45, "media-playback-pause"},
            {46, 47, "media-seek-backward"},  {48, 49, "media-seek-forward"}};
        for (const auto &t : transport) {
            PutGlyphLater(list, t.rest, t.name, dim);
            PutGlyphLater(list, t.hot, t.name, white);
        }
    }
    l.Btn16x32.Defer([](ImageList &list) {
        // The access-key button's lock: 0 at rest (grey), 1 under the pointer (navy).
        const QColor lockColours[] = {QColor(0x80, 0x80, 0x80), QColor(0x00, 0x00, 0x80)};
        for (int i = 0; i < 2; ++i) {
            QPixmap wide(list.Size());
            wide.fill(Qt::transparent);
            QPainter p(&wide);
            p.drawPixmap((wide.width() - 16) / 2, 0, Glyph(QStringLiteral("object-locked"), QSize(16, 16), lockColours[i]));
            p.end();
            list.Put(i, wide);
        }
    });
}
