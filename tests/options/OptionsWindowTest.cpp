// The options window: its modes, Accept and Cancel, the storage page with
// the folder picker, the behaviour switches, the recording page's file name
// and the analyst tools.
#include "TestSupport.h"
#include "comments/UnitComenTec.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/DataFiles.h"
#include "options/FolderRowButton.h"
#include "options/UnitOptions.h"
#include "platform/ClickLabel.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Names the user's folder under Users/ and appears in the window captions as "(Analista)", so the
// literals in the caption table must change with it.
const QString kUser = QStringLiteral("Analista");

// A program folder with the long-lived windows and a signed-in user whose
// options are the defaults.
struct SignedIn {
    // Leaves everything untouched when the start failed, since the forms may not exist then; that
    // is why the tests assert started.ok before anything else. The defaults go into the list in
    // memory, not to disk: the options file appears with the first save.
    SignedIn()
    {
        if (!started.ok)
            return;
        Program().CurrentUserName = kUser;
        Program().TeamSeasonName.clear();
        Program().VideoFolder.clear();
        Program().ReportFolder.clear();
        QDir().mkpath(Program().DataRoot + "Users/" + kUser);
        ResetUserOptions(Form_Datos->UserOptions_TXT, 1);
    }
    QString OptionsFile() const { return UserOptionsPath(Program().DataRoot, kUser); }
    // The result of the read is not passed on, so a caller that indexes the lines should assert
    // their count first.
    QStringList SavedOptions() const
    {
        QStringList lines;
        ReadEncryptedTextFile(OptionsFile(), &lines);
        return lines;
    }
    // The order of these two members matters: the folder is made before the program starts in it
    // and is removed after the program has been taken down.
    TempProgramFolder home;
    Started started;
};

// The window as its callers open it: the page, the window, its mode.
std::unique_ptr<TForm_Options> OpenOptions(int mode)
{
    // The page has to be set before the window is made, because FormCreate already lays out from
    // it. ShowOptionsMode then sets the mode that Accept works with.
    Program().OptionsPage = mode;
    auto options = std::make_unique<TForm_Options>(Form2);
    options->ShowOptionsMode(mode);
    return options;
}

// Clicks the folder caption of a storage row (away from its radio mark).
void ClickCaption(FolderRowButton *row)
{
    // 40 pixels past the mark falls on the caption, which opens the picker; a click inside the
    // mark would tick the row instead.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(FolderRowButton::kMarkWidth + 40, row->height() / 2));
}

// Clicks the radio mark of a storage row.
void ClickMark(FolderRowButton *row)
{
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(6, row->height() / 2));
}

// Chooses a folder for a storage row through the picker.
void PickFolder(TForm_Options *o, FolderRowButton *row, const QString &folder)
{
    // The assertion below ends only this helper when it fails, not the test that called it, so the
    // caller's next checks still run.
    ClickCaption(row);
    ASSERT_TRUE(o->Panel_Select_Dir->isVisible());
    o->SelectDirectory(folder);
    QTest::mouseClick(o->Btn_SelectDir, Qt::LeftButton);
}

// isVisibleTo tells whether the widget would show if the window did, so layouts can be checked on
// a window that was never shown.
bool Shown(const QWidget *w, const QWidget *window)
{
    return w->isVisibleTo(window);
}
} // namespace

