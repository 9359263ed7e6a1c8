#pragma once
#include <QColor>
#include <QString>

// What the whole program knows while it runs: where its data lives, who is
// signed in, the open team-season, the language, the user's options and the
// modes the windows are opened in. Window-free, so a rule that needs the data
// folder or an option reads it here rather than through a window. One object
// for the process, reached through Program().
struct ProgramState
{
    QString DataRoot;          // data folder, with a trailing "/"
    QString VideoFolder;       // user's video folder (empty = the team-season's own)
    QString ReportFolder;      // user's report folder
    QString TeamSeasonName;    // "Team [season]" of the open team-season
    unsigned SportCode = 0;    // 13 (football) once created
    QString ProductTitle;
    int LanguageIndex = 0;     // 1 Spanish, 2 English, 3 Portuguese
    QString CurrentUserName;
    QString TeamSeasonAccessKey;
    int PanelGap = 10;
    QColor AccentColor;

    // The user's options.
    quint8 PauseAfterEventOption = 1;
    quint8 PauseOnPhotoOption = 1;
    quint8 RewindToSequenceStartOption = 0;
    quint8 SearchCommentsOnlyOption = 0;
    quint8 ShowHotKeysOption = 0;
    int CallUpLimit = 18;
    int StartersTeamA = 11;
    int StartersTeamB = 11;

    // The modes the next window is opened in, set by whoever opens it.
    int OptionsPage = 0;
    int ConfigMode = 0;
    quint8 IsNewAnalysis = 0;
    int SujetosMode = 0;
    QString LastComenTecPanelPath;
};

ProgramState &Program();
