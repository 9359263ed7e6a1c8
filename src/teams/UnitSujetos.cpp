#include "teams/UnitSujetos.h"

#include "shell/Calend.h"
#include "shell/UnitTransparent.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TFormSujetos::TFormSujetos(QWidget *parent)
    : DimmedDialog(parent)
{
    setObjectName(QStringLiteral("FormSujetos"));
    setWindowTitle(QStringLiteral("Lumora"));
    if (Form2)
        SujetosMode = Form2->SujetosMode;
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Inicio de sesión"), this);
    label->setObjectName(QStringLiteral("Label_TituloSujetos"));
    layout->addWidget(label);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnAceptarS"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancelarS"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
