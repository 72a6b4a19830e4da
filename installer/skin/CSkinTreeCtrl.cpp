/*
 * Keeps a tree as a flat list in which each item names its parent by index, and shows the items
 * whose ancestors are expanded. insertItem appends, so the index it returns serves as the item's
 * handle. visibleItems turns the list into rows from top to bottom; paint and itemAt both rely on
 * that order and on rowHeight, which keeps the rows drawn and the rows clicked in step.
 */
#include "installer/skin/CSkinTreeCtrl.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinPaint.h"
#include "installer/skin/SkinText.h"

CSkinTreeCtrl::CSkinTreeCtrl() { bkColor = 0xFFFFFF; }

int CSkinTreeCtrl::insertItem(const std::string& text, int parent, int image, int selectedImage)
{
    // A parent has to be in the list already, so parent links lead to lower indices and the
    // recursion in collect comes to an end.
    if (parent != ROOT && (parent < 0 || parent >= int(m_items.size())))
        return -1;
    Item item;
    item.text = text;
    item.parent = parent;
    item.image = image;
    item.selectedImage = selectedImage;
    item.level = parent == ROOT ? 0 : m_items[size_t(parent)].level + 1;
    m_items.push_back(item);
    repaint();
    return int(m_items.size()) - 1;
}

std::string CSkinTreeCtrl::itemText(int item) const
{
    return item >= 0 && item < int(m_items.size()) ? m_items[size_t(item)].text : std::string();
}

void CSkinTreeCtrl::expand(int item, bool expanded)
{
    if (item < 0 || item >= int(m_items.size()))
        return;
    m_items[size_t(item)].expanded = expanded;
    repaint();
}

bool CSkinTreeCtrl::expanded(int item) const
{
    return item >= 0 && item < int(m_items.size()) && m_items[size_t(item)].expanded;
}

void CSkinTreeCtrl::selectItem(int item)
{
    m_selected = item >= 0 && item < int(m_items.size()) ? item : -1;
    repaint();
}

void CSkinTreeCtrl::collect(int parent, std::vector<int>& out) const
{
    // Depth first: an expanded item is followed at once by its children, and siblings keep their
    // order of insertion. After inserting A, B and then C under A, the rows are A, C, B with A
    // expanded and A, B without.
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (m_items[size_t(i)].parent != parent)
            continue;
        out.push_back(i);
        if (m_items[size_t(i)].expanded)
            collect(i, out);
    }
}

std::vector<int> CSkinTreeCtrl::visibleItems() const
{
    std::vector<int> out;
    collect(ROOT, out);
    return out;
}

bool CSkinTreeCtrl::hasChildren(int item) const
{
    for (const Item& each : m_items)
        if (each.parent == item)
            return true;
    return false;
}

int CSkinTreeCtrl::rowHeight() const { return measureSkinText("", *font).height + 4; }

int CSkinTreeCtrl::itemAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= clientWidth() || y >= clientHeight())
        return -1;
    const std::vector<int> shown = visibleItems();
    // With rows 20 high, y = 45 falls in row 2, the third one shown. A point below the last row
    // gives -1.
    const size_t row = size_t(y / rowHeight());
    return row < shown.size() ? shown[row] : -1;
}

CImageEx* CSkinTreeCtrl::picture(int index) const
{
    return index >= 0 && index < int(m_images.size()) ? m_images[size_t(index)] : nullptr;
}

int CSkinTreeCtrl::textLeft(int item) const
{
    int left = m_items[size_t(item)].level * INDENT;
    // The first picture's width sets the icon column for all rows, so texts of one level line up
    // even where an item has no icon.
    if (!m_images.empty() && m_images.front() != nullptr)
        left += m_images.front()->width() + 3;
    return left;
}

void CSkinTreeCtrl::paint(cairo_t* target)
{
    const int w = clientWidth();
    const int h = clientHeight();
    fillSkinRect(target, bkColor, SkinRect{0, 0, w, h});
    drawParentBackground(window.get(), target);
    const bool focused = window && window->hasFocus();
    const bool disabled = window && !window->isEnabled();
    int top = 0;
    for (int item : visibleItems()) {
        if (top >= h)
            break;
        const int bottom = top + rowHeight();
        // The fill starts 1 pixel down, which leaves a line between neighbouring rows.
        const SkinRect row{0, top + 1, w, bottom};
        const bool selected = item == m_selected;
        // Without focus the selected row loses its fill but may still get the hover fill; its text
        // keeps the selection colour unless the window is disabled.
        if (selected && focused)
            fillSkinRect(target, selectedFill, row);
        else if (item == m_hoveredItem)
            fillSkinRect(target, hoverFill, row);
        const int left = textLeft(item);
        const Item& each = m_items[size_t(item)];
        // An index outside the picture list gives null, and the row is drawn without an icon.
        if (CImageEx* icon = picture(selected ? each.selectedImage : each.image))
            icon->drawAt(target, left - 3 - icon->width(), top + (rowHeight() - icon->height()) / 2);
        drawSkinText(target, each.text, *font, disabled ? fontDisColor : selected ? fontSelColor : fontNormalColor,
                     SkinRect{left + 5, top, w, bottom}, TEXT_VCENTER | TEXT_SINGLELINE);
        top = bottom;
    }
}

void CSkinTreeCtrl::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::MOUSE_MOVE: {
        const int item = itemAt(event.x, event.y);
        if (item != m_hoveredItem) {
            m_hoveredItem = item;
            repaint();
        }
        break;
    }
    case SkinEvent::LBUTTON_DOWN:
        if (window)
            window->setFocus();
        // A press that hits no row passes the old selection back in, since -1 would clear it.
        selectItem(itemAt(event.x, event.y) >= 0 ? itemAt(event.x, event.y) : m_selected);
        break;
    case SkinEvent::LBUTTON_DBLCLK: {
        const int item = itemAt(event.x, event.y);
        if (item >= 0 && hasChildren(item))
            expand(item, !expanded(item));
        break;
    }
    case SkinEvent::FOCUS_IN:
    case SkinEvent::FOCUS_OUT: repaint(); break;
    default: break;
    }
}
