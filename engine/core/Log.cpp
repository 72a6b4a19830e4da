#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void log(const char* format, ...)
{
    // One write per line keeps lines of different threads apart.
    char line[16384];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    fprintf(stderr, "%s\n", line);
}

}  // namespace engine
