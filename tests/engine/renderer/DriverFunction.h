#pragma once

#include <dlfcn.h>

// The driver's own entry point of a GL function that the test program
// defines itself to watch the calls.
template <class Function>
Function driverFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
