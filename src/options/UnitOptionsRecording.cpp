// The two recording pages of the options window: the compressors the clip
// export uses (page 3) and the presentation recording of the reports window
// (page 7), with its file-name edit and the laser-pointer choices.
#include "options/UnitOptions.h"
#include "options/UnitOptionsParts.h"

#include "app/LanguageTable.h"
#include "options/RecordingName.h"
#include "platform/ClickLabel.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/UnitInformes.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "widgets/Glyphs.h"
#include "widgets/TextFilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QFrame>

using namespace OptionsParts;

namespace {
const QColor kGreyCaption(0x80, 0x80, 0x80);
// Left margin of both pages' rows, in most widths also taken off on the right.
constexpr int kRowLeft = 20;

// Makes one row of a title and value pair: a title is dark and 22 high, a value white and 26 high.
// A title at 110 thus ends at 132, where its value row is placed. Both get the hand cursor, which
// a caller has to reset on a row that does nothing.
ClickLabel *MakeRow(QWidget *page, const char *name, int y, bool title)
{
    auto *row = MakeNamed<ClickLabel>(page, name);
    row->setGeometry(kRowLeft, y, page->width() - 2 * kRowLeft, title ? 22 : 26);
    row->setIndent(6);
    if (title)
        SetFlatLook(row, QColor(0x5A, 0x5A, 0x5A), Qt::white, QColor(0x5A, 0x5A, 0x5A));
    else
        SetFlatLook(row, Qt::white, Qt::black);
    row->setCursor(Qt::PointingHandCursor);
    return row;
}
} // namespace

// ---------------------------------------------------------------- page 3

void TForm_Options::BuildCompressorPage()
{
    QFrame *page = Panel_Op_Grabacion;
    GroupBox_Compresores = MakeNamed<QGroupBox>(page, "GroupBox_Compresores");
    GroupBox_Compresores->setTitle(LangText[9726]);
    GroupBox_Compresores->setGeometry(kRowLeft, 20, page->width() - kRowLeft - 23, 150);
    const int inset = 15;
    const int listWidth = GroupBox_Compresores->width() - 2 * inset;
    // Each entry holds the addresses of the member pointers, so the loop can create the video and
    // the audio pair alike and still store them in their own fields.
    const struct { QCheckBox **box; QComboBox **list; const char *boxName, *listName; int caption; int top; } rows[] = {
        {&FCB_UsarCompresorVideo, &FCB_ListadoCompresoresVideo, "FCB_UsarCompresorVideo", "FCB_ListadoCompresoresVideo",
         9727, 28},
        {&FCB_UsarCompresorAudio, &FCB_ListadoCompresoresAudio, "FCB_UsarCompresorAudio", "FCB_ListadoCompresoresAudio",
         9728, 88}};
    for (const auto &r : rows) {
        QCheckBox *box = *r.box = MakeNamed<QCheckBox>(GroupBox_Compresores, r.boxName);
        QComboBox *list = *r.list = MakeNamed<QComboBox>(GroupBox_Compresores, r.listName);
        box->setText(LangText[r.caption]);
        box->setGeometry(inset, r.top, listWidth, 22);
        list->setGeometry(inset, r.top + 24, listWidth, 26);
        // -1 stands for no compressor chosen yet. FillCompressorLists uses the Tag as a list
        // index, so it has to be set before the list is first filled.
        SetTag(box, -1);
        // Starts unticked with the list disabled and empty; the engine is asked for its
        // compressors only at the first tick.
        SetCompressorBox(box, list, false);
        // Ticking shows the list; a choice in it is kept in the box's Tag.
        connect(box, &QCheckBox::clicked, this, [this, box, list] { SetCompressorBox(box, list, box->isChecked()); });
        // activated comes only from a choice by the user. Filling the list changes its current
        // index too, but leaves the Tag alone.
        connect(list, &QComboBox::activated, this, [box](int index) { SetTag(box, index); });
    }

    // The clip destination rows of this page stay hidden in every mode.
    const int w = page->width() - 2 * kRowLeft;
    Panel2_Op_Grabacion = MakeNamed<QLabel>(page, "Panel2_Op_Grabacion");
    Panel2_Op_Grabacion->setText(LangText[9729]);
    Panel2_Op_Grabacion->setGeometry(kRowLeft, 200, w, 22);
    Panel_Path_REC_Clip = MakeNamed<QLabel>(page, "Panel_Path_REC_Clip");
    Panel_Path_REC_Clip->setGeometry(kRowLeft, 222, w, 26);
    Panel2_FileNameClipVideo = MakeNamed<QLabel>(page, "Panel2_FileNameClipVideo");
    Panel2_FileNameClipVideo->setText(LangText[2102]);
    Panel2_FileNameClipVideo->setGeometry(kRowLeft, 260, w, 22);
    Panel_FileNameClipVideo = MakeNamed<QLabel>(page, "Panel_FileNameClipVideo");
    Panel_FileNameClipVideo->setGeometry(kRowLeft, 282, w, 26);
}