TEST(OptionsWindow, ModesLayOutTheirPanelsCaptionAndButtons)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    // The clip modes take their height from the main window, so its size is fixed to keep the
    // layout independent of the screen.
    Form2->resize(1600, 1000);
    const QString options = LangText[2300] + " (Analista)";
    enum Front { General, Lumo, Report, Tools, Editor, Export, Default };
    const struct { int mode; Front front; QString caption; bool buttons; } cases[] = {
        {0, General, options, true},   {1, Lumo, options, true},     {2, Lumo, options, true},
        {3, Lumo, options, true},      {4, Lumo, options, true},     {5, Report, options, true},
        {6, Report, options, true},    {7, Report, options, true},
        {8, Tools, LangText[2104].toUpper() + " (Analista)", false},
        {9, Default, QString(), true}, {-1, Default, QString(), true}, {12, Default, QString(), true},
        {10, Editor, LangText[8102], true},
        {11, Export, LangText[8103], true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        // FormCreate lays the page out first, from OptionsPage: a default mode
        // keeps the window as it was made.
        Program().OptionsPage = c.front == Default ? c.mode : 0;
        // A new window for each case, so that no panel moved or hidden by an earlier mode can make
        // a later one pass.
        auto o = std::make_unique<TForm_Options>(Form2);
        o->ShowOptionsMode(c.mode);
        TForm_Options *w = o.get();
        EXPECT_EQ(o->OptionsMode(), c.mode);
        EXPECT_EQ(o->BitBtnAceptarO->property("Tag").toInt(), c.mode);
        if (c.front != Default)
            EXPECT_EQ(o->FlatPanelOptions_Actual->text(), c.caption);
        for (QPushButton *b : {o->BitBtnAceptarO, o->BitBtnCancelarO, o->BitBtnAyudaO})
            EXPECT_EQ(Shown(b, w), c.buttons);
        // The clip destination fields of the recording page never show.
        EXPECT_FALSE(Shown(o->Panel_FileNameClipVideo, w));
        switch (c.front) {
        case General:
            EXPECT_TRUE(Shown(o->Panel_Config_General2, w));
            EXPECT_FALSE(Shown(o->Panel_Config_General1, w)) << "on the storage tab";
            EXPECT_TRUE(Shown(o->Btn_Config_General2, w));
            EXPECT_FALSE(Shown(o->Btn_Op_User_Edit2, w));
            break;
        case Lumo:
            EXPECT_TRUE(Shown(o->Panel_Config_Lumo, w));
            EXPECT_FALSE(Shown(o->Panel_Config_Presentacion, w));
            EXPECT_TRUE(Shown(o->Btn_Op_User_Edit2, w));
            EXPECT_FALSE(Shown(o->Btn_Config_General2, w));
            break;
        case Report:
            EXPECT_TRUE(Shown(o->Panel_Config_Presentacion, w));
            EXPECT_FALSE(Shown(o->Panel_Config_Lumo, w));
            EXPECT_TRUE(Shown(o->Btn_Op_User_Present2, w));
            break;
        case Tools:
            EXPECT_TRUE(Shown(o->Panel_Config_General1, w));
            EXPECT_FALSE(Shown(o->Panel2_Config_General1, w));
            EXPECT_FALSE(Shown(o->Panel2_Config_General2, w));
            // Mode 8 has no side menu and no buttons: the general panel moves onto the menu's
            // place and becomes two tool panels wide, and the window is that width plus the menu's
            // left margin on both sides.
            EXPECT_EQ(o->Panel_Config_General2->pos(), o->Panel_Menu_Opciones->pos()) << "covering the side menu";
            EXPECT_EQ(o->Panel_Config_General2->width(), 2 * o->Panel_EditorVariables->width());
            EXPECT_EQ(o->width(), 2 * o->Panel_Menu_Opciones->x() + o->Panel_Config_General2->width());
            break;
        case Editor:
        case Export:
            EXPECT_TRUE(Shown(o->Panel_Edit_Ovelay, w));
            EXPECT_EQ(Shown(o->Panel_ExportClips, w), c.front == Export);
            EXPECT_EQ(Shown(o->Panel_Info_Clip, w), c.front == Export);
            EXPECT_EQ(Shown(o->PanelBotonesPlay_VideoPL, w), c.front == Editor);
            EXPECT_EQ(o->Panel_Edit_Ovelay->property("Tag").toInt(), c.front == Export ? 1 : 0);
            break;
        case Default:
            EXPECT_FALSE(Shown(o->Panel_Edit_Ovelay, w));
            break;
        }
        // In these modes the size comes from the panels, not from the main window: the height is
        // the bottom of the analysis panel plus a button and 30 pixels, and the width repeats the
        // menu's left margin on the right.
        if (c.mode >= 0 && c.mode <= 7) {
            EXPECT_EQ(o->height(), o->Panel_Config_Lumo->y() + o->Panel_Config_Lumo->height()
                                       + o->BitBtnCancelarO->height() + 30);
            EXPECT_EQ(o->width(), o->Panel_Config_General2->x() + o->Panel_Config_General2->width()
                                      + o->Panel_Menu_Opciones->x());
        }
        if (c.buttons) {
            // Cancel centred, Accept and Help 7 pixels either side, 15 above the bottom.
            EXPECT_EQ(o->BitBtnCancelarO->x(), o->width() / 2 - o->BitBtnCancelarO->width() / 2);
            // x plus width is the first pixel after Accept, so adding the gap of 7 lands exactly
            // on Cancel's left edge.
            EXPECT_EQ(o->BitBtnAceptarO->x() + o->BitBtnAceptarO->width() + 7, o->BitBtnCancelarO->x());
            EXPECT_EQ(o->BitBtnCancelarO->y() + o->BitBtnCancelarO->height(), o->height() - 15);
        }
    }
}

TEST(OptionsWindow, ClipModesFollowTheMainWindowsHeight)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    Form2->resize(1600, 1000);
    // 1000 high: client 900, editor panel from 39 down to 50 above the bottom.
    {
        auto o = OpenOptions(10);
        EXPECT_EQ(o->height(), 900);
        // The height is 900 - 39 - 50 = 811. The literal numbers here hold only for a main window
        // 1000 pixels high.
        EXPECT_EQ(o->Panel_Edit_Ovelay->geometry(), QRect(0, 39, 1072, 811));
        // Preview 16:9 without a video, below the tab row and the cover
        // sub-panel, under its caption bar.
        const int grabber = 811 - o->BtnMenu_Portada->height() - o->Panel_Op_Portada->height()
                            - o->PanelBotonesPlay_VideoPL->height() - 50;
        const int caption = o->Panel_VideoAsociado2->height();
        // The video sits one pixel inside its frame, which is why the frame checked next is two
        // pixels wider and higher than video and caption together.
        EXPECT_EQ(o->VG_ConfigMarcaAgua->geometry(), QRect(1, caption + 1, grabber * 16 / 9, grabber));
        EXPECT_EQ(o->Panel_VideoConfigMarcaAgua->geometry(),
                  QRect(10, 39 + 10 + 10 + 65, grabber * 16 / 9 + 2, caption + grabber + 2));
        EXPECT_EQ(o->Panel_VideoAsociado2->width(), o->Panel_VideoConfigMarcaAgua->width());
        // QRect::bottom() is the last row inside the rectangle, so the play buttons start one
        // below it, directly under the preview.
        EXPECT_EQ(o->PanelBotonesPlay_VideoPL->geometry().topLeft(),
                  QPoint(10, o->Panel_VideoConfigMarcaAgua->geometry().bottom() + 1));
        // The preview decides the width of the window in this mode, with 10 pixels left free on
        // each side.
        EXPECT_EQ(o->width(), o->Panel_VideoConfigMarcaAgua->width() + 20);
    }
    {
        auto o = OpenOptions(11);
        EXPECT_EQ(o->height(), 900);
        // The panel is 4:3 here: 811 * 4 / 3 is 1081 in whole numbers, and the window takes the
        // same width.
        const int w = 811 * 4 / 3;
        EXPECT_EQ(o->Panel_Edit_Ovelay->geometry(), QRect(0, 39, w, 811));
        EXPECT_EQ(o->width(), w);
        // Preview a quarter of the client height, at the right; the tree on the left.
        EXPECT_EQ(o->VG_ConfigMarcaAgua->size(), QSize(225 * 16 / 9, 225));
        const QRect preview = o->Panel_VideoConfigMarcaAgua->geometry();
        EXPECT_EQ(preview.width(), 402);
        EXPECT_EQ(preview.left(), w - 402 - 10);
        EXPECT_EQ(preview.top(), 10);
        // The tree is 1081 - 402 - 20 + 1 = 660 wide from x = 10, so its last column is 669, the
        // one where the preview begins. It is 811 - 15 = 796 high, and the clip details end on the
        // same bottom row.
        EXPECT_EQ(o->Panel_ExportClips->geometry(), QRect(10, 10, w - 402 - 20 + 1, 811 - 5 - 10));
        EXPECT_EQ(o->Panel_Info_Clip->geometry().left(), preview.left());
        EXPECT_EQ(o->Panel_Info_Clip->geometry().top(), preview.bottom() + 1);
        EXPECT_EQ(o->Panel_Info_Clip->geometry().bottom(), o->Panel_ExportClips->geometry().bottom());
        EXPECT_EQ(o->Gauge_ClipVideo_Posicion->value(), 0) << "no video open";
        // Both lists have their 200 entries as soon as the window opens in this mode, before any
        // clip is chosen.
        EXPECT_EQ(o->ExportClip_TXT.size(), 200);
        EXPECT_EQ(o->ExportClipTXT_Copia.size(), 200);
    }
}

