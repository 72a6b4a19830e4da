#pragma once

#include <cstdint>
#include <functional>

class MsgPacket;

// How a group of message handlers reaches the quote gateway: the way to send
// a request (false when the link did not take it) and the table to register
// each handler in, by opcode.
using QuoteSender = std::function<bool(const MsgPacket& message)>;
using QuoteHandler = std::function<void(MsgPacket& message)>;
using QuoteRegistrar = std::function<void(uint16_t opcode, QuoteHandler handler)>;
