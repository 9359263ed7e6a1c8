#pragma once
#include <QString>
#include <QUrl>

#include <functional>

// Opening a web address or a document outside the program: the desktop's
// browser, or the application the file's type belongs to. Tests answer
// through a responder instead of starting anything, as they answer message
// boxes and dialogs.
using ExternalOpenResponder = std::function<bool(const QUrl &)>;
void SetExternalOpenResponder(ExternalOpenResponder responder);
// False for an empty or invalid address, or when nothing could open it.
bool OpenExternally(const QUrl &url);

// A typed web address as it opens: nothing for an empty text or one of
// blanks only; "http://" and "https://" addresses as they are; any other
// text with "http://" before it ("www.club.es" opens as "http://www.club.es").
QUrl TypedWebAddressUrl(const QString &typed);
