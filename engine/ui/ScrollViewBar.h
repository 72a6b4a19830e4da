#pragma once

#include "engine/scene/ProtectedNode.h"
#include "engine/ui/ScrollView.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// The indicator of a widget scroll view: a rounded bar whose length shows
// how much of the container the view shows and whose place shows where,
// shrinking while the container is pulled past its limits. It shows at each
// scroll and fades out shortly after unless a finger holds the view.
class ScrollViewBar : public ProtectedNode {
public:
    static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction);

    // Shows the bar and places it for the container's present position.
    virtual void onScrolled(const Vec2& outOfBoundary);

    // From the view's corner: along the bar, then away from the edge.
    void setPositionFromCorner(const Vec2& positionFromCorner);
    Vec2 getPositionFromCorner() const;
    void setWidth(float width);
    float getWidth() const;
    void setAutoHideEnabled(bool autoHideEnabled);
    bool isAutoHideEnabled() const { return m_autoHideEnabled; }
    void setAutoHideTime(float autoHideTime) { m_autoHideTime = autoHideTime; }
    float getAutoHideTime() const { return m_autoHideTime; }
    void onTouchBegan();
    void onTouchEnded();
    // The length along the bar's direction.
    void updateLength(float length);
    float getLength() const { return m_length; }

    // The bar's own opacity, shown at the next scroll.
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() const override { return m_opacity; }
    void onEnter() override;
    void update(float delta) override;
    bool init() override;

protected:
    ScrollViewBar(ScrollView* parent, ScrollView::Direction direction);

private:
    float calculateLength(float innerContainerMeasure, float scrollViewMeasure, float outOfBoundaryValue) const;
    Vec2 calculatePosition(float innerContainerMeasure, float scrollViewMeasure, float innerContainerPosition,
                           float outOfBoundaryValue, float length) const;

    // Not owned: the bar is a part of it.
    ScrollView* m_parent;
    ScrollView::Direction m_direction;
    Sprite* m_upperHalfCircle = nullptr;
    Sprite* m_lowerHalfCircle = nullptr;
    Sprite* m_body = nullptr;
    uint8_t m_opacity = 102;
    float m_marginFromBoundary = 20;
    float m_marginForLength = 20;
    float m_length = 0;
    bool m_touching = false;
    bool m_autoHideEnabled = true;
    float m_autoHideTime = 0.2f;
    float m_autoHideRemainingTime = 0;
};

}  // namespace engine::ui
