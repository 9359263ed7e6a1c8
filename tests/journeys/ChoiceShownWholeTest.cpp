// A club signing in again: each choice of the sign-in, revealed by a click
// on its label, shows its value whole beside the box's arrow, as the label
// showed it: "2026-2027" is never cut to "2026-202".
#include "JourneySteps.h"

#include <QStyle>
#include <QStyleOptionComboBox>

using namespace journey;

namespace {
// The room a closed box gives its text, and the room the text needs.
struct TextRoom {
    int given = 0, needed = 0;
};

TextRoom RoomOf(QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.currentText = box->currentText();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The box draws its text 1 pixel inside that field on each side.
    return {field.width() - 2, box->fontMetrics().horizontalAdvance(box->currentText())};
}
} // namespace

TEST(ChoiceShownWhole, EachRevealedBoxOfTheSignInShowsItsWholeValue)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    const QString season = club.season;
    {
        const bool opened = SignInFromTheDesk([&](TFormSujetos *d) {
            struct Choice {
                ClickLabel *label;
                QComboBox *box;
                QString value;
            };
            const Choice choices[] = {{d->LabelMiniPanel_Equipo, d->FCB_Equipo, club.team},
                                      {d->LabelMiniPanel_Temporada, d->FCB_Temporada, season}};
            for (const Choice &c : choices) {
                SCOPED_TRACE(c.box->objectName().toStdString());
                Click(c.label);
                ASSERT_TRUE(c.box->isVisible()) << "the label's click reveals its box";
                ASSERT_EQ(c.box->currentText(), c.value);
                const TextRoom room = RoomOf(c.box);
                EXPECT_GE(room.given, room.needed) << "the box's text field is " << room.given << " pixels for a text of "
                                                   << room.needed;
                // The box lies inside its panel, and the panel inside the dialog's data panel.
                const QWidget *panel = c.box->parentWidget();
                EXPECT_TRUE(panel->rect().contains(c.box->geometry())) << "the box inside its panel";
                EXPECT_TRUE(panel->parentWidget()->rect().contains(panel->geometry())) << "the panel inside its page";
                Key(c.box, Qt::Key_Tab);
            }
            // The crest thumbnail stays clear of the season panel.
            EXPECT_FALSE(d->ImgEscudoEquipoTemp->geometry().intersects(d->MiniPanel_Temporada->geometry()));
            d->reject();
        });
        ASSERT_TRUE(opened);
    }
}
