/*
 * Keeps the rows of a list with their selection and scroll position, and turns presses and wheel
 * turns into changes of these. m_top is the first row shown, and itemRect and itemAt both count
 * from it, so painting and hit testing agree. Changes to rows, selection or scroll position
 * repaint at once.
 */
#include "installer/skin/SkinItemList.h"

#include "installer/skin/CMemoryDC.h"

#include <algorithm>
#include <cctype>

namespace {

// Texts in order whatever their letter case.
bool before(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

int SkinItemList::addString(const std::string& text)
{
    auto at = m_items.end();
    // upper_bound needs rows already in order, so sorting has to be on before rows are added.
    // Equal texts go behind their equals: "b" into "A", "B", "c" gets index 2.
    if (m_sorted)
        at = std::upper_bound(m_items.begin(), m_items.end(), text,
                              [](const std::string& t, const Item& item) { return before(t, item.text); });
    const int index = int(at - m_items.begin());
    m_items.insert(at, Item{text, false});
    // The selection stays with its row: with row 2 current, an insert at 1 makes it 3. A cleared
    // -1 is below every index and stays.
    if (m_curSel >= index)
        ++m_curSel;
    repaint();
    return index;
}

void SkinItemList::resetContent()
{
    m_items.clear();
    m_curSel = -1;
    m_top = 0;
    repaint();
}

std::string SkinItemList::itemText(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)].text : std::string();
}

void SkinItemList::setCurSel(int index)
{
    m_curSel = index >= 0 && index < count() ? index : -1;
    // In a single-selection list the flags mirror m_curSel; in a multiple one they are independent
    // of it.
    if (!m_multiple) {
        for (int i = 0; i < count(); ++i)
            m_items[size_t(i)].selected = i == m_curSel;
    }
    repaint();
}

bool SkinItemList::isSelected(int index) const { return index >= 0 && index < count() && m_items[size_t(index)].selected; }

void SkinItemList::setSel(int index, bool selected)
{
    if (!m_multiple) {
        setCurSel(selected ? index : -1);
        return;
    }
    if (index >= 0 && index < count())
        m_items[size_t(index)].selected = selected;
    repaint();
}

void SkinItemList::deselectAll()
{
    if (!m_multiple)
        return;
    for (Item& item : m_items)
        item.selected = false;
    repaint();
}

SkinRect SkinItemList::itemRect(int index) const
{
    // Rows scrolled off the top get negative positions: row 3 with m_top 5 and height 20 starts at
    // -40.
    const int top = (index - m_top) * m_itemHeight;
    return SkinRect{0, top, clientWidth(), top + m_itemHeight};
}

int SkinItemList::itemAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= clientWidth() || y >= clientHeight())
        return -1;
    // setItemHeight keeps the height at 1 or more, so the division is defined. With m_top 5 and
    // height 20, y 45 hits row 7.
    const int index = m_top + y / m_itemHeight;
    return index < count() ? index : -1;
}

void SkinItemList::paint(cairo_t* target)
{
    for (int i = m_top; i < count(); ++i) {
        const SkinRect rect = itemRect(i);
        if (rect.top >= clientHeight())
            break;
        CMemoryDC item(target, rect);
        if (item.context() != nullptr)
            drawItem(item.context(), i, rect);
    }
}

bool SkinItemList::handleListEvent(const SkinEvent& event)
{
    if (event.type == SkinEvent::WHEEL) {
        const int visible = std::max(1, clientHeight() / m_itemHeight);
        // One wheel step moves three rows. With 30 rows and 10 visible the top stops at 20; with
        // fewer rows than fit, the outer max holds it at 0.
        m_top = std::max(0, std::min(m_top - event.key * 3, count() - visible));
        repaint();
        return true;
    }
    if (event.type != SkinEvent::LBUTTON_DOWN && event.type != SkinEvent::LBUTTON_DBLCLK)
        return false;
    const int index = itemAt(event.x, event.y);
    // A press below the last row counts as handled but leaves the selection alone.
    if (index < 0)
        return true;
    if (m_multiple) {
        m_curSel = index;
        setSel(index, !isSelected(index));
    } else {
        setCurSel(index);
    }
    return true;
}
