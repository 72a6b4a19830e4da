#pragma once

#include <string>

// The user's desktop folder (without a trailing "/"), where screenshots go.
// False, the text untouched, when the user has none.
bool getDesktopPath(std::string& path);
