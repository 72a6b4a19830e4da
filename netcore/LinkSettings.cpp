/*
 * Converts real steady time to link time and back through timeScale.
 */
#include "netcore/LinkSettings.h"

#include <cmath>

const char* const LinkSettings::kDefaultLoginSalt = "kx7Qv#3mP9!zR2wL8&tY5nB4^cH6jD1s";

int64_t LinkSettings::nowMs() const
{
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Whole milliseconds would make the clock jump by 100 at a timeScale of 100.
    double ms = double(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) / 1000.0;
    return int64_t(ms * timeScale);
}

std::chrono::microseconds LinkSettings::realDuration(int64_t linkMs) const
{
    return std::chrono::microseconds(std::llround(double(linkMs) * 1000.0 / timeScale));
}
