#pragma once
// The cover of a clip: a full-frame picture shown before the clip, painted
// from the cover lines of its clip job record (60 style ... 77 colour) at the
// video's own size. Window-free: the options window hands it the record, the
// video size, the two stock pictures and its random generator.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <random>

// Record lines of the cover.
namespace CoverLine {
enum : int {
    Style = 60, Title1 = 61, Title2 = 62,
    TitleFont = 64, TitleColor = 65, TitleSize = 66, TitleStyle = 67, TitleBackground = 68,
    Subtitle = 69,
    SubtitleFont = 70, SubtitleColor = 71, SubtitleSize = 72, SubtitleStyle = 73, SubtitleBackground = 74,
    PictureFile = 75, Color = 77,
};
}

// Random(n): a uniform integer 0 to n - 1 (0 when n < 1).
using CoverRandomFunction = std::function<int(int n)>;

// The generator the textures draw from; the same seed gives the same cover.
class CoverRandom
{
public:
    explicit CoverRandom(std::uint64_t seed = 0) : m_engine(seed) {}
    void Seed(std::uint64_t seed) { m_engine.seed(seed); }
    int operator()(int n);

private:
    std::mt19937_64 m_engine;
};

// The pictures a cover may show: the stock cover (style 10) and the main
// window's cover picture (style 20, under the record's picture file).
struct CoverStockPictures {
    QImage DefaultCover;
    QImage MainCover;
};

// Where the texts stand, in picture pixels (empty rectangles for texts not
// drawn): each box is the text's width and height at its top-left corner;
// and the fonts they were drawn in.
struct CoverTextPlacement {
    QRect Title1, Title2, Subtitle;
    QFont TitleFont, SubtitleFont;
};

// Paints the cover of a style (1 to 6 textures in the cover colour, 10 the
// stock cover, 20 the main window's cover with the picture file of line 75
// over it) at the video size, with the centred title of one or two lines and
// the subtitle. Any other style leaves the background white, as a new
// picture is. A null picture
// for an empty size. `placement`, when given, receives where the texts stand.
QImage RenderCoverPicture(const QStringList &record, int style, QSize video, const CoverStockPictures &stock,
                          const CoverRandomFunction &random, CoverTextPlacement *placement = nullptr);
