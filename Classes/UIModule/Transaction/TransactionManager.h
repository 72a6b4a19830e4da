#pragma once

#include "Classes/UIModule/ChartWindow/ChartTradeNeighbours.h"

#include <array>
#include <cstdint>
#include <string>

// The demo account's rules on hands: which of three hand types a symbol
// belongs to, the smallest count and the largest of each type, whether a
// typed count is acceptable, and the hands each type's next order starts
// with, remembered in the user defaults. One per process; the chart's quick
// order reaches it as its DemoHandRules. Main thread only.
//
// Type 0 counts whole hands (at most 10000), type 1 hundredths of a hand
// carried as a fixed-point count with five implied decimals (at most
// 10000000, that is 100 hands), type 2 lots of 100 (at most 1000000).
class TransactionManager : public DemoHandRules {
public:
    static constexpr int kWholeHands = 0;
    static constexpr int kFixedHands = 1;
    static constexpr int kStockLots = 2;

    static TransactionManager* getInstance();
    // Registers the one instance with the chart's quick order.
    static void install();

    // A text property that nothing reads.
    virtual const std::string& getSpareText() const { return m_spareText; }
    virtual void setSpareText(const std::string& text) { m_spareText = text; }

    int getTransactionTypeTag(const std::string& exchange, const std::string& code) override;
    // False, with the type's notice, when the count is above the type's
    // largest (compared unsigned).
    bool checkHand(int64_t count, int tag) override;
    bool judgeTransactionNumberByTag(const std::string& text, int tag) override;
    double getMinHandsDNumberByTag(int tag);
    std::string getMinHandsNumberByTag(int tag) override;
    std::string GetTransactionDefaultHandsKey(int tag);
    std::string getDefaultHands(int tag);
    std::string getDefaultHandsForSymbol(const std::string& exchange, const std::string& code);
    void setDefaultHands(int tag, const std::string& text) override;
    std::string formatHands(double hands) override;

    // The remembered defaults forgotten (not the user defaults).
    void resetDefaults();

private:
    std::string m_spareText;
    std::array<std::string, 3> m_defaults;
};
