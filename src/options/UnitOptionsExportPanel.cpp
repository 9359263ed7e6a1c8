// The export panel's controls: the tree panel's tool bar and counters, the
// preview's sound controls, the clip info panel with its format buttons, the
// tree's pictures, their layout and hover looks, and the handlers that act on
// the selected clip's info, format and sound. The tree's own handlers are in
// UnitOptionsExportTree.cpp.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/LanguageTable.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "options/ClipExportRun.h"
#include "options/ClipFormatCopy.h"
#include "options/ClipJobRecord.h"
#include "platform/ClickLabel.h"
#include "platform/RedrawLock.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

#include <cmath>

using namespace OptionsParts;

namespace {
// Heights in pixels that LayoutExportPanel stacks from the top and from the bottom. The room it
// reserves under the tree is a literal 40, worked out from two counters of kCounterHeight, so a
// change here needs a change there.
constexpr int kTitleHeight = 24, kToolBarHeight = 34, kCounterHeight = 18;
// Serves both as the slider's maximum and as the scale in ShowClipSound; the two must stay equal
// or full volume would not reach the end of the line.
constexpr int kVolumeLine = 50;     // the slider's travel in pixels
// Colour of the "recommended" caption while WMV is the chosen format; with another format the
// caption turns kSilver.
const QColor kRecommended(0xFF, 0x00, 0x00);

// Pairs a format's Tag with its extension. The extension keeps its leading dot and lower case, so
// it can be appended to a base name as it is.
struct FormatButton {
    int tag;
    const char *ext;
};
// Panel_Formato_REC's Tag → output extension.
constexpr FormatButton kFormats[] = {{1, ".wmv"}, {2, ".mp4"}, {3, ".avi"}, {4, ".mkv"}, {5, ".flv"}};

// Searches kFormats in order; a Tag that is not in the table yields .wmv rather than an empty
// extension.
QString ExtensionOfFormat(int tag)
{
    for (const FormatButton &f : kFormats)
        if (f.tag == tag)
            return QString::fromLatin1(f.ext);
    return QStringLiteral(".wmv");
}

// The hidden formats change no clip: they only rebuild the output-name field.
void ChooseUnlistedFormat(TForm_Options *w, QRadioButton *button, int tag)
{
    button->setChecked(true);
    SetTag(w->Panel_Formato_REC, tag);
    SetCaptionColour(w->Label_Recomendado_WMV, kSilver);
    // Stored before SetClipOutputName is called, because the name handed over there has already
    // lost its old extension.
    w->ClipOutputExt = ExtensionOfFormat(tag);
    const QString name = w->Panel_FileNameClipVideo->text();
    // Only the last dot counts, so "take.one.wmv" becomes "take.one". A dot in first place, or
    // none at all, leaves the name whole instead of emptying it.
    const int dot = name.lastIndexOf(u'.');
    w->SetClipOutputName(w->Panel_Path_REC_Clip->text(), dot > 0 ? name.left(dot) : name);
}

// Gives the button no picture: the icons come from ExportPanelHover, which also rewrites the hints
// of the two toggle buttons later on.
QToolButton *MakeToolButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = MakeNamed<QToolButton>(parent, name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIconSize(QSize(22, 22));
    return b;
}
} // namespace

