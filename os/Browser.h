#pragma once

#include <string>

namespace os {

// Hands a web address to the desktop's opener (xdg-open), which shows it in
// the user's browser. Only "http" and "https" addresses are opened, and the
// address reaches the opener as one argument, never through a shell. True
// when the opener was started.
bool openWebAddress(const std::string& address);

// Hands a folder of this machine to the same opener, which shows it in the
// user's file manager. Only an absolute path of an existing folder is
// opened, as one argument. True when the opener was started.
bool openLocalFolder(const std::string& folder);
// Hands a file of this machine to the same opener as a "file://" address.
// Only an absolute path of an existing file is opened, as one argument.
bool openLocalFile(const std::string& file);

}  // namespace os
