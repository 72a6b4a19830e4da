#pragma once

class CHandleMsg;

// The handlers of the quote gateway's market-data messages (quotes, short
// quotes, bars, bar lists, history files, symbol states, sort lists and the
// subscription replies), registered in the dispatcher's table.
class QuoteHandlers {
public:
    static void registerWith(CHandleMsg& gateway);
};
