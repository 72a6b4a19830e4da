/*
 * Turns pointer events into a state of normal, hot or pushed, which selects the picture to show. A
 * press and a release over the button make a click, which goes out through the paint manager;
 * other events and attributes pass to LabelUI.
 */
#include "floater/ui/ButtonUI.h"

#include "floater/ui/KitAttributes.h"
#include "floater/ui/PaintManager.h"

namespace floater::kit {

void ButtonUI::setAttribute(const std::string& name, const std::string& value, float factor)
{
    if (name == "normalimage")
        m_images[Normal] = parseKitImage(value, factor);
    else if (name == "hotimage")
        m_images[Hot] = parseKitImage(value, factor);
    else if (name == "pushedimage")
        m_images[Pushed] = parseKitImage(value, factor);
    else
        LabelUI::setAttribute(name, value, factor);
}

const KitImage& ButtonUI::getStateImage() const
{
    return m_images[m_state].empty() ? m_images[Normal] : m_images[m_state];
}

void ButtonUI::doEvent(const KitEvent& event)
{
    switch (event.type) {
    case KitEvent::MouseEnter:
        m_state = Hot;
        return;
    case KitEvent::MouseLeave:
        m_state = Normal;
        return;
    case KitEvent::ButtonDown:
        m_state = Pushed;
        return;
    case KitEvent::ButtonUp: {
        // MouseLeave resets the state, so a press that left the button and came back no longer
        // counts.
        const bool inside = m_pos.contains(event.point) && m_state == Pushed;
        m_state = inside ? Hot : Normal;
        // The state is already Hot again when the click goes out.
        if (inside && m_manager)
            m_manager->sendNotify(this, "click");
        return;
    }
    default:
        LabelUI::doEvent(event);
    }
}

}  // namespace floater::kit
