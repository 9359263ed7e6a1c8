// The pitch pictures the table store holds for the other windows are the
// pictures a positioning drawing lays under its markers.
#include "TestSupport.h"

#include "shell/Startup.h"
#include "teams/PitchDrawings.h"
#include "teams/Unit_DATOS.h"

#include <QLabel>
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
