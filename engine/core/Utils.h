#pragma once

namespace engine {
namespace utils {

// Reads a decimal number the way the C library does, keeping at most seven
// digits after the first "." and looking at no more than 255 characters.
// A null text reads as 0.
double parseFloatLimited(const char* text);

}  // namespace utils
}  // namespace engine
