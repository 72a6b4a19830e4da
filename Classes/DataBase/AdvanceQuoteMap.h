#pragma once

#include "Classes/DataBase/AdvanceQuote.h"
#include "Classes/DataBase/QuoteBlockStore.h"

// The latest order book of each trading symbol.
class AdvanceQuoteMap : public QuoteBlockStore<AdvanceQuote> {
public:
    static AdvanceQuoteMap* getInstance();
};
