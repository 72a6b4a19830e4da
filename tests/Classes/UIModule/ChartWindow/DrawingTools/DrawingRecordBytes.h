#pragma once

// Stored drawings built and shown byte by byte.

#include "Classes/Common/CCmdPacket.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRecordStream.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Bytes as lower-case hexadecimal pairs separated by spaces.
inline std::string hexOf(const std::string& bytes)
{
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, text.empty() ? "%02x" : " %02x", unsigned(uint8_t(c)));
        text += byte;
    }
    return text;
}

// Little-endian fields.
inline std::string le32(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char(uint8_t(value >> (8 * i))));
    return bytes;
}

inline std::string le16(uint16_t value)
{
    return std::string{char(uint8_t(value)), char(uint8_t(value >> 8))};
}

// A record of the type with its points (time, price), width 1.0 and colour 7.
inline DrawingToolRecord recordOf(int type, std::vector<std::pair<uint32_t, float>> points)
{
    DrawingToolRecord record;
    record.type = type;
    record.lineWidth = 1;
    record.colorIndex = 7;
    for (const auto& [time, price] : points) {
        DrawingCtrlPoint point;
        point.time = time;
        point.price = price;
        record.points.push_back(point);
    }
    return record;
}

// Its stored form.
inline std::string stored(const DrawingToolRecord& record)
{
    CCmdPacket stream;
    stream.initEmpty();
    DrawingRecordStream::write(stream, record);
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}
