#pragma once

#include "floater/ui/KitTypes.h"

namespace floater::kit {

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
    // Closes the window; the owner's object goes with it.
    virtual void close(int returnCode) = 0;
    // Adds the window to the taskbar or keeps it off; false when the desktop
    // cannot be asked.
    virtual bool setTaskbarButton(bool add) = 0;
};

}  // namespace floater::kit
