/*
 * Keeps price alerts per account, answers the client's requests to set, delete and clear them, and
 * pushes a trigger when a price reaches a bound. A login sends the account's list; a price move
 * runs checkAll, which has reached mark the alerts and sendTriggers send them. A set request takes
 * the same two steps for its own symbol. The mutex guards the alerts and is released before a
 * message is sent. Changes are written to a file when a folder has been given.
 */
#include "peers/market/AlertService.h"

#include "netcore/MsgPacket.h"
#include "peers/GatewayPeer.h"
#include "peers/market/KeptFile.h"
#include "peers/market/MarketScript.h"
#include "peers/market/PricePath.h"
#include "peers/market/QuoteSessionService.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace peers {

namespace {

// The client's operation numbers and the reply numbers below are separate sets, although set,
// delete and clear are answered under their own number.
constexpr uint16_t kSet = 2;
constexpr uint16_t kDelete = 3;
constexpr uint16_t kClear = 4;
constexpr uint16_t kListReply = 1;
constexpr uint16_t kSetReply = 2;
constexpr uint16_t kDeletedReply = 3;
constexpr uint16_t kClearReply = 4;
constexpr uint16_t kTriggeredReply = 5;
constexpr uint16_t kUnknownUser = 50;
// Only the four letters go into the file, without the terminating zero; decode compares the same
// four.
constexpr char kFileMagic[] = "QVAL";
constexpr const char* kFileName = "alerts.data";

// The field order must stay equal to that of writeAlert. Both serve the wire and the kept file, so
// a change here alters the message format and makes older files unreadable. The caller has to ask
// readFailed afterwards.
void readAlert(MsgPacket& message, PeerAlert& alert)
{
    message.readUInt8(alert.state).readUInt32(alert.userId).readUInt32(alert.warnId).readString(alert.code);
    message.readUInt32(alert.time).readInt64(alert.more).readInt64(alert.less);
}

void writeAlert(MsgPacket& message, const PeerAlert& alert)
{
    message.writeUInt8(alert.state);
    message.writeUInt32(alert.userId);
    message.writeUInt32(alert.warnId);
    message.writeString(alert.code);
    message.writeUInt32(alert.time);
    message.writeInt64(alert.more);
    message.writeInt64(alert.less);
}

// Starts a 10017 message of the sub-type (built in place: a copied message
// would write over its fields).
void startWarn(MsgPacket& message, uint16_t subType)
{
    message.resetCmd16(AlertService::kWarn);
    message.writeUInt16(subType);
}

// The 72-byte quote of a price: last, bid and ask, no volume, high, open,
// low and previous close all at the price, and the two trailing values.
void writeQuote(MsgPacket& message, int64_t price)
{
    // Eight values of 8 bytes and the two of 4 bytes below make up the 72 bytes.
    for (int64_t value : {price, price, price, int64_t(0), price, price, price, price})
        message.writeInt64(value);
    message.writeUInt32(1);
    message.writeUInt32(0);
}

// A bound counts only when it lies strictly between the two unset marks, so an alert with neither
// bound is never reached. Equality is enough: with an upper bound of 460000000 (460.00), a price
// of 460000000 reaches it and 459999999 does not.
bool reaches(const PeerAlert& alert, int64_t price)
{
    const bool hasMore = alert.more > -PeerAlert::kUnset && alert.more < PeerAlert::kUnset;
    const bool hasLess = alert.less > -PeerAlert::kUnset && alert.less < PeerAlert::kUnset;
    return (hasMore && price >= alert.more) || (hasLess && price <= alert.less);
}

}  // namespace

// Both listeners keep a pointer to this service, so neither the script nor the prices may call
// them once it is gone.
AlertService::AlertService(MarketScript& script, PricePath& prices) : m_script(script), m_prices(prices)
{
    m_script.addLoginListener([this](const std::string& account) { sendList(account); });
    m_prices.addListener([this] { checkAll(); });
}

void AlertService::addQuoteHandlers(GatewayPeer& gateway)
{
    // Until this pointer is set, sendList and sendTriggers return without sending, since they have
    // no gateway to send through.
    m_gateway = &gateway;
    gateway.onCommand(kWarn, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        handle(peer, link, request);
    });
}

