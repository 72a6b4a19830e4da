/*
 * Helpers for tests that compare gateway traffic byte by byte. Expected messages are built a field
 * at a time, raw bytes become a packet as the receiver would hold it, and small functions print
 * bytes, count matches and run one frame. The log watch points the program-wide log manager at a
 * temporary folder for as long as it lives and reads the files back as text.
 */
#pragma once

#include "MainThread.h"

#include "Classes/DebugModule/ILogManager.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "netcore/MsgPacket.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

// Gateway message bytes written field by field, little-endian, independently
// of the message codec: what a test expects on the wire.
class WireBytes {
public:
    // The opcode goes in first, so 4012 (0x0FAC) starts a message with AC 0F.
    explicit WireBytes(uint16_t opcode) { u16(opcode); }

    WireBytes& u8(uint8_t value) { return raw(&value, 1); }
    WireBytes& u16(uint16_t value) { return little(value, 2); }
    WireBytes& u32(uint32_t value) { return little(value, 4); }
    WireBytes& i32(int32_t value) { return little(uint32_t(value), 4); }
    WireBytes& i64(int64_t value) { return little(uint64_t(value), 8); }
    WireBytes& f64(double value)
    {
        // The bit pattern is copied because a cast would convert the number; 1.0 ends in the bytes
        // F0 3F.
        uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        return little(bits, 8);
    }
    WireBytes& text(const std::string& value)
    {
        // The prefix counts bytes, not characters, and can say at most 65,535; a longer text must
        // not be passed.
        u16(uint16_t(value.size()));
        m_bytes += value;
        return *this;
    }
    const std::string& str() const { return m_bytes; }
    operator const std::string&() const { return m_bytes; }

private:
    WireBytes& little(uint64_t value, int width)
    {
        // Shifting takes the lowest byte first on any machine: 0x0102 with width 2 gives 02 01.
        for (int i = 0; i < width; ++i)
            m_bytes += char(value >> (8 * i));
        return *this;
    }
    WireBytes& raw(const void* bytes, size_t count)
    {
        m_bytes.append(static_cast<const char*>(bytes), count);
        return *this;
    }
    std::string m_bytes;
};

// An order query (4012 or 4032) as it goes on the wire.
inline std::string orderQuery(uint16_t id, int64_t client, uint8_t listType, const std::string& begin,
                              const std::string& end, int64_t anchor, const std::string& anchorDate,
                              const std::string& anchorTime, uint8_t direction, uint8_t count)
{
    // List types 2 and 6 go with order type 2, the others with 1; the list type itself is still
    // the last byte.
    const uint8_t orderType = listType == 2 || listType == 6 ? 2 : 1;
    return WireBytes(id)
        .i64(client)
        .text("")
        .i64(0)
        .text(begin)
        .text(end)
        .u8(orderType)
        .u8(0)
        .i64(anchor)
        .text(anchorDate)
        .text(anchorTime)
        .u8(direction)
        .u8(count)
        .u8(listType);
}

// A message as the network core queues it: read position behind the opcode.
inline MsgPacket receivedMessage(const std::string& bytes)
{
    MsgPacket message;
    message.parseCmd16(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
    return message;
}

inline std::string hexBytes(const std::string& bytes)
{
    std::string text;
    // Two digits, a space and the closing zero fill this exactly.
    char hex[4];
    for (unsigned char byte : bytes) {
        std::snprintf(hex, sizeof hex, "%02X ", byte);
        text += hex;
    }
    return text;
}

inline int countOccurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search moves on by one character, so overlapping matches count: "aa" is in "aaa" twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

inline void runOneFrame()
{
    engine::Director::getInstance()->getScheduler()->update(0.0f);
}

// The application log, written at every level into a folder of its own
// while the watch lives (a program-wide writer would be stopped by any
// other capture).
class LogWatch {
public:
    LogWatch()
    {
        applog::getLogManager()->initMainLogger(m_folder.path("log").c_str(), applog::LOG_LEVEL_DEBUG);
        applog::getLogManager()->setAllOutputs(false, false);
    }
    // This body runs before m_folder is destroyed, so the writer is stopped before its folder
    // object goes.
    ~LogWatch() { applog::getLogManager()->stopWriter(); }
    // A copy's destructor would stop the one shared writer as well.
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    std::string text() const
    {
        std::string all;
        // The directory iterator would throw on a folder that does not exist.
        if (!std::filesystem::exists(m_folder.path("log")))
            return all;
        // The iteration order is unspecified, so text from different files may be joined in any
        // order.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.path("log"))) {
            if (entry.is_regular_file())
                all += readWholeFile(entry.path().string());
        }
        return all;
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    TempFolder m_folder;
};
