#pragma once
#include <QWidget>

// The hidden table store: it owns the shared in-memory tables and text
// buffers for the whole run.
class TForm_Datos : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Datos(QWidget *parent = nullptr);

    // Empties the shared tables before a new sign-in, in the order the start
    // button needs (players, variables, searches, open matches, match sheet,
    // teams, competitions).
    void ClearTablesForSignIn();
    // Refills the profile combo from the users' folders.
    void RefillUserProfiles();
    // Number of user profiles (folders under DataRoot "Users/" other than the
    // shared "Var", "TechComments", "Templates" and "Tmp_REC").
    int UserProfileCount() const;
};

extern TForm_Datos *Form_Datos;
