/*
 * Passes the request to the os layer and returns its answer.
 */
#include "floater/ui/TaskbarButton.h"

#include "os/Taskbar.h"

bool setTaskbarButton(os::NativeWindow window, bool add)
{
    return os::showInTaskbar(window, add);
}
