#pragma once

#include "Classes/UIModule/ChartWindow/ChartTradeNeighbours.h"

// The bank account's orders as the chart panes' quick order reaches them:
// the bank account manager's price rule and order requests. Registered once
// at start-up for the whole run.
class ProgramBankOrders : public BankOrders {
public:
    static void install();

    double priceToValue(const std::string& code, const std::string& priceText, bool keepStep) override;
    void sendMarketOrder(const std::string& code, int64_t price, int64_t hands, int direction) override;
    void sendLimitOrder(const std::string& code, double price, int64_t hands, int closeFlag, int orderType,
                        int direction) override;
};
