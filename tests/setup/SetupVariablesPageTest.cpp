// The variables page offscreen: the list of variables files, opening, saving,
// new names, deleting, recovering, hot keys with their badges and colours.
#include "TestSupport.h"
#include "VariablesPageFixture.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/DataFiles.h"
#include "pictures/ProceduralIcons.h"
#include "platform/ClickLabel.h"
#include "platform/TrcTreeView.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {
using namespace variables_page;

// Three scopes share the fixture's two folders. Each closes its page before more files are
// written, so the files add up from stage to stage: first none, then three files, then four.
TEST_F(VariablesPage, TheFileListOpensTheOnlyFileListsEachNameOnceAndStartsANewSetWithoutFiles)
{
    {
        // No file at all (and no shared folder yet): a new set with the name box.
        QDir(Program().DataRoot + "Users/Var").removeRecursively();
        // The folder was removed just before, so the directory check that follows passes because
        // opening the page made it again. With nothing to list, the page goes straight to naming a
        // new set.
        auto w = Open();
        EXPECT_TRUE(QFileInfo(Program().DataRoot + "Users/Var").isDir());
        EXPECT_EQ(w->FCB_File_Var->count(), 0);
        EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible());
        EXPECT_EQ(w->FCB_File_Var->currentText(), LangText[2162]);
    }
    Write(shared + "Ataque.var", SampleText());
    Write(own + "Ataque.var", SampleText("Propio"));
    Write(own + "Viejo.VAR", SampleText());
    {
        // One name, in both folders: listed once and opened from the shared folder.
        auto w = Open();
        // Three files are on disk but one entry is expected: the two copies of Ataque fold into
        // one name, and Viejo.VAR with its capital extension is not listed.
        ASSERT_EQ(w->FCB_File_Var->count(), 1);
        EXPECT_EQ(w->FCB_File_Var->currentText(), "Ataque");
        EXPECT_EQ(w->CurrentVariablesFile, shared + "Ataque.var");
        // SampleText's argument becomes the first group's name, so "Ataque" here and not "Propio"
        // shows that the contents, and not just the path, came from the shared copy.
        EXPECT_EQ(w->GroupName(0), "Ataque");
        EXPECT_EQ(w->Label_ArchivoVAR_Actual->text(), "Ataque");
        EXPECT_FALSE(w->FCB_File_Var->isVisible()) << "folded into the label";
        EXPECT_FALSE(w->VariablesChanged());
        EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isHidden());
    }
    Write(own + "balón.var", SampleText());
    {
        // Two names: sorted without regard to case, nothing opened.
        auto w = Open();
        ASSERT_EQ(w->FCB_File_Var->count(), 2);
        EXPECT_EQ(w->FCB_File_Var->itemText(0), "Ataque");
        EXPECT_EQ(w->FCB_File_Var->itemText(1), "balón");
        // A file opens by itself when it is the sole name on the list. With two names the choice
        // is left to the user, so the current text and the first tree stay empty.
        EXPECT_TRUE(w->FCB_File_Var->currentText().isEmpty());
        EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 0);
    }
}

