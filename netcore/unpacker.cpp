/*
 * Cuts length-prefixed frames out of one receive buffer without copying their bodies: parse
 * records where each body lies, then swaps the whole buffer into the block. Only the unfinished
 * tail is copied, to the front of the buffer received in exchange.
 */
#include "netcore/unpacker.h"

#include "netcore/packer.h"

#include <cstring>

namespace sockfw::ext {

unpacker::unpacker() : m_buffer(kBufferSize) {}

bool unpacker::parse(size_t received, recv_block& block, size_t& idleFrames)
{
    // Locals, so that recording a body does not reload them.
    const uint8_t* bytes = m_buffer.data();
    const size_t unparsed = m_unparsed + received;
    size_t position = 0;
    size_t bodyBytes = 0;
    bool valid = true;
    while (unparsed - position >= packer::kHeaderSize) {
        // The length is big-endian and counts its own header: bytes 01 04 mean 260, so 258 body
        // bytes follow.
        const uint32_t total = uint32_t(bytes[position]) << 8 | bytes[position + 1];
        if (total < packer::kHeaderSize || total > packer::kMaxFrame) {
            valid = false;
            break;
        }
        if (unparsed - position < total)
            break;
        const uint32_t size = total - packer::kHeaderSize;
        if (size == 0) {
            ++idleFrames;
        } else {
            block.bodies.emplace_back(uint32_t(position + packer::kHeaderSize), size);
            bodyBytes += size;
        }
        position += total;
    }
    block.bodyBytes += bodyBytes;
    const size_t rest = valid ? unparsed - position : 0;
    if (!block.bodies.empty()) {
        // The frames leave with this buffer; the rest moves to the block's.
        m_buffer.swap(block.bytes);
        m_buffer.resize(kBufferSize);
        if (rest > 0)
            memcpy(m_buffer.data(), block.bytes.data() + position, rest);
    } else if (rest > 0 && position > 0) {
        // Only idle frames were consumed, so the buffer stays here; source and target may overlap,
        // hence memmove.
        memmove(m_buffer.data(), m_buffer.data() + position, rest);
    }
    m_unparsed = rest;
    return valid;
}

}  // namespace sockfw::ext
