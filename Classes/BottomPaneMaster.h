#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <vector>

class CPanelBase;

// The host of panes stacked one above the other over the status bar, right
// of the dock. It slides up when it shows and down when it hides, and the
// chart area gives up its height while it shows. The user drags the top
// border of a pane to make it taller or shorter, down to 186 points; a
// guide line shows where the border will be. Nothing adds panes yet, so
// the main scene's host stays hidden. Main thread only.
class BottomPaneMaster : public PopuPanelBase {
public:
    static constexpr int kSlideTag = 99169;
    static constexpr int kLineZOrder = 100;
    static constexpr float kSlideInSeconds = 0.1f;
    static constexpr float kSlideOutSeconds = 0.25f;
    static constexpr float kPaneMoveSeconds = 0.3f;
    static constexpr int kResizeCursor = 0x36006;
    // Points of interface scale 1.
    static constexpr float kBorderReach = 10;
    static constexpr float kMinimumHeight = 186;
    static constexpr float kTopRoom = 100;
    static constexpr float kGuideHeight = 8;

    static BottomPaneMaster* create(const engine::Color3B& colour, float width, float height);
    virtual bool init(const engine::Color3B& colour, float width, float height);
    virtual bool isAnimating() const { return m_animating; }
    virtual void setAnimating(bool animating) { m_animating = animating; }
    virtual bool isShown() const { return m_shown; }

    // The pane goes on top of the others; nothing for null or one already
    // there.
    void addPane(CPanelBase* pane);
    const std::vector<CPanelBase*>& getPanes() const { return m_panes; }
    // As tall as its shown panes, which are placed from the bottom up
    // (moving over 0.3 s when animated); hidden without one.
    void layoutPanes(bool animated);
    void setHostSize(float width, float height);

    // The shown pane whose top border lies at y (host space); null
    // elsewhere.
    CPanelBase* borderAt(float y) const;
    CPanelBase* getResizingPane() const { return m_resizing; }
    engine::Sprite* getGuideLine() const { return m_guide; }
    engine::Sprite* getTopLine() const { return m_topLine; }

    void showPanel() override;
    void hidePanel() override;
    // The host stays where the frame puts it, whatever the window's size.
    void centerInWindow(int width, int height) override;
    void applySkin() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool onMouseMoveAt(float x, float y) override;

private:
    BottomPaneMaster() = default;

    std::vector<CPanelBase*> shownPanes() const;
    // The size, the top line and the guide's width.
    void sizeHost(float width, float height);
    float slideX() const;
    void setCursor(int shape);

    std::vector<CPanelBase*> m_panes;
    engine::Sprite* m_topLine = nullptr;
    engine::Sprite* m_guide = nullptr;
    CPanelBase* m_resizing = nullptr;
    float m_pendingHeight = 0;
    bool m_animating = false;
    bool m_shown = false;
};
