// The General page of the options window: the storage tab with its three
// folder groups, the analyst-tools tab with its launchers, the options'
// initial values and their commit by Accept.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "options/FolderRowButton.h"
#include "platform/ClickLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "setup/UnitConfig.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamServices.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QStandardPaths>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

#include <memory>

using namespace OptionsParts;

namespace {
// The title takes the top 22 pixels of a group and the button a 64 pixel column under it.
// Panel_Config_General2Resize starts the rows at x = 64 + 10 = 74 and makes them gw - 80 wide, so
// they end 6 pixels short of the group's right edge; a change here moves the rows too.
constexpr int kGroupTitleHeight = 22;
constexpr int kGroupButtonWidth = 64;

int gNoLockOwner = 0;

// The first video or report row: the open team-season's own folder, else the
// user's documents folder.
QString FixedRow(const char *teamSeasonFolder)
{
    // The name becomes a path segment, so an empty or invalid one falls through to the documents
    // folder. Nothing is put between DataRoot and "Teams/", so DataRoot must end in a slash:
    // "D:/Data/" and team-season "A" give "D:/Data/Teams/A/Video_DataBase/".
    if (!Program().TeamSeasonName.isEmpty() && IsValidPathName(Program().TeamSeasonName))
        return Program().DataRoot + QStringLiteral("Teams/") + Program().TeamSeasonName + u'/'
               + QLatin1String(teamSeasonFolder) + u'/';
    // Qt returns an empty string when it cannot determine the location. That stays empty here,
    // since adding the slash would turn it into "/", the root folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : documents + u'/';
}
} // namespace

