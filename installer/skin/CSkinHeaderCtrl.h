#pragma once

#include "installer/skin/SkinControlWindow.h"

#include <string>
#include <vector>

// The column header of a skinned list control, 28 pixels high whatever its
// font: a background, the pressed column's picture, a separator at each
// column's right edge and the centred column texts.
class CSkinHeaderCtrl : public SkinControlWindow {
public:
    static constexpr int HEIGHT = 28;

    struct Column {
        std::string text;
        int width = 0;
    };

    ~CSkinHeaderCtrl() override;

    void paint(cairo_t* target) override;

    void insertColumn(int index, const std::string& text, int width);
    const std::vector<Column>& columns() const { return m_columns; }
    // The column's left and right edges.
    SkinRect columnRect(int index) const;
    int columnAt(int x) const;
    int pressedColumn() const { return m_pressed ? m_pressedColumn : -1; }

    CImageEx* background = nullptr;
    CImageEx* pressedImage = nullptr;
    CImageEx* separator = nullptr;

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    std::vector<Column> m_columns;
    int m_pressedColumn = -1;
    bool m_pressed = false;
};
