// The pitch pictures the table store holds for the other windows are the
// pictures a positioning drawing lays under its markers.
#include "TestSupport.h"

#include "shell/Startup.h"
#include "teams/PitchDrawings.h"
#include "teams/Unit_DATOS.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

TEST(PitchPictures, TableStoreHoldsThePicturesOfTheDrawingFiles)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    const struct { QLabel *label; int number; } pictures[] = {
        {Form_Datos->Image_Camp1a, 201}, {Form_Datos->Image_Camp1b, 202}, {Form_Datos->Image_Camp3a, 211},
        {Form_Datos->Image_Camp3b, 212}, {Form_Datos->Image_Camp4a, 213}, {Form_Datos->Image_Camp4b, 214}};
    // The start holds none of the stock pictures no window has asked for.
    EXPECT_TRUE(Form_Datos->Fondo_Diapo1->pixmap().isNull());
    for (const auto &p : pictures)
        EXPECT_TRUE(p.label->pixmap().isNull()) << p.number;
    for (const auto &p : pictures) {
        const QImage file = QImage::fromData(PitchPictureBytes(p.number), "BMP");
        ASSERT_FALSE(file.isNull()) << p.number;
        EXPECT_EQ(Form_Datos->PitchPicture(p.number), p.label);
        EXPECT_EQ(p.label->property("Tag").toInt(), p.number);
        EXPECT_EQ(p.label->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  file.convertToFormat(QImage::Format_RGB32))
            << p.number;
    }
    EXPECT_EQ(Form_Datos->PitchPicture(200), nullptr);
    const QPixmap background = Form_Datos->SlideBackgroundPicture();
    EXPECT_EQ(background.size(), QSize(1024, 768));
    EXPECT_EQ(Form_Datos->Fondo_Diapo1->pixmap().cacheKey(), background.cacheKey());
    EXPECT_TRUE(PitchPicture(200).isNull());
    EXPECT_TRUE(PitchPictureBytes(215).isEmpty());
}

// A cover writes its dates and names straight on the stock background in
// black, grey or green: each must read on every part of it (a contrast of 3:1
// at least, that of large bold text), as white text reads on a black box.
TEST(PitchPictures, CoverTextsReadOnTheStockBackground)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    const QImage background = Form_Datos->SlideBackgroundPicture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(background.isNull());
    auto luminance = [](QColor c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    auto contrast = [&](QColor a, QColor b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    const struct { const char *name; QColor colour; } texts[] = {
        {"black", QColor(0, 0, 0)}, {"grey", QColor(0x80, 0x80, 0x80)}, {"green", QColor(0, 0x80, 0)}};
    // The mean colour of each 32 x 32 block: a text is larger than a pitch line.
    for (int y = 0; y + 32 <= background.height(); y += 32)
        for (int x = 0; x + 32 <= background.width(); x += 32) {
            double r = 0, g = 0, b = 0;
            for (int j = y; j < y + 32; ++j)
                for (int i = x; i < x + 32; ++i) {
                    const QRgb px = background.pixel(i, j);
                    r += qRed(px), g += qGreen(px), b += qBlue(px);
                }
            const QColor mean(int(r / 1024), int(g / 1024), int(b / 1024));
            for (const auto &t : texts)
                ASSERT_GE(contrast(t.colour, mean), 3.0) << t.name << " at " << x << "," << y;
        }
}
