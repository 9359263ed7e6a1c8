/*
 * Holds the open team-season in memory, moves it between the shared tables, its buffered text and
 * the files on disk, and supplies the fallback pictures other windows show. A load reads the file
 * into a local text first, and only then empties the tables, takes the text over and parses it
 * back into them. A save writes that same text to the place CurrentPlace derives from the program
 * state, so the state must name the right team-season before a save or a rival load runs. The file
 * work itself is done by free functions, several of the same name as a member, and the members add
 * the logging and the messages to the user. Pictures live in the pixmaps of child labels, where a
 * null pixmap can mean "not drawn yet".
 */
#include "teams/Unit_DATOS.h"
#include "teams/UnitSujetos.h"

#include "platform/MessageBoxes.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "widgets/Glyphs.h"
#include "widgets/PictureControls.h"
#include "widgets/SaveFailures.h"
#include "platform/SystemHelpers.h"
#include "teams/PitchDrawings.h"
#include "teams/RivalTeams.h"
#include "teams/UserOptions.h"

#include <QApplication>
#include <QRadioButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

// Starts out null, so code that may run before the window exists has to test it, as
// Btn_EquipoPropioClick does.
TForm_Datos *Form_Datos = nullptr;

namespace {

// Plain placeholder pictures: a grey shield, a head and shoulders, a cup.
QPixmap DefaultPicture(int kind)
{
    QPixmap pix(64, 64);
    // A new QPixmap holds undefined pixels, so it is cleared first; transparent lets the
    // background show around the shape.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.setBrush(QColor(0xDD, 0xDD, 0xDD));
    // Kind 0 is the shield and 1 the head and shoulders; any other value ends in the cup, so an
    // unknown kind still gives a picture.
    if (kind == 0) {
        QPainterPath shield;
        shield.moveTo(8, 6);
        shield.lineTo(56, 6);
        shield.lineTo(56, 30);
        // The two curves mirror each other about x = 32: from (56, 30) down to the tip at (32,
        // 60), then up again to (8, 30).
        shield.quadTo(56, 50, 32, 60);
        shield.quadTo(8, 50, 8, 30);
        shield.closeSubpath();
        p.drawPath(shield);
    } else if (kind == 1) {
        p.drawEllipse(QRectF(20, 6, 24, 24));
        p.drawRoundedRect(QRectF(10, 34, 44, 26), 10, 10);
    } else {
        p.drawRoundedRect(QRectF(16, 6, 32, 30), 6, 6);
        p.drawRect(QRectF(28, 36, 8, 12));
        p.drawRect(QRectF(18, 48, 28, 8));
    }
    return pix;
}

// The stock slide and clip-cover background: a light field, whiter at the
// top, with the faint lines of a pitch and a band along the foot. Covers put
// their dates and names straight on it in black, grey or green, and section
// titles in grey on silver, so it stays light enough for all of them to read.
QPixmap DefaultSlideBackground()
{
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, image.height());
    field.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    field.setColorAt(1, QColor(0xE6, 0xEC, 0xF2));
    // The gradient covers the whole image, which is why the undefined pixels of a new QImage need
    // no separate clearing here.
    p.fillRect(image.rect(), field);
    // The fourth value is the alpha: 36 of 255, about 14 percent, which keeps the blue lines
    // faint.
    p.setPen(QPen(QColor(0x1E, 0x4A, 0x8C, 36), 4));
    p.setBrush(Qt::NoBrush);
    // The pitch spans x 112 to 912 and y 104 to 624, so its centre is (512, 364). The halfway
    // line, the circle and the two 120 x 240 boxes are all placed from that centre and those
    // edges; moving one means moving the others.
    p.drawRect(QRect(112, 104, 800, 520));
    p.drawLine(512, 104, 512, 624);
    p.drawEllipse(QPoint(512, 364), 90, 90);
    p.drawRect(QRect(112, 244, 120, 240));
    p.drawRect(QRect(792, 244, 120, 240));
    // The band fills the last 60 rows (768 - 60 = 708), and the darker 3-pixel rule sits directly
    // above it, from 705.
    p.fillRect(QRect(0, 708, image.width(), 60), QColor(0xE2, 0xE9, 0xF1));
    p.fillRect(QRect(0, 705, image.width(), 3), QColor(0xC9, 0xD6, 0xE4));
    p.end();
    return QPixmap::fromImage(image);
}

