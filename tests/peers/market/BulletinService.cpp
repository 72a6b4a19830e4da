/*
 * Keeps one bulletin list per account and sends it, or changes to it, over the quote gateway. A
 * login listener sends the whole list and, when a delay is set, queues a timed push that a worker
 * thread later delivers through pushBulletin. Read and delete requests arrive through the gateway
 * handlers and edit the same lists. m_mutex guards the lists and the queue and is not recursive,
 * so it must be free whenever bulletins() or pushBulletin() is called.
 */
#include "peers/market/BulletinService.h"

#include "netcore/MsgPacket.h"
#include "peers/GatewayPeer.h"
#include "peers/market/MarketScript.h"
#include "peers/market/QuoteSessionService.h"

#include <algorithm>
#include <ctime>

namespace peers {

BulletinService::BulletinService(MarketScript& script) : m_script(script)
{
    // Runs on each login the script reports; unknown accounts and visitors get neither a list nor
    // a timed push.
    m_script.addLoginListener([this](const std::string& account) {
        std::optional<MarketAccount> known = m_script.findAccount(account);
        if (!known || known->visitor)
            return;
        MsgPacket message;
        message.resetCmd16(kList);
        message.writeUInt16(1);
        writeBulletins(message, bulletins(account));
        sendToAccount(account, message);
        // Locked only now because bulletins() above takes the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_delay.count() > 0) {
            // The delay is the same for all entries, so appending keeps m_due sorted by time and
            // the worker need only watch the front. With 500 ms, logins at 0 and 200 ms fall due
            // at 500 and 700 ms.
            m_due.emplace_back(std::chrono::steady_clock::now() + m_delay, account);
            m_wake.notify_all();
        }
    });
}

void BulletinService::pushAfterLogin(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A running worker keeps its first delay; changing it could put a later login ahead of an
    // earlier one in m_due.
    if (m_pusher.joinable() || delay.count() <= 0)
        return;
    m_delay = delay;
    m_pusher = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            if (m_due.empty()) {
                m_wake.wait(lock);
                continue;
            }
            // The predicate looks at m_stopping alone, so a new login's wake-up resumes the same
            // wait: its entry lies behind the front. True means stop, false means the time has
            // come.
            if (m_wake.wait_until(lock, m_due.front().first, [this] { return m_stopping; }))
                return;
            if (m_due.empty() || m_due.front().first > std::chrono::steady_clock::now())
                continue;
            const std::string account = m_due.front().second;
            m_due.erase(m_due.begin());
            // One counter serves all accounts: if two members log in, the first gets "late1" and
            // the second "late2".
            const std::string number = std::to_string(++m_pushed);
            PeerBulletin late{"late" + number, "<font>Market notice " + number + "</font>",
                              "Gold moved beyond its range of the morning.", "Desk",
                              uint32_t(std::time(nullptr)), 0, 1, 1};
            // pushBulletin locks m_mutex itself, so holding it here would deadlock. The entry was
            // copied and erased beforehand, since m_due may change meanwhile.
            lock.unlock();
            pushBulletin(account, late);
            lock.lock();
        }
    });
}

void BulletinService::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so that the worker cannot miss the wake-up between testing the flag
        // and starting to wait.
        m_stopping = true;
    }
    m_wake.notify_all();
    // Joined without the lock, which the worker needs to finish. A started worker must be joined
    // before this object is destroyed, because destroying a joinable std::thread terminates the
    // process.
    if (m_pusher.joinable())
        m_pusher.join();
}

std::vector<PeerBulletin> BulletinService::firstBulletins()
{
    return {
        {"n1", "<font>Trading hours</font>", "Gold trades through the holiday.", "Desk", 1700000500, 0, 1, 1},
        {"n2", "<font>Order filled</font>", "Your XAUUSD order was filled.", "Orders", 1700000400, 0, 2, 1},
        {"n3", "<font>Welcome</font>", "Your account is open.", "Service", 1700000300, 1, 0, 0},
        {"n4", "<font>Margin</font>", "Margin rates were updated.", "Risk", 1700000200, 1, 2, 0},
        {"n5", "<font>Maintenance</font>", "The gateway restarted.", "System", 1700000100, 1, 0, 0},
    };
}

