#pragma once

#include <string>

namespace os {

// Hands a web address to the desktop's opener (xdg-open), which shows it in
// the user's browser. Only "http" and "https" addresses are opened, and the
// address reaches the opener as one argument, never through a shell. True
// when the opener was started.
bool openWebAddress(const std::string& address);

}  // namespace os
