#pragma once

#include "installer/skin/SkinControlWindow.h"
#include "installer/skin/SkinToolTip.h"

#include <vector>

// A strip of tabs painted from pictures. Pressing another tab selects it
// (SELECTION_CHANGED to the dialog); the selected tab may carry a drop
// arrow, whose press sends ARROW_PRESSED.
class CSkinTabCtrl : public SkinControlWindow {
public:
    static constexpr int SELECTION_CHANGED = -551;
    static constexpr int ARROW_PRESSED = -5;
    // A tab's style flag: it has a drop arrow.
    static constexpr int STYLE_ARROW = 8;

    struct Tab {
        int style = 0;
        int width = 0;
        int height = 0;
        int arrowOffset = 0;
        int arrowWidth = 0;
        int gap = 1;
        std::string text;
        std::string tipText;
        CImageEx* normal = nullptr;
        CImageEx* highlight = nullptr;
        CImageEx* down = nullptr;
        CImageEx* arrowHighlight = nullptr;
        CImageEx* arrowDown = nullptr;
        CImageEx* icon = nullptr;
        CImageEx* selectedIcon = nullptr;
    };

    ~CSkinTabCtrl() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    void parseChildElement(const tinyxml2::XMLElement* element) override;
    void paint(cairo_t* target) override;

    const std::vector<Tab>& tabs() const { return m_tabs; }
    int selected() const { return m_selected; }
    void setSelected(int index);
    int hovered() const { return m_hoveredTab; }
    // The tab under the point, or -1.
    int hitTest(int x, int y) const;
    SkinRect tabRect(int index) const;
    const SkinToolTip& toolTip() const { return m_toolTip; }

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    void paintTab(cairo_t* target, int index);
    SkinRect arrowRect(int index) const;

    std::vector<Tab> m_tabs;
    SkinToolTip m_toolTip;
    CImageEx* m_normal = nullptr;
    CImageEx* m_highlight = nullptr;
    CImageEx* m_down = nullptr;
    CImageEx* m_arrowHighlight = nullptr;
    CImageEx* m_arrowDown = nullptr;
    CImageEx* m_background = nullptr;
    int m_selected = -1;
    int m_hoveredTab = -1;
    bool m_arrowPressed = false;
    int m_textX = 0;
    int m_textY = 0;
};
