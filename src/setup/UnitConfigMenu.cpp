// The set-up window's start menu: "Nuevo Vídeo-Análisis" and "Recuperar
// Vídeo-Análisis".
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "app/ProgramState.h"
#include "teams/TeamServices.h"

#include <QPushButton>
#include <QToolButton>

using namespace ConfigParts;

// Lays out the set-up window's two-button start menu and hands control to the chosen set-up mode.
// Building creates the hidden panel once; the layout step later sizes the window, colours the
// buttons from the header colour and brings the panel up. Button backgrounds come from a style
// sheet and text colours from the palette, so the hover handlers change the palette separately. A
// click stores the mode in the program state before the matching page is shown.
void TFormConfig::BuildStartMenu()
{
    PanelConfig_Menu = MakeFlatPanel(this, "PanelConfig_Menu");
    PanelConfig_Menu->hide();
    BtnMenuNuevoLumo = MakeNamed<QToolButton>(PanelConfig_Menu, "BtnMenuNuevoLumo");
    BtnMenuCargarLumo = MakeNamed<QToolButton>(PanelConfig_Menu, "BtnMenuCargarLumo");
    for (QToolButton *b : {BtnMenuNuevoLumo, BtnMenuCargarLumo}) {
        b->resize(300, 60);
        b->setCursor(Qt::PointingHandCursor);
        QFont f = b->font();
        f.setPointSize(f.pointSize() + 3);
        b->setFont(f);
        SetMenuButtonFont(b, Qt::black);
    }
    connect(BtnMenuNuevoLumo, &QToolButton::clicked, this, &TFormConfig::BtnMenuNuevoLumoClick);
    connect(BtnMenuCargarLumo, &QToolButton::clicked, this, &TFormConfig::BtnMenuCargarLumoClick);
    OnEventDo(BtnMenuNuevoLumo, QEvent::Enter, [this] { BtnMenuNuevoLumoMouseEnter(); });
    OnEventDo(BtnMenuCargarLumo, QEvent::Enter, [this] { BtnMenuCargarLumoMouseEnter(); });
    for (QToolButton *b : {BtnMenuNuevoLumo, BtnMenuCargarLumo})
        OnEventDo(b, QEvent::Leave, [this] { BtnMenuNuevoLumoMouseLeave(); });
    // White stands in for both colours until ShowMenuLayout passes the real ones, worked out from
    // m_headerColor.
    SetMenuButtonColors(Qt::white, Qt::white);
}

void TFormConfig::ShowMenuLayout()
{
    SetHeader(LangText[9000].toUpper());
    SetClientSize(Panel_CargandoComponentes->width() - 2,
                  Panel_CargandoComponentes->y() + Panel_CargandoComponentes->height() - 1);
    const QColor header = m_headerColor;
    // A light header is darkened for the pressed look and a dark one lightened, so pressing stays
    // distinct from hovering.
    SetMenuButtonColors(header, IsLightColor(header) ? DarkenColor(header, 20) : LightenColor(header, 35));
    PanelConfig_Menu->setGeometry(0, kHeaderHeight - 1, width(), height() - (kHeaderHeight - 1));
    const int menuH = PanelConfig_Menu->height();
    // Two Cancel-button heights are kept free at the bottom and the pair is centred in the rest.
    // With a 300-pixel panel, a 32-pixel Cancel and 60-pixel buttons, the first lands at (300 -
    // 64) / 2 - 60 - 10 = 48 and the second at 128.
    BtnMenuNuevoLumo->move((width() - BtnMenuNuevoLumo->width()) / 2,
                           (menuH - 2 * BitBtnCancelar->height()) / 2 - BtnMenuNuevoLumo->height() - 10);
    BtnMenuCargarLumo->move((width() - BtnMenuCargarLumo->width()) / 2,
                            BtnMenuNuevoLumo->y() + BtnMenuNuevoLumo->height() + 20);
    const int centre = width() / 2;
    BitBtnCancelar->move(centre - BitBtnCancelar->width() - 4, BitBtnCancelar->y());
    BitBtnAyuda->move(centre + 3, BitBtnAyuda->y());
    PanelConfig_Menu->show();
    PanelConfig_Menu->raise();
    BitBtnCancelar->show();
    BitBtnAyuda->show();
    // The panel reaches the window's bottom edge and was just raised, so these two must be raised
    // after it to stay visible.
    BitBtnCancelar->raise();
    BitBtnAyuda->raise();
}

// The flat looks of the menu buttons: white at rest, the focused colour under
// the pointer, the pressed colour while pressed; the text in the button's own
// colour (its palette).
void TFormConfig::SetMenuButtonColors(const QColor &focused, const QColor &pressed)
{
    for (QToolButton *b : {BtnMenuNuevoLumo, BtnMenuCargarLumo}) {
        b->setStyleSheet(QStringLiteral("QToolButton{background:white; border:1px solid #c8c8c8;}"
                                        "QToolButton:hover,QToolButton:focus{background:%1; border-color:%1;}"
                                        "QToolButton:pressed{background:%2;}")
                             .arg(focused.name(), pressed.name()));
    }
}

void TFormConfig::SetMenuButtonFont(QToolButton *button, const QColor &color)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, color);
    button->setPalette(pal);
}

void TFormConfig::BtnMenuNuevoLumoMouseEnter()
{
    // The hover background is the header colour, so a dark header needs white text. The other
    // button goes back to black here too, without relying on its Leave event.
    const bool dark = !IsLightColor(m_headerColor);
    SetMenuButtonFont(BtnMenuNuevoLumo, dark ? Qt::white : Qt::black);
    SetMenuButtonFont(BtnMenuCargarLumo, Qt::black);
}

void TFormConfig::BtnMenuCargarLumoMouseEnter()
{
    const bool dark = !IsLightColor(m_headerColor);
    SetMenuButtonFont(BtnMenuCargarLumo, dark ? Qt::white : Qt::black);
    SetMenuButtonFont(BtnMenuNuevoLumo, Qt::black);
}

void TFormConfig::BtnMenuNuevoLumoMouseLeave()
{
    SetMenuButtonFont(BtnMenuNuevoLumo, Qt::black);
    SetMenuButtonFont(BtnMenuCargarLumo, Qt::black);
}

void TFormConfig::BtnMenuNuevoLumoClick()
{
    BusyCursor busy;
    // Both state values are set before the page calls below, so code run from there already finds
    // the new mode. The busy cursor lasts until this method returns, including the event
    // processing at the end.
    Program().ConfigMode = 1;
    Program().IsNewAnalysis = 1;
    BuildTeamMarkerIcons(0);
    if (Form_Lumo)
        Form_Lumo->PrepareAnalysisSetup();
    BtnConfig_InfoClick();
    ShowConfigMode(1);
    QCoreApplication::processEvents();
}

void TFormConfig::BtnMenuCargarLumoClick()
{
    Program().ConfigMode = 2;
    ShowConfigMode(2);
    QCoreApplication::processEvents();
}
