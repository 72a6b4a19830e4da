#pragma once

namespace engine {

// The engine's printf-style diagnostic line; a newline is appended. For now
// the lines go to the standard error.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
