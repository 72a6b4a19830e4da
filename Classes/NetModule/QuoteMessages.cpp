/*
 * Translates between the quote gateway's binary messages and the program's structs. Writers reset
 * the packet to an opcode and append the fields in wire order; readers take them back in order
 * through the packet's read position. Fixed-size records are decoded straight from the packet's
 * bytes, which does not move that position, so their readers first check the bytes left and then
 * step over the record where more follows. Counts in a message are upper limits: loops also stop
 * when the data runs out, and what was read whole is kept.
 */
#include "Classes/NetModule/QuoteMessages.h"

#include "Classes/DataBase/WirePrice.h"
#include "Classes/NetModule/Opcodes.h"
#include "netcore/MsgPacket.h"

#include <algorithm>

namespace {

// Bytes of the message after the read position.
size_t remaining(const MsgPacket& message)
{
    // The subtraction is signed so that a read position past the end yields 0 instead of wrapping
    // to a huge size.
    const int64_t left = int64_t(message.length()) - message.getReadPos();
    return left > 0 ? size_t(left) : 0;
}

const uint8_t* readPosition(const MsgPacket& message) { return message.data() + message.getReadPos(); }

// The block of the kind, when the message holds all of it.
const uint8_t* extraBlock(const MsgPacket& message, uint8_t kind)
{
    size_t size = 0;
    switch (kind) {
    case QuoteMessages::kOrderBook:
        size = 160;
        break;
    case QuoteMessages::kBankRecord:
        size = 400;
        break;
    case QuoteMessages::kFutureRecord:
        size = 72;
        break;
    default:
        return nullptr;
    }
    // A block that is only partly there counts as absent: with 71 bytes left, a kFutureRecord
    // block of 72 gives null. The pointer refers to the message's own buffer and the read position
    // stays where it is.
    return remaining(message) >= size ? readPosition(message) : nullptr;
}

SortItem readSortItem(MsgPacket& message)
{
    SortItem item;
    uint64_t price = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    message.readString(item.code).readUInt64(price).readInt32(value1).readInt32(value2);
    item.price = wirePriceToFloat(price);
    // Both values travel as hundredths: 1234 on the wire becomes 12.34, and -50 becomes -0.5.
    item.value1 = float(value1) * 0.01f;
    item.value2 = float(value2) * 0.01f;
    return item;
}

std::vector<SortItem> readSortItems(MsgPacket& message)
{
    std::vector<SortItem> items;
    uint16_t count = 0;
    message.readUInt16(count);
    // The failure check after each item keeps a half-read one out of the list. A count of 5
    // followed by two whole items gives two items, and the loop ends at the third.
    for (uint16_t i = 0; i < count && !message.readFailed(); ++i) {
        SortItem item = readSortItem(message);
        if (!message.readFailed())
            items.push_back(std::move(item));
    }
    return items;
}

} // namespace

uint32_t QuoteMessages::pushInterval(uint32_t quoteInterval) { return std::max(quoteInterval, kMinPushInterval); }

// Stores the new list without duplicates, in order of first appearance, and tells whether the set
// of symbols changed. With {A, B} remembered, the codes B, A, B reduce to {B, A} and give false,
// since order does not count; {A, C} gives true.
bool QuoteMessages::replaceSubscription(std::vector<std::string>& remembered, const std::vector<std::string>& codes)
{
    std::vector<std::string> unique;
    for (const std::string& code : codes) {
        if (std::find(unique.begin(), unique.end(), code) == unique.end())
            unique.push_back(code);
    }
    // Equal sizes plus a one-way search prove equal sets only because neither list holds
    // duplicates; the remembered one has none when it was last written here. The comparison has to
    // come before the move below, which overwrites it.
    const bool same = unique.size() == remembered.size() &&
                      std::all_of(unique.begin(), unique.end(), [&remembered](const std::string& code) {
                          return std::find(remembered.begin(), remembered.end(), code) != remembered.end();
                      });
    remembered = std::move(unique);
    return !same;
}

void QuoteMessages::writeSubscription(MsgPacket& message, uint16_t opcode, uint32_t interval,
                                      const std::vector<std::string>& codes)
{
    message.resetCmd16(opcode);
    message.writeUInt32(interval);
    message.writeUInt16(uint16_t(codes.size()));
    for (const std::string& code : codes)
        message.writeString(code);
}

void QuoteMessages::writeKLineQuote(MsgPacket& message, uint32_t interval,
                                    const std::vector<std::pair<std::string, uint16_t>>& panes)
{
    message.resetCmd16(CMD_KLINE_QUOTE);
    message.writeUInt32(interval);
    message.writeUInt16(uint16_t(panes.size()));
    for (const auto& pane : panes) {
        message.writeString(pane.first);
        message.writeUInt16(pane.second);
    }
}

void QuoteMessages::writeChangeKLine(MsgPacket& message, uint32_t interval, const std::string& oldCode,
                                     uint16_t oldPeriod, const std::string& newCode, uint16_t newPeriod)
{
    message.resetCmd16(CMD_CHANGE_KLINE);
    message.writeUInt32(interval);
    message.writeString(oldCode);
    message.writeUInt16(oldPeriod);
    message.writeString(newCode);
    message.writeUInt16(newPeriod);
}

void QuoteMessages::writeHistoryFileQuery(MsgPacket& message, const std::string& code, uint8_t period,
                                          uint64_t time, uint16_t paneId, uint8_t marker)
{
    message.resetCmd16(CMD_HISTORY_FILE);
    message.writeString(code);
    message.writeUInt8(period);
    message.writeUInt64(time);
    message.writeUInt16(paneId);
    message.writeUInt8(marker);
}

