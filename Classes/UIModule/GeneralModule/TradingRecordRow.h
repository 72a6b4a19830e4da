#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct QuoteRecord;

// What the record rows of the trading tooltips show of the order pages'
// trading records (a demo or bank position, or an order), and what the rows
// ask the order pages' record store for: a position's expected profit and,
// while a tooltip lists positions, their profits as quotes arrive. The
// order pages fill the records and register the store when they exist.

// A position.
struct PositionRecordRow {
    // Slots 1 and 2.
    std::string firstText;
    std::string secondText;
    // Looked up for the expected profit (OrderRecordManager::getValueByCode).
    std::string valueKey;
    // The symbol's full key: its price format for the expected profit.
    std::string symbolKey;
    // The position's identifier; with the symbol key it names the row that
    // a tooltip keeps up to date (tradingRecordKey).
    std::string identifier;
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

// A position of the record store as a tooltip follows its profit.
struct PositionProfitRecord {
    // The symbol's full key.
    std::string code;
    std::string identifier;
    // '2': an open position, whose expected profit follows the quotes.
    char kind = 0;
    double expectedProfit = 0;
    bool rise = false;
};

// The order pages' record store (OrderRecordManager).
class TradingRecordValues {
public:
    virtual ~TradingRecordValues() = default;
    // The value kept with the demo record whose code and exchange joined
    // equal the text (0 when none).
    virtual double getValueByCode(const std::string& text) const = 0;
    // The positions of a symbol (its full key); the store keeps them.
    virtual std::vector<PositionProfitRecord*> getRecordsOfCode(const std::string& code) = 0;
    // Sets the position's expected profit and rise flag for the quote.
    virtual void formatProfit(PositionProfitRecord& record, const QuoteRecord& quote) = 0;

    static TradingRecordValues* get() { return s_values; }
    static void set(TradingRecordValues* values) { s_values = values; }

private:
    static inline TradingRecordValues* s_values = nullptr;
};

// The key that joins a position's row to the store's record.
std::string tradingRecordKey(const std::string& symbolKey, const std::string& identifier);

// An expected profit in the symbol's price format and decimals (two
// decimals for a symbol the store does not know).
std::string formatExpectedProfit(double value, const std::string& symbolKey);
