#pragma once

#include "installer/skin/CSkinHeaderCtrl.h"
#include "installer/skin/SkinControlWindow.h"

#include <string>
#include <vector>

// A report list whose rows are painted from a hover and a selection
// picture, with a check picture in the first column, under a skinned
// header. A press in a row's check area toggles its check.
class CSkinListCtrl : public SkinControlWindow {
public:
    ~CSkinListCtrl() override;

    bool createControlWindow(SkinWindow* parent) override;
    void setAttribute(const std::string& name, const std::string& value) override;
    void parseChildElement(const tinyxml2::XMLElement* element) override;
    void paint(cairo_t* target) override;

    void insertColumn(int index, const std::string& text, int width) { m_header.insertColumn(index, text, width); }
    // The new row's index.
    int insertItem(int index, const std::string& text);
    void setItemText(int row, int column, const std::string& text);
    std::string itemText(int row, int column) const;
    int itemCount() const { return int(m_rows.size()); }
    void setCheck(int row, bool checked);
    bool getCheck(int row) const;
    bool isSelected(int row) const;
    int selectionMark() const { return m_selectionMark; }
    int focusedRow() const { return m_focusedRow; }
    int hoveredRow() const { return m_hoveredRow; }
    // The rows' height: the layout's "itemheight", else the font's.
    int rowHeight() const;
    SkinRect rowRect(int row) const;
    int rowAt(int x, int y) const;
    // The check area of the row; empty without a ticked picture.
    SkinRect checkArea(int row) const;
    CSkinHeaderCtrl& header() { return m_header; }

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    struct Row {
        std::vector<std::string> cells;
        bool checked = false;
        bool selected = false;
    };

    void paintRow(cairo_t* target, int row);
    void placeHeader();

    CSkinHeaderCtrl m_header;
    std::vector<Row> m_rows;
    CImageEx* m_hoverImage = nullptr;
    CImageEx* m_selectImage = nullptr;
    CImageEx* m_ticked = nullptr;
    CImageEx* m_unticked = nullptr;
    int m_rowHeight = 0;
    int m_hoveredRow = -1;
    int m_selectionMark = -1;
    int m_focusedRow = -1;
    int m_top = 0;
};
