#include "teams/SquadRules.h"

#include <gtest/gtest.h>

TEST(SquadRules, AgeInWholeYearsUpToToday)
{
    const struct { const char *birth; QDate today; int age; } cases[] = {
        {"29/02/2000", QDate(2024, 2, 28), 23}, // the day before a leap-day birthday
        {"29/02/2000", QDate(2024, 2, 29), 24},
        {"29/02/2000", QDate(2023, 3, 1), 23},  // no 29 February that year: 1 March is past it
        {"29/02/2000", QDate(2024, 3, 1), 24},
        {"15/06/1990", QDate(2026, 6, 14), 35},
        {"15/06/1990", QDate(2026, 6, 15), 36},
        {"1/7/2010", QDate(2026, 12, 12), 16},
        {"12/12/2026", QDate(2026, 12, 12), 0},  // born today
        {"13/12/2026", QDate(2026, 12, 12), 0},  // not born yet
        {"01/01/2030", QDate(2026, 12, 12), 0},
        {"15/01/1900", QDate(2026, 12, 12), 0},  // the value that stands for no date
        {"", QDate(2026, 12, 12), 0},
        {"31/02/2000", QDate(2026, 12, 12), 0},
        {"2000-01-01", QDate(2026, 12, 12), 0},
        {"ayer", QDate(2026, 12, 12), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AgeFromBirthDate(c.birth, c.today), c.age) << c.birth << " on " << c.today.toString(Qt::ISODate).toStdString();
}
