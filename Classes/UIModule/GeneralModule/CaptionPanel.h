#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class GLViewImpl;
}
class PanelButton;

// The row of window buttons at the top right of a borderless window: close,
// maximise or restore, minimise, keep on top (or its release) and the
// floating quote window. The panel's origin is the right end of the row.
// Moving the window and double-clicking its caption are the window's own.
// Main thread only.
class CaptionPanel : public engine::Node, public SkinNode {
public:
    // The buttons' tags.
    enum Button {
        kClose = 1,
        kMaximize = 2,
        kRestore = 3,
        kMinimize = 4,
        kKeepOnTop = 5,
        kKeepOnTopSelected = 6,
        kFloater = 7,
    };

    // Autoreleased; null when the panel cannot be made. A button whose
    // picture is missing is left out.
    static CaptionPanel* create();

    bool init() override;
    // Follows the window's maximised state.
    void onEnter() override;

    // Shows the restore button in place of the maximise button while the
    // window is maximised.
    void updateMaximizeButton();
    // The maximise button's visibility; the restore button gets the opposite.
    void showRestoreButton(bool maximizeShown);
    // The keep-on-top button's visibility; the floating-window button gets
    // the opposite.
    void showTopButton(bool topShown);
    // Both images of every button in skin colour 5 and their caption frames
    // in 9, then the normal images in 10; the floating-window button in 4
    // while the floating window is on.
    void applySkin() override;

    // Null when left out.
    PanelButton* getButton(int tag) const;
    // In creation order: close, maximise, restore, minimise, floating
    // window, keep on top, keep on top selected.
    const std::vector<PanelButton*>& getButtons() const { return m_buttons; }

protected:
    CaptionPanel() = default;

private:
    void addButton(int tag, const char* image, float x, bool visible);
    void onButtonClick(PanelButton* button);
    // The window the panel is drawn in; null for a view without one.
    engine::GLViewImpl* window() const;

    std::vector<PanelButton*> m_buttons;
};