// The sample has three variables: Pase and its child Pase largo in group 1, and Robo in group 2.
// Grid rows are numbered from 1 across the groups, which makes them rows 1, 2 and 3. Trees, badges
// and the detail panel are tied together by that row number.
TEST_F(VariablesPage, AFileFillsTheGroupsTreesAndRowsAndTheSelectedVariableShowsItsRow)
{
    Write(shared + "Ataque.var", SampleText());
    auto w = Open();
    const RichTreeModel *g1 = w->GroupTree(0)->Items();
    // Count takes in nested nodes: one top-level node, Pase, plus its child gives 2.
    ASSERT_EQ(g1->Count(), 2);
    EXPECT_TRUE(g1->TopLevel(0)->Bold());
    EXPECT_EQ(g1->TopLevel(0)->Item(0)->Text(), "Pase largo");
    EXPECT_FALSE(g1->TopLevel(0)->Item(0)->Bold());
    EXPECT_EQ(w->GroupDescription(0), "$Jugadas$");
    EXPECT_EQ(w->GroupTree(0)->toolTip(), "Jugadas");
    EXPECT_EQ(w->GroupName(1), "Defensa");
    // The hot key's badge is drawn at the variable's row, its state image that row.
    RichTreeNode *robo = w->GroupTree(1)->Items()->TopLevel(0);
    // Robo is the first node of its own tree, yet its data is 3, because the row runs on from
    // group 1. The state index must be the same number, since the badge list is indexed by row.
    EXPECT_EQ(robo->Data(), 3);
    EXPECT_EQ(robo->StateIndex(), 3);
    // Index 0 belongs to no variable, as rows start at 1. A picture that differs from it shows
    // that a badge was really drawn for Robo's key.
    EXPECT_NE(Pictures().ImageList_TeclasRapidas.Get(3).toImage(), Pictures().ImageList_TeclasRapidas.Get(0).toImage());

    // Group 2 chosen: its caption, name, nothing selected.
    w->BtnVariables[1]->click();
    // The group index counts from 0 while the caption counts from 1, so button 1 gives group 1 and
    // a caption ending in "2)".
    EXPECT_EQ(w->CurrentGroup(), 1);
    EXPECT_EQ(w->Panel_Variables_GX->text(), LangText[121] + " (" + LangText[2118] + " 2)");
    EXPECT_EQ(w->EditNombreGrupoN_Variables->text(), "Defensa");
    EXPECT_FALSE(w->PanelVarSelecc->isVisible());

    // The child selected: its row's values on show (empty seconds read 10 and 3).
    Select(w.get(), 0, "Pase largo");
    EXPECT_TRUE(w->PanelVarSelecc->isVisible());
    EXPECT_EQ(w->HyperGrid_Variables.CurrentRow(), 2);
    EXPECT_EQ(w->EditVariableSeleccionada->text(), "Pase largo");
    EXPECT_EQ(w->Label_SegAntes->text(), "8");
    EXPECT_EQ(w->Memo_Observac_Variable->toPlainText(), "Más de 30 m");
    EXPECT_EQ(w->EditNombreCortoVariable->text(), "PL");
    Select(w.get(), 1, "Robo");
    EXPECT_EQ(w->Label_SegAntes->text(), "10");
    EXPECT_EQ(w->Label_SegDespues->text(), "3");
    EXPECT_EQ(w->Edit_TeclaRapidaVar->text(), "Q");
    // Filling the edit boxes from a row must not count as typing. If it did, merely looking
    // through the variables would set the change mark and the next save would rewrite the file.
    EXPECT_FALSE(w->VariablesChanged()) << "showing a variable is no edit";
}

// The same name exists in both folders with different contents, so a save that went to the wrong
// folder would alter the second snapshot. The steps build on each other: a save without changes,
// an edit, a blocked save, then the real one.
TEST_F(VariablesPage, SavingWritesTheFileThatWasReadOnlyWhenChangedAndNeverUnderAModalBox)
{
    Write(shared + "Ataque.var", SampleText());
    Write(own + "Ataque.var", SampleText("Propio"));
    auto w = Open();
    ASSERT_EQ(w->CurrentVariablesFile, shared + "Ataque.var");
    // Bytes are compared and not decoded lines, so a rewrite that left the text equal but the
    // stored form different would still show.
    const QByteArray before = ReadAll(shared + "Ataque.var");
    const QByteArray ownBefore = ReadAll(own + "Ataque.var");

    w->Btn_SaveVar->click();
    EXPECT_EQ(ReadAll(shared + "Ataque.var"), before) << "nothing changed, nothing written";

    Select(w.get(), 0, "Pase");
    w->EditVariableSeleccionada->setFocus();
    // A semicolon separates the fields of a line in the file, so one inside a name would push the
    // fields after it out of place. The box drops it and keeps the x.
    QTest::keyClicks(w->EditVariableSeleccionada, ";x");
    EXPECT_EQ(w->EditVariableSeleccionada->text(), "Pasex") << "the separator is refused";
    EXPECT_TRUE(w->VariablesChanged());
    // While the flag is set, a click on save returns without writing and keeps the change mark.
    // That is why the same click, repeated once the flag is back at 0, still has something to
    // write.
    Form_Lumo->ModalBoxOpen = 1;
    w->Btn_SaveVar->click();
    EXPECT_EQ(ReadAll(shared + "Ataque.var"), before) << "a modal box is open";
    Form_Lumo->ModalBoxOpen = 0;

    w->Btn_SaveVar->click();
    EXPECT_FALSE(w->VariablesChanged());
    EXPECT_EQ(ReadAll(own + "Ataque.var"), ownBefore) << "the user's file of the same name is not written";
    const QStringList text = Read(shared + "Ataque.var");
    ASSERT_GE(text.size(), 3);
    EXPECT_EQ(text[2], "Pasex;0;0;0;31;10;3;$$;PAS;0;;clWhite;");
    EXPECT_EQ(w->Btn_SaveVar->toolTip(), LangText[9679].arg(shared + "Ataque.var"));
}

