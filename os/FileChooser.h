#pragma once

#include "os/NativeWindow.h"

#include <string>

namespace os {

// The desktop's file chooser (the XDG desktop portal's, over the session
// bus), modal to the owner window (0 for none). It waits until the user has
// answered. The chosen file or folder as a local path, or empty when the
// user cancels, no portal answers or the choice is no local file. A
// `startFolder` (absolute) is where the chooser opens.
enum class ChooserKind { File, Folder };
std::string chooseWithDesktop(ChooserKind kind, const std::string& title, NativeWindow owner,
                              const std::string& startFolder = std::string());

// The local path of a "file://" address (percent escapes decoded); empty for
// any other address or a malformed escape.
std::string localPathOfFileAddress(const std::string& address);

}  // namespace os
