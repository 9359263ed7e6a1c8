#pragma once
// What is drawn over the video: image overlays by slot number and one text
// overlay. One pure function draws them, for the player's screen, its frame
// captures and the clip encoder alike, so an export looks like its preview.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <map>

struct ImageOverlaySlot {
    bool Enabled = false;
    QImage Picture;
    int Left = 0;
    int Top = 0;
    int Width = 0;      // 0 = the picture's own size
    int Height = 0;
    bool AlphaBlend = false;
    int AlphaBlendValue = 255;          // 0 (invisible) to 255 (opaque)
    // UseTransparentColor makes TransparentColorValue see-through; Transparent
    // alone takes the colour of the picture's bottom-left pixel.
    bool Transparent = false;
    bool UseTransparentColor = false;
    QColor TransparentColorValue = Qt::black;
};

struct TextOverlaySettings {
    bool Enabled = false;
    QString String;
    QFont Font;                          // point sizes count at 96 pixels per inch
    QColor FontColor = Qt::white;
    int Left = 0;
    int Top = 0;
    bool Shadow = false;
    QColor ShadowColor = Qt::black;
    QColor BkColor = Qt::white;
    bool Transparent = true;             // false: the text stands on a BkColor box
};

struct OverlaySet {
    std::map<int, ImageOverlaySlot> Images;   // drawn in slot order
    TextOverlaySettings Text;
    bool Empty() const;
};

// Returns the frame with every enabled overlay drawn on it; positions and
// sizes are in video pixels. A frame handed over (moved in) is drawn on in
// place, without a copy.
QImage ComposeOverlays(QImage frame, const OverlaySet &overlays);

// The picture of a slot as it is drawn: scaled, transparent colour removed.
QImage PreparedOverlayPicture(const ImageOverlaySlot &slot);
