#pragma once

namespace os {

// A top-level window of the X server, as the window layer hands it out (an X
// resource id). Code above the platform layer holds it without seeing X11.
using NativeWindow = unsigned long;

} // namespace os
