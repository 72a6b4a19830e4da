#pragma once

#include "os/NativeWindow.h"

// Adds the window's taskbar button or removes it; false when the desktop
// cannot be asked (no display, no such window).
bool setTaskbarButton(os::NativeWindow window, bool add);
