#pragma once

#include "os/NativeWindow.h"

#include <optional>
#include <string>

// Small desktop services of the engine.

// The generation of the desktop system the program runs on: 0 to 2 and 3, 4
// name old generations the program treats specially; 7 is any current one.
int getWindowsVersionKind();
// Gives the window a taskbar button (add) or takes it away.
bool showInTaskbar(os::NativeWindow window, bool add);
// The clipboard's Unicode text, none when it holds none.
std::optional<std::u16string> getClipboardText();
bool setClipboardText(const std::u16string& text);
