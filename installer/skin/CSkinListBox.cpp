/*
 * Builds list rows from layout elements and paints each from its state. Mouse moves and right
 * clicks are dealt with here, while left presses and the remaining events go on to
 * handleListEvent. The hovered row is kept apart from the selection, and drawItem combines the
 * two.
 */
#include "installer/skin/CSkinListBox.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinPaint.h"
#include "installer/skin/SkinText.h"

#include <tinyxml2.h>

CSkinListBox::CSkinListBox() { setItemHeight(ITEM_HEIGHT); }

CSkinListBox::~CSkinListBox()
{
    releaseImage(m_hoverImage);
    releaseImage(m_selectImage);
}

void CSkinListBox::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "scrollimage")
        loadImage(scrollImage, value);
}

void CSkinListBox::parseChildElement(const tinyxml2::XMLElement* element)
{
    const std::string name = element->Name();
    if (name == "selectimage") {
        readImageElement(element, m_selectImage);
    } else if (name == "hovenimage") {
        readImageElement(element, m_hoverImage);
    } else if (name == "item") {
        const char* text = element->Attribute("text");
        // An item without a text still adds a row, so the indexes of later rows follow the layout.
        addString(text != nullptr ? text : "");
    }
}

void CSkinListBox::drawItem(cairo_t* target, int index, const SkinRect& rect)
{
    fillSkinRect(target, bkColor, rect);
    const bool selected = isSelected(index);
    // Selection wins over hover: a selected row without a selection picture gets no picture, even
    // under the pointer.
    CImageEx* image = selected ? m_selectImage : index == m_hoveredItem ? m_hoverImage : nullptr;
    if (image != nullptr)
        image->drawNinePart(target, rect.left, rect.top, rect.width(), rect.height());
    drawSkinText(target, itemText(index), *font, selected ? fontSelColor : fontNormalColor,
                 SkinRect{rect.left + 4, rect.top, rect.right - 8, rect.bottom},
                 TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
}

void CSkinListBox::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::MOUSE_MOVE: {
        const int index = itemAt(event.x, event.y);
        // Repainting only when the row changes spares a redraw for moves within one row.
        if (index != m_hoveredItem) {
            m_hoveredItem = index;
            repaint();
        }
        break;
    }
    case SkinEvent::RBUTTON_UP: {
        // The old selection is dropped first, so that in a multiple selection list too only the
        // clicked row ends up selected. The command goes out last, when the new selection is
        // already in place.
        deselectAll();
        const int index = itemAt(event.x, event.y);
        if (multipleSelection())
            setSel(index, true);
        else
            setCurSel(index);
        sendCommand();
        break;
    }
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK:
        if (window)
            window->setFocus();
        handleListEvent(event);
        break;
    default: handleListEvent(event); break;
    }
}
