#include "os/DesktopDisplay.h"

namespace os {

namespace {

Display* opened = nullptr;
bool tried = false;
int trappedErrors = 0;

int countError(Display*, XErrorEvent*)
{
    ++trappedErrors;
    return 0;
}

} // namespace

Display* desktopDisplay()
{
    if (!tried) {
        tried = true;
        opened = XOpenDisplay(nullptr);
    }
    return opened;
}

Display* openedDesktopDisplay()
{
    return opened;
}

XErrorTrap::XErrorTrap(Display* display)
    : display_(display)
{
    XSync(display_, False);
    trappedErrors = 0;
    previous_ = XSetErrorHandler(countError);
}

XErrorTrap::~XErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::failed()
{
    XSync(display_, False);
    return trappedErrors > 0;
}

} // namespace os
