#pragma once

#include "netcore/MsgPacket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

class DemoQuotes;
struct DemoSymbol;

// One order of a demo account (a ticket): pending, open, closed, cancelled
// or rejected.
struct DemoTicket {
    std::string id;
    std::string serial;
    std::string code;
    std::string exchange;
    double price = 0;
    int64_t hands = 0;
    // '0' market, '1' limit.
    char kind = '0';
    // 'B' buy, 'S' sell.
    char side = 'B';
    int64_t openTime = 0;
    double fillPrice = 0;
    // '0' pending, '2' open, '4' cancelled, '5' rejected, '6' closed.
    char status = '0';
    double closePrice = 0;
    int64_t closeTime = 0;
    double profit = 0;
    uint16_t errorCode = 0;
    double stopLoss = 0;
    double takeProfit = 0;
    double contractSize = 0;
    double handScale = 1;

    std::string key() const { return code + "." + exchange; }
};

// The demo accounts behind the trade gateway: it takes orders, fills market
// orders at once and limit orders when the market's quotes reach them,
// closes tickets on request or at their stops, and answers with the trade
// gateway's messages (order reports, positions, account data, history
// pages, the profit ranking, long/short statistics). Every operation gives
// the messages for the account's link. Thread-safe.
class DemoTradingEngine {
public:
    using Clock = std::function<int64_t()>;
    using Outbox = std::vector<MsgPacket>;

    static constexpr double kStartBalance = 100000;
    static constexpr double kMarginRate = 0.01;
    // Below this balance more money is given.
    static constexpr double kTopUpBelow = 20000;
    static constexpr size_t kHistoryPageSize = 100;

    // Error codes of rejected requests ("orderError_%d").
    enum Error : uint16_t {
        kUnknownSymbol = 1,
        kBadHands = 2,
        kNoMargin = 3,
        kNotOpen = 4,
        kNotPending = 5,
        kUnknownTicket = 6,
    };

    // `clock`: milliseconds since 1970.
    DemoTradingEngine(const DemoQuotes& quotes, Clock clock);

    // The book of an account, opened with the start balance on first use.
    void openAccount(uint32_t account, const std::string& name);
    // What a client learns when it logs in: its tickets (30022), positions
    // (30008) and account data (30010).
    Outbox snapshot(uint32_t account);

    // 30003.
    Outbox placeOrder(uint32_t account, const std::string& serial, const std::string& code, const std::string& exchange,
                      double price, int64_t hands, char side, char kind, double stopLoss, double takeProfit);
    // 30004, 30013, 30014.
    Outbox closeTicket(uint32_t account, const std::string& id);
    Outbox cancelTicket(uint32_t account, const std::string& id);
    Outbox setStops(uint32_t account, const std::string& id, double stopLoss, double takeProfit);
    // 30016: the newest closed and cancelled tickets ordered within
    // [begin, end], at most a page.
    Outbox historyPage(uint32_t account, uint8_t listKind, int64_t begin, int64_t end);
    // 30017 answered with 30018: the member at its place by profit (under
    // its nick-name when it chose one, else its account name), then three
    // made-up traders.
    Outbox ranking(uint32_t account, char period, const std::string& nickname);
    // 30019.
    Outbox addMoney(uint32_t account);
    // 30020: one answer per symbol.
    Outbox symbolStats(const std::vector<std::string>& keys);

    // A script's past: a ticket of the symbol (one hand bought at its
    // current ask) opened at the time (ms) and closed an hour later `move`
    // higher, already finished. False for a symbol the demo account does
    // not trade.
    bool addClosedTicket(uint32_t account, const std::string& key, int64_t openTime, double move);

    // Fills pending orders and closes tickets at their stops where the
    // quotes as they are now reach them. The messages per account.
    std::map<uint32_t, Outbox> match();

    std::vector<DemoTicket> tickets(uint32_t account) const;
    double balance(uint32_t account) const;

    // Told one line per ticket change ("demo <id> <key> <side> <status> ...",
    // `journalLine`), under the engine's lock: what the journeys read.
    using Journal = std::function<void(const std::string&)>;
    void setJournal(Journal journal);
    static std::string journalLine(const DemoTicket& ticket);

private:
    struct Book {
        std::string name;
        double balance = kStartBalance;
        // By ticket id, in the order they were made.
        std::map<std::string, DemoTicket> tickets;
    };

    Book& book(uint32_t account);
    std::string nextTicketId();
    void fill(Book& book, DemoTicket& ticket, double price);
    void close(Book& book, DemoTicket& ticket, double price);
    // Reports, position and account data after a ticket changed.
    void reportChange(uint32_t account, Book& book, const DemoTicket& ticket, Outbox& out);
    void appendReport(uint32_t account, const DemoTicket& ticket, Outbox& out);
    // Reports a refused request about the ticket: the error code when the
    // ticket exists, else an unknown ticket with status '5'.
    void refuse(uint32_t account, Book& book, const std::string& id, uint16_t errorCode, Outbox& out);
    void appendPosition(uint32_t account, Book& book, const std::string& code, const std::string& exchange, char side,
                        Outbox& out);
    void appendAccountData(uint32_t account, Book& book, Outbox& out);
    void matchLocked(std::map<uint32_t, Outbox>& out);
    double floatingProfit(const DemoTicket& ticket) const;
    double usedMargin(const Book& book) const;

    const DemoQuotes& m_quotes;
    Clock m_clock;
    mutable std::mutex m_mutex;
    std::map<uint32_t, Book> m_books;
    Journal m_journal;
    uint64_t m_nextTicket = 1;
};

// One order report in the gateway's layout, after the fields before it.
void writeDemoReport(MsgPacket& message, const DemoTicket& ticket);

} // namespace peers
