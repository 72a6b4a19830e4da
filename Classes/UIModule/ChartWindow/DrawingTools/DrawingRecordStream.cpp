/*
 * Turns drawing records into bytes and back. read and write handle one drawing and must keep the
 * same field order, with writeHeader, writePoint and writeFloat as the shared pieces. Around them
 * stand two list forms: readEntries steps by stored lengths and so survives a bad entry, while
 * readUnframed depends on each drawing ending exactly where the next begins.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"

#include <cstring>

bool DrawingRecordStream::read(CCmdPacket& stream, DrawingToolRecord& record)
{
    record.type = stream.readUInt8();
    record.lineWidth = stream.readFloat();
    // The cast brings back negative indexes: -1 is written as 65535 and read as -1 again.
    record.colorIndex = int16_t(stream.readUInt16());
    const uint8_t flags = stream.readUInt8();
    // Checked before the flags are used, since they decide how many points are read. On this
    // return the record is only partly filled.
    if (stream.readFailed())
        return false;
    record.locked = (flags & kLockedBit) != 0;
    record.hidden = (flags & kHiddenBit) != 0;
    // The mask limits the count to 63, so bad data cannot ask for a huge list. Flags 0xC2 mean
    // locked, hidden and two points.
    record.points.assign(flags & kPointCountMask, DrawingCtrlPoint());
    for (DrawingCtrlPoint& point : record.points) {
        point.time = stream.readUInt32();
        point.price = stream.readFloat();
    }
    // Clears what the type may not store, so a record used again keeps nothing from its former
    // drawing. The id is not touched; readEntries sets it.
    record.text.clear();
    record.textValue1 = record.textValue2 = 0;
    record.extra = false;
    if (isTextType(record.type)) {
        record.text = stream.readString16();
        record.textValue1 = stream.readUInt32();
        record.textValue2 = stream.readUInt32();
    } else if (record.type == kTrailingByteType && !stream.readFailed() &&
               stream.getCursor() < stream.getLength()) {
        record.extra = stream.readUInt8() != 0;
    }
    // Failures in the points and the text are asked for only here, which relies on readFailed
    // staying set once a read has failed.
    return !stream.readFailed();
}

void DrawingRecordStream::write(CCmdPacket& stream, const DrawingToolRecord& record)
{
    if (record.points.empty())
        return;
    writeHeader(stream, record.type, record.lineWidth, record.colorIndex, int(record.points.size()), record.locked,
                record.hidden);
    for (const DrawingCtrlPoint& point : record.points)
        writePoint(stream, point.time, point.price);
    if (isTextType(record.type)) {
        stream.writeString16(record.text);
        stream.writeUInt32(record.textValue1);
        stream.writeUInt32(record.textValue2);
    } else if (record.type == kTrailingByteType) {
        stream.writeUInt8(record.extra ? 1 : 0);
    }
}

void DrawingRecordStream::writeHeader(CCmdPacket& stream, int type, float lineWidth, int colorIndex, int pointCount,
                                      bool locked, bool hidden)
{
    // The mask keeps the count out of the two flag bits. A locked, visible drawing of two points
    // gives 0x82.
    uint8_t flags = uint8_t(pointCount) & kPointCountMask;
    if (locked)
        flags |= kLockedBit;
    if (hidden)
        flags |= kHiddenBit;
    stream.writeUInt8(uint8_t(type));
    writeFloat(stream, lineWidth);
    stream.writeUInt16(uint16_t(colorIndex));
    stream.writeUInt8(flags);
}

void DrawingRecordStream::writePoint(CCmdPacket& stream, uint32_t time, float price)
{
    stream.writeUInt32(time);
    writeFloat(stream, price);
}

void DrawingRecordStream::writeFloat(CCmdPacket& stream, float value)
{
    uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value), "a float is written as its four bytes");
    // Copies the bits rather than converting the value: 1.0f becomes 0x3F800000, not 1.
    std::memcpy(&bits, &value, sizeof(bits));
    stream.writeUInt32(bits);
}

void DrawingRecordStream::writeEntry(CCmdPacket& stream, uint64_t id, bool wideId,
                                     const std::function<void(CCmdPacket& body)>& body)
{
    // The body goes into a packet of its own because its length has to be written before it. A
    // two-point rectangle takes 8 bytes of header and 16 of points, so the length is 24.
    CCmdPacket bytes;
    bytes.initEmpty();
    body(bytes);
    if (wideId)
        stream.writeUInt64(id);
    else
        stream.writeUInt32(uint32_t(id));
    stream.writeUInt32(uint32_t(bytes.getLength()));
    stream.writeBytes(bytes.getData(), bytes.getLength());
}

std::vector<DrawingToolRecord> DrawingRecordStream::readEntries(CCmdPacket& stream)
{
    std::vector<DrawingToolRecord> records;
    const uint16_t count = stream.readUInt16();
    for (uint16_t i = 0; i < count && !stream.readFailed(); ++i) {
        const uint32_t id = stream.readUInt32();
        const uint32_t length = stream.readUInt32();
        // The sum is made in 64 bits: a length near 4 GB would overflow 32 bits and could pass the
        // check against the stream's end.
        const int64_t at = stream.getCursor();
        if (stream.readFailed() || at + int64_t(length) > stream.getLength())
            break;
        DrawingToolRecord record;
        // The entry is read from a packet of its own, so a damaged one cannot run into the next.
        // The seek below goes by the length, whatever was read.
        if (readEntry(stream.getData() + at, length, record)) {
            record.id = id;
            records.push_back(record);
        }
        // The cursor cannot stand at the very end: nothing follows there.
        if (at + int64_t(length) >= stream.getLength())
            break;
        stream.seek(int32_t(at + int64_t(length)));
    }
    return records;
}

std::vector<DrawingToolRecord> DrawingRecordStream::readUnframed(CCmdPacket& stream)
{
    std::vector<DrawingToolRecord> records;
    const uint16_t count = stream.readUInt16();
    for (uint16_t i = 0; i < count && !stream.readFailed(); ++i) {
        DrawingToolRecord record;
        if (!read(stream, record))
            break;
        records.push_back(record);
    }
    return records;
}

bool DrawingRecordStream::readEntry(const uint8_t* bytes, size_t length, DrawingToolRecord& record)
{
    CCmdPacket entry;
    // The const_cast only satisfies the parameter type.
    entry.initWithBuffer(const_cast<uint8_t*>(bytes), int32_t(length), false);
    return read(entry, record);
}
