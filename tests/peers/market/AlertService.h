#pragma once

#include "peers/market/MarketService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class MsgPacket;

namespace peers {

class MarketScript;
class PricePath;

// One alert as the quote gateway keeps it (prices times 1,000,000; a bound
// at kUnset, or -kUnset below, is no bound).
struct PeerAlert {
    static constexpr int64_t kUnset = 9999999999999999LL;

    uint8_t state = 0;
    uint32_t userId = 0;
    uint32_t warnId = 0;
    std::string code;
    uint32_t time = 0;
    int64_t more = kUnset;
    int64_t less = -kUnset;
};

// The price alerts of the quote gateway (10017), evaluated by the server: it
// keeps each account's alerts, answers sets, deletes and clears, sends the
// list after every accepted gateway login, and evaluates the alerts against
// the market's last prices whenever they move. When a price reaches an
// alert's bound (at or above the upper, at or below the lower), also when
// the alert is set, the alert is marked and the account's link gets the
// trigger (sub-type 5) with the symbol's quote; a marked alert does not
// trigger again. A result queued for 10017 (MarketScript::queueResult)
// answers the next set; any result but 1 keeps nothing. Records each request as service "quote/10017".
// Kept in a folder (`keepIn`), the alerts and their marks outlive the peer.
class AlertService : public MarketService {
public:
    static constexpr uint16_t kWarn = 10017;

    AlertService(MarketScript& script, PricePath& prices);

    void addQuoteHandlers(GatewayPeer& gateway) override;

    // Sends the account's alert list (sub-type 1) to its link.
    void sendList(const std::string& account);
    std::vector<PeerAlert> alerts(const std::string& account) const;
    // An alert set elsewhere (another device of the account).
    void add(const std::string& account, const PeerAlert& alert);

    // Keeps every account's alerts in "alerts.data" of the folder: reads
    // what it holds now and writes it again after each change. A file that
    // does not read is set aside as "alerts.data.damaged". False when the
    // folder cannot be made.
    bool keepIn(const std::string& folder);

    // Told one line per accepted set ("alert <id> <code> more <wire> less
    // <wire>"): what the journeys read.
    void setJournal(std::function<void(const std::string&)> journal);

private:
    void handle(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    // The triggers of the account's unmarked alerts that the prices reach
    // (on the code, or on every symbol for ""), marked.
    std::vector<PeerAlert> reached(const std::string& account, const std::string& code);
    void sendTriggers(const std::string& account, const std::vector<PeerAlert>& triggered);
    // Every account's alerts against the prices as they are now.
    void checkAll();
    // Nothing without a folder. Called with the mutex held.
    void save() const;
    std::string encode() const;
    bool decode(const std::string& bytes);

    MarketScript& m_script;
    PricePath& m_prices;
    GatewayPeer* m_gateway = nullptr;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<PeerAlert>> m_alerts;
    std::string m_file;
    std::function<void(const std::string&)> m_journal;
};

}  // namespace peers