// Builds one reply according to the operation, then records the request, sends the reply and last
// sends any triggers. Each branch that touches the alerts holds the mutex only within its own
// block, because reached locks it again and the sending is done without it.
void AlertService::handle(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    const std::string account = m_script.linkAccount(link);
    uint16_t operation = 0;
    request.readUInt16(operation);
    MsgPacket reply;
    std::vector<PeerAlert> triggered;
    // A link without a logged-in account gets the bare sub-type 50 and changes nothing.
    if (account.empty()) {
        startWarn(reply, kUnknownUser);
    } else if (operation == kSet) {
        PeerAlert alert;
        readAlert(request, alert);
        // A set request that is too short is dropped: no reply, no record, nothing kept.
        if (request.readFailed())
            return;
        // Whatever state the client sent, a set alert starts unmarked. Setting an alert again that
        // has already triggered therefore arms it once more.
        alert.state = 0;
        // A scripted refusal keeps nothing and triggers nothing.
        const uint16_t result = m_script.takeResult(kWarn).value_or(1);
        if (result == 1) {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::vector<PeerAlert>& alerts = m_alerts[account];
            // Symbol and warn id together identify an alert within the account; a second set with
            // the same pair replaces the first.
            auto same = std::find_if(alerts.begin(), alerts.end(), [&](const PeerAlert& kept) {
                return kept.code == alert.code && kept.warnId == alert.warnId;
            });
            if (same != alerts.end())
                *same = alert;
            else
                alerts.push_back(alert);
            save();
            if (m_journal) {
                char line[160];
                std::snprintf(line, sizeof line, "alert %u %s more %lld less %lld", unsigned(alert.warnId),
                              alert.code.c_str(), static_cast<long long>(alert.more),
                              static_cast<long long>(alert.less));
                // Called with the mutex held, so the journal must not call back into a method that
                // locks it.
                m_journal(line);
            }
        }
        startWarn(reply, kSetReply);
        reply.writeUInt16(result);
        writeAlert(reply, alert);
        // An alert set beyond the price triggers at once.
        if (result == 1)
            triggered = reached(account, alert.code);
    } else if (operation == kDelete) {
        uint32_t userId = 0;
        uint16_t count = 0;
        request.readUInt32(userId).readUInt16(count);
        std::vector<uint32_t> deleted;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<PeerAlert>& alerts = m_alerts[account];
        // Ids are taken one by one, and a list shorter than its count ends the loop with the
        // deletions made so far. Only ids that removed something are reported: for 5, 5, 8 with
        // alerts 5 and 9 kept, the reply names 5 once.
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t id = 0;
            request.readUInt32(id);
            if (request.readFailed())
                break;
            const size_t before = alerts.size();
            alerts.erase(std::remove_if(alerts.begin(), alerts.end(),
                                        [id](const PeerAlert& kept) { return kept.warnId == id; }),
                         alerts.end());
            if (alerts.size() != before)
                deleted.push_back(id);
        }
        if (!deleted.empty())
            save();
        startWarn(reply, kDeletedReply);
        reply.writeUInt16(uint16_t(deleted.size()));
        for (uint32_t id : deleted)
            reply.writeUInt32(id);
    } else if (operation == kClear) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The account's entry stays with an empty list, so its next list message has a count of 0.
        m_alerts[account].clear();
        save();
        startWarn(reply, kClearReply);
        reply.writeUInt16(1);
    } else {
        // An unknown operation is neither answered nor recorded.
        return;
    }
    recordGatewayMessage(m_script, link, request);
    // The reply goes out before the triggers, so the client hears that its alert is set (state 0)
    // before it hears that the alert was reached (state 1).
    gateway.send(link, reply);
    sendTriggers(account, triggered);
}

// Marks under the lock and returns copies that already carry the mark, so the caller can send them
// without holding the mutex. As marking and choosing are one step, two price moves close together
// cannot trigger the same alert twice.
std::vector<PeerAlert> AlertService::reached(const std::string& account, const std::string& code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<PeerAlert> triggered;
    for (PeerAlert& alert : m_alerts[account]) {
        PricePath::Quote quote;
        // The order of the tests matters: the quote is filled by the call just before reaches uses
        // it. Alerts with a time other than 0 are passed over, as are symbols without a quote.
        if ((!code.empty() && alert.code != code) || alert.state != 0 || alert.time != 0 ||
            !m_prices.quote(alert.code, quote) || !reaches(alert, quote.last))
            continue;
        alert.state = 1;
        triggered.push_back(alert);
    }
    // A marked alert stays marked in the next run too.
    if (!triggered.empty())
        save();
    return triggered;
}