// The positive- and negative-action marks clips may show: a green disc with
// a plus, a red one with a minus, on white.
QPixmap ActionMark(bool positive)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(positive ? QColor(0x2E, 0x9E, 0x3E) : QColor(0xD0, 0x30, 0x30));
    p.drawEllipse(QRectF(3, 3, 58, 58));
    // With the white pen still on, its width of 3 would thicken each bar by 1.5 on every side.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // This bar, centred on (32, 32), is the minus by itself; an upright of the same size across it
    // makes the plus.
    p.drawRect(QRectF(16, 28, 32, 8));
    if (positive)
        p.drawRect(QRectF(28, 16, 8, 32));
    p.end();
    return QPixmap::fromImage(image);
}

// Makes a child label used as a named holder for a picture. The parent owns and deletes it, so
// callers keep a bare pointer and must not delete it.
QLabel *HiddenLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TForm_Datos::TForm_Datos(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Datos"));
    ImageEscudo_X_Defecto = HiddenLabel(this, "ImageEscudo_X_Defecto");
    ImageEscudo_X_Defecto->setPixmap(DefaultPicture(0));
    ImageEscudo_X_Defecto->setToolTip(LangText[9786]);
    ImageJugador_X_Defecto = HiddenLabel(this, "ImageJugador_X_Defecto");
    ImageJugador_X_Defecto->setPixmap(DefaultPicture(1));
    ImageCompetic_X_Defecto = HiddenLabel(this, "ImageCompetic_X_Defecto");
    ImageCompetic_X_Defecto->setPixmap(DefaultPicture(2));
    // Left without a picture: ProductLogo makes it at the first request.
    ImageLumo_p = HiddenLabel(this, "ImageLumo_p");
    // The marks' control size is a clip record's default image size.
    Image_Positivo = HiddenLabel(this, "Image_Positivo");
    Image_Positivo->setPixmap(ActionMark(true));
    Image_Positivo->resize(64, 64);
    Image_Negativo = HiddenLabel(this, "Image_Negativo");
    Image_Negativo->setPixmap(ActionMark(false));
    Image_Negativo->resize(64, 64);
    // The slide background and the pitch pictures are drawn when first
    // asked for (SlideBackgroundPicture, PitchPicture): a start that never
    // opens a slide or a drawing does not hold them.
    Fondo_Diapo1 = HiddenLabel(this, "Fondo_Diapo1");
    // Each entry holds the address of the member pointer, so the loop can set the member itself.
    // The tag becomes the "Tag" property that PitchPicture searches by.
    const struct {
        QLabel **label;
        const char *name;
        int tag;
    } pitches[] = {
        {&Image_Camp1a, "Image_Camp1a", 201}, {&Image_Camp1b, "Image_Camp1b", 202},
        {&Image_Camp3a, "Image_Camp3a", 211}, {&Image_Camp3b, "Image_Camp3b", 212},
        {&Image_Camp4a, "Image_Camp4a", 213}, {&Image_Camp4b, "Image_Camp4b", 214},
    };
    for (const auto &pitch : pitches) {
        *pitch.label = HiddenLabel(this, pitch.name);
        (*pitch.label)->setProperty("Tag", pitch.tag);
    }
    Image_Btn_10 = HiddenLabel(this, "Image_Btn_10");
    Image_Btn_10->setPixmap(Glyph(QStringLiteral("globe"), QSize(40, 40), QColor(0x1E, 0x6F, 0xC8)));
    Image_Btn_10->resize(40, 40);
    Image_Btn_11 = HiddenLabel(this, "Image_Btn_11");
    Image_Btn_11->setPixmap(Glyph(QStringLiteral("document-edit"), QSize(40, 40), QColor(0x5A, 0x5F, 0x66)));
    Image_Btn_11->resize(40, 40);
    // Starts empty, so UserProfileCount gives 0 until the list is filled.
    FCB_ListadoPerfilesUsuario = new QComboBox(this);
    FCB_ListadoPerfilesUsuario->setObjectName(QStringLiteral("FCB_ListadoPerfilesUsuario"));
    FCBFechasEquipo = new QComboBox(this);
    FCBFechasEquipo->setObjectName(QStringLiteral("FCBFechasEquipo"));
}

