#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

class ChartWindow;
class LangLabelTTF;
class PanelButton;

// The row of period buttons under a chart pane's view: time-sharing, 1 and
// 5 minutes, 15 minutes, 1 and 4 hours, daily, and "more", which opens the
// period picker and names the pane's period when no other button does. The
// button of the pane's period is the selected one. Main thread only.
class ChartBottomPanel : public engine::Node, public SkinNode {
public:
    static constexpr int kButtonCount = 8;
    // The tag of "more"; the others carry their period id.
    static constexpr int kMoreTag = 23;
    // The period picker's type at the popup layer.
    static constexpr int kPeriodPicker = 4;
    // Points of interface scale 1.
    static constexpr float kButtonHeight = 28;
    // Least space between a caption and its button's sides; between the
    // caption of "more" and its arrow's middle.
    static constexpr float kCaptionMargin = 2;
    static constexpr float kArrowGap = 8;

    // Autoreleased; null when a button cannot be made.
    static ChartBottomPanel* create(ChartWindow* pane, float width);

    // Eight equal buttons across the width.
    void layout(float width);
    // The caption of "more" (a language key).
    void setLastButtonText(const std::string& key);
    void onPeriodButton(PanelButton* button);
    // Also shows the pane's period: its button selected, or "more" naming
    // it when no other button does.
    void applySkin() override;

    const std::vector<PanelButton*>& getButtons() const { return m_buttons; }
    static LangLabelTTF* captionOf(const PanelButton* button);

protected:
    ChartBottomPanel() = default;
    using engine::Node::init;
    bool init(ChartWindow* pane, float width);

private:
    PanelButton* moreButton() const { return m_buttons.back(); }
    // The arrow of "more" beside its caption.
    void placeArrow();
    // The caption scaled down, never up, to fit its button.
    void fitCaption(PanelButton* button);
    // The button of the shown period selected and drawn so; the others not.
    void markButton(PanelButton* marked);

    ChartWindow* m_pane = nullptr;
    std::vector<PanelButton*> m_buttons;
    engine::Node* m_arrow = nullptr;
};
