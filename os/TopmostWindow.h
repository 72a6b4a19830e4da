#pragma once

#include "os/NativeWindow.h"

#include <string>

namespace os {

// Places the first top-level window of the class (its WM_CLASS) above all
// others and keeps it there, without moving or resizing it. False when no
// display can be opened or no window of the class is shown.
bool raiseWindowOfClass(const std::string& windowClass);
// Shows the window and stacks it right below the first shown top-level
// window of the class. False when no display can be opened or no window of
// the class is shown.
bool stackBelowWindowOfClass(NativeWindow window, const std::string& windowClass);

}  // namespace os
