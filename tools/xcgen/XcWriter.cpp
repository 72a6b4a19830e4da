/*
 * Builds a counted record file in a packet, holding back size errors until finish.
 */
#include "tools/xcgen/XcWriter.h"

XcWriter::XcWriter(size_t recordCount)
{
    m_packet.initEmpty();
    if (recordCount > 0xFFFF)
        m_error = std::to_string(recordCount) + " records do not fit the 16-bit count";
    // A count of 65536 is cast to 0 here, but m_error already makes finish fail.
    m_packet.writeUInt16(uint16_t(recordCount));
}

void XcWriter::text(const std::string& value)
{
    // The first error is kept; later ones do not replace it.
    if (!m_packet.writeString16(value) && m_error.empty())
        m_error = "a text of " + std::to_string(value.size()) + " bytes does not fit the 16-bit length";
}

void XcWriter::number(uint16_t value)
{
    m_packet.writeUInt16(value);
}

bool XcWriter::finish(std::vector<uint8_t>& bytes, std::string& error)
{
    if (!m_error.empty()) {
        error = m_error;
        return false;
    }
    bytes.assign(m_packet.getData(), m_packet.getData() + m_packet.getLength());
    return true;
}