// Creates the panel's controls, wires their signals and sets the starting state; positions are
// left to LayoutExportPanel. The host panels, TV_ExportClips, Memo2_InfoGneral, the position gauge
// and the player must exist beforehand, since they are used here without being created. The two
// calls at the end touch almost every control made above, so new controls belong before them.
void TForm_Options::BuildExportPanel()
{
    // The tree's pictures: the indexes carry the meanings the nodes use.
    const QSize s = ImageList_ExportClips.Size();
    // The slots are sparse on purpose of the node indexes: numbers 6, 8 to 21 and 23 to 32 are not
    // filled here, and closing the gaps would give nodes the wrong picture.
    ImageList_ExportClips.Put(0, Glyph(QStringLiteral("folder"), s, QColor(0xC0, 0x90, 0x10)));
    ImageList_ExportClips.Put(1, Glyph(QStringLiteral("media-record"), s, QColor(0xD0, 0x20, 0x20)));
    ImageList_ExportClips.Put(2, Glyph(QStringLiteral("media-record"), s, QColor(0xFF, 0x60, 0x20)));
    ImageList_ExportClips.Put(3, Glyph(QStringLiteral("camera-video"), s, QColor(0x20, 0x20, 0x20)));
    ImageList_ExportClips.Put(4, Glyph(QStringLiteral("camera-video"), s, QColor(0x00, 0x80, 0xFF)));
    ImageList_ExportClips.Put(5, Glyph(QStringLiteral("folder-videos"), s, QColor(0x80, 0x80, 0x80)));
    ImageList_ExportClips.Put(7, Glyph(QStringLiteral("dialog-warning"), s, QColor(0x90, 0x90, 0x90)));
    ImageList_ExportClips.Put(22, Glyph(QStringLiteral("document-new"), s, QColor(0xA0, 0xA0, 0xA0)));
    ImageList_ExportClips.Put(33, Glyph(QStringLiteral("folder"), s, QColor(0xD0, 0x20, 0x20)));

    // Tree panel: title, tool bar, tree and counters.
    Panel2_ExportClips = MakeNamed<QLabel>(Panel_ExportClips, "Panel2_ExportClips");
    Panel2_ExportClips->setText(QLatin1Char(' ') + LangText[9811]);
    SetFlatLook(Panel2_ExportClips, QColor(0xF4, 0xF4, 0xF4), Qt::black, QColor(0xC8, 0xC8, 0xC8));
    Panel_BotonesExportClips = MakeFlatPanel(Panel_ExportClips, "Panel_BotonesExportClips", Qt::white);
    BtnNuevoDir = MakeToolButton(Panel_BotonesExportClips, "BtnNuevoDir", LangText[9812]);
    Btn_MultiClip = MakeToolButton(Panel_BotonesExportClips, "Btn_MultiClip",
                                   LangText[9813]);
    BtnVerTodos = MakeToolButton(Panel_BotonesExportClips, "BtnVerTodos",
                                 LangText[9814]);
    Btn_SelectAll = MakeToolButton(Panel_BotonesExportClips, "Btn_SelectAll", LangText[9815]);
    // Tag 0 is the resting state of both toggles. ExportPanelHover reads 1 as "showing" or
    // "deselects" and picks glyph and hint from it, so the Tags must be set before its first call.
    SetTag(BtnVerTodos, 0);
    SetTag(Btn_SelectAll, 0);
    for (QToolButton *b : {BtnNuevoDir, Btn_MultiClip, BtnVerTodos, Btn_SelectAll}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Needed for the hover looks: ExportPanelEvent turns Enter and Leave of these buttons into
        // ExportPanelHover calls.
        b->installEventFilter(this);
    }
    connect(BtnNuevoDir, &QToolButton::clicked, this, &TForm_Options::BtnNuevoDirClick);
    connect(Btn_MultiClip, &QToolButton::clicked, this, &TForm_Options::Btn_MultiClipClick);
    connect(BtnVerTodos, &QToolButton::clicked, this, &TForm_Options::BtnVerTodosClick);
    connect(Btn_SelectAll, &QToolButton::clicked, this, &TForm_Options::Btn_SelectAllClick);

    TV_ExportClips->setIconSize(s);
    TV_ExportClips->setContextMenuPolicy(Qt::CustomContextMenu);
    TV_ExportClips->installEventFilter(this);
    // Only nodes below a folder can be dragged; a top-level node has no parent and stays where it
    // is.
    TV_ExportClips->CanDrag = [](QTreeWidgetItem *node) { return node->parent() != nullptr; };
    TV_ExportClips->CanDropOn = [this](QTreeWidgetItem *target) { return TV_ExportClipsDragOver(target); };
    TV_ExportClips->DropOn = [this](QTreeWidgetItem *target) { TV_ExportClipsDragDrop(target); };
    TV_ExportClips->OnEditing = [this](QTreeWidgetItem *node) { return TV_ExportClipsEditing(node); };
    TV_ExportClips->OnEdited = [this](QTreeWidgetItem *node, const QString &typed) {
        TV_ExportClipsEdited(node, typed);
    };
    TV_ExportClips->OnKey = [this](QKeyEvent *key) { return TV_ExportClipsKeyDown(key); };
    connect(TV_ExportClips, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *, QTreeWidgetItem *) {
        TV_ExportClipsChange();
    });
    // The last handled node is only compared, never read: a node that goes
    // (a rescan clears the tree) must not be taken for a new one.
    const auto forgetLastNode = [this] { LastSelectedClipNode = nullptr; };
    // Clearing the tree resets the model, while deleting single nodes announces removed rows, so
    // both signals are needed. The second one fires for any removed row, which at worst makes a
    // node that is still there count as new again.
    connect(TV_ExportClips->model(), &QAbstractItemModel::modelAboutToBeReset, this, forgetLastNode);
    connect(TV_ExportClips->model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, forgetLastNode);
    connect(TV_ExportClips, &QTreeWidget::itemDoubleClicked, this, [this] { TV_ExportClipsDblClick(); });
    connect(TV_ExportClips, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        TV_ExportClipsPopup(point);
    });

    FCB_ExportNow = MakeNamed<QCheckBox>(Panel_ExportClips, "FCB_ExportNow");
    FCB_ExportSave = MakeNamed<QCheckBox>(Panel_ExportClips, "FCB_ExportSave");
    // Set before the handlers are connected, though it would not run them anyway: clicked comes
    // from a user's click and not from setChecked. That is also why the handlers below can call
    // setChecked without triggering themselves.
    FCB_ExportNow->setChecked(true);
    // The counters only show: a click puts them back as they were.
    connect(FCB_ExportNow, &QCheckBox::clicked, this, [this] { FCB_ExportNow->setChecked(true); });
    connect(FCB_ExportSave, &QCheckBox::clicked, this, [this] { FCB_ExportSave->setChecked(false); });
    Label_ClipsDanados = MakeNamed<QLabel>(Panel_ExportClips, "Label_ClipsDanados");
    Label_ClipsDanados->setWordWrap(true);
    Label_ClipsDanados->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetCaptionColour(Label_ClipsDanados, QColor(0xC0, 0x00, 0x00));
    // Stays hidden until ShowDamagedClipJobs has lines to show; LayoutExportPanel reserves no room
    // for it while it is hidden.
    Label_ClipsDanados->hide();

    // The popup of the tree.
    PopupMenu_ExportClips = new QMenu(this);
    PopupMenu_ExportClips->setObjectName(QStringLiteral("PopupMenu_ExportClips"));
    Copiarformato1 = PopupMenu_ExportClips->addAction(LangText[9816]);
    Copiarformato1->setObjectName(QStringLiteral("Copiarformato1"));
    Aplicarformato1 = PopupMenu_ExportClips->addAction(LangText[9817]);
    Aplicarformato1->setObjectName(QStringLiteral("Aplicarformato1"));
    Eliminar1 = PopupMenu_ExportClips->addAction(LangText[9818]);
    Eliminar1->setObjectName(QStringLiteral("Eliminar1"));
    Eliminar1->setShortcut(QKeySequence(Qt::Key_Delete));
    // Limits the Delete key to the widgets that own the action and their children. With a
    // window-wide context, Delete pressed in another control of the form could remove a clip.
    Eliminar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The short-cut works on the tree without opening the popup.
    TV_ExportClips->addAction(Eliminar1);
    connect(Copiarformato1, &QAction::triggered, this, &TForm_Options::Copiarformato1Click);
    connect(Aplicarformato1, &QAction::triggered, this, &TForm_Options::Aplicarformato1Click);
    connect(Eliminar1, &QAction::triggered, this, &TForm_Options::Eliminar1Click);

    // Preview: the gauge seeks, the sound controls sit under the preview.
    Gauge_ClipVideo_Posicion->installEventFilter(this);
    Btn_Audio_Mute = MakeNamed<QToolButton>(Panel_Info_Clip, "Btn_Audio_Mute");
    // Checked means muted. Qt flips the state before clicked reaches the handler, and
    // ShowClipSound later sets it again from the record.
    Btn_Audio_Mute->setCheckable(true);
    Btn_Audio_Mute->setAutoRaise(true);
    Btn_Audio_Mute->setIconSize(QSize(22, 22));
    connect(Btn_Audio_Mute, &QToolButton::clicked, this, &TForm_Options::Btn_Audio_MuteClick);
    PosVol_Video = MakeNamed<QSlider>(Panel_Info_Clip, "PosVol_Video");
    PosVol_Video->setOrientation(Qt::Horizontal);
    PosVol_Video->setRange(0, kVolumeLine);
    SetTag(PosVol_Video, 0);

    // Clip info panel.
    Btn_EditExport = MakeNamed<QPushButton>(Panel_Info_Clip, "Btn_EditExport");
    Btn_EditExport->setText(LangText[9819]);
    // In a dialog an auto-default button can be pressed by the Enter key, which would open the
    // editor unasked.
    Btn_EditExport->setAutoDefault(false);
    Btn_EditExport->installEventFilter(this);
    connect(Btn_EditExport, &QPushButton::clicked, this, &TForm_Options::Btn_EditExportClick);
    Label_InfoGeneral = MakeNamed<QLabel>(Panel_Info_Clip, "Label_InfoGeneral");
    Label_InfoGeneral->setText(LangText[9820]);
    Memo1_InfoGneral = MakeNamed<QPlainTextEdit>(Panel_Info_Clip, "Memo1_InfoGneral");
    Memo1_InfoGneral->setReadOnly(true);
    Memo1_InfoGneral->setPlainText(QStringList{LangText[8105], LangText[8106], LangText[8107]}.join(QStringLiteral("\n\n")));
    // Without scroll bars, frame and focus the two memos read as plain text, and neither can be
    // scrolled by the keyboard out of step with the other.
    for (QPlainTextEdit *memo : {Memo1_InfoGneral, Memo2_InfoGneral}) {
        memo->setFrameShape(QFrame::NoFrame);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setFocusPolicy(Qt::NoFocus);
    }
    Memo1_InfoGneral->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    Label_OpcionesAvanzadas = MakeNamed<QLabel>(Panel_Info_Clip, "Label_OpcionesAvanzadas");
    Label_OpcionesAvanzadas->setText(LangText[9821]);
    Btn_Ver_OpAvanzadas = MakeNamed<QToolButton>(Panel_Info_Clip, "Btn_Ver_OpAvanzadas");
    Btn_Ver_OpAvanzadas->setText(LangText[9822]);
    Btn_Ver_OpAvanzadas->setToolTip(LangText[9822]);
    Btn_Ver_OpAvanzadas->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Btn_Ver_OpAvanzadas->setAutoRaise(true);
    Btn_Ver_OpAvanzadas->installEventFilter(this);
    // 0 means the format panel is closed and 1 that it is open. It has to agree with the panels
    // being hidden at the end of this method, because the click handler decides by the Tag and not
    // by visibility.
    SetTag(Btn_Ver_OpAvanzadas, 0);
    connect(Btn_Ver_OpAvanzadas, &QToolButton::clicked, this, &TForm_Options::Btn_Ver_OpAvanzadasClick);
    Panel2_Formato_REC = MakeNamed<QLabel>(Panel_Info_Clip, "Panel2_Formato_REC");
    Panel2_Formato_REC->setText(LangText[9824]);
    Panel_Formato_REC = MakeFlatPanel(Panel_Info_Clip, "Panel_Formato_REC", Qt::white);
    // Tag 1 is WMV in kFormats and matches the button checked below.
    SetTag(Panel_Formato_REC, 1);
    // Builds one radio button and ties it to its handler. The buttons share Panel_Formato_REC as
    // parent, which makes Qt keep just one of them checked.
    const auto formatButton = [this](const char *name, const char *caption, void (TForm_Options::*click)()) {
        auto *b = MakeNamed<QRadioButton>(Panel_Formato_REC, name);
        b->setText(QString::fromUtf8(caption));
        // Uses clicked and not toggled: ShowClipInfo and ApplyNodeFormat check these buttons from
        // code, and with toggled the mere selection of a clip would run the handlers that save its
        // job.
        connect(b, &QRadioButton::clicked, this, click);
        return b;
    };
    FRB_WMV = formatButton("FRB_WMV", "WMV (Windows Media Video)", &TForm_Options::FRB_WMVClick);
    FRB_AVI = formatButton("FRB_AVI", "AVI (Audio Video Interleave)", &TForm_Options::FRB_AVIClick);
    FRB_MP4 = formatButton("FRB_MP4", "MP4", &TForm_Options::FRB_MP4Click);
    FRB_MKV = formatButton("FRB_MKV", "MKV", &TForm_Options::FRB_MKVClick);
    FRB_FLV = formatButton("FRB_FLV", "FLV", &TForm_Options::FRB_FLVClick);
    // Only WMV and AVI are offered.
    for (QRadioButton *b : {FRB_MP4, FRB_MKV, FRB_FLV})
        b->hide();
    FRB_WMV->setChecked(true);
    Label_Recomendado_WMV = MakeNamed<ClickLabel>(Panel_Formato_REC, "Label_Recomendado_WMV");
    Label_Recomendado_WMV->setText(LangText[9825]);
    SetCaptionColour(Label_Recomendado_WMV, kRecommended);
    connect(Label_Recomendado_WMV, &ClickLabel::clicked, this, &TForm_Options::FRB_WMVClick);
    for (QWidget *w : std::initializer_list<QWidget *>{Panel2_Formato_REC, Panel_Formato_REC})
        w->hide();

    RetargetExportFolder = [this](const QString &folder) { ExportFolderChosen(folder); };
    // With no watched control this draws the four tool buttons and the arrow in their plain look,
    // which gives them their first icons.
    ExportPanelHover(nullptr, false);
    // Brings the slider, the mute button and the player in line with whatever ExportClip_TXT holds
    // at this point.
    ShowClipSound();
}

