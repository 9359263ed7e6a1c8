// The options window's folder picker: a folder tree over the file system
// with a "Nueva carpeta" button and "Seleccionar Directorio", laid over the
// storage groups, the recording page or the export panel; the tree's Tag
// names the row the chosen folder goes to.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/LanguageTable.h"
#include "options/FolderRowButton.h"
#include "platform/ClickLabel.h"
#include "platform/FileDialogs.h"
#include "platform/FolderTreeModel.h"
#include "platform/SafeNames.h"
#include "widgets/SharedPictures.h"
#include "widgets/Glyphs.h"
#include "widgets/TextFilters.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace OptionsParts;

namespace {
constexpr int kPickerTitleHeight = 26;
constexpr int kPickerButtonHeight = 32;

// Avoids a doubled slash, so "/" stays "/" while "/home/a" becomes "/home/a/". An empty string
// would turn into "/", the root, so both callers return on an empty selection before they get
// here.
QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
} // namespace

// Creates the panel hidden and without geometry; ShowDirectorySelector places it and has
// LayoutFolderPicker arrange the parts each time it opens.
void TForm_Options::BuildFolderPicker()
{
    ImageList_TVCategorias.Put(9, Glyph(QStringLiteral("document-open-folder"), ImageList_TVCategorias.Size(),
                                        QColor(0x2E, 0x8B, 0x3E)));
    ImageList_TVCategorias.Put(10, Glyph(QStringLiteral("document-open-folder"), ImageList_TVCategorias.Size(),
                                         QColor(0x00, 0x00, 0x80)));
    // Pictures 27 and 28 are the resting and hover faces of the new-folder button, and 10 is the
    // hover face of the select button. They must be in the list before the setIcon call below
    // reads 27.
    ImageList_TVCategorias.Put(27, Glyph(QStringLiteral("folder-new"), ImageList_TVCategorias.Size(),
                                         QColor(0x60, 0x60, 0x60)));
    ImageList_TVCategorias.Put(28, Glyph(QStringLiteral("folder-new"), ImageList_TVCategorias.Size(),
                                         QColor(0x00, 0x74, 0xAC)));

    Panel_Select_Dir = MakeFlatPanel(this, "Panel_Select_Dir", Qt::white, QColor(0x5A, 0x5A, 0x5A));
    Panel_Select_Dir->hide();
    Panel2_Select_Dir = MakeNamed<QLabel>(Panel_Select_Dir, "Panel2_Select_Dir");
    Panel2_Select_Dir->setText(LangText[8663]);
    Panel2_Select_Dir->setIndent(6);
    SetFlatLook(Panel2_Select_Dir, QColor(0x5A, 0x5A, 0x5A), Qt::white, QColor(0x5A, 0x5A, 0x5A));
    Btn_CerrarSelectDir = MakeNamed<QToolButton>(Panel_Select_Dir, "Btn_CerrarSelectDir");
    Btn_CerrarSelectDir->setText(QStringLiteral("✕"));
    Btn_CerrarSelectDir->setToolTip(LangText[76]);
    Btn_CerrarSelectDir->setAutoRaise(true);
    Btn_CerrarSelectDir->setStyleSheet(QStringLiteral("color:white;"));
    Btn_NuevaCarpeta = MakeNamed<QPushButton>(Panel_Select_Dir, "Btn_NuevaCarpeta");
    Btn_NuevaCarpeta->setIcon(ImageList_TVCategorias.Get(27));
    // Inside a dialog an auto-default button can be pressed by Enter while another control has the
    // focus; this and the same call on Btn_SelectDir rule that out.
    Btn_NuevaCarpeta->setAutoDefault(false);
    Btn_NuevaCarpeta->installEventFilter(this);
    Btn_SelectDir = MakeNamed<QPushButton>(Panel_Select_Dir, "Btn_SelectDir");
    Btn_SelectDir->setText(LangText[8664]);
    Btn_SelectDir->setToolTip(LangText[8665]);
    Btn_SelectDir->setAutoDefault(false);
    Btn_SelectDir->setIconSize(QSize(21, 21));
    Btn_SelectDir->installEventFilter(this);

    m_folderModel = new FolderTreeModel(this);
    ShellTreeView1 = MakeNamed<QTreeView>(Panel_Select_Dir, "ShellTreeView1");
    ShellTreeView1->setModel(m_folderModel);
    ShellTreeView1->setHeaderHidden(true);
    // Hides everything but column 0, so the tree shows nothing beside the folder names.
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        ShellTreeView1->hideColumn(column);
    // Clicks select a folder without starting a rename; the edit key starts one, and
    // Btn_NuevaCarpetaClick opens the editor itself.
    ShellTreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // A folder's name becomes part of the paths the options file keeps.
    FilterTyping(ShellTreeView1);
    // Tag 0 names no destination: with it, Btn_SelectDirClick would close the picker and write
    // nothing. ShowDirectorySelector sets the real tag.
    SetTag(ShellTreeView1, 0);

    connect(Btn_CerrarSelectDir, &QToolButton::clicked, this, &TForm_Options::Btn_CerrarSelectDirClick);
    connect(Btn_NuevaCarpeta, &QPushButton::clicked, this, &TForm_Options::Btn_NuevaCarpetaClick);
    connect(Btn_SelectDir, &QPushButton::clicked, this, &TForm_Options::Btn_SelectDirClick);
}

