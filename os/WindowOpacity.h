#pragma once

#include "os/NativeWindow.h"

#include <cstdint>

namespace os {

// Writes the window's _NET_WM_WINDOW_OPACITY (0xFFFFFFFF opaque); a
// compositor, where one runs, shows it. False when there is no display or no
// such window.
bool setWindowOpacity(NativeWindow window, uint32_t value);

} // namespace os