// Places every control by hand from the current sizes of the two host panels, so it must run again
// when those sizes change or when the damaged jobs' note appears or goes. Later positions build on
// earlier ones: the tree starts where the tool bar ends, and the format block hangs below the
// values memo.
void TForm_Options::LayoutExportPanel()
{
    // Tree panel: title, the four tool buttons sharing the bar (each a
    // quarter plus one pixel, overlapping by 2, the last taking the rest),
    // the tree down to 40 pixels above the bottom and the counters below it.
    const int w = Panel_ExportClips->width(), h = Panel_ExportClips->height();
    Panel2_ExportClips->setGeometry(0, 0, w, kTitleHeight);
    // Starts one pixel higher than the title ends, so the borders overlap. The bar covers 23 to 57
    // and the tree begins at 57.
    Panel_BotonesExportClips->setGeometry(0, kTitleHeight - 1, w, kToolBarHeight);
    const QList<QToolButton *> tools{BtnNuevoDir, Btn_MultiClip, BtnVerTodos, Btn_SelectAll};
    // With a bar of 200 pixels a quarter is 51, the buttons start at 0, 49, 98 and 147, and the
    // last is 53 wide. Giving it the remainder absorbs the rounding and the overlaps.
    const int bar = Panel_BotonesExportClips->width(), quarter = bar / 4 + 1;
    int left = 0;
    for (int i = 0; i < tools.size(); ++i) {
        const int width = i + 1 < tools.size() ? quarter : bar - left;
        tools[i]->setGeometry(left, 1, width, kToolBarHeight - 2);
        left += quarter - 2;
    }
    const int treeTop = Panel_BotonesExportClips->y() + Panel_BotonesExportClips->height();
    // The damaged jobs' note takes the room its lines need under the tree.
    const int note = Label_ClipsDanados->isHidden()
                         ? 0
                         : Label_ClipsDanados->heightForWidth(w - 12) + 4;
    // The 40 pixels hold two counters of 18, the bottom margin of 3 and one spare. At a height of
    // 400 without a note the tree is 303 high and ends at 360, and the counters start at 361 and
    // 379. The lower limit of 10 keeps a very low panel from producing a negative height.
    TV_ExportClips->setGeometry(1, treeTop, w - 2, qMax(10, h - 40 - note - treeTop));
    // Takes off the 4 pixels added above, leaving a gap of 2 on either side of the text. With a
    // note of 34 in a 400 pixel panel the tree ends at 326 and the label runs from 328 to 358.
    Label_ClipsDanados->setGeometry(6, TV_ExportClips->y() + TV_ExportClips->height() + 2, w - 12, qMax(0, note - 4));
    // Placed before FCB_ExportNow, which takes its own position from this one.
    FCB_ExportSave->setGeometry(6, h - 3 - kCounterHeight, w - 8, kCounterHeight);
    FCB_ExportNow->setGeometry(6, FCB_ExportSave->y() - kCounterHeight, w - 8, kCounterHeight);

    // Info panel: "Editar..." on top, then the general info
    // (values 10 pixels left of the middle, or ending 1 pixel from the right
    // when wider than half; labels 4 pixels to their left) and the format
    // panel 12 pixels in from both sides.
    const int iw = Panel_Info_Clip->width();
    Btn_EditExport->setGeometry(0, 0, iw, 30);
    Label_InfoGeneral->setGeometry(12, 64, iw - 24, 20);
    // The values memo is as wide as its longest value (the last change's
    // date and time) needs, at most 160 pixels, so a narrow panel keeps room
    // for the labels.
    const int memoWidth = qMin(160, Memo2_InfoGneral->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000  (00:00)"))
                                        + 2 * int(Memo2_InfoGneral->document()->documentMargin()) + 8);
    // Room for five lines, the number ShowClipInfo keeps in the values memo.
    const int memoHeight = 5 * 16 + 8;
    // In a 400 pixel panel the values start at 190. In one of 250 with a memo of 140 they no
    // longer fit the right half, so they start at 250 - 1 - 140 = 109.
    int valuesLeft = iw / 2 - 10;
    if (memoWidth > iw / 2)
        valuesLeft = iw - 1 - memoWidth;
    Memo2_InfoGneral->setGeometry(valuesLeft, 86, memoWidth, memoHeight);
    // The labels end 4 pixels left of the values whatever the panel's width:
    // in a narrow panel they lose their left part, never cover a value.
    const int labelsLeft = qMax(0, valuesLeft - 4 - 110);
    // For that 250 pixel panel the labels would start at -5; they are held at 0 and shrink from
    // 110 to 105 pixels. Their text is right-aligned, so the end next to the values stays in view.
    Memo1_InfoGneral->setGeometry(labelsLeft, 86, qMax(0, valuesLeft - 4 - labelsLeft), memoHeight);
    const int advancedTop = Memo2_InfoGneral->y() + memoHeight + 6;
    Label_OpcionesAvanzadas->setGeometry(12, advancedTop, iw - 24, 20);
    Btn_Ver_OpAvanzadas->setGeometry(12, advancedTop + 22, iw - 24, 24);
    Panel2_Formato_REC->setGeometry(12, advancedTop + 50, iw - 24, 20);
    // 60 pixels fit the WMV and AVI rows, which end at 54. The three hidden buttons start at 58
    // and reach down to 132, so showing them would need a taller panel.
    Panel_Formato_REC->setGeometry(12, advancedTop + 72, iw - 24, 60);
    FRB_WMV->setGeometry(8, 6, 230, 22);
    Label_Recomendado_WMV->setGeometry(240, 6, 110, 22);
    FRB_AVI->setGeometry(8, 32, 230, 22);
    FRB_MP4->setGeometry(8, 58, 120, 22);
    FRB_MKV->setGeometry(8, 84, 120, 22);
    FRB_FLV->setGeometry(8, 110, 120, 22);
}