// Works from the panel's current size, so it has to run after the panel's geometry is set. The
// tree gets what the fixed parts leave: in a 400 by 500 panel it starts at 26 + 4 + 28 + 4 = 62,
// the select button sits at 500 - 10 - 32 = 458, and the tree is 458 - 4 - 62 = 392 high.
void TForm_Options::LayoutFolderPicker()
{
    const int w = Panel_Select_Dir->width(), h = Panel_Select_Dir->height();
    Panel2_Select_Dir->setGeometry(0, 0, w, kPickerTitleHeight);
    Btn_CerrarSelectDir->setGeometry(w - kPickerTitleHeight, 0, kPickerTitleHeight, kPickerTitleHeight);
    // The title label spans the full width, this corner included, so the button must lie above it
    // to be seen and clicked.
    Btn_CerrarSelectDir->raise();
    Btn_NuevaCarpeta->setGeometry(4, kPickerTitleHeight + 4, 150, 28);
    const int selectWidth = 200;
    Btn_SelectDir->setGeometry((w - selectWidth) / 2, h - 10 - kPickerButtonHeight, selectWidth, kPickerButtonHeight);
    const int treeTop = Btn_NuevaCarpeta->y() + Btn_NuevaCarpeta->height() + 4;
    ShellTreeView1->setGeometry(4, treeTop, w - 8, Btn_SelectDir->y() - 4 - treeTop);
}

// Opens the picker for the destination named by tag. Tags 2 to 49 and 200 have their own
// placement; any other tag, such as the export panel's 100, keeps the geometry the panel already
// has, so it must be placed beforehand.
void TForm_Options::ShowDirectorySelector(int tag, QWidget *row, const QString &text)
{
    Q_UNUSED(row);
    // Btn_SelectDirClick reads this back to decide where the chosen folder goes.
    SetTag(ShellTreeView1, tag);
    if (tag >= 2 && tag <= 49) {
        // Over the three storage groups.
        const QPoint top = Panel_Path_DATA->mapTo(this, QPoint(0, 0));
        // The bottom edge of the last group, mapped to form coordinates like the top corner, so
        // the subtraction below holds whatever parents the two groups have.
        const QPoint bottom = Panel_Path_Informes->mapTo(this, QPoint(0, Panel_Path_Informes->height()));
        Panel_Select_Dir->setGeometry(top.x(), top.y(), Panel_Path_DATA->width(), bottom.y() - top.y());
    } else if (tag == 200) {
        // Over the pages, down to the bottom of Accept.
        const QRect page = Panel_Config_Lumo->geometry();
        Panel_Select_Dir->setGeometry(page.x(), page.y(), page.width(),
                                      BitBtnAceptarO->y() + BitBtnAceptarO->height() - page.y());
    }
    LayoutFolderPicker();
    ShellTreeView1->expand(m_folderModel->index(QDir::rootPath()));
    // A row that already holds an existing folder opens on it. Otherwise the folder selected last
    // time stays current, and the home folder is used just when the tree has no current item.
    if (text != kNoFolderCaption && !text.isEmpty() && QFileInfo(text).isDir())
        SelectDirectory(text);
    else if (!ShellTreeView1->currentIndex().isValid())
        SelectDirectory(QDir::homePath()); // somewhere to start from
    Panel_Select_Dir->show();
    Panel_Select_Dir->raise();
    Btn_SelectDir->setIcon(Pictures().ImageList_Btn21x42.Get(9));
    ShellTreeView1->setFocus();
}

// Returns an empty string when the tree has no current item; callers take that as nothing chosen.
QString TForm_Options::SelectedDirectory() const
{
    const QModelIndex index = ShellTreeView1->currentIndex();
    return index.isValid() ? m_folderModel->filePath(index) : QString();
}