// Losing the mark after a failed write would make the next save believe there was nothing to do,
// and the user's edits would be gone without a further warning.
TEST_F(VariablesPage, ASaveThatFailsReportsItAndKeepsTheMark)
{
    Write(shared + "Ataque.var", SampleText());
    auto w = Open();
    w->MarkVariablesChanged();
    ScriptedMessages boxes;
    // The flag is raised beforehand so that the 0 expected at the end shows the save itself
    // lowering it on the failing path. SaveVariablesFile is called directly because the save
    // button does nothing while the flag is set.
    Form_Lumo->ModalBoxOpen = 1;
    // The parent folders do not exist, so the file cannot be created there.
    w->SaveVariablesFile(Program().DataRoot + "missing/folder/x.var");
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text,
              LangText[1996] + "CD4747632\n" + Program().DataRoot + "missing/folder/x.var: " + LangText[9984])
        << "the file is named, with why";
    EXPECT_EQ(boxes.asked[0].title, LangText[1006]);
    EXPECT_TRUE(w->VariablesChanged());
    EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0);
    // The busy count must also come back to 0 when a save fails, not just when it succeeds.
    EXPECT_EQ(w->VariablesBusy, 0);
}

// The only file, damaged: opened on reaching the page, it is refused once,
// naming the file and why, and is not offered again to be refused again.
TEST_F(VariablesPage, ADamagedFileIsReportedOnceWithItsNameAndReason)
{
    const QString path = shared + "Roto.var";
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The text is written plain, without the enciphering that a variables file has, so the reader
    // cannot decode it.
    damaged.write("no es un archivo cifrado\r\n");
    damaged.close();
    ReadFault fault;
    QStringList lines;
    QString error;
    // The file is read once directly to learn the fault it gives. The box is then compared with
    // the text of that fault, and the check that this text is not empty keeps the comparison from
    // passing on a blank reason.
    ASSERT_FALSE(ReadVariablesFile(path, &lines, &error, &fault));
    ASSERT_FALSE(ReadFaultText(fault).isEmpty());
    // The message script has to stand before the page opens, because the sole file is opened, and
    // refused, during Open itself.
    ScriptedMessages boxes;
    auto w = Open();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[8609].arg(QDir::toNativeSeparators(path), ReadFaultText(fault)));
    EXPECT_EQ(boxes.asked[0].title, LangText[1014]);
    EXPECT_EQ(w->FCB_File_Var->findText("Roto"), -1) << "not offered to be chosen and refused again";
    // Entering the page a second time finds no name to open, so the count of boxes stays at 1. The
    // file on disk is left as it was for the user to deal with.
    w->BtnConfig_VariablesClick();
    EXPECT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(ReadAll(path), "no es un archivo cifrado\r\n");
}