// Shows one line per damaged job under a heading, with the details as hint. An empty list clears
// and hides the label, so the same call also removes an old note.
void TForm_Options::ShowDamagedClipJobs(const QStringList &lines, const QString &details)
{
    Label_ClipsDanados->setText(lines.isEmpty() ? QString() : LangText[9847] + u'\n' + lines.join(u'\n'));
    Label_ClipsDanados->setToolTip(details);
    Label_ClipsDanados->setVisible(!lines.isEmpty());
    // Has to follow setVisible, since the layout asks whether the label is hidden before it shares
    // out the height.
    LayoutExportPanel();
}

// Redraws all the tool buttons from their Tags and not just the watched one, so it doubles as a
// refresh after a Tag has changed. A button is hot only if it is the watched one and was entered;
// a Leave, or a null object, draws them all plain.
void TForm_Options::ExportPanelHover(QObject *watched, bool entered)
{
    // Black highlight with the "hot" glyph on the entered tool button; its
    // hint names the next action of the toggles.
    const QColor plain(0x40, 0x40, 0x40), hot(0x00, 0x00, 0x00);
    const QSize size(22, 22);
    struct Tool {
        QToolButton *button;
        QString glyph;
    };
    const bool showing = TagOf(BtnVerTodos) == 1, deselects = TagOf(Btn_SelectAll) == 1;
    const Tool tools[] = {
        {BtnNuevoDir, QStringLiteral("folder-new")},
        {Btn_MultiClip, QStringLiteral("view-list-tree")},
        {BtnVerTodos, showing ? QStringLiteral("folder-open") : QStringLiteral("folder")},
        {Btn_SelectAll, deselects ? QStringLiteral("checkmark") : QStringLiteral("task-complete")},
    };
    for (const Tool &t : tools) {
        const bool isHot = entered && t.button == watched;
        t.button->setIcon(Glyph(t.glyph, size, isHot ? QColor(0x00, 0x80, 0xFF) : plain));
        t.button->setStyleSheet(isHot ? QStringLiteral("QToolButton{background:#000000;}") : QString());
    }
    BtnVerTodos->setToolTip(showing ? LangText[9826]
                                    : LangText[9814]);
    Btn_SelectAll->setToolTip(deselects ? LangText[9827]
                                        : LangText[9815]);
    // Unlike the tool buttons, this one is restyled only when it is itself the watched control, so
    // refreshes on behalf of others leave its look alone.
    if (watched == Btn_EditExport)
        Btn_EditExport->setStyleSheet(entered ? QStringLiteral("QPushButton{color:#000000; font-weight:bold;}")
                                              : QStringLiteral("QPushButton{color:#808080;}"));
    const int advanced = TagOf(Btn_Ver_OpAvanzadas);
    // With a Tag other than 0 or 1 the icon is left as it is.
    if (advanced == 0 || advanced == 1) {
        const bool isHot = entered && watched == Btn_Ver_OpAvanzadas;
        Btn_Ver_OpAvanzadas->setIcon(Glyph(advanced == 1 ? QStringLiteral("arrow-up") : QStringLiteral("arrow-down"),
                                           QSize(16, 16), isHot ? QColor(0x00, 0x80, 0xFF) : plain));
    }
}

