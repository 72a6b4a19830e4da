/*
 * Derives the screen's density from the size the X server reports.
 */
#include "os/ScreenMetrics.h"

#include "os/DesktopDisplay.h"

namespace os {

int screenDotsPerInch()
{
    Display* display = desktopDisplay();
    if (!display)
        return 0;
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    if (millimetres <= 0)
        return 0;
    // For example, 1920 pixels over 510 mm give 95.62, so 95.
    return static_cast<int>(DisplayWidth(display, screen) * 25.4 / millimetres);
}

} // namespace os
