#pragma once

#include "installer/skin/SkinItemList.h"

// A list box whose rows are painted from a selection and a hover picture. A
// right click selects the row under the pointer and sends the list's id as
// a command.
class CSkinListBox : public SkinItemList {
public:
    static constexpr int ITEM_HEIGHT = 20;

    CSkinListBox();
    ~CSkinListBox() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    void parseChildElement(const tinyxml2::XMLElement* element) override;
    int hoveredItem() const { return m_hoveredItem; }

protected:
    void drawItem(cairo_t* target, int index, const SkinRect& rect) override;
    void handleEvent(const SkinEvent& event) override;

private:
    CImageEx* m_hoverImage = nullptr;
    CImageEx* m_selectImage = nullptr;
    int m_hoveredItem = -1;
};
