#pragma once
#include "shell/UnitTransparent.h"
#include <QDialog>

class QLabel;
class QTreeWidget;

// The user-options window. Its opener lays it out with ShowOptionsMode before
// showing it; mode 11 is the clip export panel.
class TForm_Options : public DimmedDialog
{
    Q_OBJECT
public:
    explicit TForm_Options(QWidget *parent = nullptr);

    int OptionsMode = 0;
    void ShowOptionsMode(int mode);

    // The clip export panel's tree of pending exports and its counters.
    QTreeWidget *TV_ExportClips;
    void UpdateExportClipCounters();
    // The job record being listed, and the flag set while the jobs are listed.
    QStringList ExportClip_TXT;
    bool LoadingExportClips = false;

private:
    QLabel *Label_PaginasPendientes;
};
