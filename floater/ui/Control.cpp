/*
 * Gives the kit's controls their shared behaviour: layout attributes become fields, and lookups by
 * name or point are answered for the control alone. Attributes arrive one by one as text, so their
 * order in a layout can matter where one fills in for another. Events climb from parent to parent,
 * except timers, which go to the manager and stop.
 */
#include "floater/ui/Control.h"

#include "floater/ui/Container.h"
#include "floater/ui/KitAttributes.h"
#include "floater/ui/PaintManager.h"
#include "floater/util/TextConversion.h"

#include <cstdlib>

namespace floater::kit {

Control::~Control()
{
    if (m_manager)
        m_manager->forgetControl(this);
}

void Control::setFixedHeight(int height)
{
    // With no manager yet there is no factor, so the height is kept unscaled, and the base
    // setManager does not scale it afterwards.
    m_fixedHeight = m_manager ? scaleKit(height, m_manager->getDpiFactor()) : height;
}

void Control::setAttribute(const std::string& name, const std::string& value, float factor)
{
    if (name == "name")
        m_name = value;
    else if (name == "text")
        m_text = utf8ToWide(value);
    else if (name == "textcolor")
        m_textColor = parseKitColor(value);
    else if (name == "font")
        m_font = std::atoi(value.c_str());
    else if (name == "bkcolor")
        m_bkColor = parseKitColor(value);
    else if (name == "bkimage")
        m_bkImage = parseKitImage(value, factor);
    else if (name == "visible")
        m_visible = value == "true";
    else if (name == "mouse")
        m_mouseEnabled = value == "true";
    else if (name == "width")
        m_fixedWidth = scaleKit(std::atoi(value.c_str()), factor);
    else if (name == "height")
        m_fixedHeight = scaleKit(std::atoi(value.c_str()), factor);
    else if (name == "padding")
        m_padding = parseKitRect(value, factor);
    else if (name == "float")
        m_float = value == "true";
    else if (name == "pos") {
        m_floatPos = parseKitRect(value, factor);
        // A length set earlier wins over the rectangle's; one read later overwrites it. At factor
        // 1, "10,5,110,45" fills in width 100 and height 40 where they are still 0.
        if (m_fixedWidth == 0)
            m_fixedWidth = m_floatPos.right - m_floatPos.left;
        if (m_fixedHeight == 0)
            m_fixedHeight = m_floatPos.bottom - m_floatPos.top;
    } else if (name == "align") {
        // Clearing both bits first lets a later value replace an earlier one; neither bit set
        // means left.
        m_textStyle &= ~(kTextCenter | kTextRight);
        m_textStyle |= value == "center" ? static_cast<unsigned>(kTextCenter) : value == "right" ? static_cast<unsigned>(kTextRight) : 0u;
    } else if (name == "valign") {
        m_textStyle &= ~(kTextVCenter | kTextBottom);
        m_textStyle |= value == "center" ? static_cast<unsigned>(kTextVCenter) : value == "bottom" ? static_cast<unsigned>(kTextBottom) : 0u;
    } else if (name == "endellipsis") {
        m_textStyle = value == "true" ? m_textStyle | kTextEndEllipsis : m_textStyle & ~kTextEndEllipsis;
    } else if (name == "multiline") {
        m_textStyle = value == "true" ? m_textStyle & ~kTextSingleLine : m_textStyle | kTextSingleLine;
    } else if (name == "userdata")
        m_userData = utf8ToWide(value);
}

Control* Control::findControl(const std::string& name)
{
    // Unnamed controls hold an empty name, so without this test a search for an empty one would
    // find the first of them.
    return !name.empty() && m_name == name ? this : nullptr;
}

Control* Control::findControlAt(KitPoint point)
{
    return m_visible && m_pos.contains(point) ? this : nullptr;
}

void Control::doEvent(const KitEvent& event)
{
    if (event.type == KitEvent::Timer) {
        if (m_manager)
            m_manager->sendNotify(this, "timer", event.wParam);
        return;
    }
    if (m_parent)
        static_cast<Control*>(m_parent)->doEvent(event);
}

}  // namespace floater::kit