// Creates the widgets and connects them, but gives the folder groups no place and no values:
// Panel_Config_General2Resize lays them out and LoadOptionValues fills them. Both use the pointers
// stored here without a null check, so this must run before either.
void TForm_Options::BuildGeneralPage()
{
    Panel_Config_General2 = MakeFlatPanel(this, "Panel_Config_General2", kPageColour);
    Panel_Config_General2->setGeometry(kGeneralLeft, kGeneralTop, kGeneralWidth, kGeneralHeight);
    Panel_Config_General2->installEventFilter(this);
    Panel2_Config_General1 = MakeNamed<ClickLabel>(Panel_Config_General2, "Panel2_Config_General1");
    Panel2_Config_General2 = MakeNamed<ClickLabel>(Panel_Config_General2, "Panel2_Config_General2");
    for (ClickLabel *tab : {Panel2_Config_General1, Panel2_Config_General2}) {
        tab->setAlignment(Qt::AlignCenter);
        tab->setCursor(Qt::PointingHandCursor);
    }
    connect(Panel2_Config_General1, &ClickLabel::clicked, this, &TForm_Options::Panel2_Config_General1Click);
    connect(Panel2_Config_General2, &ClickLabel::clicked, this, &TForm_Options::Panel2_Config_General2Click);

    // Folder groups.
    const QPixmap noGlyph;
    // The table holds the addresses of the form's pointer fields, so one loop can create each
    // widget and store it in its field. The tags 1, 11 and 21 are bases for the picker tags of the
    // rows; FolderRowOfTag lists the results and must change with them.
    const struct {
        QFrame **group; QLabel **title; QToolButton **button; FolderRowButton **rows[3];
        const char *groupName, *titleName, *buttonName, *rowNames[3], *glyph; int tag;
    } groups[] = {
        {&Panel_Path_DATA, &Panel2_Path_DATA, &Btn_Path_DATA, {&Label_Path_DATA1, &Label_Path_DATA2, &Label_Path_DATA3},
         "Panel_Path_DATA", "Panel2_Path_DATA", "Btn_Path_DATA",
         {"Label_Path_DATA1", "Label_Path_DATA2", "Label_Path_DATA3"}, "folder-database", 1},
        {&Panel_Path_Videos, &Panel2_Path_Videos, &Btn_Path_Videos,
         {&Label_Path_Videos1, &Label_Path_Videos2, &Label_Path_Videos3}, "Panel_Path_Videos", "Panel2_Path_Videos",
         "Btn_Path_Videos", {"Label_Path_Videos1", "Label_Path_Videos2", "Label_Path_Videos3"}, "folder-videos", 11},
        {&Panel_Path_Informes, &Panel2_Path_Informes, &Btn_Path_Informes,
         {&Label_Path_Informes1, &Label_Path_Informes2, &Label_Path_Informes3}, "Panel_Path_Informes",
         "Panel2_Path_Informes", "Btn_Path_Informes",
         {"Label_Path_Informes1", "Label_Path_Informes2", "Label_Path_Informes3"}, "folder-documents", 21}};
    for (const auto &g : groups) {
        *g.group = MakeFlatPanel(Panel_Config_General2, g.groupName, Qt::white);
        *g.title = MakeNamed<QLabel>(*g.group, g.titleName);
        SetFlatLook(*g.title, QColor(0x5A, 0x5A, 0x5A), Qt::white, QColor(0x5A, 0x5A, 0x5A));
        (*g.title)->setIndent(6);
        *g.button = MakeNamed<QToolButton>(*g.group, g.buttonName);
        (*g.button)->setAutoRaise(true);
        (*g.button)->setIcon(Glyph(QLatin1String(g.glyph), QSize(40, 40), QColor(0x00, 0x74, 0xAC)));
        (*g.button)->setIconSize(QSize(40, 40));
        (*g.button)->setFocusPolicy(Qt::NoFocus);
        // The first row gets tag 0, which FolderRowPressed refuses, so its folder cannot be
        // picked. In the video group, with tag 11, the second row gets 11 + 1 = 12 and the third
        // 13.
        for (int r = 0; r < 3; ++r) {
            // Rows 2 and 3 open the picker for their target: the group's tag + 1 or + 2.
            auto *row = new FolderRowButton(*g.group, r == 0 ? 0 : g.tag + r);
            // The last character of this name is read back as the row's number when the page is
            // laid out, so it must stay a digit from 1 to 3.
            row->setObjectName(QLatin1String(g.rowNames[r]));
            // A placeholder until LoadOptionValues sets the real caption through SetFolderRow.
            row->SetFolder(kNoFolderCaption, false);
            connect(row, &FolderRowButton::captionPressed, this,
                    [this, row](int x) { FolderRowPressed(row, row->PickerTag(), x); });
            *g.rows[r] = row;
        }
    }

    // Analyst tools.
    Panel_Config_General1 = MakeFlatPanel(Panel_Config_General2, "Panel_Config_General1", kPageColour, kPageColour);
    Panel_Config_General1->hide();
    // The order of the entries is shared with the glyph names below and with the index
    // LauncherHover works out: variables 0, comments 1, templates 2. Reordering one of the three
    // lists alone gives a launcher the wrong picture or title.
    const struct {
        QFrame **panel; QToolButton **button; QLabel **title; const char *panelName, *buttonName, *titleName;
        void (TForm_Options::*click)();
    } launchers[] = {
        {&Panel_EditorVariables, &Btn_EditorVariables, &Label_EditorVariables, "Panel_EditorVariables",
         "Btn_EditorVariables", "Label_EditorVariables", &TForm_Options::Btn_EditorVariablesClick},
        {&Panel_EditorComenTec, &Btn_EditorComenTec, &Label_EditorComenTec, "Panel_EditorComenTec",
         "Btn_EditorComenTec", "Label_EditorComenTec", &TForm_Options::Btn_EditorComenTecClick},
        {&Panel_EditorPlantInformes, &Btn_EditorPlantInformes, &Label_EditorPlantInformes,
         "Panel_EditorPlantInformes", "Btn_EditorPlantInformes", "Label_EditorPlantInformes",
         &TForm_Options::Btn_EditorPlantInformesClick}};
    const char *glyphs[] = {"view-list-tree", "edit-comment", "document-new-from-template"};
    // Each launcher gets two neighbouring pictures, grey at 2 * i and blue at 2 * i + 1; the
    // templates launcher, i = 2, has 4 and 5. The indices count from the start of the list, so
    // nothing may be added to it before these.
    for (int i = 0; i < 3; ++i) {
        ImageList_BtnOp.Add(Glyph(QLatin1String(glyphs[i]), ImageList_BtnOp.Size(), QColor(0x80, 0x80, 0x80)));
        ImageList_BtnOp.Add(Glyph(QLatin1String(glyphs[i]), ImageList_BtnOp.Size(), QColor(0x00, 0x74, 0xAC)));
    }
    for (int i = 0; i < 3; ++i) {
        const auto &l = launchers[i];
        *l.panel = MakeFlatPanel(Panel_Config_General1, l.panelName, Qt::white, QColor(0xDC, 0xDC, 0xDC));
        (*l.panel)->resize(kLauncherWidth, kLauncherHeight);
        *l.button = MakeNamed<QToolButton>(*l.panel, l.buttonName);
        (*l.button)->setAutoRaise(true);
        (*l.button)->setIconSize(ImageList_BtnOp.Size());
        (*l.button)->setIcon(ImageList_BtnOp.Get(2 * i));
        (*l.button)->setGeometry(10, (kLauncherHeight - 60) / 2, 60, 60);
        (*l.button)->setCursor(Qt::PointingHandCursor);
        (*l.button)->installEventFilter(this);
        *l.title = MakeNamed<QLabel>(*l.panel, l.titleName);
        (*l.title)->setGeometry(80, (kLauncherHeight - 30) / 2, kLauncherWidth - 90, 30);
        (*l.title)->setIndent(6);
        SetFlatLook(*l.title, kLauncherTitleIdle, kLauncherCaptionIdle, kLauncherTitleIdle);
        connect(*l.button, &QToolButton::clicked, this, l.click);
    }
}

