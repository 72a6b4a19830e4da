#pragma once

#include <string>

namespace os {

// The user's desktop folder as the XDG user directories name it
// (XDG_DESKTOP_DIR in "$XDG_CONFIG_HOME/user-dirs.dirs"), else "$HOME/Desktop";
// without a trailing "/". Empty when the user has no home folder. The folder
// need not exist.
std::string desktopFolder();

// The user's configuration folder, $XDG_CONFIG_HOME ("$HOME/.config" when it
// is unset or relative), without a trailing "/"; empty when the user has no
// home folder.
std::string userConfigFolder();

}  // namespace os
