#pragma once

#include <cstdint>
#include <string>

// What a pane's quick order panel asks of the parts that come later: the
// demo account's rules on hands (TransactionManager) and the bank account's
// orders (BusinessManager). Each part registers itself here
// (ChartTradeNeighbours::...) when it exists; until then the panel goes
// without it: no demo orders and no bank orders.

// The demo account's rules on hands. Tag 0 counts whole hands, tag 1
// hundredths (counts in fixed point with five decimals), tag 2 lots of 100.
class DemoHandRules {
public:
    virtual ~DemoHandRules() = default;
    virtual int getTransactionTypeTag(const std::string& exchange, const std::string& code) = 0;
    // "1", "0.01" or "100".
    virtual std::string getMinHandsNumberByTag(int tag) = 0;
    // True when the text is NOT an acceptable hand count for the tag.
    virtual bool judgeTransactionNumberByTag(const std::string& text, int tag) = 0;
    // False, with its own notice, when the count is above the tag's limit.
    virtual bool checkHand(int64_t count, int tag) = 0;
    // The hands that the next order of the tag starts with.
    virtual void setDefaultHands(int tag, const std::string& text) = 0;
    // The count without trailing zeros.
    virtual std::string formatHands(double hands) = 0;
};

// The bank account's order requests (4502).
class BankOrders {
public:
    virtual ~BankOrders() = default;
    // The typed price as the number a bank order carries.
    virtual double priceToValue(const std::string& code, const std::string& priceText, bool keepStep) = 0;
    // Direction 1 buy, 2 sell; the price is not used.
    virtual void sendMarketOrder(const std::string& code, int64_t price, int64_t hands, int direction) = 0;
    // Close flag 1 closes a position, 0 opens one. The price is the bank's
    // value of the typed price, decimals kept (a spot contract's value has
    // some).
    virtual void sendLimitOrder(const std::string& code, double price, int64_t hands, int closeFlag,
                                int orderType, int direction) = 0;
};

// The registry. Owners register on the main thread and unregister (null or
// an empty function) before they go.
class ChartTradeNeighbours {
public:
    static DemoHandRules* handRules() { return s_handRules; }
    static void setHandRules(DemoHandRules* rules) { s_handRules = rules; }
    static BankOrders* bankOrders() { return s_bankOrders; }
    static void setBankOrders(BankOrders* orders) { s_bankOrders = orders; }

private:
    static inline DemoHandRules* s_handRules = nullptr;
    static inline BankOrders* s_bankOrders = nullptr;
};