void TForm_Datos::SetProductLogoMaker(std::function<QPixmap()> make)
{
    m_makeProductLogo = std::move(make);
    // Dropping the kept picture makes the next ProductLogo call use the new maker; otherwise a
    // logo made by an earlier one would stay.
    ImageLumo_p->setPixmap(QPixmap());
}

// The label's pixmap is the cache. Without a maker the result is a null pixmap, and a maker that
// returns a null one is run again at the next call.
QPixmap TForm_Datos::ProductLogo()
{
    if (ImageLumo_p->pixmap().isNull() && m_makeProductLogo)
        ImageLumo_p->setPixmap(m_makeProductLogo());
    return ImageLumo_p->pixmap();
}

void TForm_Datos::FormCreate()
{
    try {
        ResetUserOptions();
        // The defaults must be in the list before this line, since an indexed write needs the
        // entry to exist.
        UserOptions_TXT[UserOptionLine::CreatedMark] = QStringLiteral("kk");
        TrimWorkingSet();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFDT2993 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_Datos::RefillUserProfiles()
{
    const QStringList profiles = ListUserProfiles(Program().DataRoot);
    // Clearing keeps a second refill from doubling the entries. It also drops the selection, after
    // which Qt makes the first added profile the current one.
    FCB_ListadoPerfilesUsuario->clear();
    FCB_ListadoPerfilesUsuario->addItems(profiles);
}

int TForm_Datos::UserProfileCount() const
{
    return FCB_ListadoPerfilesUsuario->count();
}

// Built anew from the program state at each call, so it follows a change of TeamSeasonName at
// once. The result can be invalid when no team-season is open, so saves check IsValid first.
TeamSeasonPlace TForm_Datos::CurrentPlace()
{
    return {Program().DataRoot, Program().TeamSeasonName, TeamSeasonPlace::TeamOf(Program().TeamSeasonName)};
}

// Apart from saving the desk, nothing shared changes until the file has been read; a failure up to
// then is thrown to the catch, which leads to the log line, the message and the empty result. A
// missing file is no failure: the parser then gets an empty text and gives the defaults.
std::optional<TeamSeasonData> TForm_Datos::LoadTeamSeasonFile(int mode, const QString &team, const QString &season)
{
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
    QString why;
    ReadFault fault;
    // Set only where the reader refused the file. For an invalid name or another exception `fault`
    // holds nothing to tell, so the message leaves it out.
    bool unreadable = false;
    // The desk about to be rebuilt goes into the team-season it shows first.
    SaveDeskSections();
    try {
        if (!place.IsValid())
            throw std::runtime_error("invalid team or season name");
        // Read before anything changes: a file that cannot be read leaves the
        // team-season that is open as it was, and nothing is offered to be
        // saved under the name of one that was never read.
        TeamSeasonText read;
        // Becomes 1 once a file has been read. Mode 1 with no file on disk therefore parses as 0,
        // the defaults, while mode 2 with a file parses as 1, like a normal opening.
        int parseMode = 0;
        if (mode != 0 && QFileInfo(place.FilePath()).isFile()) {
            if (!ReadTeamSeasonFile(place.FilePath(), &read, &why, &fault)) {
                unreadable = true;
                throw std::runtime_error(why.toStdString());
            }
            // The copy is adjusted in the local text before it is parsed, so the text and the
            // tables agree on its new header.
            if (mode == 2) {
                const QString today = FormatDate(QDate::currentDate());
                ApplySeasonCopy(read, place, today, today);
            }
            UpgradeAccessKey(read);
            parseMode = 1;
        }
        // Only now, with the new one read, do the tables let the open
        // team-season go.
        ClearTablesForSignIn();
        // Emptied so that an unreadable rival file is told of again after this load, even if the
        // same team-season is reopened.
        m_unreadableRivalsTold.clear();
        Memo_Temporal_Equipo = std::move(read);
        MemoTemporal_ED.clear();
        // From here on CurrentPlace names the new team-season; anything belonging to the old one
        // has to be saved before this line, as the desk is above.
        Program().TeamSeasonName = place.teamSeason;
        const TeamSeasonData data = ParseTeamSeasonData(Memo_Temporal_Equipo, parseMode, *this, place);
        // The desk's tiles follow the text: its records, or none for a new one.
        if (parseMode == 1)
            ShowDeskTiles(&data.notes, &data.links);
        else
            ShowDeskTiles(nullptr, nullptr);
        Program().TeamSeasonAccessKey = data.accessKey;
        return data;
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    }
    WriteLog(QStringLiteral("Exception: RECU3328 ") + why);
    ShowMessage(MsgIcon::Warning, TeamSeasonNotLoadedText(team, season, unreadable ? &fault : nullptr),
                LangText[1006]);
    return std::nullopt;
}

QString TForm_Datos::TeamSeasonNotLoadedText(const QString &team, const QString &season, const ReadFault *fault)
{
    // The two-argument arg fills both markers in one pass, so a team name that itself contains
    // "%2" is not replaced by the season.
    QString text = LangText[9517].arg(team, season);
    if (fault) {
        // The place is built from the names given, not from CurrentPlace, because the team-season
        // that failed to load is not the open one.
        const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
        text += QStringLiteral("\n\n")
                + LangText[9950].arg(QDir::toNativeSeparators(place.FilePath()), RefusedFileText(*fault));
    }
    return text;
}

// An empty result has two causes, told apart only by `unreadable`: it is filled when the file was
// refused and left untouched when the name is invalid or there is no file. The caller should pass
// an empty string to see the difference.
std::optional<TeamSeasonText> TForm_Datos::ReadTeamSeasonForKeyCheck(const QString &team, const QString &season,
                                                                     QString *unreadable)
{
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, team, season);
    TeamSeasonText text;
    if (!place.IsValid() || !QFileInfo(place.FilePath()).isFile())
        return std::nullopt;
    QString why;
    ReadFault fault;
    if (!ReadTeamSeasonFile(place.FilePath(), &text, &why, &fault)) {
        WriteLog(QStringLiteral("Exception: RECU3328 ") + why);
        if (unreadable)
            *unreadable = TeamSeasonNotLoadedText(team, season, &fault);
        return std::nullopt;
    }
    return text;
}

WriteResult TForm_Datos::SaveTeamSeasonFile(int skip, QString *error)
{
    if (skip != 0)
        return {};
    const TeamSeasonPlace place = CurrentPlace();
    if (!place.IsValid()) {
        if (error)
            *error = QStringLiteral("invalid team or season name");
        return NotWritten(QStringLiteral("invalid team or season name"));
    }
    MemoTemporal_ED.clear();
    // The leading :: is needed: inside the class the plain name finds this member and hides the
    // free function.
    const WriteResult written = ::SaveTeamSeasonFile(Memo_Temporal_Equipo, place.FilePath(), error);
    // Taken from the text after the write, whether or not it succeeded, so the program state
    // matches the key held in memory.
    Program().TeamSeasonAccessKey = Memo_Temporal_Equipo.Header(TeamTags::LUMOS);
    return written;
}

bool TForm_Datos::SaveTeamSeasonFileTelling(const QString &logCode, bool once)
{
    QString why;
    const QString path = CurrentPlace().FilePath();
    const WriteResult written = SaveTeamSeasonFile(0, &why);
    if (written) {
        // A success is reported too, so that under `once` a later failure of the same file is told
        // again.
        FileSavedAgain(path);
        return true;
    }
    WriteLog(QStringLiteral("Exception: ") + logCode + u' ' + why);
    if (once)
        TellFileNotSavedOnce(FileNotSaved(path, written));
    else
        TellFilesNotSaved({FileNotSaved(path, written)});
    return false;
}

// Returns false both for a rival without a file and for one whose file cannot be read; only the
// second is shown to the user, once per path.
bool TForm_Datos::LoadRivalTeamFile(const QString &name)
{
    const TeamSeasonPlace place = CurrentPlace();
    QString why;
    ReadFault fault;
    if (::LoadRivalTeamFile(name, *this, place, &why, &fault))
        return true;
    // A rival's file that is there but cannot be read (damaged, cut short,
    // emptied, of another kind) is named, with why, the first time it is
    // met after the sign-in: the analysis or the page goes on without it,
    // and the file stays as it is.
    const QString path = place.IsValid() && !name.isEmpty() ? place.RivalFilePath(name) : QString();
    if (!path.isEmpty() && QFileInfo(path).isFile() && !m_unreadableRivalsTold.contains(path)) {
        // Noted before the box opens, so a further request for this rival while it is showing does
        // not raise a second one.
        m_unreadableRivalsTold.insert(path);
        ShowMessage(MsgIcon::Warning,
                    LangText[9950].arg(QDir::toNativeSeparators(path), RefusedFileText(fault)) + QStringLiteral("\n\n")
                        + LangText[9951].arg(u'"' + name + u'"'),
                    LangText[1006]);
    }
    return false;
}

int TForm_Datos::SaveModifiedRivalTeams()
{
    const TeamSeasonPlace place = CurrentPlace();
    // With no team-season open the rows belong to none: nowhere to write them.
    if (!place.IsValid())
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<FileNotSaved> failures;
    QList<UnreadableRival> unreadable;
    const int written = ::SaveModifiedRivalTeams(*this, place, &failures, &unreadable);
    // Qt stacks override cursors, so each set needs its own restore. It comes before the messages
    // so that they appear with the normal pointer.
    QApplication::restoreOverrideCursor();
    TellFilesNotSaved(failures);
    // Changes that no later save will write either: said for what they are.
    for (const UnreadableRival &rival : unreadable)
        ShowMessage(MsgIcon::Warning,
                    LangText[9950].arg(QDir::toNativeSeparators(place.RivalFilePath(rival.name)),
                                       RefusedFileText(rival.fault))
                        + QStringLiteral("\n\n") + LangText[9955].arg(u'"' + rival.name + u'"'),
                    LangText[1014]);
    // The count does not say whether everything was written; CommitRivals asks
    // RivalChangesUnwritten for that.
    return written;
}

void TForm_Datos::ResetUserOptions()
{
    ::ResetUserOptions(UserOptions_TXT, Program().LanguageIndex);
}

// A failure is logged in every case, handed over in `failed` if the caller asked for it, and shown
// here only for saves the user did not request. With chosenByUser false and `kept` set, for
// example, the caller gets false and no message appears.
bool TForm_Datos::SaveUserOptions(bool chosenByUser, FileNotSaved *failed)
{
    QString why;
    bool kept = false;
    const QString path = UserOptionsPath(Program().DataRoot, Program().CurrentUserName);
    const WriteResult written = ::SaveUserOptions(UserOptions_TXT, Program().DataRoot, Program().CurrentUserName,
                                                  &why, chosenByUser, &kept);
    if (written) {
        FileSavedAgain(path);
        return true;
    }
    WriteLog(QStringLiteral("Exception: SELU8472 ") + why);
    if (failed)
        *failed = FileNotSaved(path.isEmpty() ? Program().CurrentUserName : path, written);
    // The options window says so itself; the saves that follow the user's
    // work (last team, calendar, analysis) name the file once. A file kept
    // because it could not be read was already told of at sign-in.
    if (!chosenByUser && !kept && !path.isEmpty())
        TellFileNotSavedOnce(FileNotSaved(path, written));
    return false;
}

// Selects the team's row in HG_Equipos as a side effect. With a null `image` the call still does
// that, and still loads the rival's file, before it returns.
void TForm_Datos::ShowTeamCrest(const QString &team, QLabel *image, QLabel *label)
{
    int row = -1;
    if (!team.isEmpty()) {
        // Trying the current row first spares the search and keeps the selection when several rows
        // carry the same name.
        row = HG_Equipos.Cell(TeamName, HG_Equipos.CurrentRow()) == team ? HG_Equipos.CurrentRow()
                                                                        : HG_Equipos.FindRow(TeamName, team);
        if (row >= 0)
            HG_Equipos.SetCurrentRow(row);
    }
    if (row >= 0 && HG_Equipos.Cell(TeamLoaded, row).isEmpty()) {
        LoadRivalTeamFile(team);
        // Selected again in case loading the file moved the current row. The crest is read only
        // after this, since the load may have supplied it.
        HG_Equipos.SetCurrentRow(row);
    }
    const QString crest = row >= 0 ? HG_Equipos.Cell(TeamCrest, row) : QString();
    if (!image)
        return;
    if (crest.isEmpty() || !QFileInfo(crest).isFile()) {
        image->setPixmap(ImageEscudo_X_Defecto->pixmap());
        image->setToolTip(LangText[9786]);
        // -1 is Qt's default: the time a tooltip stays up then depends on the length of its text.
        image->setToolTipDuration(-1);
        if (label)
            label->clear();
        return;
    }
    LoadImageFile(crest, image);
    image->setToolTip(QString());
    if (label)
        label->setText(HG_Equipos.Cell(TeamShortName, row));
}

// Puts the default logo and silver in place first and then replaces what the table can supply, so
// each early return leaves a complete neutral display. Columns used here are 1 for the name, 2 for
// the colour and 3 for the logo file.
void TForm_Datos::ShowCompetitionLogo(const QString &competition, QLabel *image, QWidget *panel)
{
    if (!image)
        return;
    image->setPixmap(ImageCompetic_X_Defecto->pixmap());
    const auto paint = [panel](const QColor &colour) {
        if (panel)
            panel->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    };
    paint(TextToQColor(u"clSilver"));
    if (competition.isEmpty())
        return;
    const int row = HG_Competiciones.FindRow(1, competition);
    if (row < 0)
        return;
    const QString logo = HG_Competiciones.Cell(3, row);
    if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
        LoadImageFile(logo, image);
        image->setToolTip(competition);
    }
    // Outside the logo test, so a competition without a usable picture file still shows its own
    // colour.
    paint(TextToQColor(HG_Competiciones.Cell(2, row), TextToQColor(u"clSilver")));
}

