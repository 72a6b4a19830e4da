#pragma once

#include <cstdint>

namespace os {

// The system's id of the calling thread.
uint32_t currentThreadId();

// Whether the standard output goes to a terminal.
bool standardOutputIsTerminal();

}  // namespace os
