/*
 * Asks the kernel directly for the thread id and terminal state.
 */
#include "os/Process.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace os {

uint32_t currentThreadId() { return uint32_t(syscall(SYS_gettid)); }

bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace os
