#pragma once

#include "Classes/UIModule/GeneralModule/ChoicePanel.h"

class ChartWindow;

// A picker of one option of a chart window (its chart type or its period).
// It holds the window it was shown for as its target, a counted reference
// taken when shown and given up when hidden or destroyed, so a window closed
// meanwhile is never reached through a stale pointer.
class ChartOptionPanel : public ChoicePanel {
public:
    // Null while hidden.
    ChartWindow* getTarget() const { return m_target; }

    // Hidden, then the target given up.
    void hidePanel() override;

protected:
    ChartOptionPanel() = default;
    ~ChartOptionPanel() override;

    void setTarget(ChartWindow* window);

private:
    ChartWindow* m_target = nullptr;
};
