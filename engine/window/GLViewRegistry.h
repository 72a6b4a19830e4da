#pragma once

#include "os/NativeWindow.h"

#include <vector>

struct WndWindow;

namespace engine {

class GLViewImpl;

// Every live native view, in the order of their construction: the window
// layer's callbacks find the view of their window here. Main thread only.
class GLViewRegistry {
public:
    static void add(GLViewImpl* view);
    static void remove(GLViewImpl* view);
    static const std::vector<GLViewImpl*>& views();
    // The first view whose layer window it is; null when none.
    static GLViewImpl* find(WndWindow* window);
    // The first view whose drop shadow has the native window; null when none.
    static GLViewImpl* findByShadow(os::NativeWindow shadow);
};

} // namespace engine