void BulletinService::writeBulletins(MsgPacket& message, const std::vector<PeerBulletin>& list)
{
    // The count is 16 bits wide here, while answer() reads and writes its id count with 32 bits.
    message.writeUInt16(uint16_t(list.size()));
    for (const PeerBulletin& bulletin : list) {
        message.writeString(bulletin.id);
        message.writeString(bulletin.title);
        message.writeString(bulletin.content);
        message.writeString(bulletin.caption);
        message.writeUInt32(bulletin.time);
        message.writeUInt8(bulletin.read);
        message.writeUInt8(bulletin.kind);
        message.writeUInt8(bulletin.popup);
    }
}

void BulletinService::addQuoteHandlers(GatewayPeer& gateway)
{
    // Until this is set, sendToAccount() returns false. The pointer is kept, so the gateway must
    // outlive its use here.
    m_gateway = &gateway;
    gateway.onCommand(kRead, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        answer(peer, link, request, false);
    });
    gateway.onCommand(kDelete, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        answer(peer, link, request, true);
    });
}

std::vector<PeerBulletin> BulletinService::bulletins(const std::string& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // try_emplace inserts the starting list just the first time, so read marks and deletions
    // survive a new login. The caller gets a copy.
    auto found = m_lists.try_emplace(account, firstBulletins()).first;
    return found->second;
}

bool BulletinService::pushBulletin(const std::string& account, const PeerBulletin& bulletin)
{
    // Seeds the list first: m_lists[account] alone would create an empty one, and the starting
    // bulletins would then never be added.
    bulletins(account);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stored before sending, so a member without a link finds the bulletin in the list of the
        // next login.
        m_lists[account].push_back(bulletin);
    }
    MsgPacket message;
    message.resetCmd16(kNews);
    message.writeUInt16(1);
    writeBulletins(message, {bulletin});
    return sendToAccount(account, message);
}

void BulletinService::answer(GatewayPeer& gateway, uint64_t link, MsgPacket& request, bool remove)
{
    const std::string account = m_script.linkAccount(link);
    uint32_t count = 0;
    request.readUInt32(count);
    std::vector<std::string> ids;
    // No more ids than the request can hold (each takes at least two bytes).
    for (uint32_t i = 0; i < count && i < request.length() / 2; ++i) {
        std::string id;
        request.readString(id);
        // A truncated request is dropped whole: nothing is changed, recorded or answered.
        if (request.readFailed())
            return;
        ids.push_back(id);
    }
    if (account.empty())
        return;
    bulletins(account);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<PeerBulletin>& list = m_lists[account];
        for (const std::string& id : ids) {
            // Searched anew for each id because an erase invalidates iterators. An unknown id, or
            // one repeated in a delete, is skipped.
            auto held = std::find_if(list.begin(), list.end(), [&](const PeerBulletin& b) { return b.id == id; });
            if (held == list.end())
                continue;
            if (remove)
                list.erase(held);
            else
                held->read = 1;
        }
    }
    recordGatewayMessage(m_script, link, request);
    MsgPacket reply;
    reply.resetCmd16(remove ? kDelete : kRead);
    reply.writeUInt16(1);
    // Echoes the ids as requested, including those that matched no bulletin.
    reply.writeUInt32(uint32_t(ids.size()));
    for (const std::string& id : ids)
        reply.writeString(id);
    gateway.send(link, reply);
}

bool BulletinService::sendToAccount(const std::string& account, const MsgPacket& message)
{
    const uint64_t link = m_script.accountLink(account);
    // A link of 0 stands for an account that is not connected.
    return m_gateway != nullptr && link != 0 && m_gateway->send(link, message);
}

}  // namespace peers
