#pragma once

#include "installer/skin/SkinControlWindow.h"

#include <string>

// The place of a movie in a layout: an empty window at its "pos". No movie
// player exists on this system, so the movie named by "path" is neither
// loaded nor played.
class CSkinFlashControl : public SkinControlWindow {
public:
    void setAttribute(const std::string& name, const std::string& value) override;
    void paint(cairo_t*) override {}

    // The movie's path: the program's folder and "path", absolute or not.
    const std::string& moviePath() const { return m_moviePath; }
    bool transparentMode() const { return m_transparent; }

private:
    std::string m_moviePath;
    bool m_transparent = false;
};
