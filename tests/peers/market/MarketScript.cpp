/*
 * Keeps the peer's changeable state: accounts, sessions, QR approvals, queued answers and faults,
 * the link each account is on, and a log of requests. One mutex guards it all, and callers get
 * copies, so nothing they hold points into the maps. Scripted values are queued by one side and
 * taken by the other, oldest first, and an empty queue gives none. The mutex is not recursive, so
 * a method that holds it must not call another one that locks it.
 */
#include "peers/market/MarketScript.h"

#include "netcore/MD5.h"

#include <algorithm>

namespace peers {

namespace {

// The first of the queued values, taken off the queue; none when it is empty.
template <typename Value>
std::optional<Value> popFront(std::deque<Value>& queue)
{
    if (queue.empty())
        return std::nullopt;
    // Moved out before the pop, which destroys the element.
    Value value = std::move(queue.front());
    queue.pop_front();
    return value;
}

// Looks the key up with find, so that asking for an unknown key adds no empty queue to the map.
// The caller holds m_mutex. With 5 and 7 queued under a key, three calls give 5, 7 and none.
template <typename Key, typename Value>
std::optional<Value> takeFront(std::map<Key, std::deque<Value>>& queues, const Key& key)
{
    auto found = queues.find(key);
    return found == queues.end() ? std::nullopt : popFront(found->second);
}

}  // namespace

MarketScript::MarketScript() : m_random(std::random_device{}()) {}

// Advances m_random, which has no lock of its own, so the caller must hold m_mutex.
std::string MarketScript::randomText(size_t length)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The array's size counts the closing zero byte: 36 characters make 37 bytes, and 37 - 2 = 35
    // is the index of the last character. Both bounds can be picked.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += kLetters[pick(m_random)];
    return text;
}

MarketAccount MarketScript::addAccount(MarketAccount account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Visitors and members are numbered from separate counters, and an account gets only the
    // number of its own kind.
    if (account.visitor)
        account.guestNumber = m_nextGuestNumber++;
    else
        account.userId = m_nextUserId++;
    // An account of the same name is replaced, and the new one has a new number. Sessions and
    // links go by name, so those already open now lead to the new account.
    m_accounts[account.name] = account;
    return account;
}

MarketAccount MarketScript::addMember(const std::string& name, const std::string& password)
{
    MarketAccount account;
    account.name = name;
    // Takes the plain password and stores its digest, whereas registerMember() is handed a digest
    // and stores it as it is.
    account.passwordDigest = MD5::BuildMd5(password);
    account.profileText = "member " + name;
    return addAccount(account);
}

MarketAccount MarketScript::addVisitor(const std::string& name, const std::string& password)
{
    MarketAccount account;
    account.name = name;
    account.passwordDigest = MD5::BuildMd5(password);
    account.visitor = true;
    return addAccount(account);
}

// Makes up a name that no account has and a password, which goes back to the caller in plain text
// through the reference, since the account keeps only the digest.
MarketAccount MarketScript::registerVisitor(std::string& password)
{
    std::string name;
    bool keep = true;
    {
        // This scope ends before addVisitor() and removeAccount(), which lock the mutex themselves
        // and would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(m_mutex);
        do {
            name = "v" + randomText(9);
        } while (m_accounts.count(name) != 0);
        password = randomText(12);
        keep = m_keepVisitors;
    }
    MarketAccount account = addVisitor(name, password);
    // The caller still gets a complete account with its guest number, but findAccount() no longer
    // knows the name.
    if (!keep)
        removeAccount(name);
    return account;
}

void MarketScript::setKeepVisitors(bool keep)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keepVisitors = keep;
}

MarketAccount MarketScript::registerMember(const std::string& phone, const std::string& passwordDigest)
{
    MarketAccount account;
    account.name = phone;
    account.passwordDigest = passwordDigest;
    // Hides the middle of the number: "12345678901" becomes "123****8901". With 7 characters or
    // fewer, the first three and last four would already show everything, so the text stays whole.
    account.profileText = phone.size() > 7 ? phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4) : phone;
    return addAccount(account);
}

// Leaves the account's sessions and link as they are; an unknown name changes nothing.
void MarketScript::removeAccount(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts.erase(name);
}

std::optional<MarketAccount> MarketScript::findAccount(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_accounts.find(name);
    if (found == m_accounts.end())
        return std::nullopt;
    return found->second;
}

// Opens a session beside those the account already has, which stay valid. The name is not checked
// against the accounts.
std::string MarketScript::openSession(const std::string& account, std::string& tradeToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string token = randomText(32);
    tradeToken = randomText(32);
    m_sessions[token] = account;
    m_tradeSessions[tradeToken] = account;
    return token;
}

std::optional<std::string> MarketScript::sessionAccount(const std::string& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_sessions.find(token);
    if (found == m_sessions.end())
        return std::nullopt;
    return found->second;
}

// Derived from the session token's first 8 characters and stored nowhere: "abcdefgh1234..." gives
// "uc-abcdefgh".
std::string MarketScript::userCenterToken(const std::string& sessionToken)
{
    return "uc-" + sessionToken.substr(0, 8);
}

std::optional<std::string> MarketScript::userCenterAccount(const std::string& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The token cannot be turned back into its session, so each open session's token is worked out
    // and compared. It stops being valid when the session ends.
    for (const auto& [session, account] : m_sessions)
        if (userCenterToken(session) == token)
            return account;
    return std::nullopt;
}

std::optional<std::string> MarketScript::tradeSessionAccount(const std::string& tradeToken) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_tradeSessions.find(tradeToken);
    if (found == m_tradeSessions.end())
        return std::nullopt;
    return found->second;
}

