// The font configuration read on a thread of its own while the program
// connects to the display: done once waited for, and waited for when gone.
#include "platform/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

TEST(FontWarmUp, ReadsTheFontConfigurationAndJoinsItsThread)
{
    {
        FontWarmUp unwaited; // gone without a wait: its thread is joined
    }
    FontWarmUp fonts;
    fonts.Wait();
    fonts.Wait(); // at once the second time
    const FcFontSet *installed = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    ASSERT_NE(installed, nullptr);
    EXPECT_GT(installed->nfont, 0);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
