/*
 * Opens a URL outside the program and turns a failure into one localized text that goes to both
 * the log and a warning box.
 */
#include "widgets/OpenOutside.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ExternalOpen.h"
#include "platform/MessageBoxes.h"

#include <QUrl>

void OpenAndTell(const QUrl &url)
{
    const bool document = url.isLocalFile();
    const QString shown =
        u'"' + (document ? url.toLocalFile() : url.toDisplayString()) + u'"';
    // The callback may run after this function has returned, so it holds its own copies and not
    // the caller's url.
    OpenExternally(url, [document, shown](OpenFailure why) {
        QString text;
        switch (why) {
        case OpenFailure::NoAddress: text = LangText[9904]; break;
        case OpenFailure::Missing: text = LangText[9903].arg(shown); break;
        case OpenFailure::NoProgram: text = LangText[document ? 9902 : 9901].arg(shown); break;
        }
        WriteLog(QStringLiteral("Exception: OPEN1220 ") + text);
        ShowMessage(MsgIcon::Warning, text, LangText[1014]);
    });
}
