// Text typed on a page of the teams dialog, and a button pressed before the
// field is left: what was typed is stored where it belongs before the
// button changes what the page shows.
#include "JourneySteps.h"

#include <QPlainTextEdit>

using namespace journey;

namespace {
// The values a rival's file holds, in the columns of the teams table.
QStringList SavedRivalRow(const QString &rival)
{
    // Row 2 is the row the loader is asked for: the reference and the name go into it before the
    // call, and the same row is handed back. With three rows it is the last one.
    TextTable teams(15, 3), players(15, 1);
    teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
    teams.SetCell(TableStore::TeamName, 2, rival);
    QStringList buffer;
    // EXPECT, since an ASSERT needs a function that returns void; after a failed load the row
    // still comes back, and the caller's checks fail on it too.
    EXPECT_TRUE(LoadRivalTeamFile(rival, teams, players, buffer, TForm_Datos::CurrentPlace())) << rival.toStdString();
    return teams.Row(2);
}
} // namespace

TEST(TypedBeforeAButton, ARivalsTextsAreKeptWhenPlusIsPressedInTheirField)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    AddRivalWithSquad(club);

    // The pointer to member lets one sequence of steps serve both memos; `column` says where the
    // typed text must land in the saved row.
    struct Field {
        const char *name;
        QPlainTextEdit *TFormSujetos::*memo;
        int column;
        QString text;
    };
    const Field fields[] = {
        {"observations", &TFormSujetos::MemoGrupoSujetos, TableStore::TeamNotes, "Juega al contragolpe"},
        {"pitch", &TFormSujetos::Memo_CampoJuego, TableStore::TeamPitch, "Campo de hierba"},
    };
    int added = 0;
    for (const Field &field : fields) {
        SCOPED_TRACE(field.name);
        ScriptedMessages boxes(QMessageBox::Ok);
        // Both rounds add a rival to the same program folder, so the names must differ: "Rival 1",
        // then "Rival 2".
        const QString newRival = QStringLiteral("Rival %1").arg(++added);
        const bool opened = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [&](TFormSujetos *d) {
            Click(d->Btn_EquiposRivales);
            QTreeWidgetItem *entry = d->TreeView_Competic->findItems(club.rival, Qt::MatchExactly).value(0);
            ASSERT_NE(entry, nullptr);
            Click(d->TreeView_Competic->viewport(), Qt::LeftButton, {},
                  d->TreeView_Competic->visualItemRect(entry).center());
            QPlainTextEdit *memo = d->*field.memo;
            Click(memo->viewport());
            // keyClicks() would reach the memo without the focus as well, but the case depends on
            // the field still being the active one when "+" is pressed.
            ASSERT_EQ(QApplication::focusWidget(), memo);
            QTest::keyClicks(memo, field.text);
            // "+" before the field is left.
            Click(d->Btn_MasCompetic);
            auto *name = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(name, nullptr) << "the new rival's name is open for typing";
            name->selectAll();
            QTest::keyClicks(name, newRival);
            Key(name, Qt::Key_Return);
            ASSERT_EVENTUALLY_EQ(d->TreeView_Competic->currentItem()->text(0), newRival, 5000);
            Click(d->BitBtnAceptarS);
        });
        ASSERT_TRUE(opened);
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        // Read back from the file after the dialog has closed, so this covers what was stored and
        // not what the page still showed.
        EXPECT_TRUE(SavedRivalRow(club.rival).value(field.column).contains(field.text))
            << SavedRivalRow(club.rival).value(field.column).toStdString();
        EXPECT_FALSE(SavedRivalRow(newRival).value(field.column).contains(field.text)) << "not the new rival's";
    }
}
