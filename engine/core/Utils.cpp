#include "engine/core/Utils.h"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace utils {

double parseFloatLimited(const char* text)
{
    if (!text)
        return 0;
    char buffer[256];
    strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const char* dot = strchr(buffer, '.');
    if (dot && dot - buffer < 248)
        buffer[dot - buffer + 8] = '\0';
    return strtod(buffer, nullptr);
}

}  // namespace utils
}  // namespace engine
