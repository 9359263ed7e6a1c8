#pragma once
#include <QString>

class QUrl;

// Opens a web address or a document outside the program and, when it
// cannot be opened (now, or when the desktop's opener finds it), tells the
// user which address or document and why, and logs it.
void OpenAndTell(const QUrl &url);