// Keeps the tick, the caption colour and the list's state together; whoever changes one of them
// should go through here.
void TForm_Options::SetCompressorBox(QCheckBox *box, QComboBox *list, bool on)
{
    box->setChecked(on);
    SetCaptionColour(box, on ? QColor(Qt::black) : kGreyCaption);
    list->setEnabled(on);
    list->setStyleSheet(on ? QStringLiteral("QComboBox{background:white;}")
                           : QStringLiteral("QComboBox{background:%1;}").arg(kTabPageColour.name()));
    // The first tick on either box fills both lists. An empty list is asked for again at the next
    // tick, so an engine that had nothing to offer gets another chance.
    if (on && list->count() == 0)
        FillCompressorLists();
}

namespace {
// A compressor list from an engine's list, on that engine's current choice.
void FillCompressorCombo(QComboBox *combo, const QStringList &names, int current)
{
    // Clearing first lets the list be filled again without doubling its entries.
    combo->clear();
    combo->addItems(names);
    // A negative index means the engine has no choice; the combo box then stays on the entry Qt
    // picks by itself.
    if (!names.isEmpty() && current >= 0)
        combo->setCurrentIndex(current);
}
} // namespace

void TForm_Options::FillCompressorLists()
{
    // The lists are the same for every engine; the analysis window's player,
    // when there is one, gives the choice it was last given.
    const TForm_Lumo *lumo = Form_Lumo.Existing();
    // The tab's own player stands in when there is no analysis window or it has no player, so
    // there is an engine to ask in either case.
    TVideoEngine *grabber = lumo && lumo->CurrentPlayer ? lumo->CurrentPlayer : VG_ConfigMarcaAgua;
    FillCompressorCombo(FCB_ListadoCompresoresVideo, grabber->VideoCompressors(), grabber->VideoCompressor());
    FillCompressorCombo(FCB_ListadoCompresoresAudio, grabber->AudioCompressors(), grabber->AudioCompressor());
    // The Tag is the index last chosen in this window; -1 leaves the list with no current entry.
    FCB_ListadoCompresoresVideo->setCurrentIndex(TagOf(FCB_UsarCompresorVideo));
    FCB_ListadoCompresoresAudio->setCurrentIndex(TagOf(FCB_UsarCompresorAudio));
}

// ---------------------------------------------------------------- page 7

