#pragma once

#include <string>

namespace os {

// A text as it stands in a line of the label lists the programs write for
// the screen walk (proj.win32/ScreenLabels.h, floater/app/FloaterScreenLabels.h):
// tabs, line breaks and backslashes escaped, so that the line stays one
// line of tab-separated fields.
std::string labelLineText(const std::string& text);

}  // namespace os
