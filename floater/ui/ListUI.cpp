/*
 * Scrolls a list's rows and tracks which one is picked. setPos measures the rows and sets the
 * scroll range; setScrollPos keeps the position within it and lays the rows out. A row passes a
 * press to the list it sits in, and the list tells the manager's listeners when the pick changes.
 */
#include "floater/ui/ListUI.h"

#include "floater/ui/PaintManager.h"

#include <algorithm>

namespace floater::kit {

void ListUI::setAttribute(const std::string& name, const std::string& value, float factor)
{
    // Any value other than "true" switches the bar off.
    if (name == "vscrollbar")
        enableScrollBar(value == "true", false);
    else if (name == "header" || name == "itemshowhtml")
        return;
    else
        Container::setAttribute(name, value, factor);
}

void ListUI::setManager(PaintManager* manager)
{
    Container::setManager(manager);
    // Catches up for a bar that was enabled before the list had a manager. An empty track stands
    // for "no pictures yet", so pictures already set are kept.
    if (manager && m_hasScrollBar && m_scrollBarImages.track.empty())
        m_scrollBarImages = manager->getDefaultScrollBarImages();
}

void ListUI::enableScrollBar(bool vertical, bool)
{
    // Only a bar that was off takes the defaults; enabling it again keeps its pictures.
    if (vertical && !m_hasScrollBar && m_manager)
        m_scrollBarImages = m_manager->getDefaultScrollBarImages();
    m_hasScrollBar = vertical;
    setPos(m_pos);
}

void ListUI::showScrollBar(bool show, bool)
{
    m_scrollBarVisible = show;
}

void ListUI::setScrollPos(KitPoint pos)
{
    m_scrollPos.x = std::clamp(pos.x, 0, m_scrollRange.x);
    m_scrollPos.y = std::clamp(pos.y, 0, m_scrollRange.y);
    arrangeItems(innerRect(), m_scrollPos.y);
}

void ListUI::setPos(const KitRect& pos)
{
    Control::setPos(pos);
    const KitRect area = innerRect();
    // This first pass, at offset 0, measures the content; setScrollPos then lays the rows out at
    // the real offset. With content 200 and area 150 the range is 50, and an old position of 80
    // becomes 50. Content that fits gives range 0.
    const int content = arrangeItems(area, 0);
    m_scrollRange = {0, std::max(0, content - area.height())};
    setScrollPos(m_scrollPos);
}

void ListUI::doEvent(const KitEvent& event)
{
    if (event.type == KitEvent::ScrollWheel) {
        // Clamped in setScrollPos: in a range of 50, a notch down from 45 asks for 53 and gets 50.
        setScrollPos({m_scrollPos.x, m_scrollPos.y + (event.wParam == 0 ? -kLineSize : kLineSize)});
        return;
    }
    Container::doEvent(event);
}

void ListUI::selectItem(int index)
{
    if (index == m_curSel || !getItemAt(index))
        return;
    // Stored before the notification, so that a listener that asks getCurSel sees the new row.
    m_curSel = index;
    if (m_manager)
        m_manager->sendNotify(this, "selectchanged", index);
}

void ListContainerElement::doEvent(const KitEvent& event)
{
    // Null for a row outside a list; its press then goes to Container.
    auto* list = dynamic_cast<ListUI*>(m_parent);
    if (list && event.type == KitEvent::ButtonDown) {
        list->selectItem(list->getItemIndex(this));
        return;
    }
    if (event.type == KitEvent::DoubleClick) {
        if (m_manager)
            m_manager->sendNotify(this, "itemactivate");
        return;
    }
    Container::doEvent(event);
}

}  // namespace floater::kit
