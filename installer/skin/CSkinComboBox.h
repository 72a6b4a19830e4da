#pragma once

#include "installer/skin/CSkinComboBox_Edit.h"
#include "installer/skin/CSkinComboBox_ListBox.h"
#include "installer/skin/SkinControlWindow.h"

// A combo box painted from pictures: a box, an arrow at its right, its edit
// field and a drop-down list of sorted texts. In drop-list mode a click
// anywhere opens or closes the list and the field is read-only. A right
// click on a list row sends ITEM_RIGHT_CLICKED with the row to the dialog.
class CSkinComboBox : public SkinControlWindow {
public:
    // What the field and the list tell the combo box.
    static constexpr int EDIT_ENTERED = 1025;
    static constexpr int EDIT_LEFT = 1026;
    static constexpr int LIST_HIDDEN = 1027;
    static constexpr int LIST_RIGHT_CLICK = 1028;
    // What the combo box tells its dialog.
    static constexpr int ITEM_RIGHT_CLICKED = 1029;

    CSkinComboBox();
    ~CSkinComboBox() override;

    bool createControlWindow(SkinWindow* parent) override;
    void setAttribute(const std::string& name, const std::string& value) override;
    void parseChildElement(const tinyxml2::XMLElement* element) override;
    void paint(cairo_t* target) override;

    int addString(const std::string& text) { return m_list.addString(text); }
    int count() const { return m_list.count(); }
    int curSel() const { return m_list.curSel(); }
    // The row becomes the selection and the field shows its text.
    void selectItem(int index);
    bool dropped() const { return m_list.shown(); }
    void showDropDown(bool show);
    bool dropList() const { return m_dropList; }
    // The height of the selection field; the rest of the placed height is
    // the list's.
    int boxHeight() const { return m_boxHeight; }
    void setSelectionFieldHeight(int height);
    int arrowWidth() const { return m_arrowWidth; }
    SkinRect arrowRect() const;
    bool onArrowArea(int x, int y) const;
    bool pressed() const { return m_pressed; }
    bool arrowHovered() const { return m_arrowHovered; }
    CSkinComboBox_Edit& field() { return m_edit; }
    CSkinComboBox_ListBox& list() { return m_list; }

    // The field's and the list's messages.
    void comboMessage(int message, long wParam);
    // A press on a drop-list field, in the field's coordinates.
    void pressFromField(int x, int y);
    void takeFocusBack();

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    void press(int x, int y);
    void placeField();

    CSkinComboBox_Edit m_edit{this};
    CSkinComboBox_ListBox m_list{this};
    CImageEx* m_boxNormal = nullptr;
    CImageEx* m_boxHot = nullptr;
    CImageEx* m_arrowNormal = nullptr;
    CImageEx* m_arrowHot = nullptr;
    CImageEx* m_arrowPushed = nullptr;
    bool m_arrowHovered = false;
    bool m_pressed = false;
    bool m_dropList = false;
    int m_arrowWidth = 17;
    int m_boxHeight = 20;
    // The height the dialog placed the combo box at, list included.
    int m_placedHeight = 0;
};
