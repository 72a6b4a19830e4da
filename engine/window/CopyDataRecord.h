#pragma once

#include <cstdint>

namespace engine {

// The user data of "glview_window_onCopyData": what another program (or
// this one) handed to the main window. The bytes are dataSize long, not
// zero-terminated, and valid only during the dispatch.
struct CopyDataRecord {
    std::uint32_t dataWord;
    std::uint32_t dataSize;
    const void* data;
};

} // namespace engine
