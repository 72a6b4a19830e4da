#include "netcore/unpacker.h"

#include "netcore/packer.h"

#include <cstring>

namespace sockfw::ext {

bool unpacker::parse(size_t received, const body_handler& onBody, const idle_handler& onIdle)
{
    m_unparsed += received;
    size_t position = 0;
    while (m_unparsed - position >= packer::kHeaderSize) {
        uint32_t total = uint32_t(m_buffer[position]) << 8 | m_buffer[position + 1];
        if (total < packer::kHeaderSize || total > packer::kMaxFrame) {
            reset();
            return false;
        }
        if (m_unparsed - position < total)
            break;
        uint8_t* body = m_buffer + position + packer::kHeaderSize;
        uint32_t size = total - packer::kHeaderSize;
        position += total;
        if (size == 0)
            onIdle();
        else
            onBody(body, size);
    }
    m_unparsed -= position;
    if (m_unparsed > 0 && position > 0)
        memmove(m_buffer, m_buffer + position, m_unparsed);
    return true;
}

}  // namespace sockfw::ext

