/*
 * Connects trade links to the demo engine and the bank desk. A login ties a link to an account;
 * later commands look that account up, let the engine or the bank produce messages, record the
 * request and send the messages back on the same link. Price changes take another path: a listener
 * runs the matching and pushes the results to the link each account last signed in on. One mutex
 * guards the two lookup maps, and a second, taken first where both are held, keeps the engine's
 * work and its sending in one order.
 */
#include "peers/market/TradeGatewayService.h"

#include "netcore/MsgPacket.h"
#include "peers/GatewayPeer.h"
#include "peers/market/BankDesk.h"
#include "peers/market/DemoTradingEngine.h"
#include "peers/market/MarketScript.h"
#include "peers/market/PricePath.h"

#include <httplib.h>

namespace peers {

namespace {

enum : uint16_t {
    kPlaceOrder = 30003,
    kClosePosition = 30004,
    kCancelOrder = 30013,
    kSetStop = 30014,
    kHistoryPage = 30016,
    kRanking = 30017,
    kApplyMoney = 30019,
    kSymbolStats = 30020,
    kBankFirst = 4001,
    kBankLast = 4999,
};

// The first two bytes are the command, which goes into the service name, so the body starts after
// them. A message of two bytes or fewer is recorded with an empty body.
void recordTradeMessage(MarketScript& script, uint64_t link, const MsgPacket& message)
{
    std::string body;
    if (message.length() > 2)
        body.assign(reinterpret_cast<const char*>(message.data()) + 2, message.length() - 2);
    script.record(PeerRequest{"trade/" + std::to_string(message.getCmd()), body, link});
}

void sendAll(GatewayPeer& gateway, uint64_t link, const std::vector<MsgPacket>& messages)
{
    for (const MsgPacket& message : messages)
        gateway.send(link, message);
}

} // namespace

TradeGatewayService::TradeGatewayService(MarketScript& script, DemoTradingEngine& demo, BankDesk& bank,
                                         PricePath& prices)
    : m_script(script), m_demo(demo), m_bank(bank)
{
    // Price changes can arrive before addTradeHandlers has set the gateway; deliver then drops the
    // messages. The listener keeps `this`, so the service must live as long as prices can call it.
    prices.addListener([this] { match(); });
}

void TradeGatewayService::addRoutes(httplib::Server& server)
{
    server.Post(kAccountOpeningPath, [this](const httplib::Request& request, httplib::Response& response) {
        m_script.record(PeerRequest{"bank/openAndUpload", request.body, 0});
        // An exact comparison: the same type with other spacing or letter case is refused with
        // 415, after being recorded.
        if (request.get_header_value("Content-Type") != "application/json; charset=utf-8") {
            response.status = 415;
            return;
        }
        response.set_content(m_bank.openAndUpload(request.body), "application/json");
    });
}

void TradeGatewayService::addTradeHandlers(GatewayPeer& gateway)
{
    // Kept for pushes that no request starts, so the gateway must outlive this service's use of
    // it.
    m_gateway = &gateway;
    gateway.onCommand(kTradeLogin,
                      [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) { login(peer, link, request); });
    for (uint16_t opcode :
         {kPlaceOrder, kClosePosition, kCancelOrder, kSetStop, kHistoryPage, kRanking, kApplyMoney, kSymbolStats}) {
        gateway.onCommand(
            opcode, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) { demoRequest(peer, link, request); });
    }
    // Claims the whole range, 999 commands, so that the bank desk decides which of them it knows.
    for (uint16_t id = kBankFirst; id <= kBankLast; ++id) {
        gateway.onCommand(
            id, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) { bankRequest(peer, link, request); });
    }
}

// token; uint8 1; uint32 build number.
void TradeGatewayService::login(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    std::string token;
    uint8_t flag = 0;
    uint32_t build = 0;
    request.readString(token).readUInt8(flag).readUInt32(build);
    std::optional<std::string> name = request.readFailed() ? std::nullopt : m_script.tradeSessionAccount(token);
    std::optional<MarketAccount> account = name ? m_script.findAccount(*name) : std::nullopt;
    uint16_t result = account ? 1 : kExpiredSession;
    // A scripted result replaces the computed one, but result 1 cannot sign in an unknown token:
    // without an account the reply goes out and the link stays unregistered.
    if (std::optional<uint16_t> scripted = m_script.takeResult(kTradeLogin))
        result = *scripted;
    MsgPacket reply;
    reply.resetCmd16(kTradeLogin);
    reply.writeUInt16(result);
    if (result != 1 || !account) {
        recordTradeMessage(m_script, link, request);
        gateway.send(link, reply);
        return;
    }
    // Visitors trade under their guest number and members under their user id; this number is the
    // key for the engine and for pushes.
    const uint32_t demoAccount = account->visitor ? account->guestNumber : account->userId;
    // Held until the snapshot and the bank's messages are sent. Otherwise a price change could
    // push to the newly registered link ahead of its login reply.
    std::lock_guard<std::mutex> delivery(m_deliveryMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The maps differ after a second login to the same account: pushes move to the newer link,
        // while the older one still resolves to the account for its own requests.
        m_traders[link] = Trader{account->name, demoAccount};
        m_accountLinks[demoAccount] = link;
    }
    // The account is opened before the snapshot that reads it is taken.
    m_demo.openAccount(demoAccount, account->name);
    recordTradeMessage(m_script, link, request);
    gateway.send(link, reply);
    sendAll(gateway, link, m_demo.snapshot(demoAccount));
    sendAll(gateway, link, m_bank.onTradeLogin(link, account->name));
}

