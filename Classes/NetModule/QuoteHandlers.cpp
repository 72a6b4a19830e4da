/*
 * Connects the market-data opcodes to the parts of the program that use them. registerWith enters
 * one free function per opcode in the dispatcher's table; each function decodes its message,
 * mostly through QuoteMessages, and then passes the result to the charts, the main scene or a data
 * store, or just logs it. The charts and the scene may be absent, so they are looked up again for
 * each message and the data is dropped when they are null. The functions keep no state between
 * messages.
 */
#include "Classes/NetModule/QuoteHandlers.h"

#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SortListData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "netcore/MsgPacket.h"

namespace {

void handleKLinePush(MsgPacket& message)
{
    const KLinePush push = QuoteMessages::readKLinePush(message);
    QuoteCharts* charts = QuoteNeighbours::charts();
    // A push cut short before its whole bar arrived is dropped here, so the charts do not get a
    // half-filled bar.
    if (push.complete && charts != nullptr)
        charts->onKLinePush(push.code, push.bar, push.period);
}

// Unlike a single push, a list has no completeness flag: whatever whole, valid bars were read go
// to the charts, even when there are none. The list is not const so that its bars can be moved
// out.
void handleKLineList(MsgPacket& message)
{
    KLineList list = QuoteMessages::readKLineList(message);
    if (QuoteCharts* charts = QuoteNeighbours::charts())
        charts->onKLineList(list.code, std::move(list.bars), list.period);
}

// The snapshot's extra pointer refers to bytes inside the message, so it holds only while the
// message does; a receiver that needs the block later must copy it during this call.
void handleQuoteSnapshot(MsgPacket& message)
{
    const QuoteSnapshot snapshot = QuoteMessages::readQuoteSnapshot(message);
    GatewayScene* scene = NetNeighbours::scene();
    if (snapshot.complete && scene != nullptr)
        scene->onUpdateAdvance(snapshot.code, snapshot.quote, snapshot.type, snapshot.kind, snapshot.extra);
}

void handleShortQuotePush(MsgPacket& message)
{
    ShortQuote quote;
    GatewayScene* scene = NetNeighbours::scene();
    // The read comes first in the condition, so the message is consumed even when there is no
    // scene.
    if (QuoteMessages::readShortQuote(message, quote) && scene != nullptr)
        scene->onUpdateShortQuote(quote.code, quote);
}

void handleKLineQuoteReply(MsgPacket& message)
{
    const auto reply = QuoteMessages::readResultAndTime(message);
    // This reply moves the program's server clock; the advanced-quote reply below carries the same
    // pair but only logs it.
    setServerTime(int64_t(reply.second));
    APPLOG(applog::LOG_LEVEL_DEBUG, "request Stock Quote result:%d, server time:%u", int(reply.first), reply.second);
}

void handleAdvancedQuoteReply(MsgPacket& message)
{
    const auto reply = QuoteMessages::readResultAndTime(message);
    APPLOG(applog::LOG_LEVEL_INFO, "HandleStockAdvanced:%d, server time:%u", int(reply.first), reply.second);
}

void handleSymbolUpdate(MsgPacket& message)
{
    std::string code;
    std::string state;
    message.readString(code).readString(state);
    StockData::getInstance()->setMarketState(code, state);
}

void handleHistoryFile(MsgPacket& message)
{
    const HistoryFileReply reply = QuoteMessages::readHistoryFile(message);
    APPLOG(applog::LOG_LEVEL_DEBUG, "HandleOnGetHistoryFile: %s %d %llu %d", reply.code.c_str(), int(reply.period),
           static_cast<unsigned long long>(reply.time), int(reply.names.size()));
    // A reply without names is passed on as well, with noFile beside it, so the charts can tell
    // that the query was answered.
    if (QuoteCharts* charts = QuoteNeighbours::charts())
        charts->onGetHistoryFileName(reply.code, reply.period, reply.paneId, reply.time, reply.marker, reply.names,
                                     reply.noFile);
}

void handleSortListResult(MsgPacket& message)
{
    uint16_t result = 0;
    message.readUInt16(result);
    APPLOG(applog::LOG_LEVEL_INFO, "request sort list result:%d", int(result));
}

void handleSortIdList(MsgPacket& message)
{
    SortListData::getInstance()->setSortIdList(QuoteMessages::readSortIdList(message));
}

void handleSortTypeList(MsgPacket& message)
{
    SortListData::getInstance()->setSortTypes(QuoteMessages::readSortTypes(message));
}

void handleDayLine(MsgPacket& message)
{
    const auto dayLine = QuoteMessages::readDayLine(message);
    SortListData::getInstance()->setDayLine(dayLine.first, dayLine.second);
}

// The subscription's reply carries nothing the client uses.
void handleShortQuoteReply(MsgPacket& message) { QuoteMessages::readResultAndTime(message); }

} // namespace

// The table ties each opcode to its function by value, so the order of the rows does not matter. A
// new message needs a row here, or its handler is not called.
void QuoteHandlers::registerWith(CHandleMsg& gateway)
{
    const std::pair<uint16_t, void (*)(MsgPacket&)> handlers[] = {
        {CMD_KLINE_PUSH, handleKLinePush},
        {CMD_QUOTE_SNAPSHOT, handleQuoteSnapshot},
        {CMD_KLINE_QUOTE, handleKLineQuoteReply},
        {CMD_SYMBOL_UPDATE, handleSymbolUpdate},
        {CMD_ADVANCED_QUOTE, handleAdvancedQuoteReply},
        {CMD_HISTORY_FILE, handleHistoryFile},
        {CMD_KLINE_LIST, handleKLineList},
        {CMD_SORT_ID_LIST, handleSortIdList},
        {CMD_DAY_LINE, handleDayLine},
        {CMD_SORT_TYPE_LIST, handleSortTypeList},
        {CMD_SORT_LIST_RESULT, handleSortListResult},
        {CMD_SHORT_QUOTE_PUSH, handleShortQuotePush},
        {CMD_SHORT_QUOTE_SUBSCRIBE, handleShortQuoteReply},
    };
    for (const auto& entry : handlers)
        gateway.registerHandler(entry.first, entry.second);
}
