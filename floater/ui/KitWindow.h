#pragma once

#include "floater/ui/KitTypes.h"

#include <cstdint>
#include <functional>

namespace floater::kit {

class PaintManager;

// The native window under a kit window: what the floater's windows ask of
// it besides painting.
class KitWindow {
public:
    virtual ~KitWindow() = default;
    virtual KitPoint clientSize() const = 0;
    // Moves the window there, shown and above all others, without
    // activating it.
    virtual void placeTopmost(int x, int y) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Closes the window; the owner's object goes with it.
    virtual void close(int returnCode) = 0;
    // Adds the window to the taskbar or keeps it off; false when the desktop
    // cannot be asked.
    virtual bool setTaskbarButton(bool add) = 0;
    // The window's frame on the screen; false when it cannot be read.
    virtual bool getWindowRect(KitRect* rect) const = 0;
    // Moves the window without resizing, restacking or activating it.
    virtual void moveTo(int x, int y) = 0;
    // Resizes the window, shows it and keeps it above others or not.
    virtual void resize(int width, int height, bool topMost) = 0;
    // The sizes the user may give the window (0 for no limit).
    virtual void setSizeLimits(KitPoint minSize, KitPoint maxSize) = 0;
    // The work area of the monitor nearest to the window.
    virtual KitRect workArea() const = 0;
    // The bounding rectangle of all monitors; false when it cannot be read.
    virtual bool virtualScreen(KitRect* rect) const = 0;
    // Keeps the window above others or lets it fall back, without moving it.
    virtual void setTopMost(bool on) = 0;
    // The window's opacity as an 8-bit alpha (255 is opaque).
    virtual void setOpacity(uint8_t alpha) = 0;
    // Hands the window's input and painting to another manager (which must
    // outlive it), for a window made before its controls.
    virtual void attach(PaintManager* manager) = 0;
    // Takes the pointer and keyboard for a popup while onDismiss is set:
    // Escape or a press outside the window then calls it. Null lets them go.
    virtual void grabInput(std::function<void()> onDismiss) = 0;
    // Draws the window's controls as they stand and shows them on the
    // screen.
    virtual void paint() = 0;
    // Paints the window when it is on the screen and looks other than what
    // the screen shows (its controls changed, or the screen lost its
    // pixels); a window at rest costs nothing.
    virtual void refresh() = 0;
};

}  // namespace floater::kit
