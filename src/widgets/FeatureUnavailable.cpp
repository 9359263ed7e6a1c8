/*
 * Shows the information boxes for features the program lacks, and hooks the first of them to a
 * control's click.
 */
#include "widgets/FeatureUnavailable.h"

#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "widgets/WindowParts.h"

#include <QAbstractButton>
#include <QMouseEvent>

void ShowFeatureUnavailable()
{
    ShowMessage(MsgIcon::Information, LangText[1210], LangText[1014]);
}

void ShowToolInDevelopment()
{
    ShowMessage(MsgIcon::Information, LangText[9668], LangText[1004]);
}

void SayUnavailableWhenUsed(QWidget *control, std::function<bool()> when)
{
    if (!control)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // An empty `when` means the box always shows; otherwise it is asked again at each click.
        QObject::connect(button, &QAbstractButton::clicked, button, [when] {
            if (!when || when())
                ShowFeatureUnavailable();
        });
        return;
    }
    control->setCursor(Qt::PointingHandCursor);
    OnEvent(control, QEvent::MouseButtonRelease, [control, when](QEvent *e) {
        const auto *me = static_cast<QMouseEvent *>(e);
        // A release outside the control, as after dragging off it, is no click. `when` comes last,
        // so it runs only for a real one.
        if (me->button() != Qt::LeftButton || !control->rect().contains(me->position().toPoint()) || (when && !when()))
            return false;
        ShowFeatureUnavailable();
        return true;
    });
}
