#include "engine/platform/DesktopHelpers.h"

#include "os/Clipboard.h"
#include "os/Taskbar.h"

namespace {

// The newest generation: the desktop has compositing-era behaviour (drop
// shadows, the full caption test) everywhere the program runs.
constexpr int CURRENT_GENERATION = 7;

} // namespace

int getWindowsVersionKind()
{
    return CURRENT_GENERATION;
}

bool showInTaskbar(os::NativeWindow window, bool add)
{
    return os::showInTaskbar(window, add);
}

std::optional<std::u16string> getClipboardText()
{
    return os::getClipboardText();
}

bool setClipboardText(const std::u16string& text)
{
    return os::setClipboardText(text);
}
