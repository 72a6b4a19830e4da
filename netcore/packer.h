#pragma once

#include <cstdint>
#include <string>

namespace sockfw::ext {

// Frames on the wire: a 16-bit big-endian total length that counts its own two
// bytes, then the body. A frame without body is the idle frame.
class packer {
public:
    static constexpr uint32_t kHeaderSize = 2;
    static constexpr uint32_t kMaxFrame = 32000;
    static constexpr uint32_t kMaxBody = kMaxFrame - kHeaderSize;

    // The framed body; empty (and logged) when the body does not fit a frame,
    // empty without a line for an empty body.
    static std::string pack(const uint8_t* body, uint32_t size);
    static std::string idleFrame();
};

}  // namespace sockfw::ext
