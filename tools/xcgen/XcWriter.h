#pragma once

#include "Classes/Common/CCmdPacket.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes one database file as the program's readers take it: an unsigned
// 16-bit little-endian record count, then the fields of every record in
// order, texts as a 16-bit length and their bytes. The bytes are not
// scrambled; the pack builder applies each reader's key.
class XcWriter {
public:
    explicit XcWriter(size_t recordCount);

    void text(const std::string& value);
    void number(uint16_t value);

    // The written bytes; false with `error` set when the record count or a
    // text did not fit its 16-bit field.
    bool finish(std::vector<uint8_t>& bytes, std::string& error);

private:
    CCmdPacket m_packet;
    std::string m_error;
};