// Sets every position from the page's current size, so it can run any number of times. The tab
// click handler also calls it, after moving the analyst panel, to get that panel's height right.
void TForm_Options::Panel_Config_General2Resize()
{
    const int w = Panel_Config_General2->width(), h = Panel_Config_General2->height();
    // Folder groups: the video group centred below the tab titles, the others
    // one group and margin above and below it.
    const int gw = w - 2 * kGroupMargin;
    // For example, with a page 630 high, tabs of 30 and groups of 150, the video group starts at
    // 30 + (630 - 30 - 150) / 2 = 255. The other two are offset from it by one group height and
    // one margin.
    const int videoTop = kTabHeight + (h - kTabHeight - kGroupHeight) / 2;
    const int tops[] = {videoTop - kGroupHeight - kGroupMargin, videoTop, videoTop + kGroupHeight + kGroupMargin};
    QFrame *groups[] = {Panel_Path_DATA, Panel_Path_Videos, Panel_Path_Informes};
    QLabel *titles[] = {Panel2_Path_DATA, Panel2_Path_Videos, Panel2_Path_Informes};
    QToolButton *buttons[] = {Btn_Path_DATA, Btn_Path_Videos, Btn_Path_Informes};
    for (int g = 0; g < 3; ++g) {
        groups[g]->setGeometry(kGroupMargin, tops[g], gw, kGroupHeight);
        titles[g]->setGeometry(0, 0, gw, kGroupTitleHeight);
        buttons[g]->setGeometry(1, kGroupTitleHeight, kGroupButtonWidth, kGroupHeight - kGroupTitleHeight - 1);
        const QList<FolderRowButton *> rows = groups[g]->findChildren<FolderRowButton *>();
        // The three rows are centred as a block in the space left under the title.
        const int rowsTop = kGroupTitleHeight + (kGroupHeight - kGroupTitleHeight - 3 * kRowHeight) / 2;
        for (FolderRowButton *row : rows) {
            // The row's place comes from its name, not from the order in which findChildren
            // returns it: "Label_Path_DATA3" ends in 3, so r is 2. An unnamed row would have no
            // last character to read.
            const int r = row->objectName().back().digitValue() - 1;
            row->setGeometry(kGroupButtonWidth + 10, rowsTop + r * kRowHeight, gw - kGroupButtonWidth - 16, kRowHeight);
        }
    }
    // The analyst tools fill the page below the tabs (from the top in mode 8).
    const int top = Panel_Config_General1->y();
    Panel_Config_General1->setGeometry(1, top, w - 2, h - top - 1);
    LayoutAnalystTools();
}

// Moves the launchers without resizing them; their size was fixed when they were built. It works
// from the analyst panel's own size, so that panel's geometry must be set first.
void TForm_Options::LayoutAnalystTools()
{
    // The comments launcher centred, the variables one 10 pixels above it and
    // the templates one 10 pixels below it.
    const int w = Panel_Config_General1->width(), h = Panel_Config_General1->height();
    const int x = (w - kLauncherWidth) / 2;
    const int middle = (h - kLauncherHeight) / 2;
    Panel_EditorComenTec->move(x, middle);
    Panel_EditorVariables->move(x, middle - 10 - kLauncherHeight);
    Panel_EditorPlantInformes->move(x, middle + kLauncherHeight + 10);
}

