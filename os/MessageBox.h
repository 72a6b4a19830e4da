#pragma once

#include <string>
#include <vector>

namespace os {

// Whether the program runs without anyone to answer its boxes
// (QUORVAN_HEADLESS=1): boxes then take their default answer at once.
bool headless();

// Shows the UTF-8 text under the caption in a box of its own with an "OK"
// button, and returns when the user has closed it (the button, Enter,
// Escape or the window's close). False, at once, when headless or when no
// display can be opened.
bool showMessageBox(const std::string& text, const std::string& caption);

// The same box with the buttons given, left to right; the index of the one
// pressed (Enter or space: the first; Escape or the window's close: the
// last). -1, at once, when headless, without buttons or without a display.
int showChoiceBox(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons);

} // namespace os
