#pragma once

#include "netcore/MsgPacket.h"

#include <cstdint>
#include <string>
#include <vector>

// A server message as the dispatcher hands it over: opcode read, fields next.
inline MsgPacket serverMessage(const MsgPacket& written)
{
    MsgPacket message;
    message.parseCmd16(written.data(), written.length());
    return message;
}

// A message's bytes after its opcode.
inline std::vector<uint8_t> bodyOf(const MsgPacket& message)
{
    return std::vector<uint8_t>(message.data() + 2, message.data() + message.length());
}

// What a handler group sent, in order.
struct SentMessages {
    bool accept = true;
    std::vector<MsgPacket> messages;

    bool send(const MsgPacket& message)
    {
        if (!accept)
            return false;
        messages.push_back(message);
        return true;
    }
};
