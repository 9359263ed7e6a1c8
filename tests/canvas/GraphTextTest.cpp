// Caption wrapping and cutting with a fixed-advance measure (every
// character one unit wide, lines ten units high), then with a real font.
#include "CanvasTestSupport.h"
#include "canvas/GraphText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
const TextMeasure kFixed{[](const QString &s) { return int(s.size()); }, 10};
const QString kEllipsis = QString(QChar(0x2026));
} // namespace

TEST(GraphText, WrapAndCutFollowTheCaptionRules)
{
    const struct
    {
        const char16_t *text;
        int width, height;
        const char16_t *shown;
    } cases[] = {
        {u"abc def ghi", 7, 100, u"abc def\r\nghi"},                // a blank that does not fit ends the line
        {u"alpha-beta", 7, 100, u"alpha-\r\nbeta"},                 // after the last break character that fits
        {u"one,two;three", 9, 100, u"one,two;\r\nthree"},
        {u"path/to\\file", 9, 100, u"path/to\\\r\nfile"},
        {u"abcdefghij", 4, 100, u"abcd\r\nefgh\r\nij"},             // a word longer than the width is cut
        {u"ab   cd", 3, 100, u"ab\r\ncd"},                          // blanks at line ends go
        {u"ab \t cd", 4, 100, u"ab\r\ncd"},
        {u"   ab", 10, 100, u"ab"},                                 // blanks at the very start are skipped
        {u"ab", 0, 100, u"a\r\nb"},                                 // the first character is always taken
        {u"a\rb\nc\r\nd\n\re", 10, 100, u"a\r\nb\r\nc\r\nd\r\ne"},  // every form of line break
        {u"a\n\nb", 10, 100, u"a\r\n\r\nb"},                        // two breaks: an empty line
        {u"ab\r\n", 10, 100, u"ab\r\n"},                            // a break at the end is kept
        {u"aaaa bbbb cccc", 4, 20, u"aaaa\r\nbbb\u2026"},           // cut to two lines, ellipsis fitted
        {u"ab cd", 2, 10, u"a\u2026"},                              // one line fits the width, not the height
        {u"a\r\n\r\nb", 5, 20, u"a\u2026"},                         // breaks at the new end are removed
        {u"ab cd", 2, 9, u""},                                      // not even one line fits
        {u"abc", 5, 10, u"abc"},                                    // all fits: unchanged
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString shown = CutCaption(WrapCaption(text, c.width, kFixed), c.width, c.height, kFixed, kEllipsis);
        EXPECT_EQ(shown, QString::fromUtf16(c.shown)) << text.toStdString() << " in " << c.width << " x " << c.height;
    }
}

TEST(GraphText, ThreeDotEllipsisAndEndEllipsis)
{
    // The character before the ellipsis goes while the line is too wide and
    // still longer than the ellipsis.
    EXPECT_EQ(CutCaption(WrapCaption(QStringLiteral("ab cd"), 2, kFixed), 2, 10, kFixed, QStringLiteral("...")),
              QStringLiteral("..."));
    EXPECT_EQ(EndEllipsis(QStringLiteral("abcdefgh"), 5, kFixed, kEllipsis), QStringLiteral("abcd") + kEllipsis);
    EXPECT_EQ(EndEllipsis(QStringLiteral("abc"), 5, kFixed, kEllipsis), QStringLiteral("abc"));
    EXPECT_EQ(CaptionLines(QStringLiteral("a\r\nb\r\n")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(CaptionExtent(QStringLiteral("abc\r\nde"), kFixed), QSize(3, 20));
}

TEST(GraphText, RealFontMeasuresAndChoosesItsEllipsis)
{
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    const QFont font = GraphQFont(DejaVuFont(-20));
    EXPECT_EQ(font.pixelSize(), 20);
    EXPECT_EQ(GraphEllipsis(font), kEllipsis); // DejaVu Sans has U+2026
    // A positive height is the whole cell.
    EXPECT_NEAR(QFontMetrics(GraphQFont(DejaVuFont(30))).height(), 30, 1);

    const TextMeasure measure = FontTextMeasure(font);
    const int wide = measure.Width(QStringLiteral("Jugador"));
    EXPECT_GT(wide, 40);
    const QString shown = WrapCaption(QStringLiteral("Jugador Jugador Jugador"), wide + 5, measure);
    EXPECT_EQ(shown, QStringLiteral("Jugador\r\nJugador\r\nJugador"));
    EXPECT_EQ(CutCaption(shown, wide + 5, measure.LineHeight * 2, measure, kEllipsis).count(QStringLiteral("\r\n")), 1);
}