void TForm_Options::SelectDirectory(const QString &folder)
{
    // Row captions end in a slash, which cleanPath removes: "/a/b/" is looked up as "/a/b".
    QString path = QDir::cleanPath(folder);
    const QModelIndex index = m_folderModel->index(path);
    // A folder the model has no index for leaves the current selection alone.
    if (!index.isValid())
        return;
    ShellTreeView1->setCurrentIndex(index);
    ShellTreeView1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// Delivers the selected folder according to the tree's Tag: 100 goes to the export callback, 2 to
// 200 to a row or the recording page. An empty selection or a refused path returns early with the
// picker still open.
void TForm_Options::Btn_SelectDirClick()
{
    const QString folder = SelectedDirectory();
    if (folder.isEmpty())
        return;
    // The options file keeps the folder: one it cannot hold is refused here,
    // and the picker stays open for another.
    if (RefuseUnstorablePath(folder))
        return;
    const int tag = TagOf(ShellTreeView1);
    if (tag == 100) {
        // The export panel retargets the clips of its folder node; the picker
        // stays open for the next folder.
        if (RetargetExportFolder)
            RetargetExportFolder(WithTrailingSlash(folder));
        return;
    }
    // The folder is tested on disk again because it may have gone since the tree listed it; in
    // that case the picker closes and no caption changes.
    if (tag >= 2 && tag <= 200 && QFileInfo(folder).isDir()) {
        const QString caption = WithTrailingSlash(folder);
        // A folder row registered under the tag comes first; tag 200 reaches the recording page's
        // caption when there is no such row.
        if (FolderRowButton *row = FolderRowOfTag(tag))
            SetFolderRow(row, caption);
        else if (tag == 200)
            Panel_Path_REC_Exposicion->setText(caption);
    }
    Panel_Select_Dir->hide();
}

void TForm_Options::Btn_CerrarSelectDirClick()
{
    Panel_Select_Dir->hide();
}

// Makes a folder with the default name from LangText[350] inside the selected one and opens its
// name for editing. If that name already exists there, the existing folder is selected and edited
// instead of a second one being made.
void TForm_Options::Btn_NuevaCarpetaClick()
{
    const QString selected = SelectedDirectory();
    const QString name = LangText[350];
    if (selected.isEmpty() || !IsValidPathName(name))
        return;
    const QString path = WithTrailingSlash(selected) + name;
    QModelIndex index;
    if (QFileInfo::exists(path))
        index = m_folderModel->index(path);
    else if (QFileInfo(selected).isDir())
        index = m_folderModel->mkdir(m_folderModel->index(selected), name);
    // A folder that cannot be made leaves the tree as it was.
    if (!index.isValid())
        return;
    // The new folder becomes the current item, so choosing straight away takes it, and pressing
    // the button again works inside it.
    ShellTreeView1->setCurrentIndex(index);
    ShellTreeView1->scrollTo(index);
    // An explicit edit call opens the editor although the tree's triggers allow just the edit key.
    ShellTreeView1->edit(index);
}

// Swaps icons and borders as the pointer enters or leaves either button. The select button lights
// up for an existing folder only, while the new-folder button needs no more than a selection.
void TForm_Options::PickerButtonHover(QObject *button, bool entered)
{
    if (button == Btn_SelectDir) {
        // With nothing selected the path is empty and isDir is false, so the button stays in its
        // resting look.
        if (entered && QFileInfo(SelectedDirectory()).isDir()) {
            Btn_SelectDir->setIcon(ImageList_TVCategorias.Get(10));
            Btn_SelectDir->setFocus();
            Btn_SelectDir->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #000080; padding:4px;}"));
        } else if (!entered) {
            // Leaving restores the resting look without testing the folder, so a folder deleted
            // meanwhile cannot leave the button lit.
            Btn_SelectDir->setIcon(Pictures().ImageList_Btn21x42.Get(9));
            Btn_SelectDir->setStyleSheet(QString());
        }
    } else if (button == Btn_NuevaCarpeta && !SelectedDirectory().isEmpty()) {
        Btn_NuevaCarpeta->setIcon(ImageList_TVCategorias.Get(entered ? 28 : 27));
        Btn_NuevaCarpeta->setStyleSheet(entered ? QStringLiteral("QPushButton{border:1px solid black;}")
                                                : QStringLiteral("QPushButton{border:1px solid white;}"));
        // The buttons are looked up by object name, and a name that finds no widget is skipped.
        if (entered) {
            // The export panel's tool buttons lose their hover borders.
            for (const char *name : {"Btn_MultiClip", "BtnNuevoDir", "BtnVerTodos", "Btn_SelectAll"})
                if (auto *w = findChild<QWidget *>(QLatin1String(name)))
                    w->setStyleSheet(QStringLiteral("border:1px solid white;"));
        }
    }
}
