#pragma once

// Mesa unloads its driver when a process closes its last display. The
// driver's allocations for the life of the process then look like leaks to
// the leak checker, in a module it can no longer name. Tests that draw keep
// the software driver loaded, so those allocations stay reachable.

#include <dlfcn.h>

inline void* const keptGLDriver =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