TEST(OptionsWindow, AcceptWaitsForThePickerAndDoesNothingWithoutAMode)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    // Takes the place of the message boxes and keeps what they asked, so a box neither blocks the
    // run nor goes unnoticed. The count at the end of the two blocks shows that none came up.
    ScriptedMessages boxes;
    {
        // Mode -1 (no profile): Accept does nothing; only Cancel closes
        // (Escape, meant for a drop-down, neither).
        auto o = OpenOptions(-1);
        o->show();
        QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
        EXPECT_TRUE(o->isVisible());
        QTest::keyClick(o.get(), Qt::Key_Escape);
        EXPECT_TRUE(o->isVisible());
        EXPECT_FALSE(QFileInfo::exists(s.OptionsFile()));
        // Set by hand, so that the 0 expected after Cancel can only come from the closing of the
        // window.
        Form_Lumo->ModalBoxOpen = 1;
        QTest::mouseClick(o->BitBtnCancelarO, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
        EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0) << "the close clears it";
        EXPECT_FALSE(o->Timer4->isActive());
    }
    {
        auto o = OpenOptions(0);
        o->show();
        ClickCaption(o->Label_Path_Videos2);
        ASSERT_TRUE(o->Panel_Select_Dir->isVisible());
        // The picker's Tag says which row gets the folder: 12 is the second video row.
        // Btn_SelectDir relies on it being set when the picker opens.
        EXPECT_EQ(o->ShellTreeView1->property("Tag").toInt(), 12);
        // The first click on Accept is swallowed while the picker is open. Closing the picker
        // without choosing makes the same button work again.
        QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
        EXPECT_TRUE(o->isVisible()) << "the picker is open";
        QTest::mouseClick(o->Btn_CerrarSelectDir, Qt::LeftButton);
        EXPECT_FALSE(o->Panel_Select_Dir->isVisible());
        QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
        EXPECT_FALSE(o->isVisible());
        EXPECT_EQ(o->result(), QDialog::Accepted);
        EXPECT_TRUE(QFileInfo(s.OptionsFile()).isFile());
        // Owner 0 means that no redraw lock is left held; one left behind would keep later windows
        // from being redrawn properly.
        EXPECT_EQ(RedrawLockOwner(), 0);
    }
    EXPECT_TRUE(boxes.asked.isEmpty());

    // A write that fails is shown and logged; the window stays open, as
    // nothing was saved.
    QFile::remove(s.OptionsFile());
    // A folder in the place of the options file makes the write fail on every platform, without
    // touching file permissions.
    QDir().mkpath(s.OptionsFile());
    auto o = OpenOptions(0);
    o->show();
    QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
    EXPECT_TRUE(o->isVisible());
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(boxes.asked[0].text.startsWith(LangText[2340] + "\n")) << boxes.asked[0].text.toStdString();
    EXPECT_TRUE(ReadAll(s.home.File("Lumora.log")).contains("SELU8472"));
}

TEST(OptionsWindow, AcceptShowsTheUserOnTheOpenTeamsDialog)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    // Saved first so that the user has a profile on disk before the teams dialog is made.
    ASSERT_TRUE(Form_Datos->SaveUserOptions());
    Program().SujetosMode = 8;
    std::unique_ptr<TFormSujetos> teams(new TFormSujetos(Form2));
    teams->show();
    // The dialog is put by hand into the look it has without a user: no name, the new-user button
    // showing and the tools disabled. Each check below then fails unless Accept refreshed the open
    // dialog.
    teams->LabelMiniPanel_Usuario->clear();
    teams->Btn_Usuario->hide();
    teams->Btn_NuevoUsuario->show();
    teams->Btn_Herramientas->setEnabled(false);

    auto o = OpenOptions(0);
    o->show();
    QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
    EXPECT_EQ(teams->LabelMiniPanel_Usuario->text(), kUser);
    EXPECT_TRUE(teams->Btn_Usuario->isVisible());
    EXPECT_FALSE(teams->Btn_NuevoUsuario->isVisible());
    EXPECT_TRUE(teams->Btn_Herramientas->isEnabled());
}