// The two tab handlers mirror each other: each sets the look of both titles, so the outcome does
// not depend on which tab was active before. Both store 0 in OptionsPage, so that value does not
// tell the two tabs apart.
void TForm_Options::Panel2_Config_General2Click()
{
    Program().OptionsPage = 0;
    Panel_Config_General1->hide();
    Panel_Config_General2->show();
    Panel_Config_General2->raise();
    SetFlatLook(Panel2_Config_General2, kPageColour, Qt::black);
    SetFlatLook(Panel2_Config_General1, kIdleTabColour, kIdleTabCaption);
}

void TForm_Options::Panel2_Config_General1Click()
{
    Program().OptionsPage = 0;
    // Must come before the layout call, which keeps the panel's y and derives the height from it.
    // In the other order the height would be worked out from the old top.
    Panel_Config_General1->move(1, Panel2_Config_General1->y() + Panel2_Config_General1->height());
    Panel_Config_General2Resize();
    Panel_Config_General1->show();
    // The folder groups are not hidden, so the panel has to be raised to cover them.
    Panel_Config_General1->raise();
    SetFlatLook(Panel2_Config_General1, kPageColour, Qt::black);
    SetFlatLook(Panel2_Config_General2, kIdleTabColour, kIdleTabCaption);
}

// Any button other than the first two counts as the templates launcher. With the pointer entering
// the comments button, i is 1 and the picture is 2 * 1 + 1 = 3; on leaving it is 2 again.
void TForm_Options::LauncherHover(QToolButton *button, bool entered)
{
    const int i = button == Btn_EditorVariables ? 0 : button == Btn_EditorComenTec ? 1 : 2;
    QLabel *titles[] = {Label_EditorVariables, Label_EditorComenTec, Label_EditorPlantInformes};
    button->setIcon(ImageList_BtnOp.Get(2 * i + (entered ? 1 : 0)));
    if (entered) {
        // An accent colour that is not valid is replaced by a fixed blue, so the hovered title
        // always has a colour to draw with.
        const QColor title = Program().AccentColor.isValid() ? Program().AccentColor : QColor(0x00, 0xA5, 0xF4);
        SetFlatLook(titles[i], title, Qt::white, title);
    } else {
        SetFlatLook(titles[i], kLauncherTitleIdle, kLauncherCaptionIdle, kLauncherTitleIdle);
    }
}

void TForm_Options::Btn_EditorVariablesClick()
{
    // A reference, not a copy: the guard below has to work on the shared owner value itself.
    int &owner = RedrawLockOwner();
    {
        BusyCursor busy;
        RedrawLockGuard lock(owner, 46, this);
        // Declared after the cursor and the lock, so it is destroyed before them: the window goes
        // first, then the redraw lock, then the busy cursor. Being outside the try, it is also
        // freed at the end of the block when something throws.
        std::unique_ptr<TFormConfig> setup;
        try {
            Program().ConfigMode = 8;
            setup.reset(new TFormConfig(this));
            setup->WizardPage = 5;
            setup->ShowConfigMode(8);
            BuildTeamMarkerIcons(0);
            // Puts the cursor back before the modal loop starts; otherwise the user would work in
            // the set-up window under the busy cursor.
            busy.Restore();
            setup->exec();
        } catch (const std::exception &) {
            // The set-up window reports its own failures; it is freed in any case.
        }
    }
    // Runs after the inner block, when the lock guard has been destroyed, so that pending paint
    // events are handled with the guard gone.
    QCoreApplication::processEvents();
    TrimWorkingSet();
}

void TForm_Options::Btn_EditorComenTecClick()
{
    // Without a main window the click does nothing.
    if (MainWindow())
        MainWindow()->OpenTechCommentsEditor(0, nullptr, nullptr);
}

void TForm_Options::Btn_EditorPlantInformesClick()
{
    // The click opens no editor in either case: the main window shows its notice, or, when there
    // is none, a message box is shown directly.
    if (MainWindow())
        MainWindow()->ShowFeatureUnavailable();
    else
        ShowMessage(MsgIcon::Information, LangText[1210], LangText[1014]);
}