// Fills the values memo and the format controls for the selected clip. Folders and an empty
// selection change nothing. Size and frame rate come from the player and the duration from
// ClipInFrame and ClipOutFrame, so the clip's video and bounds must be in place before the call.
void TForm_Options::ShowClipInfo()
{
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    if (!node || !node->parent())
        return;
    const double rate = VG_ConfigMarcaAgua->PlayerFrameRate();
    // A rate below 1 means the player has no usable video; leaving here also keeps the division
    // below from running on zero.
    if (rate < 1)
        return;
    QStringList values = Memo2_InfoGneral->toPlainText().split(u'\n');
    while (values.size() < 5)
        values << QString();
    // 1. Duration: mm:ss up to an hour, hh:mm:ss beyond.
    const int seconds = int(std::lround(double(ClipOutFrame - ClipInFrame) / rate));
    // Rounded to the nearest second: frames 100 to 4600 at 25 per second make 180 seconds. Exactly
    // 3600 seconds still takes the shorter form.
    values[0] = SecondsToClockText(seconds, seconds <= 3600 ? 2 : 1);
    // 2. Size.
    values[2] = QString::number(VG_ConfigMarcaAgua->VideoWidth()) + QStringLiteral(" x ")
                + QString::number(VG_ConfigMarcaAgua->VideoHeight());
    // 3. Format buttons by the node's extension.
    const bool avi = node->text(0).right(4).toUpper() == QLatin1String(".AVI");
    (avi ? FRB_AVI : FRB_WMV)->setChecked(true);
    // Tag, caption colour and ClipOutputExt describe the same choice and must change together, as
    // they do in ApplyNodeFormat. A name ending in anything but .avi, in either case, is shown as
    // WMV.
    SetTag(Panel_Formato_REC, avi ? 3 : 1);
    SetCaptionColour(Label_Recomendado_WMV, avi ? kSilver : kRecommended);
    ClipOutputExt = avi ? QStringLiteral(".avi") : QStringLiteral(".wmv");
    // 4. The job file's last save.
    const int number = node->data(0, ItemDataRole).toInt();
    // A number below 1 counts as a clip without a saved job, as it does in ApplyNodeFormat; then,
    // or when the file does not exist, the date line is emptied so that no other clip's date
    // remains.
    const QFileInfo job(ClipJobPath(number));
    if (number >= 1 && job.isFile()) {
        const QDateTime written = job.lastModified().toLocalTime();
        values[4] = FormatDate(written.date()) + QStringLiteral("  (") + written.time().toString(QStringLiteral("hh:mm"))
                    + u')';
    } else {
        values[4].clear();
    }
    Memo2_InfoGneral->setPlainText(values.join(u'\n'));
}

