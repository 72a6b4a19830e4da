#pragma once

#include "os/NativeWindow.h"

namespace os {

// Cuts the window's corners round: its outline becomes a rectangle of that
// size whose corners are quarter circles of the radius, and the cut-off
// pixels show what lies beneath. A radius of 0 gives back the whole
// rectangle. False when there is no display, no such window or the server
// cannot shape windows.
bool setRoundedWindowShape(NativeWindow window, int width, int height, int radius);

} // namespace os
