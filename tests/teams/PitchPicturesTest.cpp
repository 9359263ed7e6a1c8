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
    for (const auto &p : pictures) {
        const QImage file = QImage::fromData(PitchPictureBytes(p.number), "BMP");
        ASSERT_FALSE(file.isNull()) << p.number;
        EXPECT_EQ(p.label->property("Tag").toInt(), p.number);
        EXPECT_EQ(p.label->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  file.convertToFormat(QImage::Format_RGB32))
            << p.number;
    }
    EXPECT_TRUE(PitchPicture(200).isNull());
    EXPECT_TRUE(PitchPictureBytes(215).isEmpty());
}
