#include "reports/UnitInformes.h"

#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "widgets/Glyphs.h"

TForm_Informe1 *Form_Informe1 = nullptr;

TForm_Informe1::TForm_Informe1(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Informe1"));
    VG_Rec = new TVideoEngine(this);
    VG_Rec->setObjectName(QStringLiteral("VG_Rec"));
    VG_Rec->hide();

    const QColor rest(0x5A, 0x5A, 0x5A), hover(0x00, 0x74, 0xAC);
    const struct {
        int index;
        const char *name;
        QColor color;
    } glyphs[] = {
        {6, "document-open", rest},        {7, "document-open", hover},
        {38, "audio-volume-high", rest},   {39, "audio-volume-high", hover},
        {40, "audio-volume-muted", rest},  {41, "audio-volume-muted", hover},
    };
    for (const auto &g : glyphs)
        ImageList_Btn.Put(g.index, Glyph(QLatin1String(g.name), ImageList_Btn.Size(), g.color));
}
