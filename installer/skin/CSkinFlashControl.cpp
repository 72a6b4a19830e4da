/*
 * Keeps a movie's path and places its window within the parent, handling its attributes only once
 * the window exists.
 */
#include "installer/skin/CSkinFlashControl.h"

#include "Classes/DebugModule/ILogManager.h"
#include "installer/skin/CSkinResourceManager.h"

#include <algorithm>

void CSkinFlashControl::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (!window)
        return;
    if (name == "path") {
        std::string path = value;
        std::replace(path.begin(), path.end(), '\\', '/');
        // The folder is always put in front: "a\b.swf" for a program in /opt/app gives
        // /opt/app/a/b.swf.
        m_moviePath = CSkinResourceManager::getModuleFolder() + "/" + path;
        APPLOG(applog::LOG_LEVEL_INFO, "skin: no movie player here; \"%s\" is not played", m_moviePath.c_str());
    } else if (name == "transparent") {
        // Only "true" has an effect; no other value switches the mode off again.
        if (value == "true")
            m_transparent = true;
    } else if (name == "pos") {
        SkinWindow* parent = window->parent();
        if (parent != nullptr)
            window->setRect(computeAnchoredRect(parent->clientWidth(), parent->clientHeight(), pos()));
    }
}