// Returns 0 for a link that has not signed in, so 0 cannot serve as an account number; both
// request handlers produce no messages for it.
uint32_t TradeGatewayService::linkAccount(uint64_t link) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_traders.find(link);
    return found != m_traders.end() ? found->second.account : 0;
}

std::string TradeGatewayService::nicknameOf(uint64_t link) const
{
    std::string name;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_traders.find(link);
        if (found == m_traders.end())
            return std::string();
        // Only the name is copied under the lock, which is released before the script is called.
        name = found->second.name;
    }
    const std::optional<MarketAccount> account = m_script.findAccount(name);
    return account ? account->nickname : std::string();
}

// Reads the fields of each command in wire order and passes them to the engine. The delivery lock
// spans the engine call and the sending, so fills from a price change cannot slip between them. A
// link without an account gets no reply, but its request is recorded.
void TradeGatewayService::demoRequest(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    const uint32_t account = linkAccount(link);
    std::vector<MsgPacket> out;
    std::lock_guard<std::mutex> delivery(m_deliveryMutex);
    if (account != 0) {
        std::string serial;
        std::string id;
        switch (request.getCmd()) {
        case kPlaceOrder: {
            std::string code;
            std::string exchange;
            double price = 0;
            int64_t hands = 0;
            uint8_t side = 0;
            uint8_t kind = 0;
            double stopLoss = 0;
            double takeProfit = 0;
            int32_t value = 0;
            request.readString(serial).readString(code).readString(exchange).readDouble(price).readInt64(hands);
            request.readUInt8(side).readUInt8(kind).readDouble(stopLoss).readDouble(takeProfit).readInt32(value);
            out = m_demo.placeOrder(account, serial, code, exchange, price, hands, char(side), char(kind), stopLoss,
                                    takeProfit);
            break;
        }
        case kClosePosition:
            // The serial comes first on the wire and has to be read to reach the id, though the
            // engine is not given it here.
            request.readString(serial).readString(id);
            out = m_demo.closeTicket(account, id);
            break;
        case kCancelOrder:
            request.readString(serial).readString(id);
            out = m_demo.cancelTicket(account, id);
            break;
        case kSetStop: {
            double stopLoss = 0;
            double takeProfit = 0;
            request.readString(serial).readString(id).readDouble(stopLoss).readDouble(takeProfit);
            out = m_demo.setStops(account, id, stopLoss, takeProfit);
            break;
        }
        case kHistoryPage: {
            uint8_t kind = 0;
            int64_t begin = 0;
            int64_t end = 0;
            request.readUInt8(kind).readInt64(begin).readInt64(end);
            out = m_demo.historyPage(account, kind, begin, end);
            break;
        }
        case kRanking: {
            uint8_t period = 0;
            request.readUInt8(period);
            // nicknameOf takes m_mutex while the delivery lock is held, the same order as in login
            // and deliver; taking them the other way round could deadlock.
            out = m_demo.ranking(account, char(period), nicknameOf(link));
            break;
        }
        case kApplyMoney:
            out = m_demo.addMoney(account);
            break;
        case kSymbolStats: {
            uint32_t count = 0;
            request.readUInt32(count);
            std::vector<std::string> keys;
            // The count comes from the message, so the loop ends at the first failed read: a count
            // of 1000 with three keys present yields three.
            for (uint32_t i = 0; i < count; ++i) {
                std::string key;
                request.readString(key);
                if (request.readFailed())
                    break;
                keys.push_back(key);
            }
            out = m_demo.symbolStats(keys);
            break;
        }
        default:
            break;
        }
    }
    // Recorded after the engine has acted and before the replies leave, so whoever sees a reply
    // finds the request on record.
    recordTradeMessage(m_script, link, request);
    sendAll(gateway, link, out);
}

void TradeGatewayService::signOutBankCustomer(const std::string& transactionCode)
{
    // Returns before the bank is asked, so without a gateway the customer's state is not changed
    // by this call.
    if (m_gateway == nullptr)
        return;
    // One code can lead to several pushes, each paired with the link it goes to.
    for (const auto& push : m_bank.signOutCustomer(transactionCode))
        m_gateway->send(push.first, push.second);
}

void TradeGatewayService::signInBankCustomer(const std::string& transactionCode)
{
    if (m_gateway == nullptr)
        return;
    for (const auto& push : m_bank.signInByQrCode(transactionCode))
        m_gateway->send(push.first, push.second);
}

// The account only shows that the link is signed in; the bank desk itself works by link.
void TradeGatewayService::bankRequest(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    std::vector<MsgPacket> out;
    if (linkAccount(link) != 0)
        out = m_bank.handle(link, request);
    recordTradeMessage(m_script, link, request);
    sendAll(gateway, link, out);
}

// Accounts without a link are skipped and their messages dropped. m_mutex covers just the lookup,
// not the sending, so a slow send does not block other lookups.
void TradeGatewayService::deliver(const std::map<uint32_t, std::vector<MsgPacket>>& outboxes)
{
    if (m_gateway == nullptr)
        return;
    for (const auto& outbox : outboxes) {
        uint64_t link = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_accountLinks.find(outbox.first);
            link = found != m_accountLinks.end() ? found->second : 0;
        }
        if (link != 0)
            sendAll(*m_gateway, link, outbox.second);
    }
}

// The lock covers matching and delivery together, so the messages of two price changes go out in
// the order they were matched. It is not recursive: a price change must not be raised on a thread
// that already holds it, as inside demoRequest.
void TradeGatewayService::match()
{
    std::lock_guard<std::mutex> delivery(m_deliveryMutex);
    deliver(m_demo.match());
}

} // namespace peers
