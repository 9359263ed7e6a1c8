// The teams dialog's field guards (key filters, field colours) and the
// hover looks of its buttons.
#include "teams/UnitSujetos.h"
#include "teams/UnitSujetosParts.h"

#include "widgets/SharedPictures.h"
#include "widgets/TextFilters.h"

#include <QComboBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace SujetosParts;

namespace {
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGrey(0x80, 0x80, 0x80);
// A field at rest takes its panel's colour; the field being typed in is
// white. The panels are white too; the two stay apart for a panel colour
// that is not.
const QString kPanelField = QStringLiteral("white");
const QString kFocusedField = QStringLiteral("white");
} // namespace

void TFormSujetos::InstallFieldGuards()
{
    // Home and away names become fields of ";"-separated records and rival
    // folders; at sign-in the boxes are pick-only.
    const QString refused = QString::fromUtf8("%/()!*\u00e7^:\u00a1?\u00bf\"");
    for (QComboBox *side : {FCB_ELocal, FCB_EVisitante})
        FilterTyping(side, TextRule([this, refused](QChar c) { return Mode() != 1 && !refused.contains(c); },
                                    [this](QChar c) { return Mode() != 1 && QStringLiteral("#$&;").contains(c); }));
    // Observations and pitch are "$"-fields; the fixture's also a field of its record.
    for (QPlainTextEdit *memo : {MemoGrupoSujetos, Memo_CampoJuego})
        FilterTyping(memo, TextRule(AnyCharacter, [this](QChar c) { return c == u'$' || (Mode() == 0 && c == u';'); }));
    for (QWidget *w : {static_cast<QWidget *>(FCB_Equipo), static_cast<QWidget *>(FCB_Temporada),
                       static_cast<QWidget *>(Edit_Password), static_cast<QWidget *>(BitBtnAceptarS),
                       static_cast<QWidget *>(BitBtnAyudaS), static_cast<QWidget *>(BtnNuevoEquipoTemp),
                       static_cast<QWidget *>(Btn_Password), static_cast<QWidget *>(Btn_CrearLumo_desdeCompetic),
                       static_cast<QWidget *>(Btn_InformesTecnicos), static_cast<QWidget *>(Btn_Informe_Rival0),
                       static_cast<QWidget *>(Btn_Informe_PlanJuego0), static_cast<QWidget *>(Btn_Informe_Equipo0)})
        w->installEventFilter(this);
    // A new-report button looks disabled (silver) only while it is.
    for (QPushButton *report : {Btn_Informe_Rival0, Btn_Informe_PlanJuego0, Btn_Informe_Equipo0})
        report->setStyleSheet(QStringLiteral("QPushButton:disabled{color:silver;}"));
    Btn_Password->setIcon(Pictures().ImageList_Btn16x32.Get(0));
    Btn_Password->setIconSize(Pictures().ImageList_Btn16x32.Size());
    UpdateActionGlyphs();
}

void TFormSujetos::ResetFieldColors()
{
    if (Mode() == 1 && (FCB_Equipo->currentText().isEmpty() || FCB_Temporada->currentText().isEmpty()))
        return;
    HideDatePicker();
    if (!FCB_Equipo->hasFocus())
        PaintField(FCB_Equipo, kPanelField);
    for (QWidget *w : {static_cast<QWidget *>(FCB_Temporada), static_cast<QWidget *>(FCB_ELocal),
                       static_cast<QWidget *>(FCB_EVisitante), static_cast<QWidget *>(MemoGrupoSujetos)})
        PaintField(w, kPanelField);
    PaintField(Edit_Password, QStringLiteral("#E4E4E4"));
}

void TFormSujetos::UpdateActionGlyphs()
{
    const struct { QPushButton *button; int glyph; } actions[] = {{Btn_CrearLumo_desdeCompetic, 3},
                                                                  {Btn_InformesTecnicos, 4}};
    for (const auto &a : actions) {
        const bool hovered = a.button->underMouse();
        const ImageList &list = hovered ? Pictures().ImageList_Btn75 : Pictures().ImageList_Btn64;
        a.button->setIcon(list.Get(a.glyph));
        a.button->setIconSize(list.Size());
        // At rest only the glyph shows. The caption is not painted in the
        // button's colour, which the shaded face leaves faintly readable, as
        // if the button were disabled: it is not painted at all.
        a.button->setStyleSheet(hovered ? QStringLiteral("QPushButton{color:black;}")
                                        : QStringLiteral("QPushButton{color:transparent;}"));
    }
    if (Mode() == 0)
        Btn_InformesTecnicos->show();
}

bool TFormSujetos::GuardEvent(QObject *watched, QEvent *e)
{
    const QEvent::Type type = e->type();
    if (type == QEvent::FocusIn
        && (watched == FCB_Equipo || watched == FCB_Temporada || watched == Edit_Password)) {
        ResetFieldColors();
        PaintField(static_cast<QWidget *>(watched), kFocusedField);
        return false;
    }
    if (type == QEvent::FocusOut && (watched == FCB_Equipo || watched == FCB_Temporada)) {
        PaintField(static_cast<QWidget *>(watched), kPanelField);
        return false;
    }
    if (type != QEvent::Enter && type != QEvent::Leave)
        return false;
    const bool enter = type == QEvent::Enter;
    const ImageList &glyphs = Pictures().ImageList_Btn21x42;
    const bool acceptTag = BitBtnAceptarS->property("Tag").toInt() == 1;
    if (watched == BitBtnAceptarS) {
        if (enter)
            UpdateActionGlyphs();
        BitBtnAceptarS->setIcon(glyphs.Get(acceptTag ? (enter ? 1 : 0) : (enter ? 3 : 2)));
        if (enter && BitBtnAceptarS->isEnabled() && BtnNuevoEquipoTemp->isHidden())
            BitBtnAceptarS->setFocus();
    } else if (watched == BitBtnAyudaS) {
        BitBtnAyudaS->setIcon(glyphs.Get(enter ? 5 : 4));
        if (enter)
            BitBtnAyudaS->setFocus();
    } else if (watched == BtnNuevoEquipoTemp) {
        BtnNuevoEquipoTemp->setIcon(glyphs.Get(enter ? 7 : 6));
    } else if (watched == Btn_Password) {
        const QColor colour = enter ? kNavy : kGrey;
        Btn_Password->setIcon(Pictures().ImageList_Btn16x32.Get(enter ? 1 : 0));
        Btn_Password->setStyleSheet(QStringLiteral("QPushButton{background:white; color:%1; border:1px solid #c8c8c8;}")
                                        .arg(colour.name()));
    } else if (watched == Btn_CrearLumo_desdeCompetic || watched == Btn_InformesTecnicos) {
        UpdateActionGlyphs();
    }
    return false;
}