// The list shows a name once and prefers the shared folder, so a new set named like a file in
// either folder would hide that file or be hidden by it. Hence both folders are searched before a
// name is accepted.
TEST_F(VariablesPage, NewNamesAreRefusedInEitherFolderAndAFreeOneIsWrittenAtOnce)
{
    Write(shared + "Comun.var", SampleText());
    Write(own + "Propio.var", SampleText());
    auto w = Open();
    w->Btn_NewFileVar->click();
    EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible());
    EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 0) << "a new set starts empty";
    // Comun exists in the shared folder alone and Propio in the user's alone. A fresh message
    // script in each round makes the expected count of 1 apply to that name by itself.
    for (const QString &name : {QString("Comun"), QString("Propio")}) {
        ScriptedMessages boxes;
        w->Edit_Nuevo_ArchivoVar->setText(name);
        EXPECT_FALSE(w->Edit_Nuevo_ArchivoVarEnter());
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[8719].arg(name));
        EXPECT_EQ(boxes.asked[0].title, LangText[1004]);
        // After a refusal the box stays open with the page still unnamed, so the user can correct
        // the name and try again.
        EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible());
    }
    // A name that cannot be a file name is refused before any path is made.
    {
        ScriptedMessages boxes;
        w->Edit_Nuevo_ArchivoVar->setText("..x");
        EXPECT_FALSE(w->Edit_Nuevo_ArchivoVarEnter());
        ASSERT_EQ(boxes.asked.size(), 1);
        // This refusal has its own message, 8720, apart from the 8719 used for a name already
        // taken.
        EXPECT_EQ(boxes.asked[0].text, LangText[8720].arg("..x"));
    }
    w->Edit_Nuevo_ArchivoVar->setText("Presion");
    EXPECT_TRUE(w->Edit_Nuevo_ArchivoVarEnter());
    EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isHidden());
    EXPECT_EQ(w->Label_ArchivoVAR_Actual->text(), "Presion");
    // A new set goes to the user's folder, not the shared one, and becomes the current file, so
    // later saves have a path to write to.
    EXPECT_EQ(w->CurrentVariablesFile, own + "Presion.var");
    EXPECT_GE(w->FCB_File_Var->findText("Presion"), 0);
    const QStringList text = Read(own + "Presion.var");
    EXPECT_EQ(text.size(), 6) << "the tag and five empty groups";
    // A group without a name still gets its header line, with nothing between the tag and the
    // semicolon. The five headers are thus present even in an empty set.
    EXPECT_EQ(text.value(1), "::GRUPO1::;");
}

TEST_F(VariablesPage, SaveAsWritesTheChosenPathAndTakesItsName)
{
    Write(shared + "Ataque.var", SampleText());
    auto w = Open();
    ScriptedDialogs dialogs;
    // The answer is queued before the click, because the dialog is asked for and answered inside
    // the click.
    dialogs.answers << ScriptedDialogs::File(own + "Copia.var");
    w->Btn_SaveAsVar->click();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, LangText[2005]);
    EXPECT_EQ(dialogs.asked[0].filter, LangText[2031]);
    EXPECT_EQ(dialogs.asked[0].defaultExt, "var");
    // The dialog starts in the user's folder although the open file came from the shared one.
    EXPECT_EQ(dialogs.asked[0].initialDir, own);
    EXPECT_EQ(w->CurrentVariablesFile, own + "Copia.var");
    EXPECT_EQ(w->Label_ArchivoVAR_Actual->text(), "Copia");
    const QStringList copy = Read(own + "Copia.var");
    // One tag, five group headers and three variables make 9 lines. Robo follows the header of
    // group 2 and so stands at index 5.
    EXPECT_EQ(copy.size(), 9);
    EXPECT_EQ(copy.value(5), "Robo;0;0;0;40;10;3;$$;ROB;0;Q;clYellow;") << "empty seconds written as read: 10 and 3";
}

// Two sources are recovered one after the other in the same page. The second recovery has to deal
// with the changes the first one left pending, so the order of the queued answers matters: the
// variables file, then the record.
TEST_F(VariablesPage, RecoveringFromARecordAsksForANameAndFromAFileKeepsTheCurrentOne)
{
    Write(shared + "Ataque.var", SampleText());
    const QString record = home.Path() + "Partido.lumos";
    {
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#VER#\r\n1.0\r\n");
        f.write(SampleText("Registro").join("\r\n").toUtf8());
        // This tag closes the variables section, so the line below it, though shaped like a row of
        // fields, lies outside what is recovered.
        f.write("\r\n#ACTA DIGITAL#\r\nGol;1;\r\n");
    }
    WriteOutside(home.Path() + "Otro.var", SampleText("Otro"));
    auto w = Open();
    ScriptedDialogs dialogs;
    dialogs.answers << ScriptedDialogs::File(home.Path() + "Otro.var") << ScriptedDialogs::File(record);

    w->BtnRecuperarVariables->click();
    EXPECT_EQ(dialogs.asked.value(0).title, LangText[2007]);
    EXPECT_EQ(dialogs.asked.value(0).filter, LangText[2006]);
    EXPECT_EQ(w->GroupName(0), "Otro");
    EXPECT_EQ(w->FCB_File_Var->currentText(), "Ataque");
    EXPECT_TRUE(w->VariablesChanged()) << "the variables read go into the open file";
    // The flag has to be lowered again after the dialog, or the save button would go on refusing
    // to write.
    EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0);

    w->BtnRecuperarVariables->click();
    EXPECT_EQ(w->GroupName(0), "Registro");
    EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 2) << "the record's section ends at its next tag";
    EXPECT_TRUE(w->FCB_File_Var->currentText().isEmpty());
    EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible());
    // Group 1 is called "Otro" on disk now, which was the content of the first recovery. It was
    // still unsaved at the second click, so it was written to its own file before the record
    // replaced it on screen.
    EXPECT_EQ(Read(shared + "Ataque.var").value(1), "::GRUPO1::Otro;$Jugadas$") << "pending changes saved first";
}

