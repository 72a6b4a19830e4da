#pragma once

#include "netcore/recv_block.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sockfw::ext {

// Cuts the received byte stream into frame bodies. Reads land in its buffer
// after the bytes of the frame still being assembled; the frames a read
// completes leave with that buffer.
class unpacker {
public:
    static constexpr uint32_t kBufferSize = 32000;

    unpacker();

    void reset() { m_unparsed = 0; }
    uint8_t* room() { return m_buffer.data() + m_unparsed; }
    size_t roomSize() const { return kBufferSize - m_unparsed; }

    // Takes `received` new bytes from room() and cuts every complete frame.
    // The bodies (header stripped, still as on the wire) are recorded in
    // `block`, which then takes the buffer that holds them (giving its own
    // buffer to the unpacker, which keeps the partial rest); idle frames are
    // counted in `idleFrames`. False on a frame length outside 2..32000: the
    // stream cannot be followed past it, the unpacker is reset, and the
    // bodies before the bad length are still in the block.
    bool parse(size_t received, recv_block& block, size_t& idleFrames);

private:
    std::vector<uint8_t> m_buffer;
    size_t m_unparsed = 0;
};

}  // namespace sockfw::ext