// Carries the sound settings of ExportClip_TXT to the controls and the player without writing to
// the record. Call it after the record has been loaded or changed. The volume is first forced into
// 0 to 65535, the range the slider and percentage sums below rely on.
void TForm_Options::ShowClipSound()
{
    // Line 8 "0" or a volume below 1 mutes; the slider shows the volume.
    const int volume = int(qBound<qint64>(qint64(0), ClipRecordInt(ExportClip_TXT, ClipLine::Volume, 0), qint64(65535)));
    const bool sound = ClipRecordInt(ExportClip_TXT, ClipLine::Audio, 0) != 0 && volume >= 1;
    // The player gets the volume even when the clip is mute; silence is set separately at the end.
    VG_ConfigMarcaAgua->SetAudioVolume(volume);
    {
        // Keeps the slider from announcing this change as if the user had moved it. The inner
        // block ends the blocking straight after.
        const QSignalBlocker block(PosVol_Video);
        // Whole-number division: 32767 gives position 24, and volumes below 1311 give 0 although
        // sound counts as on from 1.
        PosVol_Video->setValue(volume * kVolumeLine / 65535);
    }
    // Keeps the exact volume, which the slider with its 51 positions cannot hold.
    SetTag(PosVol_Video, volume);
    PosVol_Video->setToolTip(LangText[8662].arg(qint64(volume) * 100 / 65535));
    Btn_Audio_Mute->setChecked(!sound);
    Btn_Audio_Mute->setToolTip(sound ? LangText[9828] : LangText[9829]);
    Btn_Audio_Mute->setIcon(ImageList_Btn16.Get(sound ? 88 : 89));
    PosVol_Video->setVisible(sound);
    // The line may not exist yet when this runs, hence the test.
    if (LineVol_Video)
        LineVol_Video->setVisible(sound);
    VG_ConfigMarcaAgua->SetMuteAudioRendering(!sound);
}

