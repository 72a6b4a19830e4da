#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <vector>

class ChartWindow;
class PanelButton;

// The left column of a chart pane: the chart-type, drawing-tool and
// indicator buttons, which open their pickers, and the pane's close and
// maximise buttons at the top, shown while the pointer is over the chart
// and the pane allows them. Main thread only.
class ChartLeftPanel : public engine::Node, public SkinNode {
public:
    // Points of interface scale 1.
    static constexpr float kWidth = 46;
    static constexpr float kWindowButtonSize = 26;
    static constexpr float kToolButtonSize = 28;
    // The least step between two buttons of the column that keeps them
    // apart.
    static constexpr float kMinimumStep = 30;
    // Tool button tags, which are also the pickers' types at the popup
    // layer.
    static constexpr int kChartTypeTool = 1;
    static constexpr int kDrawingTool = 2;
    static constexpr int kIndicatorTool = 3;
    static constexpr int kChartTypes = 4;

    // Autoreleased; null when a button cannot be made.
    static ChartLeftPanel* create(ChartWindow* pane, float height);

    // Places the close and maximise buttons at the top and the tools at
    // the foot, closer together where the pane is short.
    void layout(float width, float height);
    // The chart-type button shows the type (0 to 3; others change nothing).
    void setChartTypeIcon(int index);
    void setMaximizedIcon(bool maximized);
    // Whether the pane shows its close and maximise buttons at all (a
    // single pane has none); while allowed they follow the pointer.
    void setTopButtonsAllowed(bool allowed);
    void setTopButtonsHovered(bool hovered);
    bool areTopButtonsAllowed() const { return m_topButtonsAllowed; }
    // The box the column's buttons take over the chart's left edge, in
    // window coordinates: the tool buttons, and the close and maximise
    // buttons while the pane has them, shown or not, so that nothing comes
    // under them when the pointer brings them.
    engine::Rect buttonsBox() const;

    void onMaximizeClicked();
    // The pane into or out of full screen, except a pane that fills the
    // chart area of a one-pane layout, which has nothing to go back to.
    void toggleFullScreen();
    void onCloseClicked();
    void onToolButton(PanelButton* button);
    void applySkin() override;

    PanelButton* getCloseButton() const { return m_closeButton; }
    PanelButton* getMaximizeButton() const { return m_maximizeButton; }
    const std::vector<PanelButton*>& getToolButtons() const { return m_toolButtons; }

protected:
    ChartLeftPanel() = default;
    using engine::Node::init;
    bool init(ChartWindow* pane, float height);

private:
    PanelButton* makeButton(const char* image, const char* background, float size, const char* tipKey);
    void setTopButtonsVisible(bool visible);

    ChartWindow* m_pane = nullptr;
    PanelButton* m_closeButton = nullptr;
    PanelButton* m_maximizeButton = nullptr;
    std::vector<PanelButton*> m_toolButtons;
    bool m_topButtonsAllowed = true;
    // The pane is tall enough for the maximise button beside the others.
    bool m_maximizeFits = true;
};
