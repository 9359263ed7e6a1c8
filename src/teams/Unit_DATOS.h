#pragma once
#include "teams/TableStore.h"

#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

struct FileNotSaved;

class QComboBox;
class QLabel;
struct TeamSeasonPlace;
struct ReadFault;

// The hidden table store window: it owns the shared in-memory tables and
// text buffers for the whole run (TableStore), the default pictures every
// window falls back on, and the process-memory indicator. Never shown.
class TForm_Datos : public QWidget, public TableStore
{
    Q_OBJECT
public:
    explicit TForm_Datos(QWidget *parent = nullptr);

    // Start-up: default user options with line 1 "kk", then a working-set trim.
    void FormCreate();

    // Refills the profile list FCB_ListadoPerfilesUsuario from the users' folders.
    void RefillUserProfiles();
    // Profiles in that list (as the last refill found them).
    int UserProfileCount() const;

    // The open team-season's place from the main window's data root and TS.
    static TeamSeasonPlace CurrentPlace();

    // Loads the team-season of `team` and `season` into Memo_Temporal_Equipo
    // and the tables, and makes it the open one (TeamSeasonName, and
    // TeamSeasonAccessKey as a verifier: an old key in clear is converted in
    // memory and reaches the file with the next save). Mode 0: no file, the
    // defaults; 1: open; 2: open a copy just made of the latest season (new
    // header paths, today's dates, season records removed). A missing file
    // gives the defaults. The tables are emptied for it once its file has
    // been read. On failure: the warning box, the log line, and no value;
    // the team-season open before stays open, its tables whole.
    std::optional<TeamSeasonData> LoadTeamSeasonFile(int mode, const QString &team, const QString &season);
    // The key prompt before opening: the team-season's text read on its own
    // (the tables and Memo_Temporal_Equipo untouched), for HasAccessKey and
    // CheckAccessKey. No value when there is no readable file; for a file
    // that is there but cannot be read, `unreadable` takes what to tell the
    // user (the file and why).
    static std::optional<TeamSeasonText> ReadTeamSeasonForKeyCheck(const QString &team, const QString &season,
                                                                    QString *unreadable = nullptr);
    // What the user is told of a team-season that could not be loaded: with
    // `fault`, the file that could not be read and why.
    static QString TeamSeasonNotLoadedText(const QString &team, const QString &season,
                                           const ReadFault *fault = nullptr);

    // Writes Memo_Temporal_Equipo to the open team-season's file (skip 0;
    // any other value does nothing). False, with the reason, on failure.
    WriteResult SaveTeamSeasonFile(int skip = 0, QString *error = nullptr);
    // The same for a save the user is waiting on: on failure the reason is
    // logged under `logCode` and the user told which file could not be
    // written (the text stays as it is, for the next save); with `once`, told
    // only until a save succeeds again (saves that follow a timer).
    bool SaveTeamSeasonFileTelling(const QString &logCode, bool once = false);
    // Rival files of the open team-season (see RivalTeams.h). The files that
    // could not be written are named to the user; their rivals keep their
    // changes and marks, for the next save.
    bool LoadRivalTeamFile(const QString &name);
    int SaveModifiedRivalTeams();
    // The active user's options (see UserOptions.h). chosenByUser: the user
    // accepted new options, which replace a file that could not be read
    // (kept as ".bak"); other saves leave such a file alone. A failed save
    // gives the file and why in *failed (the options window says so itself).
    void ResetUserOptions();
    bool SaveUserOptions(bool chosenByUser = false, FileNotSaved *failed = nullptr);

    // Shows a team's crest in `image` (the default crest for an unknown team
    // or a missing file), loading a registered rival's file first when it
    // is not loaded yet; `label` (may be null) takes the short name.
    void ShowTeamCrest(const QString &team, QLabel *image, QLabel *label = nullptr);
    // A click on a competition row: while the teams dialog is open, its
    // competition panel shows the current row's name, colour (silver when
    // none), logo and level ("0", "2", "4").
    void HG_CompeticionesClick();
    // Shows a competition's logo in `image` and its colour in `panel` (may be null).
    void ShowCompetitionLogo(const QString &competition, QLabel *image, QWidget *panel = nullptr);

    QLabel *ImageEscudo_X_Defecto;
    QLabel *ImageJugador_X_Defecto;
    QLabel *ImageCompetic_X_Defecto;
    QLabel *ImageLumo_p;               // the product logo; read it only through ProductLogo()
    // The product logo every window shows while it loads: made by `make`
    // when a window first asks for it (none does on the start panel), then
    // kept in ImageLumo_p.
    void SetProductLogoMaker(std::function<QPixmap()> make);
    QPixmap ProductLogo();
    QLabel *Image_Positivo, *Image_Negativo; // action marks; the control size is a clip image's default size
    QLabel *Fondo_Diapo1;              // background of cover and section slides, stock clip cover
    // Fondo_Diapo1's picture, drawn on the first call; read it only through here.
    QPixmap SlideBackgroundPicture() const;
    // The pitch pictures of the slides: the whole pitch and two parts of it,
    // each in two orientations; a control's "Tag" is its slide-object Tag
    // (201, 202, 211 to 214).
    QLabel *Image_Camp1a, *Image_Camp1b, *Image_Camp3a, *Image_Camp3b, *Image_Camp4a, *Image_Camp4b;
    // The pitch picture control of a slide-object Tag, its picture drawn on
    // the first call (read the pictures only through here); none for
    // another Tag.
    QLabel *PitchPicture(int tag) const;
    QLabel *Image_Btn_10, *Image_Btn_11; // 40 x 40 pictures of a web and of a document favourite
    QComboBox *FCB_ListadoPerfilesUsuario;
    QComboBox *FCBFechasEquipo;

private:
    std::function<QPixmap()> m_makeProductLogo;
    // The rivals' files named as unreadable since the team-season was read.
    QSet<QString> m_unreadableRivalsTold;
};

extern TForm_Datos *Form_Datos;