// Opens or closes the format block. From Tag 0 it shows both panels, sets the Tag to 1 and
// switches caption and hint to the closing text.
void TForm_Options::Btn_Ver_OpAvanzadasClick()
{
    const bool show = TagOf(Btn_Ver_OpAvanzadas) == 0;
    SetTag(Btn_Ver_OpAvanzadas, show ? 1 : 0);
    Panel2_Formato_REC->setVisible(show);
    Panel_Formato_REC->setVisible(show);
    const QString hint = show ? LangText[9823] : LangText[9822];
    Btn_Ver_OpAvanzadas->setToolTip(hint);
    Btn_Ver_OpAvanzadas->setText(hint);
    // Comes after the Tag change because the arrow's direction is read from it. Passing underMouse
    // keeps the hot colour while the pointer is still on the button.
    ExportPanelHover(Btn_Ver_OpAvanzadas, Btn_Ver_OpAvanzadas->underMouse());
}

// Gives the selected clip the extension of a format and, with save, writes that to its job. It
// does nothing unless a clip numbered 1 or higher is selected. The node is renamed only after the
// job has been saved, so the tree does not show a name the job lacks.
void TForm_Options::ApplyNodeFormat(int format, bool save)
{
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    if (!node || !node->parent() || node->data(0, ItemDataRole).toInt() < 1)
        return;
    QRadioButton *button = format == 3 ? FRB_AVI : FRB_WMV;
    const QString ext = ExtensionOfFormat(format);
    // The clip already has this format, so no job is written. Comparing four characters works
    // because each extension in kFormats is a dot and three letters.
    if (node->text(0).right(4).toUpper() == ext.toUpper()) {
        button->setChecked(true);
        return;
    }
    QString name = node->text(0);
    const int dot = name.lastIndexOf(u'.');
    // Choosing AVI turns "take.one.wmv" into "take.one.avi".
    name = (dot > 0 ? name.left(dot) : name) + ext;
    if (save) {
        // ExportClip_TXT is shared by the whole form, so the node's own clip is loaded before its
        // name line is replaced and the record saved.
        if (!LoadClipOfNode(node))
            return;
        ExportClip_TXT[ClipLine::OutputName] = name;
        if (!SaveClipOfNode(node)) {
            // The node still has its old name here, and ShowClipInfo derives button, Tag, colour
            // and extension from that name, which undoes the user's click as long as the player
            // reports a frame rate.
            ShowClipInfo();
            return;
        }
        node->setText(0, name);
    }
    // Not redundant after a click on the radio button: the "recommended" caption leads here too
    // and checks nothing by itself.
    button->setChecked(true);
    SetTag(Panel_Formato_REC, format);
    SetCaptionColour(Label_Recomendado_WMV, format == 1 ? kRecommended : kSilver);
    ClipOutputExt = ext;
}

