/*
 * Encodes and decodes the byte records in which watch lists travel to and from the user-data
 * service. Each function works on a CCmdPacket of its own, and the results are plain strings that
 * may contain zero bytes. The readers tolerate short records: they keep the complete items and
 * drop the one that was cut.
 */
#include "Classes/DataBase/FavoriteRecords.h"

#include "Classes/Common/CCmdPacket.h"

namespace {

// Copies by length, not up to a zero byte, because the integers are full of zeros.
std::string contentOf(const CCmdPacket& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}

// A read-only stream over the record's bytes.
void openRecord(CCmdPacket& stream, const std::string& record)
{
    stream.initWithBuffer(reinterpret_cast<uint8_t*>(const_cast<char*>(record.data())), int32_t(record.size()),
                          false);
}

}  // namespace

std::string positionRecord(uint32_t position)
{
    // Position 258 gives the four bytes 02 01 00 00.
    CCmdPacket stream;
    stream.writeUInt32(position);
    return contentOf(stream);
}

bool readPositionRecord(const std::string& record, uint32_t& position)
{
    CCmdPacket stream;
    openRecord(stream, record);
    position = stream.readUInt32();
    return !stream.readFailed();
}

std::string keyListRecord(const std::vector<std::string>& keys)
{
    CCmdPacket stream;
    stream.writeUInt32(uint32_t(keys.size()));
    for (const std::string& key : keys)
        stream.writeString8(key.c_str());
    return contentOf(stream);
}

std::vector<std::string> readKeyListRecord(const std::string& record)
{
    CCmdPacket stream;
    openRecord(stream, record);
    std::vector<std::string> keys;
    const uint32_t count = stream.readUInt32();
    // The count is not trusted for a reservation: a huge one in a short record just ends the loop
    // at the first failed read.
    for (uint32_t i = 0; i < count && !stream.readFailed(); ++i) {
        std::string key = stream.readString8();
        if (stream.readFailed())
            break;
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<std::vector<std::string>> readUserSortRecord(const std::string& record)
{
    CCmdPacket stream;
    openRecord(stream, record);
    std::vector<std::vector<std::string>> lists;
    const uint16_t listCount = stream.readUInt16();
    for (uint16_t list = 0; list < listCount && !stream.readFailed(); ++list) {
        const uint16_t keyCount = stream.readUInt16();
        if (stream.readFailed())
            break;
        // The list is added before its keys are read, so one with no keys still holds its place.
        lists.emplace_back();
        for (uint16_t i = 0; i < keyCount; ++i) {
            std::string key = stream.readString8();
            if (stream.readFailed())
                break;
            lists.back().push_back(std::move(key));
        }
    }
    return lists;
}

void FavoritePayload::add(const std::string& key, const std::string& record)
{
    // Key "ab" with a 4-byte record adds 2 + 2 + 4 + 4 = 12 bytes.
    CCmdPacket stream;
    stream.writeString16(key);
    stream.writeUInt32(uint32_t(record.size()));
    stream.writeBytes(record.data(), int32_t(record.size()));
    m_entries += contentOf(stream);
    ++m_count;
}

// The count is a uint32 like a position, so the same encoder serves; an empty payload is four zero
// bytes.
std::string FavoritePayload::bytes() const { return positionRecord(m_count) + m_entries; }
