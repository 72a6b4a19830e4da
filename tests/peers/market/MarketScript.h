#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace peers {

// One account of the market peer's sign-in service. The password is kept only
// as the digest that the client sends (MD5, lower-case hexadecimal).
struct MarketAccount {
    std::string name;
    std::string passwordDigest;
    bool visitor = false;
    uint32_t userId = 0;
    uint32_t guestNumber = 0;
    std::string avatar;
    std::string profileText;
    // The nick-name the member chose in the user centre; empty until then.
    std::string nickname;
};

// A reply that the peer gives instead of its own answer to the next request
// of a service, for tests that need a result or a fault the accounts would not
// produce.
struct ScriptedAnswer {
    enum Fault {
        None,       // a reply with the result and texts below
        HttpError,  // HTTP status 500 with an empty body
        EmptyBody,  // HTTP 200 with no body at all
        ShortBody,  // HTTP 200 with the result's two bytes only, unscrambled
        Garbage,    // HTTP 200 with bytes that are no reply
    };
    Fault fault = None;
    uint16_t result = 1;
    // Results 2 and 7 of a sign-in, and a registration's account.
    std::string account;
    std::string password;
    // The JSON text (or nothing) that replies carry with a refusal.
    std::string message;
    // A sign-in accepted without a quote gateway address.
    bool withoutGateway = false;

    // A plain reply with that result.
    static ScriptedAnswer withResult(uint16_t result)
    {
        ScriptedAnswer answer;
        answer.result = result;
        return answer;
    }
};

// A fault of the history files' web route, for one GET of a file.
enum class HistoryFault {
    EmptyBody,   // HTTP 200 with no body at all
    BrokenGzip,  // the file with a byte in the middle of its gzip stream inverted
    CutGzip,     // the first half of the file
    NotFound,    // HTTP 404
};

// What a client sent: the service ("account/login", "quote/21100", ...), the
// body (unscrambled, without any opcode) and, for gateway messages, the link.
struct PeerRequest {
    std::string service;
    std::string body;
    uint64_t link = 0;
};

// The market peer's scriptable core: accounts, sessions, scripted answers and
// the record of requests. Its services read and change it on their worker
// threads while a test drives it from its own, so every operation locks.
class MarketScript {
public:
    MarketScript();

    // Accounts. A second account of the same name replaces the first.
    MarketAccount addMember(const std::string& name, const std::string& password);
    MarketAccount addVisitor(const std::string& name, const std::string& password);
    // A visitor with a made-up name and password, as a quick registration
    // creates it; the password comes back in `password`.
    MarketAccount registerVisitor(std::string& password);
    // A member registered by phone, with the digest the client sent.
    MarketAccount registerMember(const std::string& phone, const std::string& passwordDigest);
    void removeAccount(const std::string& name);
    // Whether quick registrations are kept; when not, the next sign-in of a
    // new visitor is refused as unknown (results 2 and 7 again and again).
    void setKeepVisitors(bool keep);
    std::optional<MarketAccount> findAccount(const std::string& name) const;

    // A new session of the account: its token, which the quote gateway's
    // login must carry; the trade token comes back in `tradeToken`.
    std::string openSession(const std::string& account, std::string& tradeToken);
    // The account of a session, none for an unknown token.
    std::optional<std::string> sessionAccount(const std::string& token) const;
    // The user-centre token that a sign-in gives with the session's token,
    // which the web services take as the session's proof.
    static std::string userCenterToken(const std::string& sessionToken);
    // The account of an open session by its user-centre token.
    std::optional<std::string> userCenterAccount(const std::string& userCenterToken) const;
    // The account of a session's trade token, none for an unknown one.
    std::optional<std::string> tradeSessionAccount(const std::string& tradeToken) const;
    // Every session ends (as after a server restart).
    void endAllSessions();

    // QR-code sign-in: the code with this session id was scanned by the
    // account's owner. A scan is used once.
    void approveQrCode(const std::string& sid, const std::string& account);
    std::optional<std::string> takeQrApproval(const std::string& sid);