// Two kinds of useless file are tried: one that lacks the variables section and one that has its
// headers but no rows. If either replaced the open set, the next save would empty a good file.
TEST_F(VariablesPage, AFileThatHoldsNoVariablesChangesNothingAndIsNeverWritten)
{
    Write(shared + "Ataque.var", SampleText());
    // Both decipher; neither holds a variables section.
    Write(shared + "Vacio.var", {"#VER#", "13", "#ACTA DIGITAL#", "##"});
    const QString record = home.Path() + "Partido.lumos";
    WriteOutside(record, {"#VER#", "13", "#TIPO ANALISIS#", "1", "#EVENTOS REGISTRADOS#", "##"});
    // The five group headers and not one variable.
    const QString headers = home.Path() + "Cabeceras.var";
    WriteOutside(headers, {"#VARIABLES/CATEGORIAS#", "::GRUPO1::Ataque;", "::GRUPO2::;", "::GRUPO3::;", "::GRUPO4::;",
                    "::GRUPO5::;"});
    const auto refused = [](const QString &file) {
        return LangText[8609].arg(QDir::toNativeSeparators(file), LangText[8610]);
    };
    const QByteArray open = ReadAll(shared + "Ataque.var"), empty = ReadAll(shared + "Vacio.var");
    auto w = Open();
    // Two files are on the list, so none opened by itself. Ataque is picked by its name and the
    // change handler is then called.
    w->FCB_File_Var->setEditText("Ataque");
    w->FCB_File_VarChange();
    ASSERT_EQ(w->GroupName(0), "Ataque");
    // This is the whole state that a refusal must leave alone: contents, change mark, path and
    // label. The argument says in a failure which source was being tried.
    const auto unchanged = [&](const char *what) {
        EXPECT_EQ(w->GroupName(0), "Ataque") << what;
        EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 2) << what;
        EXPECT_FALSE(w->VariablesChanged()) << what;
        EXPECT_EQ(w->CurrentVariablesFile, shared + "Ataque.var") << what;
        EXPECT_EQ(w->Label_ArchivoVAR_Actual->text(), "Ataque") << what;
    };
    // "Recuperar variables..." from either: the reason, nothing changed.
    for (const QString &file : {record, headers}) {
        ScriptedDialogs dialogs;
        dialogs.answers << ScriptedDialogs::File(file);
        ScriptedMessages boxes;
        w->BtnRecuperarVariables->click();
        ASSERT_EQ(boxes.asked.size(), 1) << file.toStdString();
        EXPECT_EQ(boxes.asked[0].text, refused(file));
        EXPECT_EQ(boxes.asked[0].title, LangText[1014]);
        unchanged(qPrintable(file));
        EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isHidden()) << "no name is asked for";
        // The save that the next recovery (or the editor's timer) issues writes nothing.
        w->Btn_SaveVar->click();
        EXPECT_EQ(ReadAll(shared + "Ataque.var"), open) << file.toStdString();
    }
    {
        // Chosen from the file list: a message; the open set keeps its file.
        ScriptedMessages boxes;
        w->FCB_File_Var->setEditText("Vacio");
        w->FCB_File_VarChange();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, refused(shared + "Vacio.var"));
        unchanged("chosen from the list");
        // The refused name leaves the list, as a damaged file's does, while the path and the label
        // still point at Ataque.
        EXPECT_EQ(w->FCB_File_Var->findText("Vacio"), -1);
    }
    // An edit and a save write the open set's own file, never the other one.
    Select(w.get(), 0, "Pase");
    w->EditVariableSeleccionada->setFocus();
    QTest::keyClicks(w->EditVariableSeleccionada, "x");
    ASSERT_TRUE(w->VariablesChanged());
    w->Btn_SaveVar->click();
    EXPECT_EQ(ReadAll(shared + "Vacio.var"), empty);
    // The edit has to land in Ataque.var, which shows that the page's path still belongs to the
    // set on screen after three refusals.
    EXPECT_NE(ReadAll(shared + "Ataque.var"), open);
    EXPECT_EQ(Read(shared + "Ataque.var").value(2), "Pasex;0;0;0;31;10;3;$$;PAS;0;;clWhite;");
}

