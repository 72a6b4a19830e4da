/*
 * Rounds sizes up to powers of two, parses decimals with limited precision and reads the engine
 * clock.
 */
#include "engine/core/Utils.h"

#include "engine/core/Clock.h"

#include <cstdlib>
#include <cstring>

namespace engine {

int ccNextPOT(int x)
{
    // Copies the top bit into all lower ones: 20 becomes 19, then 31, then 32. Subtracting first
    // keeps 16 at 16.
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

namespace utils {

double parseFloatLimited(const char* text)
{
    if (!text)
        return 0;
    char buffer[256];
    strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const char* dot = strchr(buffer, '.');
    // The dot and seven digits stay. A dot at 247 cuts at 255, the last index.
    if (dot && dot - buffer < 248)
        buffer[dot - buffer + 8] = '\0';
    return strtod(buffer, nullptr);
}

double gettime() { return Clock::get()->seconds(); }

int64_t getTimeInMilliseconds() { return Clock::get()->nanoseconds() / 1000000; }

}  // namespace utils
}  // namespace engine
