#include "teams/Unit_DATOS.h"

#include "shell/Calend.h"

#include <QDir>

TForm_Datos *Form_Datos = nullptr;

TForm_Datos::TForm_Datos(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Datos"));
}

void TForm_Datos::ClearTablesForSignIn()
{
    // The tables arrive with the table store; until then there is nothing to clear.
}

void TForm_Datos::RefillUserProfiles()
{
    // The profile list arrives with the sign-in dialog.
}

int TForm_Datos::UserProfileCount() const
{
    if (!Form2)
        return 0;
    static const QStringList shared = {QStringLiteral("Var"), QStringLiteral("TechComments"),
                                       QStringLiteral("Templates"), QStringLiteral("Tmp_REC")};
    int count = 0;
    for (const QString &name : QDir(Form2->DataRoot + QStringLiteral("Users")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!shared.contains(name, Qt::CaseInsensitive))
            ++count;
    return count;
}
