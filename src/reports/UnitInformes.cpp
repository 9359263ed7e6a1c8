#include "reports/UnitInformes.h"

TForm_Informe1 *Form_Informe1 = nullptr;

TForm_Informe1::TForm_Informe1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Informe1"));
}
