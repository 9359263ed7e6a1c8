#include "teams/SquadRules.h"

#include "formats/Formats.h"

int AgeFromBirthDate(const QString &text, QDate today)
{
    const QDate birth = ParseDate(text);
    if (!birth.isValid() || birth == QDate(1900, 1, 15) || birth > today)
        return 0;
    int age = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return age;
}
