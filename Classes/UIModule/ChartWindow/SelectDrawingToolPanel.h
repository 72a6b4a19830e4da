#pragma once

#include "Classes/UIModule/ChartWindow/ChartOptionPanel.h"

#include <vector>

namespace engine {
class Sprite;
}  // namespace engine

// The drawing-tool picker of a chart pane: the 29 tools the user can draw
// (every tool but the alert line, which has its own command) in six rows of
// groups, each button tagged with its tool, and three commands on all the
// pane's drawings: lock or unlock, hide or show, delete. A tool starts
// drawing and closes the picker; the commands keep it open. Made once by the
// popup layer and shown again for any pane. Main thread only.
class SelectDrawingToolPanel : public ChartOptionPanel {
public:
    // The command buttons' tags.
    enum FunctionTag { kLock = 1, kShowHide = 2, kDelete = 3 };
    static constexpr int kFirstTool = 1;
    static constexpr int kLastTool = 30;
    static constexpr int kToolsPerRow = 5;

    // Autoreleased; null when it cannot be made.
    static SelectDrawingToolPanel* create(const engine::Color3B& colour, const engine::Size& size);

    using ChartOptionPanel::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);
    // Shows the popup for the pane, the commands showing its drawings' state.
    virtual void showFor(ChartWindow* window);
    void applySkin() override;

    PanelButton* getLockButton() const { return m_lockButton; }
    PanelButton* getShowHideButton() const { return m_showHideButton; }
    PanelButton* getDeleteButton() const { return m_deleteButton; }

protected:
    SelectDrawingToolPanel() = default;

    // A tool: drawing starts on the pane and the picker closes.
    void onChoice(PanelButton* button) override;

private:
    PanelButton* addFunctionButton(int tag, const char* image, const char* tipKey, float x);
    bool addToolRows(const engine::Size& size);
    void onFunctionButton(PanelButton* button);
    // The lock and show/hide buttons as the pane's drawings are.
    void showDrawingState();

    std::vector<engine::Sprite*> m_separators;
    PanelButton* m_showHideButton = nullptr;
    PanelButton* m_lockButton = nullptr;
    PanelButton* m_deleteButton = nullptr;
};
