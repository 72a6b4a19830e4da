/*
 * Turns pointer events into a value within a range. A press starts a drag, moves update the value
 * while it lasts, and the release ends it and notifies through the paint manager, if there is one.
 * Value changes pass through setValue, which holds the range.
 */
#include "floater/ui/SliderUI.h"

#include "floater/ui/KitAttributes.h"
#include "floater/ui/PaintManager.h"

#include <algorithm>
#include <cstdlib>

namespace floater::kit {

void SliderUI::setAttribute(const std::string& name, const std::string& value, float factor)
{
    // min and max are stored without touching the value, while value is clamped to the range known
    // so far, so the range attributes should come first.
    if (name == "min")
        m_min = std::atoi(value.c_str());
    else if (name == "max")
        m_max = std::atoi(value.c_str());
    else if (name == "value")
        setValue(std::atoi(value.c_str()));
    else if (name == "thumbimage")
        m_thumb = parseKitImage(value, factor);
    else if (name == "foreimage")
        m_foreImage = parseKitImage(value, factor);
    else
        Control::setAttribute(name, value, factor);
}

void SliderUI::setValue(int value)
{
    // std::clamp needs its bounds in order; with min 120 and max 100 the upper bound becomes 120,
    // and so does the value.
    m_value = std::clamp(value, m_min, std::max(m_min, m_max));
}

void SliderUI::setMinValue(int value)
{
    m_min = value;
    setValue(m_value);
}

void SliderUI::valueFromPoint(KitPoint point)
{
    // At least 1, so that a control not laid out yet does not divide by zero.
    const int width = std::max(1, m_pos.width());
    const int offset = std::clamp(point.x - m_pos.left, 0, width);
    // Multiplied in 64 bits before dividing: range 0 to 100, width 200 and offset 50 give 25.
    setValue(m_min + static_cast<int>(static_cast<long long>(m_max - m_min) * offset / width));
}

void SliderUI::doEvent(const KitEvent& event)
{
    switch (event.type) {
    case KitEvent::ButtonDown:
        m_dragging = true;
        valueFromPoint(event.point);
        return;
    case KitEvent::MouseMove:
        if (!m_dragging)
            return;
        valueFromPoint(event.point);
        if (m_changedWhileDragging && m_manager)
            m_manager->sendNotify(this, "valuechanged", m_value);
        return;
    case KitEvent::ButtonUp:
        if (!m_dragging)
            return;
        m_dragging = false;
        valueFromPoint(event.point);
        if (m_manager)
            m_manager->sendNotify(this, "valuechanged", m_value);
        return;
    default:
        Control::doEvent(event);
    }
}

}  // namespace floater::kit
