#pragma once

#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/QuoteNeighbours.h"

#include <string>
#include <vector>

// The main scene's quote path, as the main scene does it: quotes into the
// symbol store, bank blocks into theirs; each call noted.
class FakeQuoteScene : public QuoteScene {
public:
    struct Advance {
        std::string code;
        QuoteRecord quote;
        uint8_t kind;
        bool withBlock;
    };

    void onUpdateAdvance(const std::string& code, const QuoteRecord& quote, uint32_t, uint8_t kind,
                         const uint8_t* extra) override
    {
        StockData::getInstance()->applyQuote(code, quote);
        if (kind == QuoteMessages::kBankRecord)
            IcbcData::getInstance()->addRecord(code, extra);
        advances.push_back({code, quote, kind, extra != nullptr});
    }
    void onUpdateShortQuote(const std::string& code, const ShortQuote& quote) override
    {
        StockData::getInstance()->applyShortQuote(code, quote);
        shorts.push_back(quote);
    }
    void collectSubscribedSymbols(std::vector<std::string>& codes) override { codes = shown; }

    size_t advancesOf(const std::string& code) const
    {
        size_t count = 0;
        for (const Advance& advance : advances)
            count += advance.code == code;
        return count;
    }

    // The last quote of the code that arrived; null before the first.
    const QuoteRecord* lastOf(const std::string& code) const
    {
        for (auto it = advances.rbegin(); it != advances.rend(); ++it) {
            if (it->code == code)
                return &it->quote;
        }
        return nullptr;
    }

    std::vector<Advance> advances;
    std::vector<ShortQuote> shorts;
    std::vector<std::string> shown;
};