TEST_F(VariablesPage, DeletingAsksFirstAndTheLastFileLeavesTheNameBoxOpen)
{
    Write(own + "Unico.var", SampleText());
    auto w = Open();
    ASSERT_EQ(w->CurrentVariablesFile, own + "Unico.var");
    {
        // The scripted answer is Cancel, so the question is asked and the file must survive it.
        // The second click below gets Ok.
        ScriptedMessages boxes(QMessageBox::Cancel);
        w->Btn_BorrarFileVar->click();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9760].arg("Unico"));
        EXPECT_TRUE(QFileInfo::exists(own + "Unico.var"));
    }
    ScriptedMessages boxes(QMessageBox::Ok);
    w->Btn_BorrarFileVar->click();
    EXPECT_FALSE(QFileInfo::exists(own + "Unico.var"));
    EXPECT_EQ(w->FCB_File_Var->count(), 0);
    // With the last name gone the page returns to the state it has when opened without files: an
    // empty list, empty trees and the box for a new name.
    EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible());
    EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 0);
}

TEST_F(VariablesPage, NewAndDeleteShowOnlyInTheVariablesEditor)
{
    // Mode 8 is the variables editor and mode 1 the new-analysis wizard. The wizard does not start
    // on this page, so two more clicks lead to it. File buttons and caption depend on the mode,
    // while the panel itself shows in both.
    for (int mode : {8, 1}) {
        SCOPED_TRACE(mode);
        auto w = Open(mode);
        if (mode == 1) {
            w->BtnMenuNuevoLumo->click();
            w->BtnConfig_VariablesBN->click();
        }
        EXPECT_TRUE(w->Panel_Archivo_Var->isVisible());
        EXPECT_EQ(w->Btn_NewFileVar->isVisible(), mode == 8);
        EXPECT_EQ(w->Btn_BorrarFileVar->isVisible(), mode == 8);
        EXPECT_EQ(w->Panel2_Archivo_Var->text(),
                  LangText[mode == 8 ? 9755 : 9754]);
    }
}

