#pragma once

#include "Classes/Common/NumberText.h"
#include "Classes/UIModule/ChartWindow/ChartTradeNeighbours.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// The demo account's rules on hands as the order pages keep them: whole
// hands on most markets, hundredths on "FXCM" (but its gold and silver) and
// the quote markets, lots of 100 on "SH" and "SZ"; a refused count notes the
// limit's message.
class FakeHandRules : public DemoHandRules {
public:
    int getTransactionTypeTag(const std::string& exchange, const std::string& code) override
    {
        if (exchange == "FXCM")
            return code == "XAUUSD" || code == "XAGUSD" ? 0 : 1;
        if (exchange == "SH" || exchange == "SZ")
            return 2;
        return exchange == "NY$" || exchange == "RCT" || exchange == "FX$" || exchange == "NYF" ? 1 : 0;
    }
    std::string getMinHandsNumberByTag(int tag) override { return tag == 1 ? "0.01" : tag == 2 ? "100" : "1"; }
    bool judgeTransactionNumberByTag(const std::string& text, int tag) override
    {
        // True means the text is refused. An empty text, a character other than digits and points,
        // or a second point is refused whatever the tag. Without a point the second search starts
        // at npos and finds nothing.
        const size_t point = text.find('.');
        if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
            text.find('.', point == std::string::npos ? point : point + 1) != std::string::npos)
            return true;
        const long long whole = std::atoll(text.c_str());
        if (point == std::string::npos && whole == 0)
            return true;
        // Hundredths: "0.015" is refused for its third decimal, while "0.010" passes that test
        // because trailing zeros are skipped.
        if (tag == 1)
            return (point != std::string::npos && text.find_first_not_of('0', point + 3) != std::string::npos) ||
                   ParseFixed5(text) < 1000;
        // Whole tags refuse a point outright; with tag 2, "150" leaves 50 and is refused, "200" is
        // accepted.
        return point != std::string::npos || (tag == 2 ? whole % 100 != 0 : whole < 1);
    }
    bool checkHand(int64_t count, int tag) override
    {
        // The limit itself still passes: with tag 0, 10000 is accepted and 10001 notes "less1w".
        const int64_t limit = tag == 1 ? 10000000 : tag == 2 ? 1000000 : 10000;
        if (count <= limit)
            return true;
        refusals.push_back(tag == 1 ? "less100" : tag == 2 ? "less100w" : "less1w");
        return false;
    }
    void setDefaultHands(int tag, const std::string& text) override
    {
        defaults.push_back(std::to_string(tag) + " " + text);
    }
    std::string formatHands(double hands) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "%f", hands);
        std::string shown = text;
        // "%f" writes six decimals, so 1.5 goes from "1.500000" to "1.5". The point stops the
        // trimming, so 100 keeps its zeros and then loses the bare point.
        shown.erase(shown.find_last_not_of('0') + 1);
        if (shown.back() == '.')
            shown.pop_back();
        return shown;
    }

    std::vector<std::string> refusals;
    std::vector<std::string> defaults;
};

// The bank account's orders, noted; a price's value is its text divided by
// 100, so that its decimals show.
class FakeBankOrders : public BankOrders {
public:
    double priceToValue(const std::string& code, const std::string& priceText, bool keepStep) override
    {
        calls.push_back("value " + code + " " + priceText + (keepStep ? " keep" : ""));
        return std::atof(priceText.c_str()) / 100;
    }
    void sendMarketOrder(const std::string& code, int64_t price, int64_t hands, int direction) override
    {
        calls.push_back("market " + code + " " + std::to_string(price) + " " + std::to_string(hands) + " " +
                        std::to_string(direction));
    }
    void sendLimitOrder(const std::string& code, double price, int64_t hands, int closeFlag, int orderType,
                        int direction) override
    {
        // A stream prints 1.25 as "1.25", where std::to_string would give "1.250000".
        std::ostringstream value;
        value << price;
        calls.push_back("limit " + code + " " + value.str() + " " + std::to_string(hands) + " " +
                        std::to_string(closeFlag) + " " + std::to_string(orderType) + " " +
                        std::to_string(direction));
    }
    std::vector<std::string> calls;
};

// Registers the two while it lives.
struct TradePanelFakes {
    TradePanelFakes()
    {
        ChartTradeNeighbours::setHandRules(&rules);
        ChartTradeNeighbours::setBankOrders(&bank);
    }
    ~TradePanelFakes()
    {
        // Cleared before the members die, so that no pointer to them is left registered.
        ChartTradeNeighbours::setHandRules(nullptr);
        ChartTradeNeighbours::setBankOrders(nullptr);
    }
    // A copy's destructor would unregister the fakes while the first object is still in use.
    TradePanelFakes(const TradePanelFakes&) = delete;
    TradePanelFakes& operator=(const TradePanelFakes&) = delete;

    FakeHandRules rules;
    FakeBankOrders bank;
};