// A save of the options that fails names the file and why (a link taking the
// user's folder out of the data folder; a folder whose name the file cannot
// hold), and the window stays open, as nothing was saved: Accept again saves
// once the cause is gone.
TEST(OptionsWindow, AFailedSaveNamesTheFileAndWhyAndTheWindowStays)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    QTemporaryDir outside;
    const QString user = Program().DataRoot + "Users/" + kUser;
    // The code page of the file holds "í" but not "Ω", so the Greek letter alone makes this folder
    // impossible to save.
    const QString foreign = s.home.Path() + "Vídeos Ωmega/";
    QDir().mkpath(foreign);
    const struct {
        const char *what;
        // cause runs after the window is open and before the first Accept; mend runs on the same
        // window before the second one. Both take the window because a fault may sit in a row as
        // well as on disk.
        std::function<void(TForm_Options *)> cause, mend;
        // A function, so the expected text is built when the check runs. For the folder name it
        // carries the line number counted from one: VideoChoice2 is index 16, so the message says
        // 17.
        std::function<QString()> why;
    } cases[] = {
        {"the user's folder a link to a folder outside",
         [&](TForm_Options *) {
             // The real folder has to go first, as a link cannot be made over an existing path.
             ASSERT_TRUE(QDir(user).removeRecursively());
             ASSERT_TRUE(QFile::link(outside.path(), user));
         },
         [&](TForm_Options *) {
             // Removes the link itself and not the folder it points to, so the check that nothing
             // was written outside keeps its meaning.
             ASSERT_TRUE(QFile::remove(user));
             ASSERT_TRUE(QDir().mkpath(user));
         },
         [] { return WriteFaultText(WriteFault::Outside); }},
        // The picker refuses such a folder: here it is in its row by no
        // picker, and the save still refuses it.
        {"a folder whose name the file cannot hold",
         [&](TForm_Options *o) { o->Label_Path_Videos2->setText(foreign); },
         [&](TForm_Options *o) { PickFolder(o, o->Label_Path_Videos2, s.home.Path()); },
         [&] { return LangText[9941].arg(UserOptionLine::VideoChoice2 + 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The save works before the fault is brought in, so the failure that follows comes from
        // the cause alone.
        ASSERT_TRUE(Form_Datos->SaveUserOptions());
        auto o = OpenOptions(0);
        o->show();
        c.cause(o.get());
        // Made anew in each round, so the count of one covers this round's failure and is not
        // mixed with the last round's.
        ScriptedMessages boxes;
        QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_TRUE(boxes.asked[0].text.startsWith(LangText[2340] + "\n" + QDir::toNativeSeparators(s.OptionsFile())
                                                   + ": "))
            << boxes.asked[0].text.toStdString();
        EXPECT_TRUE(boxes.asked[0].text.contains(c.why())) << boxes.asked[0].text.toStdString();
        EXPECT_TRUE(o->isVisible()) << "not closed as if saved";
        // Nothing may be written through the link, hidden files included, as a temporary file left
        // there would count too.
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        c.mend(o.get());
        QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
        // Still one box: the second Accept saved without a further message, and closed the window.
        EXPECT_EQ(boxes.asked.size(), 1);
        EXPECT_FALSE(o->isVisible());
        EXPECT_NE(ReadAll(s.OptionsFile()), QByteArray());
    }
}

TEST(OptionsWindow, StorageFoldersRoundTrip)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    const QString videos = s.home.Path() + "Videos/";
    const QString other = s.home.Path() + "Otros videos/";
    QDir().mkpath(videos);
    QDir().mkpath(other);

    // The options are the defaults here and no file has been saved yet, so the rows show what a
    // new user sees.
    auto o = OpenOptions(0);
    o->show();
    // Lines 12 and 13 "0": no folder, in silver; row 1 the data folder, ticked.
    for (FolderRowButton *row : {o->Label_Path_DATA2, o->Label_Path_DATA3}) {
        EXPECT_EQ(row->text(), "...");
        EXPECT_FALSE(row->FolderExists());
    }
    EXPECT_EQ(o->Label_Path_DATA1->text(), Program().DataRoot);
    EXPECT_TRUE(o->Label_Path_DATA1->FolderExists());
    EXPECT_TRUE(o->Label_Path_DATA1->isChecked());
    // No team-season open: the first video and report rows are the documents folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/";
    // The caption ends in "/", which writableLocation does not add; documents has it appended for
    // that reason.
    EXPECT_EQ(o->Label_Path_Videos1->text(), documents);
    EXPECT_EQ(o->Label_Path_Informes1->text(), documents);

    // A folder chosen with the picker lands in its row without ticking it.
    PickFolder(o.get(), o->Label_Path_Videos2, videos);
    EXPECT_FALSE(o->Panel_Select_Dir->isVisible());
    EXPECT_EQ(o->Label_Path_Videos2->text(), videos);
    EXPECT_TRUE(o->Label_Path_Videos2->FolderExists());
    // Picking and ticking are separate steps. Without the click on the mark below, the folder
    // would be stored in its row but not become the one in use.
    EXPECT_FALSE(o->Label_Path_Videos2->isChecked());
    ClickMark(o->Label_Path_Videos2);
    EXPECT_TRUE(o->Label_Path_Videos2->isChecked());
    EXPECT_FALSE(o->Panel_Select_Dir->isVisible()) << "the mark only ticks";
    QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
    EXPECT_FALSE(o->isVisible());

    // Accept changes the running program and writes the file in the same step, so both are
    // checked.
    EXPECT_EQ(Program().VideoFolder, videos);
    QStringList lines = s.SavedOptions();
    ASSERT_EQ(lines.size(), kUserOptionLines);
    EXPECT_EQ(lines[11], ProgramFolder() + "DATA");
    EXPECT_EQ(lines[12], "0");
    EXPECT_EQ(lines[13], "0");
    EXPECT_EQ(lines[14], Program().DataRoot);
    EXPECT_EQ(lines[15], documents);
    EXPECT_EQ(lines[16], videos);
    EXPECT_EQ(lines[18], videos);
    EXPECT_EQ(lines[22], "0");

    // Reopened: the folder is ticked. A ticked folder removed before Accept
    // is not taken.
    o = OpenOptions(0);
    o->show();
    EXPECT_TRUE(o->Label_Path_Videos2->isChecked());
    EXPECT_EQ(o->Label_Path_Videos2->text(), videos);
    PickFolder(o.get(), o->Label_Path_Videos3, other);
    ClickMark(o->Label_Path_Videos3);
    // The folder is removed after it was ticked, so the tick was valid when made and Accept has to
    // look at the disk again.
    ASSERT_TRUE(QDir(other).removeRecursively());
    QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
    EXPECT_EQ(Program().VideoFolder, videos);
    lines = s.SavedOptions();
    // The row's line keeps the missing folder, while the chosen line stays with the earlier one,
    // so a folder that comes back can be ticked again.
    EXPECT_EQ(lines[17], other);
    EXPECT_EQ(lines[18], videos);

    // With a team-season open the first rows are its own folders.
    Program().TeamSeasonName = "Atletico Sur [2026-2027]";
    o = OpenOptions(0);
    EXPECT_EQ(o->Label_Path_Videos1->text(), Program().DataRoot + "Teams/Atletico Sur [2026-2027]/Video_DataBase/");
    EXPECT_EQ(o->Label_Path_Informes1->text(), Program().DataRoot + "Teams/Atletico Sur [2026-2027]/Report_DataBase/");
}

namespace {
// The analysis window, counting the refills of its variable trees.
struct CountingLumo : TForm_Lumo {
    // Does not call the base method: the trees stay as they are and the refill is just counted.
    // This works because the call goes through the virtual method on Form_Lumo.
    void LoadVariableTrees(int matchRef) override
    {
        ++loads;
        lastRef = matchRef;
    }
    int loads = 0;
    // -1 until the first refill, so a refill for match 0 can be told from none at all.
    int lastRef = -1;
};

// Puts the counting window in the place of the global one for a test. The destructor gives the
// pointer back before counting is destroyed, so Form_Lumo does not point to a dead object. Declare
// it after SignedIn and before the options window, so that it outlives the window that uses it.
struct LumoSwap {
    LumoSwap() : real(Form_Lumo) { Form_Lumo = &counting; }
    ~LumoSwap() { Form_Lumo = real; }
    TForm_Lumo *real;
    CountingLumo counting;
};
} // namespace

TEST(OptionsWindow, BehaviourSwitchesAndTheHotKeyRefill)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    LumoSwap lumo;
    // The first cell of this grid holds the current match, which is expected below as the argument
    // of the refill.
    Form_Datos->HG_ListaMultiPartidos.SetCell(0, 0, "7");
    // The values are mixed on purpose: a check box tied to its neighbour's flag would show the
    // wrong state for most of them.
    Program().PauseAfterEventOption = 1;
    Program().PauseOnPhotoOption = 0;
    Program().RewindToSequenceStartOption = 1;
    Program().SearchCommentsOnlyOption = 0;
    Program().ShowHotKeysOption = 0;

    auto o = OpenOptions(1);
    EXPECT_TRUE(o->FCB_PausarVideoTrasInsertarEvento->isChecked());
    EXPECT_FALSE(o->FCB_PausarVideoAlEncontrarFoto->isChecked());
    EXPECT_TRUE(o->FCB_Opcion_RebobinarAlPrincipioDeSecuencia->isChecked());
    EXPECT_FALSE(o->FCB_Opcion_BuscarXTextoSoloObservaciones->isChecked());
    EXPECT_FALSE(o->FCB_Opcion_MostrarTeclasAccesoRapido->isChecked());
    // Accept without a change refills nothing.
    o->show();
    o->BitBtnAceptarOClick();
    EXPECT_EQ(lumo.counting.loads, 0);
    // Still null, so an Accept without a change did not touch the state pictures either.
    EXPECT_EQ(lumo.counting.VariableTreeStateImages, nullptr);

    o = OpenOptions(1);
    o->show();
    // Three switches change, but they lead to a single refill: the trees are filled once per
    // Accept, not once per switch.
    o->FCB_Opcion_MostrarTeclasAccesoRapido->click();
    o->FCB_PausarVideoAlEncontrarFoto->click();
    o->FCB_PausarVideoTrasInsertarEvento->click();
    o->BitBtnAceptarOClick();
    EXPECT_EQ(lumo.counting.loads, 1);
    EXPECT_EQ(lumo.counting.lastRef, 7) << "the current match";
    EXPECT_EQ(lumo.counting.VariableTreeStateImages, &Pictures().ImageList_TeclasRapidas);
    EXPECT_EQ(Program().ShowHotKeysOption, 1);
    EXPECT_EQ(Program().PauseOnPhotoOption, 1);
    EXPECT_EQ(Program().PauseAfterEventOption, 0);
    // This one was not clicked and has to come back unchanged, which shows that Accept does not
    // simply invert the flags.
    EXPECT_EQ(Program().RewindToSequenceStartOption, 1);

    // Cancel leaves every flag as it was.
    o = OpenOptions(1);
    o->show();
    o->FCB_Opcion_MostrarTeclasAccesoRapido->click();
    o->BitBtnCancelarO->click();
    // Still 1 from the Accept above, although the box was clicked again: the flags are written by
    // Accept and not by the click.
    EXPECT_EQ(Program().ShowHotKeysOption, 1);
    EXPECT_EQ(lumo.counting.loads, 1);
}

