#pragma once

#include "os/NativeWindow.h"

struct WndWindow;

namespace engine {

// The window layer's callbacks of the views: each finds the view of its
// window (GLViewRegistry) and hands the event over.
struct GLViewImplCallbacks {
    // Layer errors: while the first view is still being created they collect
    // for its failure box; later the last one is kept.
    static void onError(int code, const char* description);
    static int onHitTest(WndWindow* window, int x, int y);
    static void onCaptionDoubleClick(WndWindow* window);
    static void onShadowPaint(os::NativeWindow shadow);
    // Every input and window callback of the window.
    static void install(WndWindow* window);
    // Only the main window takes copy data.
    static void installCopyData(WndWindow* window);
};

}  // namespace engine
