#include "netcore/unpacker.h"

#include "netcore/packer.h"

#include <cstring>

namespace sockfw::ext {

unpacker::unpacker() : m_buffer(kBufferSize) {}

bool unpacker::parse(size_t received, recv_block& block, size_t& idleFrames)
{
    m_unparsed += received;
    size_t position = 0;
    bool valid = true;
    while (m_unparsed - position >= packer::kHeaderSize) {
        uint32_t total = uint32_t(m_buffer[position]) << 8 | m_buffer[position + 1];
        if (total < packer::kHeaderSize || total > packer::kMaxFrame) {
            valid = false;
            break;
        }
        if (m_unparsed - position < total)
            break;
        uint32_t size = total - packer::kHeaderSize;
        if (size == 0) {
            ++idleFrames;
        } else {
            block.bodies.push_back(recv_block::body{uint32_t(position + packer::kHeaderSize), size});
            block.bodyBytes += size;
        }
        position += total;
    }
    const size_t rest = valid ? m_unparsed - position : 0;
    if (!block.bodies.empty()) {
        // The frames leave with this buffer; the rest moves to the block's.
        m_buffer.swap(block.bytes);
        m_buffer.resize(kBufferSize);
        if (rest > 0)
            memcpy(m_buffer.data(), block.bytes.data() + position, rest);
    } else if (rest > 0 && position > 0) {
        memmove(m_buffer.data(), m_buffer.data() + position, rest);
    }
    m_unparsed = rest;
    return valid;
}

}  // namespace sockfw::ext
