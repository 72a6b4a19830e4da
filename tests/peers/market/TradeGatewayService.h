#pragma once

#include "peers/market/MarketService.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class MsgPacket;

namespace peers {

class BankDesk;
class DemoTradingEngine;
class MarketScript;
class PricePath;

// The trade gateway's messages: the trade login (21108), accepted with 1
// when it carries the trade token of an open session (else 14, the code on
// which the client renews its trade session, or the script's result); the
// demo account's requests (30003 to 30020), answered by the demo trading
// engine; and the bank's (4001 to 4999), answered by the bank desk. After an
// accepted login the link gets its demo tickets, positions and account data
// and the bank login state. Whenever the market's prices move, what they
// fill or stop reaches the accounts' links. A link gets the messages of its
// account in the order they happened: a request's answers and the reports
// of a move never overtake each other. Records each message, without its
// opcode, as service "trade/<opcode>", before its replies go out.
class TradeGatewayService : public MarketService {
public:
    static constexpr uint16_t kTradeLogin = 21108;
    static constexpr uint16_t kExpiredSession = 14;
    static constexpr const char* kAccountOpeningPath = "/set/account/openAndUpload";

    TradeGatewayService(MarketScript& script, DemoTradingEngine& demo, BankDesk& bank, PricePath& prices);

    void addTradeHandlers(GatewayPeer& gateway) override;
    // The bank's side channel of the account opening: POST
    // "/set/account/openAndUpload" (recorded as "bank/openAndUpload"), a
    // sealed JSON body, answered by the bank desk.
    void addRoutes(httplib::Server& server) override;

    // Fills and stops at the prices as they are; they go to their accounts'
    // links.
    void match();
    // The demo account of the market account logged in on a link; 0 when
    // none.
    uint32_t linkAccount(uint64_t link) const;
    // The nick-name of the member logged in on a link; empty when none.
    std::string nicknameOf(uint64_t link) const;
    // The bank signs the customer out: its signed-in links get the customer
    // status 2.
    void signOutBankCustomer(const std::string& transactionCode);
    // The customer scanned the bank's QR code: its market account's links
    // are signed in to the bank.
    void signInBankCustomer(const std::string& transactionCode);

private:
    struct Trader {
        std::string name;
        uint32_t account = 0;
    };

    void login(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    void demoRequest(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    void bankRequest(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    void deliver(const std::map<uint32_t, std::vector<MsgPacket>>& outboxes);

    MarketScript& m_script;
    DemoTradingEngine& m_demo;
    BankDesk& m_bank;
    GatewayPeer* m_gateway = nullptr;
    mutable std::mutex m_mutex;
    std::map<uint64_t, Trader> m_traders;
    // The newest link of each demo account.
    std::map<uint32_t, uint64_t> m_accountLinks;
    // Held from a change of the demo books until its messages are queued on
    // the links.
    std::mutex m_deliveryMutex;
};

} // namespace peers
