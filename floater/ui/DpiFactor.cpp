#include "floater/ui/DpiFactor.h"

#include "engine/window/layer/WindowLayer.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <sstream>

namespace floater::kit {

float dpiFactorFromResources(const std::string& resources)
{
    std::istringstream lines(resources);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "Xft.dpi:";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const float dpi = std::strtof(line.c_str() + key.size(), nullptr);
        return dpi > 0 ? dpi / 96.0f : 1.0f;
    }
    return 1.0f;
}

float readDpiFactor()
{
    Display* display = wndGetNativeDisplay();
    const char* resources = display ? XResourceManagerString(display) : nullptr;
    return resources ? dpiFactorFromResources(resources) : 1.0f;
}

}  // namespace floater::kit
