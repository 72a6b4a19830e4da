#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

namespace engine {
class Sprite;
}

// The base of the frame's hosts of panels (the dock at the left, the bottom
// panes): a popup without a dimming mask that neither closes by itself nor
// on Escape, stays where the frame puts it and slides in and out on its own.
// The user drags the border of a panel to resize it: the resize cursor shows
// over a border and a grey guide line shows where the border will be. Main
// thread only.
class FrameHost : public PopuPanelBase {
public:
    static constexpr int kGuideZOrder = 100;

    virtual bool isAnimating() const { return m_animating; }
    virtual void setAnimating(bool animating) { m_animating = animating; }
    virtual bool isShown() const { return m_shown; }
    engine::Sprite* getGuideLine() const { return m_guide; }

    // The host stays where the frame puts it, whatever the window's size.
    void centerInWindow(int width, int height) override;
    // Takes the pointer over a border that may be dragged (the resize
    // cursor) and during a drag; the arrow again when the pointer leaves.
    bool onMouseMoveAt(float x, float y) override;

protected:
    // The popup of the colour and size with the host's manners, and the
    // guide line with the anchor, hidden.
    bool initHost(const engine::Color3B& colour, const engine::Size& size, const engine::Vec2& guideAnchor);
    // Whether the point (host space, inside the host) lies on a border that
    // may be dragged now.
    virtual bool isOnBorder(const engine::Vec2& point) const = 0;
    virtual bool isResizing() const = 0;
    virtual int getResizeCursor() const = 0;
    void setCursor(int shape);

    engine::Sprite* m_guide = nullptr;
    bool m_animating = false;
    bool m_shown = false;
};
