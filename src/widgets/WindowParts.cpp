#include "widgets/WindowParts.h"

namespace {
class EventHook : public QObject
{
public:
    EventHook(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler)
        : QObject(target), m_type(type), m_handler(std::move(handler))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == m_type)
            return m_handler(event);
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<bool(QEvent *)> m_handler;
};
} // namespace

void OnEvent(QObject *target, QEvent::Type type, std::function<bool(QEvent *)> handler)
{
    if (target && handler)
        new EventHook(target, type, std::move(handler));
}
