#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <cstdint>

namespace engine {
class Scale9Sprite;
}

// The long/short gauge of a chart pane: a thin bar at the pane's left edge,
// red hanging from the top for the first pushed number's share and green
// standing on the bottom for the second's; hovering it shows both
// percentages. It shows only while the pane is tall enough and enables it.
// Main thread only.
class EmptyPercentage : public EventBaseNode, public SkinNode {
public:
    // Points of interface scale 1.
    static constexpr float kWidth = 21;
    static constexpr float kMinPaneHeight = 250;
    static constexpr int kTooltipSide = 3;

    // Autoreleased; null when it cannot be made.
    static EmptyPercentage* create();

    bool isEnabled() const { return m_enabled; }
    // Stores the flag only: refreshVisibility applies it.
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The two pushed numbers; both 0 share the bar evenly.
    void setRatio(int32_t first, int32_t second);
    // For the pane's size: the gauge's height and place, then its
    // visibility and bars.
    void layout(float width, float height);
    void setColorsSwapped(bool swapped);
    // Shown, with the pointer followed, while tall enough and enabled.
    void refreshVisibility();
    int getFirstPercent() const { return m_firstPercent; }
    int getSecondPercent() const { return m_secondPercent; }
    bool isTallEnough() const { return m_tallEnough; }
    bool areColorsSwapped() const { return m_colorsSwapped; }
    engine::Scale9Sprite* getRedBar() const { return m_redBar; }
    engine::Scale9Sprite* getGreenBar() const { return m_greenBar; }

    bool onMouseMoveAt(float x, float y) override;
    void onMouseEnter() override;
    void onMouseLeave() override;

protected:
    EmptyPercentage() = default;
    ~EmptyPercentage() override;
    bool init() override;

private:
    // Only the tooltip this gauge showed.
    void hideTooltip();

    engine::Scale9Sprite* m_redBar = nullptr;
    engine::Scale9Sprite* m_greenBar = nullptr;
    bool m_enabled = true;
    bool m_tallEnough = true;
    int32_t m_first = 50;
    int32_t m_second = 50;
    int m_firstPercent = 50;
    int m_secondPercent = 50;
    bool m_colorsSwapped = false;
    bool m_tooltipShown = false;
};
