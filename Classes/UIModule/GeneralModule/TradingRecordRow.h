#pragma once

#include <cstdint>
#include <string>

// What the record rows of the trading tooltips show of the order pages'
// trading records (a demo or bank position, or an order), and the one
// figure the rows ask the order pages' record store for. The order pages
// fill the records and register the store when they exist.

// A position.
struct PositionRecordRow {
    // Slots 1 and 2.
    std::string firstText;
    std::string secondText;
    // Looked up for the expected profit (OrderRecordManager::getValueByCode).
    std::string valueKey;
    // The symbol's full key: its price format for the expected profit.
    std::string symbolKey;
    // The ranking text of a closed position and the number whose sign
    // colours it.
    std::string rankingText;
    double signedNumber = 0;
    // Milliseconds since 1970; a transaction time of 0 means none.
    int64_t openTimeMs = 0;
    int64_t transactionTimeMs = 0;
    double amount = 0;
    double secondAmount = 0;
};

// An order.
struct OrderRecordRow {
    int64_t orderNumber = 0;
    std::string text;
    // Language keys of its state and status.
    std::string stateKey;
    std::string statusKey;
    // Seconds since 1970.
    uint32_t time = 0;
    std::string lastText;
};

// One of the two is set.
struct TradingRecordPair {
    const PositionRecordRow* position = nullptr;
    const OrderRecordRow* order = nullptr;
};

// The order pages' record store (OrderRecordManager).
class TradingRecordValues {
public:
    virtual ~TradingRecordValues() = default;
    // The value kept with the demo record whose code and exchange joined
    // equal the text (0 when none).
    virtual double getValueByCode(const std::string& text) const = 0;

    static TradingRecordValues* get() { return s_values; }
    static void set(TradingRecordValues* values) { s_values = values; }

private:
    static inline TradingRecordValues* s_values = nullptr;
};