QuoteSnapshot QuoteMessages::readQuoteSnapshot(MsgPacket& message)
{
    QuoteSnapshot snapshot;
    message.readString(snapshot.code);
    if (remaining(message) < QuoteRecord::kWireSize) {
        // A message too short for the quote record is marked as read to its end, and the snapshot
        // goes back without complete being set here.
        message.setReadPos(int32_t(message.length()));
        return snapshot;
    }
    snapshot.quote = QuoteRecord::fromWire(readPosition(message));
    // fromWire works on the raw bytes, so the position is moved by hand; otherwise type and kind
    // would be read from inside the quote record.
    message.setReadPos(message.getReadPos() + int32_t(QuoteRecord::kWireSize));
    message.readUInt32(snapshot.type).readUInt8(snapshot.kind);
    snapshot.complete = !message.readFailed();
    // A missing block does not affect complete: the quote is still usable, with extra null.
    snapshot.extra = extraBlock(message, snapshot.kind);
    // For these two kinds the change is derived from the 64-bit price at the start of the block,
    // so it is done only when the whole block is present.
    if (snapshot.extra != nullptr && snapshot.kind == kBankRecord)
        snapshot.quote.deriveChange(wirePriceToFloat(uint64_t(readWireInt64(snapshot.extra))));
    else if (snapshot.extra != nullptr && snapshot.kind == kFutureRecord)
        snapshot.quote.deriveChange(wirePriceToFloat(readWireInt64(snapshot.extra)));
    return snapshot;
}

bool QuoteMessages::readShortQuote(MsgPacket& message, ShortQuote& quote)
{
    std::string code;
    uint32_t stamp = 0;
    int64_t price = 0;
    int64_t reference = 0;
    message.readString(code).readUInt32(stamp).readInt64(price).readInt64(reference);
    // The quote is overwritten even when reading failed, so callers must test the result before
    // they use it.
    quote = ShortQuote::make(code, stamp, price, reference);
    return !message.readFailed();
}

KLinePush QuoteMessages::readKLinePush(MsgPacket& message)
{
    KLinePush push;
    message.readString(push.code).readUInt32(push.period);
    // On this early return complete is not set, and the push handler relies on that to drop the
    // message.
    if (message.readFailed() || remaining(message) < KLineWireBar::kSize)
        return push;
    push.bar = KLineBar::fromWire(KLineWireBar::read(readPosition(message)));
    push.complete = true;
    return push;
}

KLineList QuoteMessages::readKLineList(MsgPacket& message)
{
    KLineList list;
    uint32_t count = 0;
    message.readString(list.code).readUInt8(list.period).readUInt32(count);
    for (uint32_t i = 0; i < count && remaining(message) >= KLineWireBar::kSize; ++i) {
        const KLineWireBar wire = KLineWireBar::read(readPosition(message));
        // The position moves on before the bar is judged, so a rejected bar is skipped and the
        // next one still starts at the right byte.
        message.setReadPos(message.getReadPos() + int32_t(KLineWireBar::kSize));
        if (KLineBar::isValidInList(wire))
            list.bars.push_back(KLineBar::fromWire(wire));
    }
    return list;
}

HistoryFileReply QuoteMessages::readHistoryFile(MsgPacket& message)
{
    HistoryFileReply reply;
    int8_t count = 0;
    message.readString(reply.code)
        .readUInt16(reply.paneId)
        .readUInt8(reply.marker)
        .readUInt8(reply.period)
        .readUInt64(reply.time)
        .readInt8(count);
    // The count is a signed byte: 3 reads up to three names, while the byte 0xFF arrives as -1 and
    // reads none.
    for (int i = 0; i < count && !message.readFailed(); ++i) {
        std::string name;
        message.readString(name);
        if (!message.readFailed())
            reply.names.push_back(name);
    }
    // An empty list counts as "no file" only for a reply carrying kNewestFileMarker; with another
    // marker it is just an empty list.
    reply.noFile = reply.marker == kNewestFileMarker && reply.names.empty();
    return reply;
}

std::pair<uint16_t, uint32_t> QuoteMessages::readResultAndTime(MsgPacket& message)
{
    uint16_t result = 0;
    uint32_t time = 0;
    message.readUInt16(result).readUInt32(time);
    return {result, time};
}

SortIdList QuoteMessages::readSortIdList(MsgPacket& message)
{
    SortIdList list;
    message.readUInt16(list.id);
    list.first = readSortItems(message);
    list.second = readSortItems(message);
    // The combined list keeps wire order: with three items in first and two in second, the second
    // part starts at index 3.
    list.all = list.first;
    list.all.insert(list.all.end(), list.second.begin(), list.second.end());
    return list;
}

std::unordered_map<uint16_t, std::string> QuoteMessages::readSortTypes(MsgPacket& message)
{
    std::unordered_map<uint16_t, std::string> types;
    uint16_t count = 0;
    message.readUInt16(count);
    for (uint16_t i = 0; i < count && !message.readFailed(); ++i) {
        uint16_t id = 0;
        std::string name;
        message.readUInt16(id).readString(name);
        // An id that occurs twice keeps the later name.
        if (!message.readFailed())
            types[id] = name;
    }
    return types;
}

std::pair<std::string, std::vector<uint8_t>> QuoteMessages::readDayLine(MsgPacket& message)
{
    std::string code;
    uint8_t count = 0;
    message.readString(code).readUInt8(count);
    std::vector<uint8_t> values;
    // Each value is one byte, so a single remaining byte is enough to go on: a count of 10 with 4
    // bytes left returns four values.
    for (uint8_t i = 0; i < count && remaining(message) > 0; ++i) {
        uint8_t value = 0;
        message.readUInt8(value);
        values.push_back(value);
    }
    return {code, values};
}