    // Registration by phone: open or closed, and the verification code that
    // the next registrations and password resets must carry.
    void setRegistrationOpen(bool open);
    bool isRegistrationOpen() const;
    void setVerificationCode(const std::string& code);
    std::string verificationCode() const;
    // The phones that asked for a code by text message, in order.
    void noteSmsPhone(const std::string& phone);
    std::vector<std::string> smsPhones() const;
    // A member's new password (its digest); false for no such member.
    bool resetPassword(const std::string& name, const std::string& passwordDigest);
    // A member's new nick-name; false for no such member.
    bool setNickname(const std::string& name, const std::string& nickname);

    // The trade gateway that sign-ins name; none (empty host, port 0) at first.
    void setTradeGateway(const std::string& host, uint16_t port);
    std::string tradeHost() const;
    uint16_t tradePort() const;

    // The symbols (full keys) with long and short position distribution: the
    // quote gateway pushes it (server event 2001, kind 5) with their quotes.
    // None at first; the program's "subscribeCode" list by hand.
    void setDistributionSymbols(const std::set<std::string>& fullKeys);
    bool hasDistribution(const std::string& fullKey) const;

    // Scripted answers, each used once, in the order queued, per service.
    void queueAnswer(const std::string& service, const ScriptedAnswer& answer);
    std::optional<ScriptedAnswer> takeAnswer(const std::string& service);
    // Scripted result codes of gateway replies, keyed by opcode.
    void queueResult(uint16_t opcode, uint16_t result);
    std::optional<uint16_t> takeResult(uint16_t opcode);

    // The next `count` GETs of the history file of that name (its first
    // part) get the fault, after the faults queued before.
    void queueHistoryFault(const std::string& fileName, HistoryFault fault, size_t count = 1);
    std::optional<HistoryFault> takeHistoryFault(const std::string& fileName);
    // The names that the next history-file reply (10006) carries instead of
    // the board's files, each list used once, in the order queued.
    void queueHistoryNames(const std::vector<std::string>& names);
    std::optional<std::vector<std::string>> takeHistoryNames();

    // The gateway link an account is logged in on; binding a new link gives
    // the previous one (0 when none).
    uint64_t bindLink(const std::string& account, uint64_t link);
    // The link the account is logged in on; 0 when none.
    uint64_t accountLink(const std::string& account) const;
    // The account logged in on a link; empty when none.
    std::string linkAccount(uint64_t link) const;
    void unbindLink(uint64_t link);
    // Told after every accepted gateway login, on the gateway's thread, once
    // the login's reply has gone.
    void addLoginListener(std::function<void(const std::string& account)> listener);
    void notifyLogin(const std::string& account);

    // What the clients sent.
    void record(const PeerRequest& request);
    std::vector<PeerRequest> requests(const std::string& service) const;
    // Waits until `count` requests of the service have come; false after `limit`.
    bool waitForRequests(const std::string& service, size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    MarketAccount addAccount(MarketAccount account);
    std::string randomText(size_t length);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    uint32_t m_nextUserId = 1000;
    uint32_t m_nextGuestNumber = 1;
    std::mt19937 m_random;
    std::map<std::string, MarketAccount> m_accounts;
    std::map<std::string, std::string> m_sessions;
    std::map<std::string, std::string> m_tradeSessions;
    std::map<std::string, std::string> m_qrApprovals;
    bool m_registrationOpen = true;
    bool m_keepVisitors = true;
    std::string m_verificationCode = "246810";
    std::vector<std::string> m_smsPhones;
    std::string m_tradeHost;
    uint16_t m_tradePort = 0;
    std::set<std::string> m_distributionSymbols;
    std::map<std::string, std::deque<ScriptedAnswer>> m_answers;
    std::map<uint16_t, std::deque<uint16_t>> m_results;
    std::map<std::string, std::deque<HistoryFault>> m_historyFaults;
    std::deque<std::vector<std::string>> m_historyNames;
    std::map<std::string, uint64_t> m_links;
    std::vector<PeerRequest> m_requests;
    std::vector<std::function<void(const std::string&)>> m_loginListeners;
};

}  // namespace peers
