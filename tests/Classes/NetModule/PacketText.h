#pragma once

#include "netcore/MsgPacket.h"

#include <string>

// A packet's bytes as a string, to compare with the bytes a test expects.
inline std::string bytesOf(const MsgPacket& packet)
{
    return std::string(reinterpret_cast<const char*>(packet.data()), packet.length());
}

// A text as the gateway writes it: its length in two bytes, low first.
inline std::string text16(const std::string& text)
{
    return std::string{char(text.size() & 0xFF), char(text.size() >> 8)} + text;
}
