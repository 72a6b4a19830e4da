#pragma once

#include "installer/skin/SkinControlWindow.h"

#include <string>
#include <vector>

// The list behind the skinned list boxes: texts in rows of one height, one
// current selection or, in a multiple-selection list, a selected flag per
// row; a left press selects, the wheel scrolls. Each row is painted by the
// list's own drawItem.
class SkinItemList : public SkinControlWindow {
public:
    // The row's index; a sorted list keeps its texts in order.
    int addString(const std::string& text);
    void resetContent();
    int count() const { return int(m_items.size()); }
    std::string itemText(int index) const;
    int curSel() const { return m_curSel; }
    // -1 clears it.
    void setCurSel(int index);
    bool isSelected(int index) const;
    void setSel(int index, bool selected);
    // Clears every selected flag (multiple-selection lists only).
    void deselectAll();
    void setMultipleSelection(bool multiple) { m_multiple = multiple; }
    bool multipleSelection() const { return m_multiple; }
    void setSorted(bool sorted) { m_sorted = sorted; }
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height) { m_itemHeight = height > 0 ? height : 1; }
    int topIndex() const { return m_top; }
    // The row under the point, or -1.
    int itemAt(int x, int y) const;
    SkinRect itemRect(int index) const;

    void paint(cairo_t* target) override;

protected:
    virtual void drawItem(cairo_t* target, int index, const SkinRect& rect) = 0;
    // Left presses select, the wheel scrolls; true when the event was one.
    bool handleListEvent(const SkinEvent& event);

private:
    struct Item {
        std::string text;
        bool selected = false;
    };

    std::vector<Item> m_items;
    int m_curSel = -1;
    int m_top = 0;
    int m_itemHeight = 20;
    bool m_multiple = false;
    bool m_sorted = false;
};