// ---------------------------------------------------------------- values

void TForm_Options::LoadOptionValues()
{
    // A named list is needed because the reference below must bind to an object that outlives the
    // statement. Without Form_Datos the groups are worked out from no saved lines at all.
    const QStringList empty;
    const QStringList &options = Form_Datos ? Form_Datos->UserOptions_TXT : empty;
    const QString dataRoot = Program().DataRoot;
    // The last argument is the fixed first row of each group: the data root itself for the data,
    // and FixedRow's folder for the other two.
    const FolderGroupState groups[] = {InitialFolderGroup(options, FolderGroup::Data, dataRoot),
                                       InitialFolderGroup(options, FolderGroup::Videos, FixedRow("Video_DataBase")),
                                       InitialFolderGroup(options, FolderGroup::Reports, FixedRow("Report_DataBase"))};
    FolderRowButton *rows[3][3] = {{Label_Path_DATA1, Label_Path_DATA2, Label_Path_DATA3},
                                   {Label_Path_Videos1, Label_Path_Videos2, Label_Path_Videos3},
                                   {Label_Path_Informes1, Label_Path_Informes2, Label_Path_Informes3}};
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < 3; ++r)
            SetFolderRow(rows[g][r], groups[g].rows[r]);
        // The ticked value indexes the three rows directly, so it must lie between 0 and 2.
        rows[g][groups[g].ticked]->setChecked(true);
    }
    // Any value but 0 shows as ticked, while CommitOptions writes back just 1 or 0; a stored 2
    // would therefore become 1 on Accept.
    FCB_PausarVideoTrasInsertarEvento->setChecked(Program().PauseAfterEventOption != 0);
    FCB_PausarVideoAlEncontrarFoto->setChecked(Program().PauseOnPhotoOption != 0);
    FCB_Opcion_RebobinarAlPrincipioDeSecuencia->setChecked(Program().RewindToSequenceStartOption != 0);
    FCB_Opcion_BuscarXTextoSoloObservaciones->setChecked(Program().SearchCommentsOnlyOption != 0);
    FCB_Opcion_MostrarTeclasAccesoRapido->setChecked(Program().ShowHotKeysOption != 0);
}

void TForm_Options::SetFolderRow(FolderRowButton *row, const QString &caption)
{
    // The existence flag is taken when the caption is set, so a folder created or removed
    // afterwards is not noticed until the row is set again.
    row->SetFolder(caption, FolderRowExists(caption));
}

// The reverse of LoadOptionValues: the state is read from the buttons themselves, not from a
// stored copy. The groups must stay in the order data, videos, reports, as CommitStorageFolders
// receives them by position.
std::array<FolderGroupState, 3> TForm_Options::StorageGroups() const
{
    const FolderRowButton *rows[3][3] = {{Label_Path_DATA1, Label_Path_DATA2, Label_Path_DATA3},
                                         {Label_Path_Videos1, Label_Path_Videos2, Label_Path_Videos3},
                                         {Label_Path_Informes1, Label_Path_Informes2, Label_Path_Informes3}};
    std::array<FolderGroupState, 3> groups;
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < 3; ++r) {
            groups[g].rows[r] = rows[g][r]->text();
            // If several rows were checked the last would win; with none checked, ticked keeps the
            // default of FolderGroupState.
            if (rows[g][r]->isChecked())
                groups[g].ticked = r;
        }
    }
    return groups;
}

void TForm_Options::FolderRowPressed(FolderRowButton *row, int tag, int x)
{
    // A press on the tick mark, up to kMarkWidth pixels from the left, opens no picker. Tag 0, the
    // fixed first row, opens none wherever it is pressed.
    if (tag > 0 && x > FolderRowButton::kMarkWidth)
        ShowDirectorySelector(tag, row, row->text());
}

