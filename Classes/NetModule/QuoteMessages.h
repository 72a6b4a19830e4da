#pragma once

#include "Classes/DataBase/KLineBar.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/ShortQuote.h"
#include "Classes/DataBase/SortListData.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class MsgPacket;

// A quote message: the quote (its change taken against the settlement
// price for bank and futures symbols), the type, the kind and the block
// that follows (null when the message is too short for the kind's block).
struct QuoteSnapshot {
    bool complete = false; // the message held the whole quote record
    std::string code;
    QuoteRecord quote;
    uint32_t type = 0;
    uint8_t kind = 0;
    const uint8_t* extra = nullptr; // points into the message
};

struct KLinePush {
    bool complete = false; // the message held the whole bar
    std::string code;
    uint32_t period = 0;
    KLineBar bar;
};

struct KLineList {
    std::string code;
    uint8_t period = 0;
    std::vector<KLineBar> bars; // the valid ones, in message order
};

struct HistoryFileReply {
    std::string code;
    uint16_t paneId = 0;
    uint8_t marker = 0;
    uint8_t period = 0;
    uint64_t time = 0;
    std::vector<std::string> names;
    bool noFile = false; // the newest file was asked for and there is none
};

// The market-data messages of the quote gateway: how the requests are
// written and how the server's messages are read. Reads never pass the end
// of a message: a field past it reads as 0 or "", a list ends at its last
// complete entry, and a quote, bar or short quote cut short says so, so that
// it never replaces a good one with zeros.
class QuoteMessages {
public:
    // Kinds of the block after a quote.
    static constexpr uint8_t kOrderBook = 1;
    static constexpr uint8_t kBankRecord = 2;
    static constexpr uint8_t kFutureRecord = 3;
    // The history-file query for the newest file.
    static constexpr uint64_t kNewestFileTime = 3140000000ull;
    static constexpr uint8_t kNewestFileMarker = 255;
    // The least interval of the advanced-quote and short-quote subscriptions.
    static constexpr uint32_t kMinPushInterval = 2000;

    // The advanced-quote and short-quote interval: the setting, at least 2000
    // (compared unsigned).
    static uint32_t pushInterval(uint32_t quoteInterval);

    // The codes without repeats, in their first order; `remembered` takes
    // them and true comes back when they are not the same set as before
    // (a subscription that only changes order or repeats a code is the
    // same subscription).
    static bool replaceSubscription(std::vector<std::string>& remembered, const std::vector<std::string>& codes);

    // 10100, 10003, 10020: interval, count, codes.
    static void writeSubscription(MsgPacket& message, uint16_t opcode, uint32_t interval,
                                  const std::vector<std::string>& codes);
    // 10002: interval, count, {code, period} pairs.
    static void writeKLineQuote(MsgPacket& message, uint32_t interval,
                                const std::vector<std::pair<std::string, uint16_t>>& panes);
    // 10013.
    static void writeChangeKLine(MsgPacket& message, uint32_t interval, const std::string& oldCode,
                                 uint16_t oldPeriod, const std::string& newCode, uint16_t newPeriod);
    // 10006.
    static void writeHistoryFileQuery(MsgPacket& message, const std::string& code, uint8_t period, uint64_t time,
                                      uint16_t paneId, uint8_t marker);

    // The readers start after the opcode.
    static QuoteSnapshot readQuoteSnapshot(MsgPacket& message);
    // False when the message is cut short.
    static bool readShortQuote(MsgPacket& message, ShortQuote& quote);
    static KLinePush readKLinePush(MsgPacket& message);
    static KLineList readKLineList(MsgPacket& message);
    static HistoryFileReply readHistoryFile(MsgPacket& message);
    // 10002, 10003 (and 10020) replies: result and server time.
    static std::pair<uint16_t, uint32_t> readResultAndTime(MsgPacket& message);
    static SortIdList readSortIdList(MsgPacket& message);
    // A repeated id keeps its last name.
    static std::unordered_map<uint16_t, std::string> readSortTypes(MsgPacket& message);
    static std::pair<std::string, std::vector<uint8_t>> readDayLine(MsgPacket& message);
};
