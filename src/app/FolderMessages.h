#pragma once
#include "platform/SafeNames.h"

#include <QString>

// What the user is told when the folder of a profile, team-season or rival
// cannot be made: text 9514 naming the folder, then why: the name is too
// long (9515), the folder it goes into cannot be written (9516, naming
// it), a link leads it out of the data folder (9983) or a link that leads
// nowhere stands in its way (9991); any other reason adds the system's words.
QString FolderFailureMessage(FolderFailure why, const QString &name, const QString &parent,
                             const QString &detail = QString());
