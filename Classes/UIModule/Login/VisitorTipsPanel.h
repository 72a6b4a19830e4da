#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

// The notice in the top-right corner of the main window that tells a user
// who works as a visitor what that means; in mini-window mode, while the
// main window is away, in the mini window's corner instead. Shown at most
// once per run, a moment after the main scene restored its layout; closed by
// its button or a press outside it. Main thread only.
class VisitorTipsPanel : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr float kWidth = 380;
    static constexpr float kHeight = 80;
    static constexpr int kZOrder = 8880;
    static constexpr float kShowDelay = 0.3f;
    // Where its top-right corner stays: from the window's right edge and top.
    static constexpr float kRightMargin = 10;
    static constexpr float kTopMargin = 95;
    static constexpr int kCloseTag = 1;

    // Autoreleased; null when it cannot be made.
    static VisitorTipsPanel* create(const engine::Color3B& colour);
    // Has the main scene show the notice after it restores its layout.
    static void install();

    // Its top-right corner to its place in the window, then shown.
    void placeAndShow();
    // From now on a press outside closes it.
    void showPanel() override;
    // Hidden, then removed one frame later.
    void hidePanel() override;
    void applySkin() override;
    void onWindowResized(float width, float height) override;
    // It keeps its corner where other popups are centred again.
    void centerInWindow(int width, int height) override;

protected:
    VisitorTipsPanel() = default;
    bool initWithColour(const engine::Color3B& colour);

private:
    void place();
};

// Makes the notice in the main scene (or the mini window standing in for
// it) and shows it 0.3 s later, for a user whose login type is not member
// (0); nothing once it was made in this run.
void showVisitorTips();