FolderRowButton *TForm_Options::FolderRowOfTag(int tag) const
{
    // The inverse of the tags given in BuildGeneralPage. The bases 1, 11 and 21 are missing
    // because the first rows carry tag 0; these and unknown tags give null, which the caller has
    // to expect.
    switch (tag) {
    case 2: return Label_Path_DATA2;
    case 3: return Label_Path_DATA3;
    case 12: return Label_Path_Videos2;
    case 13: return Label_Path_Videos3;
    case 22: return Label_Path_Informes2;
    case 23: return Label_Path_Informes3;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- Accept

bool TForm_Options::CommitOptions()
{
    // With no main window or no form data nothing is committed, yet the result is true, because
    // false is kept for a failed save.
    if (!MainWindow() || !Form_Datos)
        return true;
    // Folders and lines 11 to 22.
    const StorageFolders before{Program().DataRoot, Program().VideoFolder, Program().ReportFolder};
    const StorageFolders after = CommitStorageFolders(StorageGroups(), before, Form_Datos->UserOptions_TXT, ProgramFolder());
    Program().DataRoot = after.dataRoot;
    // A data folder newly chosen is opened as at start-up: what saves cut
    // short left in it goes.
    if (after.dataRoot != before.dataRoot)
        ClearLeftTemporaries(after.dataRoot);
    Program().VideoFolder = after.videoFolder;
    Program().ReportFolder = after.reportFolder;

    // Behaviour flags; a change of the hot-key flag refills the variable trees.
    Program().PauseAfterEventOption = FCB_PausarVideoTrasInsertarEvento->isChecked() ? 1 : 0;
    Program().PauseOnPhotoOption = FCB_PausarVideoAlEncontrarFoto->isChecked() ? 1 : 0;
    Program().RewindToSequenceStartOption = FCB_Opcion_RebobinarAlPrincipioDeSecuencia->isChecked() ? 1 : 0;
    Program().SearchCommentsOnlyOption = FCB_Opcion_BuscarXTextoSoloObservaciones->isChecked() ? 1 : 0;
    const quint8 hotKeys = FCB_Opcion_MostrarTeclasAccesoRapido->isChecked() ? 1 : 0;
    // The trees are reloaded just on a change. The new value is stored first, so that a load which
    // looks at the flag finds the new one.
    if (hotKeys != Program().ShowHotKeysOption) {
        Program().ShowHotKeysOption = hotKeys;
        if (Form_Lumo) {
            const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
            bool ok = false;
            // A cell whose text is not a whole number leaves ok false, and the trees are then
            // loaded with 0.
            const int ref = matches.Cell(TableStore::MatchRef, matches.CurrentRow()).toInt(&ok);
            Form_Lumo->LoadVariableTrees(ok ? ref : 0);
        }
    }
    if (Form_Lumo) {
        // Outside the change test above, so each commit sets it again. A null list stands for no
        // state pictures. The lambda copies the pointer because it may run after this local is
        // gone.
        const ImageList *states = Program().ShowHotKeysOption ? &Pictures().ImageList_TeclasRapidas : nullptr;
        Form_Lumo.WhenMade([states](TForm_Lumo *lumo) { lumo->VariableTreeStateImages = states; });
    }

    // The presentation recorder, when its page was shown here.
    if (RecordingPageLoaded)
        CommitRecordingPage();

    // The braces matter: with QString() in their place this line would declare a function instead
    // of a variable.
    FileNotSaved failed(QString{});
    // Comes after the folder lines have been committed into UserOptions_TXT, so that the file
    // receives them. The teams dialog is then updated whether or not the save worked.
    const bool saved = Form_Datos->SaveUserOptions(true, &failed);
    UpdateTeamsDialog();
    if (!saved) {
        // Which file and why; the options stay in use, and the window stays
        // open, as nothing was saved.
        ShowOptionsMessage(MsgIcon::Warning,
                           LangText[2340] + u'\n' + QDir::toNativeSeparators(failed.path) + QStringLiteral(": ")
                               + WriteFaultText(failed.fault, failed.readBack),
                           LangText[1006]);
        return false;
    }
    return true;
}

void TForm_Options::UpdateTeamsDialog()
{
    // Without a current user the dialog keeps its state, in which the new-user button may be the
    // one shown.
    if (Program().CurrentUserName.isEmpty())
        return;
    // No pointer to the dialog is kept here, so it is looked for among the application's top-level
    // windows. The cast gives null for windows of other classes, and hidden dialogs are skipped.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *teams = qobject_cast<TFormSujetos *>(w);
        if (!teams || !teams->isVisible())
            continue;
        teams->LabelMiniPanel_Usuario->setText(Program().CurrentUserName);
        teams->Btn_Usuario->show();
        teams->Btn_NuevoUsuario->hide();
        teams->Btn_Herramientas->setEnabled(true);
    }
}
