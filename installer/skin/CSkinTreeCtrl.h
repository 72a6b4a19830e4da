#pragma once

#include "installer/skin/SkinControlWindow.h"

#include <string>
#include <vector>

// A tree whose rows are filled with a colour when hovered or selected (the
// selection shows while the tree has the focus), with an icon from the
// tree's picture list left of each text. A double click opens or closes an
// item with children.
class CSkinTreeCtrl : public SkinControlWindow {
public:
    static constexpr SkinColor HOVER_FILL = 0x0000FF;
    static constexpr SkinColor SELECTED_FILL = 0xA1E7FD;
    static constexpr int INDENT = 19;
    static constexpr int ROOT = -1;

    CSkinTreeCtrl();

    void paint(cairo_t* target) override;

    // The new item's handle; the parent is ROOT or a handle. -1 for a
    // parent that does not exist.
    int insertItem(const std::string& text, int parent = ROOT, int image = -1, int selectedImage = -1);
    std::string itemText(int item) const;
    void expand(int item, bool expanded);
    bool expanded(int item) const;
    int selectedItem() const { return m_selected; }
    void selectItem(int item);
    int hoveredItem() const { return m_hoveredItem; }
    // The pictures the items' image numbers index; the tree does not own
    // them.
    void setImageList(const std::vector<CImageEx*>& images) { m_images = images; }
    // The items shown, top to bottom.
    std::vector<int> visibleItems() const;
    int rowHeight() const;
    int itemAt(int x, int y) const;
    // Where the item's text area starts.
    int textLeft(int item) const;

    SkinColor hoverFill = HOVER_FILL;
    SkinColor selectedFill = SELECTED_FILL;

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    struct Item {
        std::string text;
        int parent = ROOT;
        int image = -1;
        int selectedImage = -1;
        bool expanded = true;
        int level = 0;
    };

    void collect(int parent, std::vector<int>& out) const;
    bool hasChildren(int item) const;
    CImageEx* picture(int index) const;

    std::vector<Item> m_items;
    std::vector<CImageEx*> m_images;
    int m_selected = -1;
    int m_hoveredItem = -1;
};
