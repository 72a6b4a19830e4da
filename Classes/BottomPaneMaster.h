#pragma once

#include "Classes/FrameHost.h"

#include <vector>

class CPanelBase;

// The host of panes stacked one above the other over the status bar, right
// of the dock. It slides up when it shows and down when it hides, and the
// chart area gives up its height while it shows. The user drags the top
// border of a pane to make it taller or shorter, down to 186 points; a
// guide line shows where the border will be. Nothing adds panes yet, so
// the main scene's host stays hidden. Main thread only.
class BottomPaneMaster : public FrameHost {
public:
    static constexpr int kSlideTag = 99169;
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
    using FrameHost::init;
    virtual bool init(const engine::Color3B& colour, float width, float height);

    // The pane goes on top of the others; nothing for null or one already
    // there.
    void addPane(CPanelBase* pane);
    // As tall as its shown panes, which are placed from the bottom up
    // (moving over 0.3 s when animated); hidden without one.
    void layoutPanes(bool animated);
    void setHostSize(float width, float height);
    engine::Sprite* getTopLine() const { return m_topLine; }
    // Slides up from below the window, or down out of it.
    void showPanel() override;
    void hidePanel() override;
    void applySkin() override;

    // ---- the border drag
    // The shown pane whose top border lies at y (host space); null
    // elsewhere.
    CPanelBase* borderAt(float y) const;
    CPanelBase* getResizingPane() const { return m_resizing; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // The pane takes its new height, at least the least one.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    BottomPaneMaster() = default;

    std::vector<CPanelBase*> shownPanes() const;
    // The size, the top line and the guide's width.
    void sizeHost(float width, float height);
    float slideX() const;
    bool isOnBorder(const engine::Vec2& point) const override;
    bool isResizing() const override { return m_resizing != nullptr; }
    int getResizeCursor() const override { return kResizeCursor; }

    std::vector<CPanelBase*> m_panes;
    engine::Sprite* m_topLine = nullptr;
    CPanelBase* m_resizing = nullptr;
    float m_pendingHeight = 0;
};
