#pragma once

#include "peers/market/MarketService.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class MsgPacket;

namespace peers {

class MarketScript;

// One bulletin of a member, as the quote gateway sends it.
struct PeerBulletin {
    std::string id;
    std::string title;
    std::string content;
    std::string caption;
    uint32_t time = 0;
    uint8_t read = 0;
    uint8_t kind = 0;
    uint8_t popup = 0;
};

// The members' bulletins on the quote gateway. After every accepted gateway
// login of a member its list goes to the link (40009, result 1); a member
// starts with an unread kind-1 pop-up notice, an unread kind-2 pop-up and
// three read ones. A read (40010) or delete (40011) request changes the
// member's list and is answered with result 1 and the ids it named. A new
// bulletin (21107) is pushed on demand, or with pushAfterLogin a while
// after every member's login: an unread kind-1 pop-up notice. Records the
// requests as services "quote/40010" and "quote/40011".
class BulletinService : public MarketService {
public:
    static constexpr uint16_t kList = 40009;
    static constexpr uint16_t kRead = 40010;
    static constexpr uint16_t kDelete = 40011;
    static constexpr uint16_t kNews = 21107;

    explicit BulletinService(MarketScript& script);

    void addQuoteHandlers(GatewayPeer& gateway) override;

    std::vector<PeerBulletin> bulletins(const std::string& account);
    // Adds the bulletin to the member's list and sends it (21107); false
    // when the member has no link.
    bool pushBulletin(const std::string& account, const PeerBulletin& bulletin);
    // From now on every member's login is followed, after the delay, by a
    // new bulletin pushed to the member ("late1", "late2", ...). Once.
    void pushAfterLogin(std::chrono::milliseconds delay);
    void stop() override;

private:
    static std::vector<PeerBulletin> firstBulletins();
    static void writeBulletins(MsgPacket& message, const std::vector<PeerBulletin>& list);
    void answer(GatewayPeer& gateway, uint64_t link, MsgPacket& request, bool remove);
    bool sendToAccount(const std::string& account, const MsgPacket& message);

    MarketScript& m_script;
    GatewayPeer* m_gateway = nullptr;
    std::mutex m_mutex;
    std::map<std::string, std::vector<PeerBulletin>> m_lists;
    // The timed pushes: when and to whom, in the order of the logins.
    std::chrono::milliseconds m_delay{0};
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> m_due;
    int m_pushed = 0;
    bool m_stopping = false;
    std::condition_variable m_wake;
    std::thread m_pusher;
};

}  // namespace peers