// Runs for the WMV button and for the caption next to it.
void TForm_Options::FRB_WMVClick()
{
    ApplyNodeFormat(1, true);
}

void TForm_Options::FRB_AVIClick()
{
    ApplyNodeFormat(3, true);
}

void TForm_Options::FRB_MP4Click()
{
    ChooseUnlistedFormat(this, FRB_MP4, 2);
}

void TForm_Options::FRB_MKVClick()
{
    ChooseUnlistedFormat(this, FRB_MKV, 4);
}

void TForm_Options::FRB_FLVClick()
{
    ChooseUnlistedFormat(this, FRB_FLV, 5);
}

void TForm_Options::Btn_MultiClipClick()
{
    ShowFeatureUnavailable();
}

// Hands the selected clip to the editor: folder and file name first, then the frame bounds, then
// the switch of the form's mode, and the loading last. Folders and clips without a number of 1 or
// higher are ignored.
void TForm_Options::Btn_EditExportClick()
{
    QTreeWidgetItem *node = TV_ExportClips->currentItem();
    if (!node || !node->parent() || node->data(0, ItemDataRole).toInt() < 1)
        return;
    // Lives until the method returns, so the mode switch and the loading of the editor fall under
    // one lock.
    RedrawLockGuard lock(LockOwner(), 889, this);
    // The parent node's caption serves as the clip's destination folder.
    ClipDestinationFolder = node->parent()->text(0);
    Panel_FileNameClipVideo->setText(node->text(0));
    Panel_Path_REC_Clip->setText(ClipDestinationFolder);
    SetClipFrameBounds();
    ShowOptionsMode(10);
    // The editor's Accept saves under the clip's own number while the Tag is
    // not 0; the editor loads the record into its controls.
    SetTag(Panel_Edit_Ovelay, TagOf(Panel_Edit_Ovelay) + 1);
    // Called last, when the Tag, the mode and the name fields are already in place.
    OpenClipInEditor();
}

// Seeks to the point pressed on the gauge: pixels become a percentage, the percentage a frame
// between the clip's bounds, and the player jumps there.
void TForm_Options::Gauge_ClipVideo_PosicionMouseDown(int x)
{
    // Without a usable video there is nothing to seek in, so the gauge goes back to its start.
    if (VG_ConfigMarcaAgua->PlayerFrameRate() < 1) {
        Gauge_ClipVideo_Posicion->setValue(0);
        return;
    }
    // Leaves 3 pixels out of the width and never drops below 1, which protects the division. On a
    // gauge 203 wide, x = 50 gives 25 percent, and 26 is passed on.
    const int width = qMax(1, Gauge_ClipVideo_Posicion->width() - 3);
    const int progress = int(std::lround(x * 100.0 / width));
    const qint64 frame = ClipFrameAtPercent(ClipInFrame, ClipOutFrame, progress + 1);
    VG_ConfigMarcaAgua->SetPlayerFramePosition(frame);
    // Overlay visibility is worked out for the new frame before the overlays are redrawn; the
    // other way round they would be drawn with the state of the old position.
    UpdateOverlayVisibility(VG_ConfigMarcaAgua, frame);
    VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    UpdatePositionGauge();
}

// Sorts the events of the watched controls. Only a press on the gauge is consumed; for everything
// else it returns false, so that buttons and tabs still receive their own events.
bool TForm_Options::ExportPanelEvent(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Enter)
        for (QPushButton *tab : TabButtons())
            if (watched == tab)
                BtnMenuMouseEnter(TagOf(tab));
    if (watched == Gauge_ClipVideo_Posicion && e->type() == QEvent::MouseButtonPress) {
        // The cast is valid because the event type was tested first. The position is relative to
        // the gauge, as the seek expects.
        Gauge_ClipVideo_PosicionMouseDown(static_cast<QMouseEvent *>(e)->position().toPoint().x());
        return true;
    }
    // Must name the same controls whose looks ExportPanelHover draws; one added there also needs
    // the event filter and an entry here.
    const bool hover = watched == BtnNuevoDir || watched == Btn_MultiClip || watched == BtnVerTodos
                       || watched == Btn_SelectAll || watched == Btn_EditExport || watched == Btn_Ver_OpAvanzadas;
    if (hover && (e->type() == QEvent::Enter || e->type() == QEvent::Leave))
        ExportPanelHover(watched, e->type() == QEvent::Enter);
    return false;
}