void TForm_Options::BuildRecordingPage()
{
    QFrame *page = Panel_Op_Informe_Grabacion;
    Check_Op_GE_GrabacionAudio = MakeNamed<QCheckBox>(page, "Check_Op_GE_GrabacionAudio");
    Check_Op_GE_GrabacionAudio->setText(LangText[9730]);
    Check_Op_GE_FormatoNativo = MakeNamed<QCheckBox>(page, "Check_Op_GE_FormatoNativo");
    Check_Op_GE_FormatoNativo->setText(
        LangText[9731]);
    Check_Op_GE_GrabarCursor = MakeNamed<QCheckBox>(page, "Check_Op_GE_GrabarCursor");
    Check_Op_GE_GrabarCursor->setText(LangText[9732]);
    // The boxes stand at 18, 46 and 74 and end at 98, clear of the folder title at 110.
    int y = 18;
    for (QCheckBox *box : {Check_Op_GE_GrabacionAudio, Check_Op_GE_FormatoNativo, Check_Op_GE_GrabarCursor}) {
        box->setGeometry(kRowLeft, y, page->width() - 2 * kRowLeft, 24);
        y += 28;
    }
    // The defaults of a recorder never shown here.
    Check_Op_GE_GrabacionAudio->setChecked(true);
    Check_Op_GE_FormatoNativo->setChecked(false);
    Check_Op_GE_GrabarCursor->setChecked(true);

    Panel2_Path_REC_Exposicion = MakeRow(page, "Panel2_Path_REC_Exposicion", 110, true);
    Panel2_Path_REC_Exposicion->setText(LangText[9729]);
    Panel_Path_REC_Exposicion = MakeRow(page, "Panel_Path_REC_Exposicion", 132, false);
    // Title and value both open the folder picker, so a click anywhere on the pair works.
    for (ClickLabel *row : {Panel2_Path_REC_Exposicion, Panel_Path_REC_Exposicion}) {
        row->setToolTip(LangText[9733]);
        connect(row, &ClickLabel::clicked, this, &TForm_Options::Panel_Path_REC_ExposicionClick);
    }
    Panel2_FileNameRecExposicion = MakeRow(page, "Panel2_FileNameRecExposicion", 170, true);
    Panel2_FileNameRecExposicion->setText(LangText[2102]);
    // Only the value row below opens the edit, so the title loses the hand cursor MakeRow gave it.
    Panel2_FileNameRecExposicion->setCursor(Qt::ArrowCursor);
    Panel_FileNameRecExposicion = MakeRow(page, "Panel_FileNameRecExposicion", 192, false);
    Panel_FileNameRecExposicion->setText(QStringLiteral("..."));
    connect(Panel_FileNameRecExposicion, &ClickLabel::clicked, this, &TForm_Options::Panel_FileNameRecExposicionClick);
    Edit_NameArchivoRecExposicion = MakeNamed<QLineEdit>(page, "Edit_NameArchivoRecExposicion");
    // The edit lies exactly over the name row and takes its place while a name is being typed.
    Edit_NameArchivoRecExposicion->setGeometry(Panel_FileNameRecExposicion->geometry());
    Edit_NameArchivoRecExposicion->hide();
    // The window sees the edit's events before the edit does, which it needs to take Enter for
    // itself.
    Edit_NameArchivoRecExposicion->installEventFilter(this);
    FilterTyping(Edit_NameArchivoRecExposicion);
    // textEdited is sent for typing but not for setText, so Edit_NameArchivoRecExposicionChange
    // can correct the text without calling itself. For the same reason code that sets the text
    // calls the check by hand.
    connect(Edit_NameArchivoRecExposicion, &QLineEdit::textEdited, this,
            &TForm_Options::Edit_NameArchivoRecExposicionChange);

    FlatCheckBox1 = MakeNamed<QCheckBox>(page, "FlatCheckBox1");
    FlatCheckBox1->setText(LangText[9734]);
    FlatCheckBox1->setGeometry(kRowLeft, 235, page->width() - 2 * kRowLeft, 24);

    // Laser pointer: four pointer choices, the icon on the chosen row, the
    // line sample and its width.
    Icon_PunteroLaser = MakeNamed<QLabel>(page, "Icon_PunteroLaser");
    Icon_PunteroLaser->setToolTip(LangText[9735]);
    // 272 centres the 16-pixel icon on the first choice, which starts at 268 and is 24 high;
    // FCB_Cur1Click works out the same place.
    Icon_PunteroLaser->setGeometry(kRowLeft, 272, 16, 16);
    Icon_PunteroLaser->setPixmap(Pictures().ImageList_Btn16.Get(76));
    const char *names[] = {"FCB_Cur1", "FCB_Cur2", "FCB_Cur3", "FCB_Cur4"};
    const char *glyphs[] = {"cursor-arrow", "draw-circle", "draw-cross", "draw-line"};
    QRadioButton **choices[] = {&FCB_Cur1, &FCB_Cur2, &FCB_Cur3, &FCB_Cur4};
    // The choices stand 26 pixels apart, at 268, 294, 320 and 346. As radio buttons with one
    // parent they exclude one another without a button group.
    for (int i = 0; i < 4; ++i) {
        *choices[i] = MakeNamed<QRadioButton>(page, names[i]);
        (*choices[i])->setIcon(Glyph(QLatin1String(glyphs[i]), QSize(16, 16), QColor(0xD0, 0x20, 0x20)));
        (*choices[i])->setGeometry(kRowLeft + 24, 268 + i * 26, 60, 24);
    }
    connect(FCB_Cur1, &QRadioButton::clicked, this, &TForm_Options::FCB_Cur1Click);
    Pnel_GrsosorLineaPT = MakeNamed<QFrame>(page, "Pnel_GrsosorLineaPT");
    Pnel_GrsosorLineaPT->setStyleSheet(QStringLiteral("background:red;"));
    Pnel_GrsosorLineaPT->setGeometry(kRowLeft + 100, 280, 80, 3);
    // The line sample and its width box stay hidden until FCB_Cur1Click shows them.
    Pnel_GrsosorLineaPT->hide();
    GrosorLinea = MakeNamed<QSpinBox>(page, "GrosorLinea");
    GrosorLinea->setRange(2, 9);
    GrosorLinea->setValue(3);
    GrosorLinea->setGeometry(kRowLeft + 190, 270, 50, 24);
    GrosorLinea->hide();
}

