#pragma once

#include "os/NativeWindow.h"

namespace os {

// Adds the window to the desktop's taskbar (shown) or keeps it off it, through
// the skip-taskbar state. False when there is no display or no such window.
bool showInTaskbar(NativeWindow window, bool shown);

} // namespace os
