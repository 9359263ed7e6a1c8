#pragma once
#include "platform/ImageList.h"

#include <QWidget>

class TVideoEngine;

// The technical-reports window. It lives for the whole run, hidden until a
// report is opened.
class TForm_Informe1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Informe1(QWidget *parent = nullptr);

    // Button glyphs the report window lends other windows too: 6 / 7 open a
    // video (at rest / under the pointer), 38 / 39 sound on, 40 / 41 muted.
    ImageList ImageList_Btn{QSize(22, 22)};

    // The screen recorder of the presentations (hidden); the options window's
    // recording page edits its settings.
    TVideoEngine *VG_Rec;
};

extern TForm_Informe1 *Form_Informe1;