// Without a link for the account nothing is sent, but the marks stay. Such alerts do not trigger
// later; they appear with state 1 in the list sent after the next login.
void AlertService::sendTriggers(const std::string& account, const std::vector<PeerAlert>& triggered)
{
    const uint64_t link = m_script.accountLink(account);
    if (m_gateway == nullptr || link == 0)
        return;
    for (const PeerAlert& alert : triggered) {
        MsgPacket message;
        startWarn(message, kTriggeredReply);
        writeAlert(message, alert);
        PricePath::Quote quote;
        // The price is asked again here, so the message shows the quote at sending time, which may
        // have moved since the alert was reached.
        m_prices.quote(alert.code, quote);
        writeQuote(message, quote.last);
        m_gateway->send(link, message);
        if (m_journal)
            m_journal("alert " + std::to_string(alert.warnId) + " triggered at " + std::to_string(quote.last));
    }
}

void AlertService::sendList(const std::string& account)
{
    const uint64_t link = m_script.accountLink(account);
    if (m_gateway == nullptr || link == 0)
        return;
    MsgPacket message;
    startWarn(message, kListReply);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::vector<PeerAlert>& alerts = m_alerts[account];
        message.writeUInt16(uint16_t(alerts.size()));
        for (const PeerAlert& alert : alerts)
            writeAlert(message, alert);
    }
    m_gateway->send(link, message);
}

void AlertService::checkAll()
{
    // The names are copied first, because reached takes the same mutex for each account and it
    // cannot be locked twice by one thread.
    std::vector<std::string> accounts;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_alerts)
            accounts.push_back(entry.first);
    }
    for (const std::string& account : accounts)
        sendTriggers(account, reached(account, ""));
}

// Appends without looking for the same symbol and id, and sends nothing. The client sees the alert
// with its next list, and the next price move tests it.
void AlertService::add(const std::string& account, const PeerAlert& alert)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_alerts[account].push_back(alert);
    save();
}

void AlertService::setJournal(std::function<void(const std::string&)> journal)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal = std::move(journal);
}

bool AlertService::keepIn(const std::string& folder)
{
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // Whether the folder is there now decides the result, not whether it had to be made.
    if (!std::filesystem::is_directory(folder, failed))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_file = folder + "/" + kFileName;
    // A missing file is no error: the first save creates it. A file that reads well replaces the
    // alerts held so far, while a damaged one leaves them unchanged.
    if (std::filesystem::exists(m_file, failed) && !decode(readKeptFile(m_file)))
        setAsideKeptFile(m_file);
    return true;
}

// Writes the whole file anew on each change, so callers save only after the alerts are in their
// final state.
void AlertService::save() const
{
    if (!m_file.empty())
        replaceKeptFile(m_file, encode());
}

// The layout is the four letters, the number of accounts, and for each account its name, its
// number of alerts and the alerts themselves. decode reads the same order.
std::string AlertService::encode() const
{
    MsgPacket file;
    file.setBounded(false);
    file.writeBytes(kFileMagic, 4);
    file.writeUInt32(uint32_t(m_alerts.size()));
    for (const auto& [account, alerts] : m_alerts) {
        file.writeString(account);
        file.writeUInt32(uint32_t(alerts.size()));
        for (const PeerAlert& alert : alerts)
            writeAlert(file, alert);
    }
    return std::string(reinterpret_cast<const char*>(file.data()), file.length());
}

// All or nothing: a file that does not read whole leaves no alert behind.
bool AlertService::decode(const std::string& bytes)
{
    MsgPacket file;
    file.setBounded(false);
    if (bytes.size() < 4 || bytes.compare(0, 4, kFileMagic, 4) != 0 ||
        !file.loadBytes(bytes.data() + 4, uint32_t(bytes.size() - 4)))
        return false;
    // Everything is read into this separate map and moved over only at the end, so a failure
    // halfway leaves the current alerts in place.
    std::map<std::string, std::vector<PeerAlert>> kept;
    uint32_t accounts = 0;
    if (file.readUInt32(accounts).readFailed())
        return false;
    for (uint32_t a = 0; a < accounts; ++a) {
        std::string account;
        uint32_t count = 0;
        if (file.readString(account).readUInt32(count).readFailed())
            return false;
        std::vector<PeerAlert>& alerts = kept[account];
        for (uint32_t i = 0; i < count; ++i) {
            PeerAlert alert;
            readAlert(file, alert);
            if (file.readFailed())
                return false;
            alerts.push_back(alert);
        }
    }
    // Bytes left over after the last alert make the file invalid as well. The read position counts
    // from behind the four letters, hence the 4 taken off.
    if (file.getReadPos() != int32_t(bytes.size() - 4))
        return false;
    m_alerts = std::move(kept);
    return true;
}

std::vector<PeerAlert> AlertService::alerts(const std::string& account) const
{
    // Returns a copy, so the caller can look at the alerts while others change. An unknown account
    // gives an empty list and is not added to the map.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_alerts.find(account);
    return found == m_alerts.end() ? std::vector<PeerAlert>() : found->second;
}

}  // namespace peers
