#pragma once
#include <QDialog>

// The teams dialog (sign-in, users, own team, rivals, competitions, fixtures,
// squads). It opens in the mode the caller set in Form2->SujetosMode.
class TFormSujetos : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSujetos(QWidget *parent = nullptr);

    int SujetosMode = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
