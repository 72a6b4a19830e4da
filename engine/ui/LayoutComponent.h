#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

// Keeps its owner's size and position relative to the owner's parent: tied
// to an edge at a margin, at a fraction of the parent's size, or stretched
// between the margins. A refresh places the owner, then the components of
// the owner's children, so it runs down the whole subtree.
class LayoutComponent : public Component {
public:
    enum class HorizontalEdge {
        None = 0,
        Left = 1,
        Right = 2,
        Center = 3,
    };
    enum class VerticalEdge {
        None = 0,
        Bottom = 1,
        Top = 2,
        Center = 3,
    };

    // The name every layout component carries.
    static const char* const COMPONENT_NAME;

    static LayoutComponent* create();

    bool init() override;

    void setHorizontalEdge(HorizontalEdge edge) { m_horizontalEdge = edge; }
    HorizontalEdge getHorizontalEdge() const { return m_horizontalEdge; }
    void setVerticalEdge(VerticalEdge edge) { m_verticalEdge = edge; }
    VerticalEdge getVerticalEdge() const { return m_verticalEdge; }

    void setLeftMargin(float margin) { m_leftMargin = margin; }
    float getLeftMargin() const { return m_leftMargin; }
    void setRightMargin(float margin) { m_rightMargin = margin; }
    float getRightMargin() const { return m_rightMargin; }
    void setBottomMargin(float margin) { m_bottomMargin = margin; }
    float getBottomMargin() const { return m_bottomMargin; }
    void setTopMargin(float margin) { m_topMargin = margin; }
    float getTopMargin() const { return m_topMargin; }

    void setPositionPercentXEnabled(bool enabled) { m_usingPositionPercentX = enabled; }
    bool isPositionPercentXEnabled() const { return m_usingPositionPercentX; }
    void setPositionPercentX(float percent) { m_positionPercentX = percent; }
    float getPositionPercentX() const { return m_positionPercentX; }
    void setPositionPercentYEnabled(bool enabled) { m_usingPositionPercentY = enabled; }
    bool isPositionPercentYEnabled() const { return m_usingPositionPercentY; }
    void setPositionPercentY(float percent) { m_positionPercentY = percent; }
    float getPositionPercentY() const { return m_positionPercentY; }

    void setStretchWidthEnabled(bool enabled) { m_isStretchWidthEnabled = enabled; }
    bool isStretchWidthEnabled() const { return m_isStretchWidthEnabled; }
    void setStretchHeightEnabled(bool enabled) { m_isStretchHeightEnabled = enabled; }
    bool isStretchHeightEnabled() const { return m_isStretchHeightEnabled; }

    // Both percent sizes on or off.
    void setUsingPercentContentSize(bool enabled);
    bool getUsingPercentContentSize() const { return m_usingPercentWidth && m_usingPercentHeight; }
    void setPercentWidthEnabled(bool enabled) { m_usingPercentWidth = enabled; }
    bool isPercentWidthEnabled() const { return m_usingPercentWidth; }
    void setPercentHeightEnabled(bool enabled) { m_usingPercentHeight = enabled; }
    bool isPercentHeightEnabled() const { return m_usingPercentHeight; }
    void setPercentContentSize(float width, float height);
    // With the percent width in use and a parent, the owner takes that part
    // of the parent's width at once and the side margins follow its new box.
    void setPercentWidth(float percent);
    float getPercentWidth() const { return m_percentWidth; }
    void setPercentHeight(float percent);
    float getPercentHeight() const { return m_percentHeight; }

    void setActiveEnabled(bool enabled) { m_actived = enabled; }
    bool isActiveEnabled() const { return m_actived; }
    // Edges and margins are ignored; only the percent rules apply.
    void setPercentOnlyEnabled(bool enabled) { m_isPercentOnly = enabled; }
    bool isPercentOnlyEnabled() const { return m_isPercentOnly; }

    // The margins from the owner's present box in its parent.
    void refreshHorizontalMargin();
    void refreshVerticalMargin();
    void refreshLayout();

protected:
    LayoutComponent();

private:
    HorizontalEdge m_horizontalEdge = HorizontalEdge::None;
    VerticalEdge m_verticalEdge = VerticalEdge::None;
    float m_leftMargin = 0;
    float m_rightMargin = 0;
    float m_bottomMargin = 0;
    float m_topMargin = 0;
    bool m_usingPositionPercentX = false;
    float m_positionPercentX = 0;
    bool m_usingPositionPercentY = false;
    float m_positionPercentY = 0;
    bool m_isStretchWidthEnabled = false;
    bool m_isStretchHeightEnabled = false;
    float m_percentWidth = 0;
    bool m_usingPercentWidth = false;
    float m_percentHeight = 0;
    bool m_usingPercentHeight = false;
    bool m_actived = true;
    bool m_isPercentOnly = false;
};

}  // namespace engine::ui
