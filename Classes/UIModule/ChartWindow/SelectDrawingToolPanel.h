#pragma once

#include "Classes/UIModule/ChartWindow/HeldChartWindow.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class ChartWindow;

// The drawing-tool picker of a chart pane: the 29 tools the user can draw
// (every tool but the alert line, which has its own command) in six rows of
// groups, and three commands on all the pane's drawings: lock or unlock, hide
// or show, delete. A tool starts drawing and closes the picker; the commands
// keep it open. Made once by the popup layer and shown again for any pane; it
// holds its pane only while shown. Main thread only.
class SelectDrawingToolPanel : public PopuPanelBase {
public:
    // The command buttons' tags.
    enum FunctionTag { kLock = 1, kShowHide = 2, kDelete = 3 };
    static constexpr int kFirstTool = 1;
    static constexpr int kLastTool = 30;
    static constexpr int kToolsPerRow = 5;

    // Autoreleased; null when it cannot be made.
    static SelectDrawingToolPanel* create(const engine::Color3B& colour, const engine::Size& size);

    virtual bool init(const engine::Color3B& colour, const engine::Size& size);
    // Shows the popup for the pane, the commands showing its drawings' state.
    virtual void showFor(ChartWindow* window);
    // The base hide; the pane is let go.
    void hidePanel() override;
    void applySkin() override;

    // Reached by the buttons; public for the tests that drive them.
    void onToolButton(PanelButton* button);
    void onFunctionButton(PanelButton* button);

    ChartWindow* getWindow() const { return m_window.get(); }
    PanelButton* getLockButton() const { return m_lockButton; }
    PanelButton* getShowHideButton() const { return m_showHideButton; }
    // The tool's button; null for one without.
    PanelButton* getToolButton(int tool) const;

protected:
    SelectDrawingToolPanel() = default;

private:
    PanelButton* addFunctionButton(int tag, const char* image, const char* tipKey, float x);
    bool addToolRows(const engine::Size& size);
    // The lock and show/hide buttons as the pane's drawings are.
    void showDrawingState();

    std::vector<engine::Label*> m_labels;
    std::vector<engine::Sprite*> m_separators;
    std::vector<PanelButton*> m_toolButtons;
    // The pane, kept while shown.
    HeldChartWindow m_window;
    PanelButton* m_showHideButton = nullptr;
    PanelButton* m_lockButton = nullptr;
};
