#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

#include <string>
#include <vector>

namespace engine {
class Label;
}

// A two-point tool with a label per level or ray on the view (the main face
// at 14 x the UI scale, right end on its position, in the tool's colour,
// shown and hidden with the tool), line width 1.0 and a centre handle: the
// base of the Fibonacci retracement and the Gann fan.
class DrawingLabelledLine : public DrawingLine {
public:
    ~DrawingLabelledLine() override;

    // Makes the labels on the view.
    void attachToView(DrawingKLine* view) override;
    void setColor(const engine::Color4F& colour) override;
    // The labels show with the tool once it has both points.
    void setVisible(bool visible) override;
    void refreshGeometry(bool xChanged) override;
    engine::Label* getLabel(int index) const { return m_labels[size_t(index)]; }

protected:
    // One label per text.
    DrawingLabelledLine(int type, std::vector<std::string> texts);

    std::vector<engine::Label*> m_labels;

private:
    std::vector<std::string> m_texts;
};