TEST(OptionsWindow, MenuAndTabsRememberThePage)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    auto o = OpenOptions(0);
    // Two values are followed here: Program().OptionsPage, the page in front, and OptionsMode(),
    // which Accept works with. They start equal at 0 and then part.
    o->Btn_Op_User_Edit2->click();
    EXPECT_EQ(Program().OptionsPage, 1) << "the first tab at start";
    EXPECT_TRUE(o->Panel_Config_Lumo->isVisibleTo(o.get()));
    o->Btn_Op_Visor->click();
    EXPECT_EQ(Program().OptionsPage, 4);
    // The side-menu button keeps the last tab of its group in its Tag, and that is how a later
    // click on it returns to page 4 instead of page 1.
    EXPECT_EQ(o->Btn_Op_User_Edit2->property("Tag").toInt(), 4);
    EXPECT_EQ(o->OptionsMode(), 0) << "the analysis tabs leave Accept's mode";
    o->Btn_Config_General2->click();
    EXPECT_EQ(Program().OptionsPage, 0);
    o->Btn_Op_User_Edit2->click();
    EXPECT_EQ(Program().OptionsPage, 4) << "the remembered tab";
    o->Btn_Op_User_Present2->click();
    EXPECT_EQ(Program().OptionsPage, 5);
    o->Btn_Op_Informe_Grabacion->click();
    EXPECT_EQ(Program().OptionsPage, 7);
    EXPECT_EQ(o->OptionsMode(), 7) << "the report tabs set it";
    // Leaving for the general page and coming back shows that the report group remembers its tab
    // in the same way: 7, not the 5 it began with.
    o->Btn_Config_General2->click();
    o->Btn_Op_User_Present2->click();
    EXPECT_EQ(Program().OptionsPage, 7);

    // The two tabs of the General page.
    o->Panel2_Config_General1Click();
    // The handlers of the two tabs are called directly; the storage page is in front whenever the
    // first panel is hidden.
    EXPECT_TRUE(o->Panel_Config_General1->isVisibleTo(o.get()));
    o->Panel2_Config_General2Click();
    EXPECT_FALSE(o->Panel_Config_General1->isVisibleTo(o.get()));
}

