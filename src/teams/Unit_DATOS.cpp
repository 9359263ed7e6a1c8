#include "teams/Unit_DATOS.h"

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
