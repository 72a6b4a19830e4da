#pragma once

#include "installer/skin/SkinItemList.h"

class CSkinComboBox;

// The drop-down list of a skinned combo box: selected rows on a dark blue
// ground (or the selection picture), a black line around it. Hiding it and
// right clicks are told to the combo box.
class CSkinComboBox_ListBox : public SkinItemList {
public:
    static constexpr SkinColor SELECTED_GROUND = 0x6A240A;
    static constexpr int ITEM_HEIGHT = 15;

    explicit CSkinComboBox_ListBox(CSkinComboBox* combo);
    ~CSkinComboBox_ListBox() override;

    // Makes the list's window in the dialog, hidden.
    bool createListWindow(SkinWindow* dialog);
    void show(const SkinRect& rect);
    void hide();
    bool shown() const { return window && window->isVisible(); }
    void setSelectImage(const tinyxml2::XMLElement* element) { readImageElement(element, m_selectImage); }

    void paint(cairo_t* target) override;

protected:
    void drawItem(cairo_t* target, int index, const SkinRect& rect) override;
    void handleEvent(const SkinEvent& event) override;

private:
    CSkinComboBox* m_combo;
    CImageEx* m_selectImage = nullptr;
};
