#pragma once

#include "Classes/UIModule/ChartWindow/HeldChartWindow.h"
#include "Classes/UIModule/GeneralModule/ChoicePanel.h"

// A picker of one option of a chart window (its chart type, its period or
// the drawing tool to start). It holds the window it was shown for as its
// target while shown.
class ChartOptionPanel : public ChoicePanel {
public:
    // Null while hidden.
    ChartWindow* getTarget() const { return m_target.get(); }

    // Hidden, then the target given up.
    void hidePanel() override;

protected:
    ChartOptionPanel() = default;

    void setTarget(ChartWindow* window) { m_target.reset(window); }

private:
    HeldChartWindow m_target;
};
