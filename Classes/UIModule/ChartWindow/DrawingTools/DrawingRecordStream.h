#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CCmdPacket;
struct DrawingToolRecord;

// The stored form of one drawing, little-endian: uint8 type, float32 line
// width, uint16 colour index, a flag byte (bit 7 locked, bit 6 hidden, bits
// 0-5 the number of points that follow), the points (uint32 time, float32
// price each), then for the text tools (types 21 to 24) a text with a
// uint16 length and two uint32 values, and for the ellipse (type 8) one
// flag byte. Every other type ends after its points. Tools write it with
// writeHeader and writePoint; records are read and written whole.
class DrawingRecordStream {
public:
    static constexpr int kFirstTextType = 21;
    static constexpr int kLastTextType = 24;
    static constexpr int kTrailingByteType = 8;
    static constexpr uint8_t kLockedBit = 0x80;
    static constexpr uint8_t kHiddenBit = 0x40;
    static constexpr uint8_t kPointCountMask = 0x3f;

    // One drawing at the stream's cursor, which moves past it. False when
    // the stream ends inside it (a drawing without its type, points, text
    // or values); the ellipse's last byte counts 0 when the stream ends
    // just before it.
    static bool read(CCmdPacket& stream, DrawingToolRecord& record);
    // The record in its stored form; nothing for a record without points.
    static void write(CCmdPacket& stream, const DrawingToolRecord& record);

    // The head of every stored drawing; the count is cut to its six bits.
    static void writeHeader(CCmdPacket& stream, int type, float lineWidth, int colorIndex, int pointCount,
                            bool locked, bool hidden);
    static void writePoint(CCmdPacket& stream, uint32_t time, float price);
    static void writeFloat(CCmdPacket& stream, float value);
    // An entry of the drawing file and of the service's lists: the id
    // (uint32, or uint64 when wide), then what the body writes as a uint32
    // length and the bytes.
    static void writeEntry(CCmdPacket& stream, uint64_t id, bool wideId,
                           const std::function<void(CCmdPacket& body)>& body);

    // The drawings of a file's or a list's entries (uint16 count, then per
    // entry a uint32 id, a uint32 length and that many bytes), in the order
    // read, each with its id. An entry is taken by its length and never past
    // the stream's end; one that does not read is skipped.
    static std::vector<DrawingToolRecord> readEntries(CCmdPacket& stream);
    // The drawings of a server copy (uint16 count, then the stored forms one
    // after another), in the order read, without ids. Without lengths, one
    // that does not read ends the list.
    static std::vector<DrawingToolRecord> readUnframed(CCmdPacket& stream);
    // One entry's bytes as a drawing; false when they do not read.
    static bool readEntry(const uint8_t* bytes, size_t length, DrawingToolRecord& record);

    // A fixed text's stored place, as a fraction of the view's width or
    // height, brought onto the view where it can be seen and taken: a
    // fraction outside lies at the nearest edge, one that is no number at 0.
    static float onView(float fraction) { return fraction > 0 ? (fraction < 1 ? fraction : 1) : 0; }

    static bool isTextType(int type) { return type >= kFirstTextType && type <= kLastTextType; }
};
