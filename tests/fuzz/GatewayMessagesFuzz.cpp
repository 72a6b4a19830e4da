// Gateway messages as the program's handlers read them: the quote gateway's
// (quotes and K-lines, price alerts, user news and messages, the session's
// own messages) through the quote dispatcher, and the trade gateway's (the
// demo account's reports and the bank's JSON replies) through the trade
// dispatcher. The input is one message: a 16-bit opcode and its fields. The
// stores that the handlers fill keep what earlier inputs left, as they do in
// the program.
#include "FuzzHome.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include "Classes/DataBase/StockData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "netcore/MsgPacket.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The handlers look symbols up in the symbol store.
    static const bool symbols = [] {
        fuzzHome();
        const std::vector<uint8_t> list = compressed(symbolListJson(generatedSymbols(10)));
        StockData* store = StockData::getInstance();
        return store->parseSymbleList(list.data(), list.size(), false) && store->installParsedList();
    }();
    (void)symbols;
    MsgPacket quote;
    if (quote.parseCmd16(data, size))
        CHandleMsg::getInstance()->HandleMessage(quote);
    MsgPacket trade;
    if (trade.parseCmd16(data, size))
        CHandleTransactionMsg::getInstance()->HandleMessage(trade);
    return 0;
}
