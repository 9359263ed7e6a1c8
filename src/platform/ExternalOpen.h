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

// Why an address or a document did not open.
enum class OpenFailure {
    NoAddress, // empty or not an address
    Missing,   // the document is not there
    NoProgram, // no browser, or no program for the document's type
};
using OpenFailed = std::function<void(OpenFailure)>;

// Starts opening `url`. False when it could not even start (`failed` is
// called at once). The desktop's opener may find only later that nothing
// can open it (it runs apart from the program): `failed` is called then.
bool OpenExternally(const QUrl &url, OpenFailed failed = {});

// A typed web address as it opens: nothing for an empty text or one of
// blanks only; "http://" and "https://" addresses as they are; any other
// text with "http://" before it ("www.club.es" opens as "http://www.club.es").
QUrl TypedWebAddressUrl(const QString &typed);
