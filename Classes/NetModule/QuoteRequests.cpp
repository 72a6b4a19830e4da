/*
 * Turns what the panels and chart windows want to watch into gateway messages. Each request has a
 * QuoteMessages writer fill a local MsgPacket and hands it to the CHandleMsg singleton. The tick
 * and advanced-quote requests first compare their codes with the list remembered by the dispatcher
 * and can end there; the short-quote, K-line and history requests go to sendPacket on every call.
 * The interval is read from the settings on each call, so a changed setting reaches the server
 * only with the next message.
 */
#include "Classes/NetModule/QuoteRequests.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "netcore/MsgPacket.h"

namespace {

uint32_t quoteInterval() { return uint32_t(SettingData::getInstance()->quoteInterval.get()); }

} // namespace

void QuoteRequests::requestPriceTick(const std::vector<std::string>& codes)
{
    CHandleMsg* gateway = CHandleMsg::getInstance();
    if (!QuoteMessages::replaceSubscription(gateway->tickCodes(), codes))
        return;
    // The remembered list is sent, not the argument, because it is already free of repeats: codes
    // A, B, A go out as A, B.
    const std::vector<std::string>& sent = gateway->tickCodes();
    MsgPacket message;
    QuoteMessages::writeSubscription(message, CMD_QUOTE_SUBSCRIBE, quoteInterval(), sent);
    APPLOG(applog::LOG_LEVEL_DEBUG, "vtSubscribeCodeStr.Count = %d", int(sent.size()));
    for (const std::string& code : sent)
        APPLOG(applog::LOG_LEVEL_DEBUG, "------ request subscribe code = %s", code.c_str());
    gateway->sendPacket(message);
}

void QuoteRequests::requestAdvancedQuote(const std::vector<std::string>& codes, bool resend)
{
    CHandleMsg* gateway = CHandleMsg::getInstance();
    // The comparison stands before the resend test because it also stores the new codes. With the
    // two swapped, a resend would skip it and the message below would carry the old list.
    if (!QuoteMessages::replaceSubscription(gateway->advancedCodes(), codes) && !resend)
        return;
    MsgPacket message;
    QuoteMessages::writeSubscription(message, CMD_ADVANCED_QUOTE, QuoteMessages::pushInterval(quoteInterval()),
                                     gateway->advancedCodes());
    gateway->sendPacket(message);
}

void QuoteRequests::refreshAdvancedQuotes(bool resend)
{
    GatewayScene* scene = NetNeighbours::scene();
    // Going on without a scene would pass an empty list, which counts as a changed set and would
    // replace the remembered codes.
    if (scene == nullptr)
        return;
    std::vector<std::string> codes;
    scene->collectSubscribedSymbols(codes);
    requestAdvancedQuote(codes, resend);
}

void QuoteRequests::requestShortQuote(const std::vector<std::string>& codes)
{
    MsgPacket message;
    QuoteMessages::writeSubscription(message, CMD_SHORT_QUOTE_SUBSCRIBE, QuoteMessages::pushInterval(quoteInterval()),
                                     codes);
    CHandleMsg::getInstance()->sendPacket(message);
}

void QuoteRequests::requestAllKlineQuote()
{
    std::vector<std::pair<std::string, uint16_t>> panes;
    // Without a registered manager the list stays empty, and the message still goes out with no
    // panes in it.
    if (QuoteCharts* charts = QuoteNeighbours::charts())
        charts->collectKLineSubscriptions(panes);
    MsgPacket message;
    QuoteMessages::writeKLineQuote(message, quoteInterval(), panes);
    APPLOG(applog::LOG_LEVEL_INFO, "requestAllKlineQuote [%d]......", int(panes.size()));
    CHandleMsg::getInstance()->sendPacket(message);
}

void QuoteRequests::changeRequestKline(int paneId, const std::string& oldCode, uint16_t oldPeriod,
                                       const std::string& newCode, uint16_t newPeriod)
{
    // This only logs; an unchanged pair is still sent below.
    if (oldCode == newCode && oldPeriod == newPeriod)
        APPLOG(applog::LOG_LEVEL_WARN, "don't need to change:%s[%d]->%s[%d]", oldCode.c_str(), int(oldPeriod),
               newCode.c_str(), int(newPeriod));
    std::string sentCode = oldCode;
    uint16_t sentPeriod = oldPeriod;
    QuoteCharts* charts = QuoteNeighbours::charts();
    // Example: pane 1 moves from A at period 5 to B at period 5 while pane 2 shows A at 5. The
    // message then carries "" and 0 as the old pair, and B and 5 as the new one.
    if (charts != nullptr && charts->isShownElsewhere(paneId, oldCode, oldPeriod)) {
        APPLOG(applog::LOG_LEVEL_WARN, "stock kline[%s.%d] is using.", oldCode.c_str(), int(oldPeriod));
        sentCode.clear();
        sentPeriod = 0;
    }
    MsgPacket message;
    QuoteMessages::writeChangeKLine(message, quoteInterval(), sentCode, sentPeriod, newCode, newPeriod);
    APPLOG(applog::LOG_LEVEL_DEBUG, "*change kline:%s[%s].%d->%s.%d", oldCode.c_str(), sentCode.c_str(),
           int(oldPeriod), newCode.c_str(), int(newPeriod));
    CHandleMsg::getInstance()->sendPacket(message);
}

bool QuoteRequests::findHistoryFile(const std::string& code, uint8_t period, uint64_t time, uint16_t paneId,
                                    uint8_t marker)
{
    APPLOG(applog::LOG_LEVEL_DEBUG, "findHistoryFile:%s.%d.%llu", code.c_str(), int(period),
           static_cast<unsigned long long>(time));
    MsgPacket message;
    QuoteMessages::writeHistoryFileQuery(message, code, period, time, paneId, marker);
    CHandleMsg::getInstance()->sendPacket(message);
    // True means the query was handed over, not that it left or was answered.
    return true;
}
