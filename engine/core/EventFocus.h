#pragma once

#include "engine/core/Event.h"

namespace engine {

namespace ui {
class Widget;
}

// The keyboard focus moved from one widget to another (either may be null).
class EventFocus : public Event {
public:
    EventFocus(ui::Widget* widgetLoseFocus, ui::Widget* widgetGetFocus)
        : Event(Type::FOCUS), m_widgetLoseFocus(widgetLoseFocus), m_widgetGetFocus(widgetGetFocus)
    {
    }

    ui::Widget* getWidgetLoseFocus() const { return m_widgetLoseFocus; }
    ui::Widget* getWidgetGetFocus() const { return m_widgetGetFocus; }

private:
    ui::Widget* m_widgetLoseFocus;
    ui::Widget* m_widgetGetFocus;
};

}  // namespace engine