TEST(OptionsWindow, CompressorChoiceIsKeptInTheBoxesTag)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    auto o = OpenOptions(3);
    o->Btn_Op_Grabacion->click();
    QComboBox *videoList = o->FCB_ListadoCompresoresVideo;
    QComboBox *audioList = o->FCB_ListadoCompresoresAudio;
    const QStringList videoNames = o->VG_ConfigMarcaAgua->VideoCompressors();
    // The test chooses entry 1 further down, so the engine must offer at least two compressors.
    ASSERT_GE(videoNames.size(), 2);
    QStringList shown;
    for (int i = 0; i < videoList->count(); ++i)
        shown << videoList->itemText(i);
    EXPECT_EQ(shown, videoNames) << "the engine's list in the engine's order";
    EXPECT_EQ(audioList->count(), o->VG_ConfigMarcaAgua->AudioCompressors().size());
    // -1 in the Tag means that nothing has been chosen; it is also what leaves the list without a
    // current entry.
    EXPECT_EQ(o->FCB_UsarCompresorVideo->property("Tag").toInt(), -1);
    EXPECT_EQ(videoList->currentIndex(), -1);
    EXPECT_FALSE(videoList->isEnabled());

    o->FCB_UsarCompresorVideo->click();
    EXPECT_TRUE(videoList->isEnabled());
    videoList->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. Without it the Tag would stay at -1.
    emit videoList->activated(1);
    EXPECT_EQ(o->FCB_UsarCompresorVideo->property("Tag").toInt(), 1);
    // The page filled again keeps the choice; unticking disables the list.
    o->Btn_Op_Edicion->click();
    o->Btn_Op_Grabacion->click();
    // Going to another tab and back fills the list anew, so the current entry must have been
    // restored from the Tag.
    EXPECT_EQ(videoList->currentIndex(), 1);
    o->FCB_UsarCompresorVideo->click();
    EXPECT_FALSE(videoList->isEnabled());
    EXPECT_EQ(o->FCB_UsarCompresorVideo->property("Tag").toInt(), 1) << "kept for the export run";
}

TEST(OptionsWindow, RecordingFileNameEdit)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    auto o = OpenOptions(7);
    o->show();
    o->activateWindow();
    // Focus events arrive only in an active window, and the edit below takes its text over when it
    // loses the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(o.get()));
    o->Btn_Op_Informe_Grabacion->click();
    ASSERT_TRUE(o->Panel_FileNameRecExposicion->isVisible());
    EXPECT_EQ(o->Panel_FileNameRecExposicion->text(), "...");
    QLineEdit *edit = o->Edit_NameArchivoRecExposicion;

    QTest::mouseClick(o->Panel_FileNameRecExposicion, Qt::LeftButton);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "");
    // The row is blanked while its name is being edited, and gets its text back when the edit
    // closes.
    EXPECT_EQ(o->Panel_FileNameRecExposicion->text(), "");
    // Blanks and dots typed at the start vanish from the edit at once, whereas "a/b" stays visible
    // and only turns Accept off, so the user can correct it.
    const struct { const char *typed; QString text; bool accept; } keys[] = {
        {" ", "", false}, {".", "", false}, {"Ensayo", "Ensayo", true}, {"a/b", "a/b", false}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.typed);
        edit->clear();
        // Typed key by key, since the cleaning and the state of Accept follow each change of the
        // text.
        QTest::keyClicks(edit, k.typed);
        EXPECT_EQ(edit->text(), k.text);
        EXPECT_EQ(o->BitBtnAceptarO->isEnabled(), k.accept);
    }
    edit->clear();
    QTest::keyClicks(edit, "Ensayo");
    // Moving the focus away ends the edit: it hides, and the row takes "Ensayo" with ".wmv" added.
    o->Check_Op_GE_GrabacionAudio->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(o->Panel_FileNameRecExposicion->text(), "Ensayo.wmv");

    // Left with no usable name: the row keeps its name and Accept comes back.
    QTest::mouseClick(o->Panel_FileNameRecExposicion, Qt::LeftButton);
    // The extension is taken off again for editing, so it cannot be doubled when the row is filled
    // from the edit.
    EXPECT_EQ(edit->text(), "Ensayo");
    edit->clear();
    QTest::keyClicks(edit, ".");
    EXPECT_FALSE(o->BitBtnAceptarO->isEnabled());
    o->Check_Op_GE_GrabacionAudio->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(o->Panel_FileNameRecExposicion->text(), "Ensayo.wmv");
    // Accept was turned off by the unusable text. It must come back when the edit is left, or the
    // window could then be closed only with Cancel.
    EXPECT_TRUE(o->BitBtnAceptarO->isEnabled());

    // Enter with a name acts as Accept.
    QTest::mouseClick(o->Panel_FileNameRecExposicion, Qt::LeftButton);
    edit->clear();
    QTest::keyClicks(edit, "Final");
    // One key does two things in order: the name goes into the row first, then the window is
    // accepted. The other way round would lose "Final".
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(o->Panel_FileNameRecExposicion->text(), "Final.wmv");
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(o->result(), QDialog::Accepted);
}

