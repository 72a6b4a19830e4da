#pragma once

#include "netcore/MsgPacket.h"

#include <cstdint>
#include <string>

// The bytes of a gateway message or of a web body written field by field
// with the message codec: little-endian numbers, texts as a 16-bit length and
// the bytes. With an opcode they start with it, as a message does.
class Fields {
public:
    explicit Fields(uint16_t opcode = 0)
    {
        m_packet.setBounded(false);
        if (opcode != 0)
            m_packet.resetCmd16(opcode);
    }
    Fields& u8(uint8_t v) { m_packet.writeUInt8(v); return *this; }
    Fields& u16(uint16_t v) { m_packet.writeUInt16(v); return *this; }
    Fields& u32(uint32_t v) { m_packet.writeUInt32(v); return *this; }
    Fields& u64(uint64_t v) { m_packet.writeUInt64(v); return *this; }
    Fields& i64(int64_t v) { m_packet.writeInt64(v); return *this; }
    Fields& f64(double v) { m_packet.writeDouble(v); return *this; }
    Fields& text(const std::string& v) { m_packet.writeString(v); return *this; }
    Fields& bytes(const std::string& v) { m_packet.writeBytes(v.data(), uint32_t(v.size())); return *this; }
    std::string str() const { return std::string(reinterpret_cast<const char*>(m_packet.data()), m_packet.length()); }

private:
    MsgPacket m_packet;
};
