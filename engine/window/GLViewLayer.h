#pragma once

#include <string>

struct WndCursor;
struct WndWindow;

namespace engine {

// The window layer as every view shares it: started by the first view (and
// again after the main view took it down), the first window whose context
// every later window shares, one cursor per standard shape.
namespace GLViewLayer {

// Starts the layer unless a view started it already; its errors go to the
// first live view (collectError). False when it cannot start (no X display
// can be opened, say): startError then says why, in one line.
bool start();
bool isStarted();
const std::string& startError();
// Shuts the layer down (every remaining window goes) and forgets what
// belonged to it.
void stop();

WndWindow* firstWindow();
void setFirstWindow(WndWindow* window);
WndCursor* standardCursor(int shape);

// The failure boxes of a view's start-up: no window (with the layer's errors
// collected so far, when any), and a GL version below 1.5.
std::string noWindowText(const std::string& lastError);
std::string oldGLText(const char* version);
const char* const kNoWindowCaption = "启动程序失败";
const char* const kOldGLCaption = "OpenGL 版本太低";

}  // namespace GLViewLayer
}  // namespace engine