TEST(OptionsWindow, RecordingPageEditsThePresentationRecorder)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    TVideoEngine *recorder = Form_Informe1->VG_Rec;
    const QString talks = s.home.Path() + "Charlas/", other = s.home.Path() + "Otra/";
    QDir().mkpath(talks);
    QDir().mkpath(other);
    // Set to values that are not all alike, so that a page which wrote its own untouched boxes
    // over the recorder would be caught.
    recorder->SetAudioRecording(false);
    recorder->SetRecordingInNativeFormat(true);
    recorder->SetScreenRecordingWithCursor(false);
    recorder->SetRecordingFileName(talks + "Rival_REC.wmv");

    // The page never shown: Accept leaves the recorder as it was.
    auto o = OpenOptions(0);
    o->show();
    QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
    // The boxes of the recording page were never filled from the recorder, so Accept must not
    // write them back.
    EXPECT_FALSE(recorder->AudioRecording());
    EXPECT_TRUE(recorder->RecordingInNativeFormat());
    EXPECT_FALSE(recorder->ScreenRecordingWithCursor());
    EXPECT_EQ(recorder->RecordingFileName(), talks + "Rival_REC.wmv");

    // Shown: the recorder's settings, and what changed goes back to it.
    o = OpenOptions(7);
    o->show();
    o->Btn_Op_Informe_Grabacion->click();
    EXPECT_FALSE(o->Check_Op_GE_GrabacionAudio->isChecked());
    EXPECT_TRUE(o->Check_Op_GE_FormatoNativo->isChecked());
    EXPECT_FALSE(o->Check_Op_GE_GrabarCursor->isChecked());
    // The recorder holds one full path; the page splits it into a folder row and a name row, and
    // Accept joins them again.
    EXPECT_EQ(o->Panel_Path_REC_Exposicion->text(), talks);
    EXPECT_EQ(o->Panel_FileNameRecExposicion->text(), "Rival_REC.wmv");
    o->Check_Op_GE_GrabacionAudio->click();
    QTest::mouseClick(o->Panel_Path_REC_Exposicion, Qt::LeftButton);
    ASSERT_TRUE(o->Panel_Select_Dir->isVisible());
    // 200 marks the folder row of the recording page, as 12 marks the second video row, so the
    // shared picker gives the folder back to the right place.
    EXPECT_EQ(o->ShellTreeView1->property("Tag").toInt(), 200);
    // SelectedDirectory() comes without the slash at the end that the rows carry, hence the one
    // added here.
    EXPECT_EQ(o->SelectedDirectory() + "/", talks) << "opened on the row's folder";
    o->SelectDirectory(other);
    QTest::mouseClick(o->Btn_SelectDir, Qt::LeftButton);
    EXPECT_EQ(o->Panel_Path_REC_Exposicion->text(), other);
    QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
    EXPECT_FALSE(o->isVisible());
    EXPECT_TRUE(recorder->AudioRecording());
    // The box that was not clicked keeps the recorder's value, next to the audio flag that did
    // change.
    EXPECT_TRUE(recorder->RecordingInNativeFormat());
    // Only the folder was picked anew, so the new path is that folder with the old file name.
    EXPECT_EQ(recorder->RecordingFileName(), other + "Rival_REC.wmv");

    // A recorder with no name of its own keeps none when the rows hold none.
    recorder->SetRecordingFileName(QString());
    o = OpenOptions(7);
    o->show();
    o->Btn_Op_Informe_Grabacion->click();
    EXPECT_EQ(o->Panel_FileNameRecExposicion->text(), "...");
    QTest::mouseClick(o->BitBtnAceptarO, Qt::LeftButton);
    // The "..." of an empty row is a caption and not a name, so it must not reach the recorder as
    // part of a path.
    EXPECT_EQ(recorder->RecordingFileName(), QString());
}

