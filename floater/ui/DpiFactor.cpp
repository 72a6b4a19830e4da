/*
 * Works out the scale factor for the layouts, first from the X resources, then from a settings
 * file, else 1. The two parsers work on text alone; readDpiFactor fetches the texts and takes a 0
 * from the first parser as no answer.
 */
#include "floater/ui/DpiFactor.h"

#include "engine/window/layer/WindowLayer.h"
#include "floater/util/FileUtilsWin32.h"
#include "os/Folders.h"

#include <X11/Xlib.h>
#include <tinyxml2.h>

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
        // strtof skips the blanks after the colon and gives 0 where no number follows. A value of
        // 144 returns 1.5; the first matching line decides.
        const float dpi = std::strtof(line.c_str() + key.size(), nullptr);
        return dpi > 0 ? dpi / 96.0f : 0.0f;
    }
    return 0.0f;
}

float interfaceScaleFromSettings(const std::string& settings)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(settings.data(), settings.size()) != tinyxml2::XML_SUCCESS || !document.RootElement())
        return 1.0f;
    const tinyxml2::XMLElement* scale = document.RootElement()->FirstChildElement("winScale");
    const int choice = scale ? scale->IntText(0) : 0;
    return choice == 2 ? 2.0f : choice == 1 ? 1.5f : 1.0f;
}

float readDpiFactor()
{
    Display* display = wndGetNativeDisplay();
    // The text belongs to Xlib and must not be freed; it dates from the opening of the connection,
    // so later changes do not show.
    const char* resources = display ? XResourceManagerString(display) : nullptr;
    const float desktop = resources ? dpiFactorFromResources(resources) : 0.0f;
    if (desktop > 0)
        return desktop;
    // The main program keeps its settings in the folder it shares with the
    // floater (where "favorite.json" lies).
    bool ready = false;
    const std::string folder = os::writableFolder(&ready);
    if (!ready)
        return 1.0f;
    return interfaceScaleFromSettings(FileUtilsWin32::getInstance()->getStringFromFile(folder + "UserDefault_300.xml"));
}

}  // namespace floater::kit
