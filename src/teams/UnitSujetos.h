#pragma once
#include "shell/UnitTransparent.h"
#include <QDialog>

// The teams dialog (sign-in, users, own team, rivals, competitions, fixtures,
// squads). It opens in the mode the caller set in Form2->SujetosMode.
class TFormSujetos : public DimmedDialog
{
    Q_OBJECT
public:
    explicit TFormSujetos(QWidget *parent = nullptr);

    int SujetosMode = 0;

protected:
};
