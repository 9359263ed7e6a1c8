// The analysis window and its positioning editor in English and Portuguese:
// no caption, hint or menu item of theirs reads Spanish, whether the window
// is made after the language is chosen or already stands when it changes.
#include "TestSupport.h"
#include "LanguageLeftovers.h"

#include "analysis/Unit_Dibujo.h"
#include "analysis/Unit_Lumo.h"
#include "shell/Calend.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {
// Every caption, hint and menu item of `window`, shown or hidden: a hidden
// control shows up as soon as its panel opens.
QStringList AllTexts(QWidget *window)
{
    QStringList texts = ControlTexts(window, [](QWidget *w) { return !InVideoOpenProgress(w); });
    for (QAction *a : window->findChildren<QAction *>())
        texts << a->text() << a->toolTip();
    return texts;
}
} // namespace

TEST(LumoLanguage, WindowAndEditorSpeakTheChosenLanguage)
{
    const struct {
        int language;
        bool madeBefore; // the window stands, in Spanish, when the language changes
    } cases[] = {{kEnglish, false}, {kPortuguese, false}, {kEnglish, true}, {kPortuguese, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << (c.madeBefore ? ", switched" : ", made after"));
        TempProgramFolder home;
        Started app;
        ASSERT_TRUE(app.ok);
        Form2->LoadLanguage(kSpanish);
        if (c.madeBefore) {
            TForm_Lumo *made = Form_Lumo;
            ASSERT_EQ(made->BtnFrIniJug->text(), LangText[9776]);
        }
        Form2->LoadLanguage(c.language);
        const std::map<QString, int> spanishOnly = SpanishOnlyTexts(c.language);
        TForm_Lumo *w = Form_Lumo;
        EXPECT_EQ(Leftovers(AllTexts(w), spanishOnly), QStringList());

        TForm_Dibujo editor(w);
        EXPECT_EQ(Leftovers(AllTexts(&editor), spanishOnly), QStringList());
        Form2->LoadLanguage(kSpanish);
    }
}
