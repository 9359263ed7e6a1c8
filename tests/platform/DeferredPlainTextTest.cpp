// A hidden text box given many lines lays them out only when it is shown,
// and then shows exactly the lines it was last given.
#include "platform/DeferredPlainText.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(DeferredPlainText, HiddenLinesAreLaidOutWhenShownAndTheLastOnesWin)
{
    QWidget parent;
    parent.show();
    auto *box = new DeferredPlainText(&parent);
    box->hide();
    box->SetLines({"uno", "dos"});
    EXPECT_TRUE(box->Pending());
    EXPECT_TRUE(box->toPlainText().isEmpty()) << "nothing laid out while hidden";
    EXPECT_EQ(box->Text(), "uno\ndos");
    // Given again while hidden: only the last lines are ever shown.
    box->SetLines({"tres"});
    box->show();
    EXPECT_FALSE(box->Pending());
    EXPECT_EQ(box->toPlainText(), "tres");
    EXPECT_EQ(box->Text(), "tres");

    // Hidden after being shown, it takes new lines when shown again, never
    // keeping the old ones.
    box->hide();
    box->SetLines({"cuatro", "", "cinco"});
    EXPECT_EQ(box->toPlainText(), "tres");
    box->show();
    EXPECT_EQ(box->toPlainText(), "cuatro\n\ncinco");

    // Visible, it takes them at once; no lines leave it empty.
    box->SetLines({"seis"});
    EXPECT_EQ(box->toPlainText(), "seis");
    box->SetLines({});
    EXPECT_TRUE(box->toPlainText().isEmpty());

    // Shown with a hidden parent, the lines wait for the parent to show.
    parent.hide();
    box->SetLines({"siete"});
    EXPECT_TRUE(box->Pending());
    parent.show();
    EXPECT_EQ(box->toPlainText(), "siete");
}
