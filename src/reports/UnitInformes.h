#pragma once
#include <QWidget>

// The technical-reports window. It lives for the whole run, hidden until a
// report is opened.
class TForm_Informe1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Informe1(QWidget *parent = nullptr);
};

extern TForm_Informe1 *Form_Informe1;
