#pragma once

#include <cstdint>

namespace engine {

// The smallest power of two not below x (for sizes up to 2^30); 0 gives 0.
int ccNextPOT(int x);

namespace utils {

// Reads a decimal number the way the C library does, keeping at most seven
// digits after the first "." and looking at no more than 255 characters.
// A null text reads as 0.
double parseFloatLimited(const char* text);

// Seconds and milliseconds on a monotonic clock from an arbitrary origin:
// good for intervals, not for dates.
double gettime();
int64_t getTimeInMilliseconds();

}  // namespace utils
}  // namespace engine