// Also called directly, by Btn_EquipoPropioClick after it selects row 0, so it works from the
// current row and not from a mouse event. An empty row leaves the panel as it was.
void TForm_Datos::HG_CompeticionesClick()
{
    if (!FormSujetos)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int row = HG_Competiciones.CurrentRow();
    const QString name = HG_Competiciones.Cell(1, row);
    if (!name.isEmpty()) {
        FormSujetos->Label_TipoCompetic->setText(name);
        ShowCompetitionLogo(name, FormSujetos->Image_Icon, FormSujetos->Competicion_Color);
        bool number = false;
        const int level = HG_Competiciones.Cell(4, row).toInt(&number);
        // Text that is not a number counts as level 0: an empty cell checks FRB_Local and "4"
        // checks FRB_Internacional. Another number, such as "3", leaves the buttons unchanged.
        switch (number ? level : 0) {
        case 0:
            FormSujetos->FRB_Local->setChecked(true);
            break;
        case 2:
            FormSujetos->FRB_Nacional->setChecked(true);
            break;
        case 4:
            FormSujetos->FRB_Internacional->setChecked(true);
            break;
        default:
            break;
        }
    }
    QApplication::restoreOverrideCursor();
}

// Callers must allow for null, the result for a tag none of the six labels carries. The method can
// be const although it draws, because it changes the label and not the pointer to it.
QLabel *TForm_Datos::PitchPicture(int tag) const
{
    for (QLabel *picture : {Image_Camp1a, Image_Camp1b, Image_Camp3a, Image_Camp3b, Image_Camp4a, Image_Camp4b})
        if (picture->property("Tag").toInt() == tag) {
            if (picture->pixmap().isNull())
                picture->setPixmap(QPixmap::fromImage(::PitchPicture(tag)));
            return picture;
        }
    return nullptr;
}

// Returns a QPixmap by value; Qt shares its data until one side is changed, so painting on the
// result does not alter the kept background.
QPixmap TForm_Datos::SlideBackgroundPicture() const
{
    if (Fondo_Diapo1->pixmap().isNull())
        Fondo_Diapo1->setPixmap(DefaultSlideBackground());
    return Fondo_Diapo1->pixmap();
}
