/*
 * Passes the chart panes' price conversions and orders straight to the BusinessManager singleton
 * and keeps no state of its own.
 */
#include "proj.win32/ProgramBankOrders.h"

#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

void ProgramBankOrders::install()
{
    static ProgramBankOrders orders;
    ChartTradeNeighbours::setBankOrders(&orders);
}

double ProgramBankOrders::priceToValue(const std::string& code, const std::string& priceText, bool keepStep)
{
    // The manager takes the price text before the code; both are strings, so a swapped pair would
    // still compile.
    return BusinessManager::getInstance()->priceToValue(priceText, code, keepStep);
}

// A market order carries no price.
void ProgramBankOrders::sendMarketOrder(const std::string& code, int64_t /*price*/, int64_t hands, int direction)
{
    BusinessManager::getInstance()->sendMarketOrder(code, hands, direction);
}

void ProgramBankOrders::sendLimitOrder(const std::string& code, double price, int64_t hands, int closeFlag,
                                       int orderType, int direction)
{
    BusinessManager::getInstance()->sendLimitOrder(code, price, hands, closeFlag, orderType, direction);
}
