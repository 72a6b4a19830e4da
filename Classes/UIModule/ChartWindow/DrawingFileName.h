#pragma once

#include <string>

// The relative name of a chart's drawings, "drawing/<code>/draw<period key>",
// both of the local file below the user's folder and of the server copy
// below the settings storage address. Codes come from outside: one that
// could leave its folder (empty, a separator, "..", a control character)
// names nothing.
class DrawingFileName {
public:
    // "" for a code that names nothing.
    static std::string of(const std::string& code, int periodKey);
    // The same name for an address, the code percent-encoded (everything
    // but letters, digits and "-._~").
    static std::string forUrl(const std::string& code, int periodKey);
    static bool isSafeCode(const std::string& code);
    // The period key of a chart's drawings: 1 while every period shares
    // them ("sameDrawTool"), else the chart's minutes per bar.
    static int periodKey(int minutesPerBar);
};
