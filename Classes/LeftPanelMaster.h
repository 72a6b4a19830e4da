#pragma once

#include "Classes/FrameHost.h"

#include <vector>

class LeftPanelBase;

// The dock between the left column and the chart area (or inside the mini
// window): its panels stand side by side, in the order added, each 2 points
// (of interface scale 1) apart. It slides in when its first panel shows and
// out when its last one hides, and the chart area gives up its width. The
// user drags a panel's right border to widen or narrow it, down to the
// panel's default width; a guide line shows where the border will be. It
// listens while shown and claims only presses on a border. In the main
// window the dock ends short of the window's right edge by the margin the
// border drag keeps, so the chart area stays; pages that do not fit beside
// the newest one close, oldest first; a lone page keeps the width it keeps
// itself within the window. Main thread only.
class LeftPanelMaster : public FrameHost {
public:
    static constexpr int kSlideTag = 94380;
    static constexpr float kSlideInSeconds = 0.1f;
    static constexpr float kSlideOutSeconds = 0.25f;
    static constexpr float kAnimatingSeconds = 0.15f;
    static constexpr int kFirstPanelZOrder = 30;
    static constexpr int kResizeCursor = 0x36005;
    // Points of interface scale 1.
    static constexpr float kPanelGap = 2;
    static constexpr float kBorderReach = 12;
    static constexpr float kGuideWidth = 8;
    static constexpr float kTopBand = 30;
    static constexpr float kRightMargin = 100;

    static LeftPanelMaster* create(const engine::Color3B& colour, float width, float height);
    using FrameHost::init;
    virtual bool init(const engine::Color3B& colour, float width, float height);

    // The room the main window's dock takes: its width while it shows, 0
    // while it is hidden or the mini window holds it.
    static float getDockWidth();

    // Nothing for null or a panel already there.
    void addPanel(LeftPanelBase* panel);
    // Shows the panel when hidden, hides it when shown; the dock follows.
    // Whether the panel shows now.
    bool togglePanel(LeftPanelBase* panel);
    void hideAllPanels();
    bool isPanelShown() const;
    const std::vector<LeftPanelBase*>& getPanels() const { return m_panels; }
    // The shown panels linked in order, the dock as wide as they are; then
    // the window that holds it lays itself out (not the main scene when
    // skipMainScene).
    void layoutPanels(bool skipMainScene);
    // The shown panels placed and sized in the dock's height; in the main
    // window the oldest pages close while the dock would not fit.
    void sizePanels();
    void setHostSize(float width, float height);
    void setMiniMode(bool mini) { m_miniMode = mini; }
    bool isMiniMode() const { return m_miniMode; }

    // The shown panel whose right border lies at x (dock space), when it
    // may be resized; null elsewhere.
    LeftPanelBase* borderAt(float x) const;
    LeftPanelBase* getResizingPanel() const { return m_resizing; }

    // A dock that leaves the main window gives its room back there; a dock
    // the mini window holds never sets the main window's room.
    void setInMainWindow(bool inMainWindow) override;
    void showPanel() override;
    void hidePanel() override;
    void applySkin() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The panels take the wheel and the buttons.
    void onMouseButton(engine::EventMouse* event) override;
    bool onScrollAt(int scrollX, int scrollY, int x, int y) override;

    ~LeftPanelMaster() override;

private:
    LeftPanelMaster() = default;

    bool isOnBorder(const engine::Vec2& point) const override;
    bool isResizing() const override { return m_resizing != nullptr; }
    int getResizeCursor() const override { return kResizeCursor; }
    float rowY() const;
    // The shown panels, in the order they opened.
    std::vector<LeftPanelBase*> shownByAge();
    // The main window's width the dock may take from where it rests.
    float mainWindowRoom() const;
    // Closes the oldest pages while the shown ones would pass the room;
    // whether any closed.
    bool closePagesPastRoom();
    // The main window's room, when this dock is the one there.
    void noteDockWidth(float width);

    static float s_dockWidth;

    std::vector<LeftPanelBase*> m_panels;
    // Shown panels, oldest first; panels shown or hidden by another window
    // are taken in or dropped when the dock is sized.
    std::vector<LeftPanelBase*> m_openOrder;
    engine::Sprite* m_backdrop = nullptr;
    LeftPanelBase* m_resizing = nullptr;
    int m_minimumWidth = 0;
    bool m_miniMode = false;
};
