/*
 * Builds the wire frames: a body gets its length header in front, and the idle frame is a header
 * alone.
 */
#include "netcore/packer.h"

#include "netcore/unified_out.h"

namespace sockfw::ext {

std::string packer::pack(const uint8_t* body, uint32_t size)
{
    if (size > kMaxBody) {
        unified_out::error_out("pack msg error: length exceeded the SOCKFW_MSG_BUFFER_SIZE!");
        return std::string();
    }
    if (body == nullptr || size == 0)
        return std::string();
    uint32_t total = size + kHeaderSize;
    std::string frame;
    frame.reserve(total);
    // A 300-byte body makes a total of 302, written as the bytes 01 2E.
    frame += char(total >> 8);
    frame += char(total & 0xFF);
    frame.append(reinterpret_cast<const char*>(body), size);
    return frame;
}

std::string packer::idleFrame() { return std::string("\x00\x02", 2); }

}  // namespace sockfw::ext