TEST(OptionsWindow, NewFolderAndItsRename)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    const QString base = s.home.Path() + "Base";
    QDir().mkpath(base);
    auto o = OpenOptions(0);
    o->show();
    // Opens the picker directly for the second video row, starting in base, instead of clicking
    // the row, whose own folder is another one.
    o->ShowDirectorySelector(12, o->Label_Path_Videos2, base + "/");
    EXPECT_EQ(o->SelectedDirectory(), base);

    QTest::mouseClick(o->Btn_NuevaCarpeta, Qt::LeftButton);
    const QString made = base + "/" + LangText[350];
    EXPECT_TRUE(QFileInfo(made).isDir());
    // The new folder is selected as well as made, so the rename that follows acts on it.
    EXPECT_EQ(o->SelectedDirectory(), made);
    // The editor for a label is a line edit inside the tree, so finding a visible one proves that
    // the rename has begun.
    auto *label = o->ShellTreeView1->findChild<QLineEdit *>();
    ASSERT_TRUE(label && label->isVisible()) << "its label is being edited";
    EXPECT_EQ(label->text(), LangText[350]);

    QAbstractItemModel *model = o->ShellTreeView1->model();
    const QModelIndex index = o->ShellTreeView1->currentIndex();
    // Names that would leave the folder or are empty: setData returns false and the folder on disk
    // keeps its name.
    for (const char *refused : {"a/b", "..", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(model->setData(index, QString::fromLatin1(refused)));
        EXPECT_TRUE(QFileInfo(made).isDir());
    }
    // "a/b" must not have made a folder "a" on the way to being refused.
    EXPECT_FALSE(QFileInfo::exists(base + "/a"));
    // An accepted name renames the folder on disk, not just its label, so the old path is gone
    // afterwards.
    EXPECT_TRUE(model->setData(index, QStringLiteral("Clips")));
    EXPECT_TRUE(QFileInfo(base + "/Clips").isDir());
    EXPECT_FALSE(QFileInfo::exists(made));

    // Chosen for the row: its caption with a trailing "/".
    o->SelectDirectory(base + "/Clips");
    QTest::mouseClick(o->Btn_SelectDir, Qt::LeftButton);
    EXPECT_EQ(o->Label_Path_Videos2->text(), base + "/Clips/");
}

// The folder picker's folder goes into the options file, whose code page
// does not hold every character: a folder whose path holds one is refused
// at "Seleccionar Directorio", the box naming the character; the row keeps
// its folder and the picker stays for another pick, which is taken.
TEST(OptionsWindow, AFolderTheOptionsFileCannotHoldIsRefusedAtThePick)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    const QString base = s.home.Path() + "Base";
    QDir().mkpath(base + "/Clips");
    // The first name holds one character outside the code page; in the second, "Ł" and "ź" are
    // outside while "ó" is not.
    for (const QString &name : {QStringLiteral("Jornada ⚽"), QStringLiteral("Łódź")}) {
        SCOPED_TRACE(name.toStdString());
        const QString refused = base + u'/' + name;
        ASSERT_TRUE(QDir().mkpath(refused));
        auto o = OpenOptions(0);
        o->show();
        const QString before = o->Label_Path_Videos2->text();
        o->ShowDirectorySelector(12, o->Label_Path_Videos2, base + "/");
        o->SelectDirectory(refused);
        // Makes sure that the tree really stands on this folder, so the refusal below is about its
        // name and not about a missing selection.
        ASSERT_EQ(o->SelectedDirectory(), refused);
        ScriptedMessages boxes;
        QTest::mouseClick(o->Btn_SelectDir, Qt::LeftButton);
        ASSERT_EQ(boxes.asked.size(), 1);
        // The message is checked for the first character that does not fit, as a name can hold
        // several.
        EXPECT_TRUE(boxes.asked[0].text.contains(CharactersOutsideCp1252(name).constFirst()))
            << boxes.asked[0].text.toStdString();
        EXPECT_EQ(o->Label_Path_Videos2->text(), before);
        EXPECT_TRUE(o->Panel_Select_Dir->isVisible()) << "the picker stays for another pick";
        o->SelectDirectory(base + "/Clips");
        QTest::mouseClick(o->Btn_SelectDir, Qt::LeftButton);
        // Still one box: the second pick was taken in the same open picker without a further
        // message.
        EXPECT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(o->Label_Path_Videos2->text(), base + "/Clips/");
    }
}

TEST(OptionsWindow, AnalystToolsLaunchers)
{
    SignedIn s;
    ASSERT_TRUE(s.started.ok);
    ASSERT_TRUE(Form_Datos->SaveUserOptions()); // a profile exists
    auto o = OpenOptions(8);
    o->show();

    // The variables editor: the set-up window in its mode 8, under lock 46.
    int ownerWhileOpen = -1, configMode = -1;
    bool seen = false;
    // The click below does not return while the modal window is open, so a timer has to look for
    // the window from inside its event loop and close it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The cast lets the timer act on the set-up window alone; any other modal window is left
        // open.
        if (auto *setup = qobject_cast<TFormConfig *>(QApplication::activeModalWidget())) {
            closer.stop();
            seen = true;
            // Read while the window is open, because the lock is released before the click
            // returns.
            ownerWhileOpen = RedrawLockOwner();
            configMode = Program().ConfigMode;
            setup->reject();
        }
    });
    closer.start(10);
    o->Btn_EditorVariables->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(ownerWhileOpen, 46);
    EXPECT_EQ(configMode, 8);
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_TRUE(o->updatesEnabled());
    // Both possible parents are searched, so a window that was closed but kept by either of them
    // is found.
    EXPECT_TRUE(Form2->findChildren<TFormConfig *>().isEmpty() && o->findChildren<TFormConfig *>().isEmpty())
        << "the set-up window is freed";

    // The templates: not available; the comments: the comments editor.
    ScriptedMessages boxes;
    o->Btn_EditorPlantInformes->click();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1210]);
    int commentsMode = -1;
    // Adds a second handler to the same timer. The first one stays connected, but its cast does
    // not match the comments window, so it does nothing now.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *comments = qobject_cast<TForm_ComenTec *>(QApplication::activeModalWidget())) {
            closer.stop();
            commentsMode = comments->ComenTecMode;
            comments->reject();
        }
    });
    closer.start(10);
    o->Btn_EditorComenTec->click();
    // The mode started at -1, so 0 also shows that the comments window opened and that the timer
    // reached it.
    EXPECT_EQ(commentsMode, 0);
    EXPECT_TRUE(Form2->findChildren<TForm_ComenTec *>().isEmpty()) << "the comments window is freed";
    EXPECT_TRUE(o->isVisible());
}
