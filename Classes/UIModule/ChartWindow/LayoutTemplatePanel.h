#pragma once

#include "Classes/UIModule/ChartWindow/HeldChartWindow.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class ChartWindow;
class LangLabelTTF;
class MyScrollView;
class ScrollViewItem;

// What the two popups on the user's layout templates share: the panel (its
// height held 40 points inside a low window), the title and close button,
// the list area with one closeable row per template (newest first), the
// bottom button, the pane they act on, and hiding that leaves the parent in
// the next frame. Main thread only.
class LayoutTemplatePanel : public PopuPanelBase {
public:
    enum ButtonTag { kClose = 1, kBottom = 2 };
    static constexpr int kAreaTag = 5;
    // Points of interface scale 1.
    static constexpr float kWindowMargin = 40;
    static constexpr float kRowHeight = 46;
    static constexpr float kFontSize = 14;

    virtual void onButton(PanelButton* sender) = 0;
    // The popup's captions of language keys.
    std::vector<LangLabelTTF*> getLabels() const { return m_labels; }
    // The pane the popup works on, held while the popup lives.
    ChartWindow* getChartWindow() const { return m_pane.get(); }
    void setChartWindow(ChartWindow* pane) { m_pane.reset(pane); }
    MyScrollView* getList() const { return m_list; }
    // The template names of the rows, top first.
    std::vector<std::string> getRowNames() const;

    // The base hide, the list's input off; the popup leaves its parent in the
    // next frame unless it closes animated.
    void hidePanel() override;
    void applySkin() override;

protected:
    LayoutTemplatePanel() = default;

    struct Layout {
        std::string titleKey;
        std::string bottomKey;
        engine::Vec2 bottomButton;  // its right-middle point
        engine::Vec2 area;          // the list area's corner
        engine::Vec2 list;          // the list's corner
    };
    // Everything shared; points of interface scale 1 in the layout. Rows
    // are clickable when the popup overrides onRowClicked.
    bool initLayoutPanel(const engine::Color3B& colour, const engine::Size& size, const Layout& layout,
                         bool clickableRows);
    // A caption of the key in skin colour 5, kept among the labels.
    LangLabelTTF* addCaption(engine::Node* parent, const std::string& key, const engine::Vec2& position,
                             const engine::Vec2& anchor);
    // The rows again from the settings' templates, laid out, at the top.
    void fillList();
    void scrollListToTop();
    virtual void onRowClicked(ScrollViewItem* /*row*/) {}

private:
    // Removes the template and, when that worked, its row.
    void onRowClosed(const std::string& name, ScrollViewItem* row);

    HeldChartWindow m_pane;
    MyScrollView* m_list = nullptr;
    engine::Sprite* m_area = nullptr;
    PanelButton* m_bottomButton = nullptr;
    bool m_clickableRows = false;
    std::vector<LangLabelTTF*> m_labels;
};
