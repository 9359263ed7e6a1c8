#pragma once

class QWidget;

// How an editor's text is guarded against what the data files cannot hold:
// set by the text filters (widgets/TextFilters.h), or by TakesAnyText; read
// by the check that no editor of any window is left unguarded.
enum class TextGuard { None, DataFile, AnyText };

void SetTextGuard(QWidget *editor, TextGuard guard);

// An editor whose text is never written in the data files' code page (slide
// texts, kept as UTF-8; a search; an access key, kept as its hash): it takes
// every character, on purpose.
void TakesAnyText(QWidget *editor);

// An editor's own guard; an editor opened in place answers for its list, a
// combo box's line edit for its box.
TextGuard GuardOf(const QWidget *editor);