TEST_F(VariablesPage, HotKeysAreUniqueAmongAllRowsAndDrawTheirBadgesInTheVariablesColour)
{
    Write(shared + "Ataque.var", SampleText());
    auto w = Open();
    // A deleted variable's row keeps its key.
    w->HyperGrid_Variables.SetRow(4, {"4", "1", "Borrada", "", "", "", "30", "10", "3", "$$", "", "0", "Z", "clWhite"});
    RichTreeNode *pase = Select(w.get(), 0, "Pase");
    // Q belongs to Robo, in another group than Pase, and Z to the row without a node. A refused
    // key is cleared from the box and does not reach the grid.
    for (const QString &taken : {QString("Q"), QString("Z")}) {
        ScriptedMessages boxes;
        TypeHotKey(w.get(), taken);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[9761].arg(taken));
        EXPECT_EQ(boxes.asked[0].title, LangText[9762]);
        EXPECT_TRUE(w->Edit_TeclaRapidaVar->text().isEmpty());
        EXPECT_TRUE(w->HyperGrid_Variables.Cell(VariableColumn::HotKey, 1).isEmpty());
    }
    // A key: the swatch's colour stored with it, the badge drawn at the row.
    w->ColorDialog_Config->Color = Qt::black;
    {
        ScriptedDialogs dialogs;
        dialogs.answers << ScriptedDialogs::Colour(QColor(0, 0, 0x80));
        w->Pnel_ColorIconoClick();
    }
    TypeHotKey(w.get(), "A");
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::HotKey, 1), "A");
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::Colour, 1), "clNavy");
    EXPECT_EQ(pase->StateIndex(), 1);
    // The expected badge is brought to ARGB32 because two images in different pixel formats
    // compare as unequal even when they look the same.
    EXPECT_EQ(Badge(1),
              HotKeyBadge("A", QColor(0, 0, 0x80)).convertToFormat(QImage::Format_ARGB32));
    {
        ScriptedMessages boxes;
        // The search for a taken key has to leave out the variable's own row, or entering a key
        // again would be refused as its own duplicate.
        TypeHotKey(w.get(), "A");
        EXPECT_TRUE(boxes.asked.isEmpty()) << "its own key";
    }
    // A new colour redraws the badge.
    {
        ScriptedDialogs dialogs;
        dialogs.answers << ScriptedDialogs::Colour(Qt::yellow);
        w->Pnel_ColorIconoClick();
    }
    // The colour changes without the key being typed again: the handler writes the row and redraws
    // the badge in one go.
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::Colour, 1), "clYellow");
    EXPECT_EQ(Badge(1),
              HotKeyBadge("A", Qt::yellow).convertToFormat(QImage::Format_ARGB32));
    TypeHotKey(w.get(), "");
    EXPECT_EQ(pase->StateIndex(), -1) << "cleared: no badge";
    EXPECT_TRUE(w->HyperGrid_Variables.Cell(VariableColumn::HotKey, 1).isEmpty());
    // The hot-key box refuses the record separators and the punctuation a
    // key's badge cannot show; one character, in capitals.
    w->Edit_TeclaRapidaVar->clear();
    w->Edit_TeclaRapidaVar->setFocus();
    // The first three characters are refused one by one, and b is then accepted and raised to B.
    QTest::keyClicks(w->Edit_TeclaRapidaVar, ";-(b");
    EXPECT_EQ(w->Edit_TeclaRapidaVar->text(), "B");

    // Rows past 500 get their badge too.
    w->DrawHotKeyBadge(700, "K", Qt::red);
    // Index 700 needs at least 701 pictures, as the list counts from 0. The gap is filled with
    // blank badges, checked at 650, so that a picture's index stays equal to its row.
    EXPECT_GE(Pictures().ImageList_TeclasRapidas.Count(), 701);
    EXPECT_EQ(Badge(700),
              HotKeyBadge("K", Qt::red).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(Badge(650),
              BlankHotKeyBadge().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(VariablesPage, TheMenuShowsHotKeysInPlaceOfIconsAndBack)
{
    Write(shared + "Ataque.var", SampleText());
    auto w = Open();
    // The actions are looked up by object name within the menu.
    const auto item = [&](const char *name) { return w->PopupMenu_Variables->findChild<QAction *>(name); };
    // The handler that prepares the menu is called without showing it. It sets which of the two
    // actions is visible, so it must run again after the option has changed.
    w->PopupMenu_VariablesPopup(w->GroupTree(1));
    EXPECT_TRUE(item("MostrarTeclasrapidas1")->isVisible());
    EXPECT_FALSE(item("OcultarTeclasrapidas1")->isVisible());
    item("MostrarTeclasrapidas1")->trigger();
    EXPECT_EQ(Program().ShowHotKeysOption, 1);
    EXPECT_EQ(w->GroupTree(1)->Images(), &Pictures().ImageList_TeclasRapidas);
    // Changing the image list changes what an index means, so the nodes need new ones. Pase largo
    // has row 2 and icon 32: it shows 2 with the hot keys and 32 again with the icons.
    EXPECT_EQ(w->GroupTree(0)->Items()->TopLevel(0)->Item(0)->ImageIndex(), 2) << "the row";
    w->PopupMenu_VariablesPopup(w->GroupTree(1));
    EXPECT_TRUE(item("OcultarTeclasrapidas1")->isVisible());
    item("OcultarTeclasrapidas1")->trigger();
    EXPECT_EQ(Program().ShowHotKeysOption, 0);
    EXPECT_EQ(w->GroupTree(1)->Images(), &Pictures().ImageList_Eventos);
    EXPECT_EQ(w->GroupTree(0)->Items()->TopLevel(0)->Item(0)->ImageIndex(), 32) << "the icon";
}
} // namespace