// Copies the recorder's settings into the page. With no reports window or no recorder it returns
// early, and RecordingPageLoaded is not set.
void TForm_Options::LoadRecordingPage()
{
    TVideoEngine *recorder = Form_Informe1 ? Form_Informe1->VG_Rec : nullptr;
    if (!recorder)
        return;
    Check_Op_GE_GrabacionAudio->setChecked(recorder->AudioRecording());
    Check_Op_GE_FormatoNativo->setChecked(recorder->RecordingInNativeFormat());
    Check_Op_GE_GrabarCursor->setChecked(recorder->ScreenRecordingWithCursor());
    const QString file = recorder->RecordingFileName();
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        // The full name is split over two rows, the folder with its closing slash: /videos/a.avi
        // shows as /videos/ and a.avi. CommitRecordingPage joins the rows again.
        Panel_Path_REC_Exposicion->setText(info.absolutePath() + u'/');
        Panel_FileNameRecExposicion->setText(info.fileName());
    }
    // Without a name of its own the recorder names its recordings after the
    // report being shown; the rows keep their place-holders.
    RecordingPageLoaded = true;
}

// The way back from the page to the recorder. The three boxes are written unconditionally, so the
// page has to be loaded first; otherwise the defaults from BuildRecordingPage would replace the
// recorder's settings.
void TForm_Options::CommitRecordingPage()
{
    TVideoEngine *recorder = Form_Informe1 ? Form_Informe1->VG_Rec : nullptr;
    if (!recorder)
        return;
    recorder->SetAudioRecording(Check_Op_GE_GrabacionAudio->isChecked());
    recorder->SetRecordingInNativeFormat(Check_Op_GE_FormatoNativo->isChecked());
    recorder->SetScreenRecordingWithCursor(Check_Op_GE_GrabarCursor->isChecked());
    // Only a folder and a name that make a path replace the recorder's own.
    const QString path = RecordingPathFromRows(Panel_Path_REC_Exposicion->text(), Panel_FileNameRecExposicion->text());
    // An empty path means the rows do not make one, for example while they still hold their
    // place-holders, and the recorder keeps its name.
    if (!path.isEmpty())
        recorder->SetRecordingFileName(path);
}

void TForm_Options::Panel_Path_REC_ExposicionClick()
{
    // The picker opens on the row's folder, else on the recorder's while the
    // analysis window has a player.
    QString folder = Panel_Path_REC_Exposicion->text();
    // A window not made yet has neither a recording nor a player.
    const TForm_Informe1 *reports = Form_Informe1.Existing();
    const TForm_Lumo *lumo = Form_Lumo.Existing();
    TVideoEngine *recorder = reports ? reports->VG_Rec : nullptr;
    // The recorder's folder is used only if the row names no existing folder and the recorder has
    // a file name. If any of these conditions fails, the picker is given the row's text as it
    // stands.
    if (!QFileInfo(folder).isDir() && recorder && lumo && lumo->CurrentPlayer
        && !recorder->RecordingFileName().isEmpty())
        folder = QFileInfo(recorder->RecordingFileName()).absolutePath();
    ShowDirectorySelector(200, Panel_Path_REC_Exposicion, folder);
}