void MarketScript::endAllSessions()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both maps are emptied under one lock, so no trade token outlives the session it was issued
    // with. Accounts and bound links stay.
    m_sessions.clear();
    m_tradeSessions.clear();
}

void MarketScript::approveQrCode(const std::string& sid, const std::string& account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second approval for the same session id replaces the first.
    m_qrApprovals[sid] = account;
}

std::optional<std::string> MarketScript::takeQrApproval(const std::string& sid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_qrApprovals.find(sid);
    if (found == m_qrApprovals.end())
        return std::nullopt;
    // Copied before the erase, which invalidates the iterator. An approval is thus good for one
    // take only.
    std::string account = found->second;
    m_qrApprovals.erase(found);
    return account;
}

void MarketScript::setRegistrationOpen(bool open)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registrationOpen = open;
}

bool MarketScript::isRegistrationOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registrationOpen;
}

void MarketScript::setVerificationCode(const std::string& code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_verificationCode = code;
}

std::string MarketScript::verificationCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_verificationCode;
}

void MarketScript::noteSmsPhone(const std::string& phone)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_smsPhones.push_back(phone);
}

std::vector<std::string> MarketScript::smsPhones() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_smsPhones;
}

// Visitors are refused just like unknown names. Sessions that are already open stay open under the
// new password.
bool MarketScript::resetPassword(const std::string& name, const std::string& passwordDigest)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto account = m_accounts.find(name);
    if (account == m_accounts.end() || account->second.visitor)
        return false;
    account->second.passwordDigest = passwordDigest;
    return true;
}

bool MarketScript::setNickname(const std::string& name, const std::string& nickname)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto account = m_accounts.find(name);
    if (account == m_accounts.end() || account->second.visitor)
        return false;
    account->second.nickname = nickname;
    return true;
}

void MarketScript::setTradeGateway(const std::string& host, uint16_t port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tradeHost = host;
    m_tradePort = port;
}

std::string MarketScript::tradeHost() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tradeHost;
}

uint16_t MarketScript::tradePort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tradePort;
}

void MarketScript::setDistributionSymbols(const std::set<std::string>& fullKeys)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces the whole set; symbols from an earlier call do not remain.
    m_distributionSymbols = fullKeys;
}

bool MarketScript::hasDistribution(const std::string& fullKey) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_distributionSymbols.count(fullKey) != 0;
}

void MarketScript::queueAnswer(const std::string& service, const ScriptedAnswer& answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[service].push_back(answer);
}

std::optional<ScriptedAnswer> MarketScript::takeAnswer(const std::string& service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return takeFront(m_answers, service);
}

void MarketScript::queueResult(uint16_t opcode, uint16_t result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_results[opcode].push_back(result);
}

std::optional<uint16_t> MarketScript::takeResult(uint16_t opcode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return takeFront(m_results, opcode);
}

void MarketScript::queueHistoryFault(const std::string& fileName, HistoryFault fault, size_t count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adds the fault count times: with 3, the next three takes for that file get it and the fourth
    // gets none, unless more are queued. A count of 0 leaves an empty queue, which also gives
    // none.
    m_historyFaults[fileName].insert(m_historyFaults[fileName].end(), count, fault);
}

std::optional<HistoryFault> MarketScript::takeHistoryFault(const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return takeFront(m_historyFaults, fileName);
}

void MarketScript::queueHistoryNames(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each entry is a whole list. An empty list is still an answer, unlike the none that an empty
    // queue gives.
    m_historyNames.push_back(names);
}

std::optional<std::vector<std::string>> MarketScript::takeHistoryNames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return popFront(m_historyNames);
}

// Gives back the link that the account was on before, or 0 when there was none or it is the same
// one. Binding 7, then 9, then 9 again returns 0, 7 and 0.
uint64_t MarketScript::bindLink(const std::string& account, uint64_t link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    uint64_t& bound = m_links[account];
    uint64_t previous = bound;
    bound = link;
    return previous == link ? 0 : previous;
}

void MarketScript::addLoginListener(std::function<void(const std::string& account)> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginListeners.push_back(std::move(listener));
}

void MarketScript::notifyLogin(const std::string& account)
{
    std::vector<std::function<void(const std::string&)>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The listeners are copied and then called without the lock, so that they may use the
        // script themselves. One added meanwhile is first called at the next login.
        listeners = m_loginListeners;
    }
    for (const auto& listener : listeners)
        listener(account);
}

uint64_t MarketScript::accountLink(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_links.find(account);
    return found == m_links.end() ? 0 : found->second;
}

std::string MarketScript::linkAccount(uint64_t link) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_links) {
        if (entry.second == link)
            return entry.first;
    }
    return std::string();
}

// Goes by link and not by account: if the account has moved from link 7 to 9, unbinding 7 finds
// nothing and the new binding stays.
void MarketScript::unbindLink(uint64_t link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto entry = m_links.begin(); entry != m_links.end();) {
        if (entry->second == link)
            entry = m_links.erase(entry);
        else
            ++entry;
    }
}

void MarketScript::record(const PeerRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    // Notifies after the lock is released, so that a woken waiter does not run straight into a
    // held mutex.
    m_changed.notify_all();
}

std::vector<PeerRequest> MarketScript::requests(const std::string& service) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<PeerRequest> found;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(found),
                 [&](const PeerRequest& request) { return request.service == service; });
    return found;
}

// Counts the whole log, so requests recorded before the call count too, and it returns at once if
// there are enough. To wait for one more, pass the present number plus one. False means that the
// limit passed first.
bool MarketScript::waitForRequests(const std::string& service, size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] {
        return size_t(std::count_if(m_requests.begin(), m_requests.end(),
                                    [&](const PeerRequest& request) { return request.service == service; })) >= count;
    });
}

}  // namespace peers
