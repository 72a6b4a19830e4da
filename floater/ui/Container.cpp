/*
 * Owns child controls and lays them out in a column, a row or a stack. Adding or removing an item
 * calls setPos with the present rectangle, which arranges the items inside the inset; an item that
 * is itself a container arranges its own items in turn. Searches by name or by point walk the same
 * tree. The order of the items decides both their place in the flow and which one is hit where
 * they overlap.
 */
#include "floater/ui/Container.h"

#include "floater/ui/KitAttributes.h"

#include <algorithm>
#include <cstdlib>

namespace floater::kit {

Container::~Container()
{
    // Items go first, while this object is still a container for them.
    m_items.clear();
}

std::string Container::getClass() const
{
    switch (m_flow) {
    case Flow::Vertical:
        return "VerticalLayout";
    case Flow::Horizontal:
        return "HorizontalLayout";
    case Flow::Stack:
        break;
    }
    return "Container";
}

void Container::setAttribute(const std::string& name, const std::string& value, float factor)
{
    if (name == "inset")
        m_inset = parseKitRect(value, factor);
    else if (name == "childpadding")
        m_childPadding = scaleKit(std::atoi(value.c_str()), factor);
    else
        Control::setAttribute(name, value, factor);
}

void Container::setManager(PaintManager* manager)
{
    Control::setManager(manager);
    // Items added before the container had a manager get it here, down through nested containers.
    for (auto& item : m_items)
        item->setManager(manager);
}

bool Container::add(Control* item)
{
    return addAt(item, getCount());
}

// An index equal to the count appends. On success the container owns the item; on false the caller
// still does.
bool Container::addAt(Control* item, int index)
{
    if (!item || index < 0 || index > getCount())
        return false;
    item->setParent(this);
    item->setManager(m_manager);
    m_items.insert(m_items.begin() + index, std::unique_ptr<Control>(item));
    setPos(m_pos);
    return true;
}

bool Container::remove(Control* item)
{
    const int index = getItemIndex(item);
    return index >= 0 && removeAt(index);
}

bool Container::removeAt(int index)
{
    if (index < 0 || index >= getCount())
        return false;
    // Erasing the entry destroys the control, so pointers to it end here.
    m_items.erase(m_items.begin() + index);
    setPos(m_pos);
    return true;
}

void Container::removeAll()
{
    m_items.clear();
    setPos(m_pos);
}

Control* Container::getItemAt(int index) const
{
    return index >= 0 && index < getCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

int Container::getItemIndex(const Control* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

KitRect Container::innerRect() const
{
    return {m_pos.left + m_inset.left, m_pos.top + m_inset.top, m_pos.right - m_inset.right,
            m_pos.bottom - m_inset.bottom};
}

void Container::setPos(const KitRect& pos)
{
    Control::setPos(pos);
    arrangeItems(innerRect(), 0);
}

int Container::arrangeItems(const KitRect& area, int offset)
{
    const bool vertical = m_flow == Flow::Vertical;
    const int available = vertical ? area.height() : area.width();
    int fixed = 0;
    int shared = 0;
    int shown = 0;
    // First pass: adds up the room that fixed lengths and paddings take and counts the items of
    // length 0, which share the rest. Hidden and floating items take no room.
    for (const auto& item : m_items) {
        if (!item->isVisible() || item->isFloat())
            continue;
        const KitRect& pad = item->getPadding();
        const int length = vertical ? item->getFixedHeight() : item->getFixedWidth();
        fixed += (vertical ? pad.top + pad.bottom : pad.left + pad.right) + length;
        shared += length == 0 ? 1 : 0;
        ++shown;
    }
    fixed += std::max(0, shown - 1) * m_childPadding;
    // In a column 200 high with a child padding of 10 and heights of 50, 0 and 0, fixed is 70 and
    // each share (200 - 70) / 2 = 65, so the items stand at 0, 60 and 135. Pixels left over by the
    // division stay empty at the end; when the fixed part exceeds the area, the share is 0.
    const int share = shared > 0 ? std::max(0, available - fixed) / shared : 0;
    // The offset shifts the flow up or left. Floating and stacked items do not use the cursor and
    // so stay in place.
    int cursor = (vertical ? area.top : area.left) - offset;
    for (const auto& item : m_items) {
        if (!item->isVisible())
            continue;
        const KitRect& pad = item->getPadding();
        if (item->isFloat()) {
            // Only the left and top of the float position count; the size comes from the fixed
            // width and height.
            const KitRect& f = item->getFloatPos();
            item->setPos({area.left + f.left, area.top + f.top, area.left + f.left + item->getFixedWidth(),
                          area.top + f.top + item->getFixedHeight()});
            continue;
        }
        // Stacked items each start at the area's corner and fill it, less their padding, where no
        // fixed size is set.
        if (m_flow == Flow::Stack) {
            const int w = item->getFixedWidth() ? item->getFixedWidth() : area.width() - pad.left - pad.right;
            const int h = item->getFixedHeight() ? item->getFixedHeight() : area.height() - pad.top - pad.bottom;
            item->setPos({area.left + pad.left, area.top + pad.top, area.left + pad.left + w, area.top + pad.top + h});
            continue;
        }
        const int own = vertical ? item->getFixedHeight() : item->getFixedWidth();
        const int length = own ? own : share;
        if (vertical) {
            const int w = item->getFixedWidth() ? item->getFixedWidth() : area.width() - pad.left - pad.right;
            cursor += pad.top;
            item->setPos({area.left + pad.left, cursor, area.left + pad.left + w, cursor + length});
            cursor += length + pad.bottom + m_childPadding;
        } else {
            const int h = item->getFixedHeight() ? item->getFixedHeight() : area.height() - pad.top - pad.bottom;
            cursor += pad.left;
            item->setPos({cursor, area.top + pad.top, cursor + length, area.top + pad.top + h});
            cursor += length + pad.right + m_childPadding;
        }
    }
    // In a row or column this is the length the items take, which exceeds the area when they do
    // not fit.
    return fixed + shared * share;
}

Control* Container::findControl(const std::string& name)
{
    // The container's own name comes first, then the items depth first, so the first match in that
    // order wins.
    if (Control* self = Control::findControl(name))
        return self;
    for (auto& item : m_items)
        if (Control* found = item->findControl(name))
            return found;
    return nullptr;
}

Control* Container::findControlAt(KitPoint point)
{
    // A point the container itself refuses is not passed on, so an item's part outside it cannot
    // be hit.
    if (!Control::findControlAt(point))
        return nullptr;
    // Backwards, so that of overlapping items the later one is found.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (Control* found = (*it)->findControlAt(point))
            return found;
    return this;
}

}  // namespace floater::kit