void TForm_Options::Panel_FileNameRecExposicionClick()
{
    // A second click while the edit is open must not go on: the row is empty by then, and
    // m_recordingRowBefore would lose the earlier name.
    if (Edit_NameArchivoRecExposicion->isVisible())
        return;
    // Saved before the row is cleared, because LeaveRecordingNameEdit needs the earlier text to
    // work out the row's new one.
    m_recordingRowBefore = Panel_FileNameRecExposicion->text();
    Edit_NameArchivoRecExposicion->setText(RecordingNameForEdit(m_recordingRowBefore));
    Panel_FileNameRecExposicion->clear();
    Edit_NameArchivoRecExposicion->show();
    Edit_NameArchivoRecExposicion->raise();
    Edit_NameArchivoRecExposicion->setFocus();
    Edit_NameArchivoRecExposicion->selectAll();
    // setText above sends no textEdited, so the first check of the name, which also sets the
    // Accept button, is made here.
    Edit_NameArchivoRecExposicionChange();
}

void TForm_Options::Edit_NameArchivoRecExposicionChange()
{
    const QString text = Edit_NameArchivoRecExposicion->text();
    const QString cleaned = CleanRecordingNameEdit(text);
    // The text is put back only if cleaning changed it, since setText moves the cursor to the end
    // and would disturb typing in the middle of a name.
    if (cleaned != text)
        Edit_NameArchivoRecExposicion->setText(cleaned);
    // Accept follows the cleaned name at each keystroke, so an unusable name cannot be accepted
    // while the edit is open.
    SetAcceptEnabled(RecordingNameUsable(cleaned));
}

// Enter in the name edit acts as Accept. It returns true for Enter even when the name is unusable,
// so the key counts as handled and goes no further; other keys return false.
bool TForm_Options::RecordingNameKey(QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter)
        return false;
    if (RecordingNameUsable(Edit_NameArchivoRecExposicion->text()) && BitBtnAceptarO->isEnabled()) {
        // Leaving the field first puts the name into the row Accept reads.
        BitBtnAceptarO->setFocus();
        // Does nothing if the change of focus has already closed the edit, because a hidden edit
        // makes it return at once.
        LeaveRecordingNameEdit();
        BitBtnAceptarOClick();
    }
    return true;
}

// Closes the edit and puts the name back into the row, worked out from the typed text and the
// row's earlier text.
void TForm_Options::LeaveRecordingNameEdit()
{
    // Without this test a call with the edit closed would overwrite the row with what was left in
    // the edit.
    if (!Edit_NameArchivoRecExposicion->isVisible())
        return;
    Panel_FileNameRecExposicion->setText(
        RecordingRowFromEdit(Edit_NameArchivoRecExposicion->text(), m_recordingRowBefore));
    Edit_NameArchivoRecExposicion->hide();
    // The edit may have disabled Accept over an unusable name. Once it is closed that check no
    // longer applies, and the button has to be freed here.
    SetAcceptEnabled(true);
}

void TForm_Options::SetAcceptEnabled(bool enabled)
{
    BitBtnAceptarO->setEnabled(enabled);
    QPalette p = BitBtnAceptarO->palette();
    // The caption colour is set for each state separately, as a palette keeps its active, inactive
    // and disabled groups apart; setting one alone would leave the others in their old colour.
    p.setColor(QPalette::Active, QPalette::ButtonText, kNavy);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, kNavy);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, kSilver);
    BitBtnAceptarO->setPalette(p);
}

void TForm_Options::FCB_Cur1Click()
{
    // Centres the icon on the choice's height: 268 + (24 - 16) / 2 = 272.
    Icon_PunteroLaser->move(Icon_PunteroLaser->x(), FCB_Cur1->y() + (FCB_Cur1->height() - Icon_PunteroLaser->height()) / 2);
    bool ok = false;
    // The size test has to come before at(), which must not be given an index past the end of the
    // list.
    const int width = Form_Datos && Form_Datos->UserOptions_TXT.size() > UserOptionLine::LaserWidth
        ? Form_Datos->UserOptions_TXT.at(UserOptionLine::LaserWidth).toInt(&ok)
        : 0;
    // The sample is as high as the stored width, so 5 gives a 5-pixel line. No user data, a
    // missing line, text that is no number, or a value below 1 all fall back to 3.
    Pnel_GrsosorLineaPT->resize(Pnel_GrsosorLineaPT->width(), ok && width >= 1 ? width : 3);
    Pnel_GrsosorLineaPT->show();
    GrosorLinea->show();
}
