#pragma once

class QApplication;

// The program block: the splash, then the long-lived windows in order
// (main window, table store, dimming overlay, video-analysis window, reports
// window), then the message loop until the main window's exit ends it.

// Builds the splash and the long-lived windows and runs the main window's
// create handler. False when start-up could not complete; the windows are
// then already freed.
bool CreateLongLivedWindows();
// The same without the table store: what the start panel needs.
bool CreateStartWindows();
// Makes the table store (once, after the main window's create handler).
void EnsureTableStore();
// Makes the table store once the shown main window has first been painted.
void MakeTableStoreOnceShown();
// Shows the main window (maximised) on its start panel.
void ShowMainWindow();
// Frees every long-lived window, in reverse order of creation.
void FreeLongLivedWindows();

int RunLumora(QApplication &app);
