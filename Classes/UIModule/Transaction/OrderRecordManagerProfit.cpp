/*
 * Values the open tickets against a quote and carries the result to the positions. For one symbol,
 * updateSymbolProfit has computeFloatProfit store the profit in each ticket, sums buys and sells
 * apart, and writes the sums to the positions named key plus ".B" and ".S". sumFloatProfit only
 * adds up what the tickets already store, so it has to run after them to give a current total.
 */
#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/SymbolList.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"

#include <cmath>

namespace {

constexpr double kEpsilon = 0.000001;

// Turns a remainder such as -0.0000004 into 0, so that it does not mark a position as negative.
double dropDust(double value)
{
    return std::fabs(value) < kEpsilon ? 0.0 : value;
}

} // namespace

// The floating profit of the open tickets: a buy is valued at the bid, a sell
// at the ask, in the account's currency through the symbol's conversion.

float OrderRecordManager::getConversionRate(const QuoteRecord& quote, const std::string& key, bool isBuy)
{
    // The caller divides by the rate. A rate of 1 leaves the amount as it is, and 0 says that the
    // conversion symbol has no usable quote, which computeFloatProfit turns into a profit of 0.
    StockData* symbols = StockData::getInstance();
    const StockInfo* symbol = symbols->getStockInfo(key);
    const std::string currency = symbol != nullptr ? symbol->currency : "";
    if (currency.empty() || currency == "USD")
        return 1;
    // These symbols convert at their own quote: at 150, a difference of 1.5 becomes 0.01.
    if (key.find("NY$") != std::string::npos || key.find("FXCM") != std::string::npos) {
        const float own = isBuy ? quote.ask : quote.bid;
        return own > kEpsilon ? own : 1;
    }
    CurExchangeEntry entry;
    if (!symbols->findCurExchange(currency, entry))
        return 1;
    const StockInfo* conversion = symbols->getStockInfo(entry.value);
    // Both sides must be above zero, as either may be a divisor below.
    if (conversion == nullptr || conversion->quote.bid <= kEpsilon || conversion->quote.ask <= kEpsilon)
        return 0;
    // With the flag the quote itself is the rate, otherwise its inverse: a bid of 1.25 gives a buy
    // the rate 0.8.
    if (entry.flag)
        return isBuy ? conversion->quote.ask : conversion->quote.bid;
    return isBuy ? 1 / conversion->quote.bid : 1 / conversion->quote.ask;
}

// Also stores the result in the ticket, including the 0 that stands for a missing price, rate or
// contract size, so an earlier profit does not linger.
double OrderRecordManager::computeFloatProfit(const QuoteRecord& quote, DemoOrderDetail& detail)
{
    double profit = 0;
    if (detail.contractSize != 0) {
        const double rate = getConversionRate(quote, detail.key, detail.isBuy != 0);
        const double price = detail.isBuy ? quote.bid : quote.ask;
        const double direction = detail.isBuy ? 1 : -1;
        const double diff = price - detail.fillPrice;
        // In lots, as the server counts the profit: a count of hundredths
        // of a lot would make it a hundred thousand times too large.
        const size_t dot = detail.key.rfind('.');
        // The key is split at its last dot: "A.B" asks for the scale of "B" and "A". A key without
        // a dot counts hands as lots.
        const double lots = double(detail.filledHands) *
                            (dot == std::string::npos ? 1.0 : handScale(detail.key.substr(dot + 1), detail.key.substr(0, dot)));
        // A buy of 0.5 lots filled at 1.1000, with the bid at 1.1050, rate 1 and contract size
        // 100000, gives 0.005 x 0.5 x 100000 = 250.
        if (rate > kEpsilon && price > kEpsilon && detail.fillPrice > kEpsilon && std::fabs(diff) > kEpsilon)
            profit = dropDust(diff / rate * lots * direction * detail.contractSize);
    }
    detail.floatProfit = profit;
    return profit;
}

// Returns true for a profit of zero or more. The ticket's stored profit is renewed on the way.
bool OrderRecordManager::formatPositionProfit(std::string& profitText, std::string& priceText,
                                              const QuoteRecord& quote, DemoOrderDetail& detail)
{
    const double price = detail.isBuy ? quote.bid : quote.ask;
    const double profit = computeFloatProfit(quote, detail);
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(detail.key);
    const std::string format = symbol != nullptr ? symbol->getPriceFormat() : "%.2f";
    profitText = FormatDoubleDigits(profit, format.c_str(), 6);
    priceText = FormatDoubleDigits(price, format.c_str(), 6);
    return profit >= 0;
}

void OrderRecordManager::updateSymbolProfit(const std::string& key, bool recompute, const QuoteRecord* quote)
{
    double buySum = 0;
    double sellSum = 0;
    bool matched = false;
    for (const OrderRow& row : m_openRows) {
        DemoOrderDetail& detail = row.record->detail;
        if (detail.key != key)
            continue;
        matched = true;
        // Without recompute or a quote, the profits stored earlier are summed as they are.
        if (recompute && quote != nullptr)
            computeFloatProfit(*quote, detail);
        (detail.isBuy ? buySum : sellSum) += detail.floatProfit;
    }
    // With no open ticket of the symbol, its total and positions stay untouched and no update is
    // posted.
    if (!matched)
        return;
    m_symbolTotals[key] = sellSum + buySum;
    setPositionProfit(key + ".B", buySum);
    setPositionProfit(key + ".S", sellSum);
    postUpdatePositions();
}

void OrderRecordManager::updateSymbolProfit(const std::string& key, const QuoteRecord& quote)
{
    updateSymbolProfit(key, true, &quote);
}

void OrderRecordManager::setPositionProfit(const std::string& positionKey, double profit)
{
    // This comes before the sign test, so text and sign agree on zero.
    profit = dropDust(profit);
    PositionValue* position = findPosition(positionKey);
    if (position == nullptr)
        return;
    position->record.profitNegative = profit < 0;
    if (position->record.texts.size() > 5)
        position->record.texts[5] = FormatDouble2(profit, true);
}

void OrderRecordManager::sumFloatProfit()
{
    double total = 0;
    for (const OrderRow& row : m_openRows)
        total += row.record->detail.floatProfit;
    m_totalFloatProfit = total;
}

double OrderRecordManager::getSymbolTotal(const std::string& key) const
{
    auto found = m_symbolTotals.find(key);
    return found != m_symbolTotals.end() ? found->second : 0;
}
