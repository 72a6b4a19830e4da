#pragma once

#include "peers/market/MarketService.h"

namespace peers {

class BankDesk;
class MarketScript;

// The bank's web side channel of take-profit and stop-loss orders: a POST
// whose sealed body is the request document, answered with the sealed reply
// of the bank desk. A body that does not open is answered with status 400,
// unsealed. Records each opened document as service "bank/stop".
class StopOrderService : public MarketService {
public:
    static constexpr const char* kPath = "/stop_loss_and_profit/setUp";

    StopOrderService(MarketScript& script, BankDesk& bank) : m_script(script), m_bank(bank) {}

    void addRoutes(httplib::Server& server) override;

private:
    MarketScript& m_script;
    BankDesk& m_bank;
};

}  // namespace peers
