#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sockfw::ext {

// Cuts the received byte stream into frame bodies. Reads land in its buffer
// after the bytes of the frame still being assembled.
class unpacker {
public:
    static constexpr uint32_t kBufferSize = 32000;

    // Receives each complete body (header stripped, still as on the wire).
    using body_handler = std::function<void(uint8_t* body, uint32_t size)>;
    using idle_handler = std::function<void()>;

    void reset() { m_unparsed = 0; }
    uint8_t* room() { return m_buffer + m_unparsed; }
    size_t roomSize() const { return kBufferSize - m_unparsed; }

    // Takes `received` new bytes from room(), hands over every frame now
    // complete in arrival order and keeps the partial rest. False on a frame
    // length outside 2..32000: the stream cannot be followed past it.
    bool parse(size_t received, const body_handler& onBody, const idle_handler& onIdle);

private:
    uint8_t m_buffer[kBufferSize];
    size_t m_unparsed = 0;
};

}  // namespace sockfw::ext
