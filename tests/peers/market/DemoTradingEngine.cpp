/*
 * Keeps a book of tickets and a balance for each demo account and turns requests and price moves
 * into messages for the client. An order enters through placeOrder() and is refused, filled at
 * once or left pending; match() later fills pending tickets and closes open ones at their stops,
 * and must be called repeatedly for that to happen. Public methods take m_mutex and return their
 * messages in an Outbox, while the private helpers expect the lock to be held already. Balances
 * change only when a ticket closes or money is added; floating profit and margin are worked out
 * anew from the open tickets.
 */
#include "peers/market/DemoTradingEngine.h"

#include "peers/market/DemoQuotes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace peers {

namespace {

// Command numbers that head the messages. kHistoryOrder carries the report of any ticket, whether
// pending, open, refused or finished, not just history.
constexpr uint16_t kHistoryOrder = 30007;
constexpr uint16_t kPosition = 30008;
constexpr uint16_t kAccountData = 30010;
constexpr uint16_t kHistoryPage = 30016;
constexpr uint16_t kRankingList = 30018;
constexpr uint16_t kApplyMoney = 30019;
constexpr uint16_t kSymbolStats = 30020;
constexpr uint16_t kOrderList = 30022;

// A ticket's status is '0' while pending, '2' when filled, '4' when cancelled, '5' when refused
// and '6' when closed.
bool isOpen(const DemoTicket& ticket)
{
    return ticket.status == '2';
}
bool isPending(const DemoTicket& ticket)
{
    return ticket.status == '0';
}
// Refused tickets ('5') are left out on purpose of what counts as finished, so they do not show up
// in history pages.
bool isFinished(const DemoTicket& ticket)
{
    return ticket.status == '4' || ticket.status == '6';
}

// Turns the count on the wire into hands: a count of 1000 at a scale of 0.00001 is 0.01 hand,
// while at a scale of 1 the count is the hands.
double lots(const DemoTicket& ticket)
{
    return double(ticket.hands) * ticket.handScale;
}

// The other traders of the ranking: name, profit, return, share of wins.
struct Ranked {
    const char* name;
    double profit;
    double ratio;
    double wins;
};
const Ranked kRanked[] = {
    {"Aurum", 18250.5, 0.1825, 0.71},
    {"Brent", 9400, 0.094, 0.62},
    {"Cobalt", 1210.25, 0.0121, 0.55},
};

} // namespace

// The order and width of these fields are the wire format, shared by single reports, the order
// list and history pages, so a change here alters all three.
void writeDemoReport(MsgPacket& message, const DemoTicket& t)
{
    message.writeString(t.id).writeString(t.serial).writeString(t.code).writeString(t.exchange);
    message.writeDouble(t.price);
    message.writeInt64(t.hands);
    message.writeUInt8(uint8_t(t.kind));
    message.writeUInt8(uint8_t(t.side));
    // The filled count: the whole order once it has been filled, even after closing, and 0 for a
    // pending, cancelled or refused one. There are no partial fills.
    message.writeInt64(isOpen(t) || t.status == '6' ? t.hands : 0);
    message.writeInt64(0);
    message.writeInt64(t.openTime);
    message.writeInt64(0);
    message.writeInt64(0);
    message.writeDouble(t.fillPrice);
    message.writeUInt8(uint8_t(t.status));
    message.writeDouble(t.closePrice);
    message.writeInt64(t.closeTime);
    message.writeDouble(t.profit);
    message.writeUInt16(t.errorCode);
    message.writeDouble(t.stopLoss);
    message.writeDouble(t.takeProfit);
    message.writeDouble(t.contractSize);
}

DemoTradingEngine::DemoTradingEngine(const DemoQuotes& quotes, Clock clock) : m_quotes(quotes), m_clock(std::move(clock)) {}

// Creates the book on first use, so an account need not be opened before it trades; openAccount()
// only adds the name.
DemoTradingEngine::Book& DemoTradingEngine::book(uint32_t account)
{
    return m_books[account];
}

void DemoTradingEngine::openAccount(uint32_t account, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    book(account).name = name;
}

// The counter is shared by all accounts, so an id is unique across books. A counter of 1 gives
// "D100001".
std::string DemoTradingEngine::nextTicketId()
{
    return "D" + std::to_string(100000 + m_nextTicket++);
}

// A buy is valued at the bid and a sell at the ask, the prices at which each could be closed now.
// One hand of size 100 bought at 2000 with the bid at 2001.5 floats at 1.5 * 1 * 100 = 150. A
// ticket that is not open or has no quote counts as 0.
double DemoTradingEngine::floatingProfit(const DemoTicket& ticket) const
{
    DemoSymbol symbol;
    if (!isOpen(ticket) || !m_quotes.find(ticket.key(), symbol))
        return 0;
    const double exit = ticket.side == 'B' ? symbol.bid : symbol.ask;
    const double move = ticket.side == 'B' ? exit - ticket.fillPrice : ticket.fillPrice - exit;
    return move * lots(ticket) * ticket.contractSize;
}

// Margin is based on the fill price, so it stays constant while the market moves. Pending tickets
// hold none.
double DemoTradingEngine::usedMargin(const Book& book) const
{
    double margin = 0;
    for (const auto& entry : book.tickets) {
        const DemoTicket& ticket = entry.second;
        if (isOpen(ticket))
            margin += ticket.fillPrice * lots(ticket) * ticket.contractSize * kMarginRate;
    }
    return margin;
}

void DemoTradingEngine::fill(Book&, DemoTicket& ticket, double price)
{
    ticket.fillPrice = price;
    ticket.status = '2';
}

// Books the profit into the balance, so it must run once per ticket; callers check that the ticket
// is open first. A sell of one hand of size 100 from 2000 to 1990 adds 10 * 1 * 100 = 1000.
void DemoTradingEngine::close(Book& book, DemoTicket& ticket, double price)
{
    const double move = ticket.side == 'B' ? price - ticket.fillPrice : ticket.fillPrice - price;
    ticket.profit = move * lots(ticket) * ticket.contractSize;
    ticket.closePrice = price;
    ticket.closeTime = m_clock();
    ticket.status = '6';
    book.balance += ticket.profit;
}

// Sums the open tickets of one symbol and side into one position; buys and sells are not netted.
// When the last ticket has closed, the message still goes out with 0 hands, which tells the client
// that the position is gone.
void DemoTradingEngine::appendPosition(uint32_t account, Book& book, const std::string& code,
                                       const std::string& exchange, char side, Outbox& out)
{
    int64_t hands = 0;
    double cost = 0;
    double margin = 0;
    double profit = 0;
    for (const auto& entry : book.tickets) {
        const DemoTicket& ticket = entry.second;
        if (!isOpen(ticket) || ticket.code != code || ticket.exchange != exchange || ticket.side != side)
            continue;
        hands += ticket.hands;
        cost += ticket.fillPrice * double(ticket.hands);
        margin += ticket.fillPrice * lots(ticket) * ticket.contractSize * kMarginRate;
        profit += floatingProfit(ticket);
    }
    MsgPacket message;
    message.resetCmd16(kPosition);
    message.writeUInt32(account);
    message.writeString(code).writeString(exchange);
    message.writeInt64(hands);
    message.writeUInt8(uint8_t(side));
    // The average price weighted by hands: 1 at 2000 and 3 at 2004 give 8012 / 4 = 2003. With no
    // hands left it is 0 instead of a division by zero.
    message.writeDouble(hands != 0 ? cost / double(hands) : 0);
    message.writeDouble(margin);
    message.writeDouble(profit);
    out.push_back(message);
}

// With a balance of 10000, floating profit of 150 and margin of 500, equity is 10150 and the free
// amount sent after it is 9650.
void DemoTradingEngine::appendAccountData(uint32_t account, Book& book, Outbox& out)
{
    double floating = 0;
    uint32_t open = 0;
    for (const auto& entry : book.tickets) {
        if (isOpen(entry.second)) {
            floating += floatingProfit(entry.second);
            ++open;
        }
    }
    const double margin = usedMargin(book);
    const double equity = book.balance + floating;
    MsgPacket message;
    message.resetCmd16(kAccountData);
    message.writeUInt32(account);
    message.writeDouble(book.balance);
    message.writeDouble(margin);
    message.writeUInt32(open);
    message.writeDouble(equity);
    message.writeDouble(equity - margin);
    message.writeDouble(floating);
    out.push_back(message);
}

void DemoTradingEngine::setJournal(Journal journal)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal = std::move(journal);
}

std::string DemoTradingEngine::journalLine(const DemoTicket& ticket)
{
    // snprintf cuts a longer line to fit, so the buffer cannot overflow.
    char line[256];
    std::snprintf(line, sizeof line, "demo %s %s %c %c price %.5f fill %.5f stop %.5f take %.5f close %.5f",
                  ticket.id.c_str(), ticket.key().c_str(), ticket.side, ticket.status, ticket.price, ticket.fillPrice,
                  ticket.stopLoss, ticket.takeProfit, ticket.closePrice);
    return line;
}

// The journal runs while m_mutex is held, so it must not call back into the engine: the mutex is
// not recursive and the call would deadlock.
void DemoTradingEngine::appendReport(uint32_t account, const DemoTicket& ticket, Outbox& out)
{
    MsgPacket report;
    report.resetCmd16(kHistoryOrder);
    report.writeUInt32(account);
    writeDemoReport(report, ticket);
    out.push_back(report);
    if (m_journal)
        m_journal(journalLine(ticket));
}

// Only a fill or a close changes positions and account figures, so other statuses send the report
// alone. The ticket must already be updated, since the sums are read from the book.
void DemoTradingEngine::reportChange(uint32_t account, Book& book, const DemoTicket& ticket, Outbox& out)
{
    appendReport(account, ticket, out);
    if (ticket.status == '2' || ticket.status == '6') {
        appendPosition(account, book, ticket.code, ticket.exchange, ticket.side, out);
        appendAccountData(account, book, out);
    }
}

// Sends the full state in a fixed order: the order list without refused tickets, one message per
// position, then the account figures.
DemoTradingEngine::Outbox DemoTradingEngine::snapshot(uint32_t account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    Outbox out;
    std::vector<const DemoTicket*> listed;
    for (const auto& entry : accountBook.tickets) {
        if (entry.second.status != '5')
            listed.push_back(&entry.second);
    }
    MsgPacket list;
    list.resetCmd16(kOrderList);
    list.writeUInt32(account);
    list.writeUInt16(uint16_t(listed.size()));
    for (const DemoTicket* ticket : listed)
        writeDemoReport(list, *ticket);
    out.push_back(list);
    // Keyed by symbol and side, so several tickets of one position give one message. The key ends
    // in the side, which back() reads again below.
    std::map<std::string, std::pair<std::string, std::string>> positions;
    for (const DemoTicket* ticket : listed) {
        if (isOpen(*ticket))
            positions[ticket->key() + "." + ticket->side] = {ticket->code, ticket->exchange};
    }
    for (const auto& position : positions)
        appendPosition(account, accountBook, position.second.first, position.second.second, position.first.back(), out);
    appendAccountData(account, accountBook, out);
    return out;
}

DemoTradingEngine::Outbox DemoTradingEngine::placeOrder(uint32_t account, const std::string& serial,
                                                        const std::string& code, const std::string& exchange,
                                                        double price, int64_t hands, char side, char kind,
                                                        double stopLoss, double takeProfit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    DemoTicket ticket;
    ticket.id = nextTicketId();
    ticket.serial = serial;
    ticket.code = code;
    ticket.exchange = exchange;
    ticket.price = price;
    ticket.hands = hands;
    // Any kind but '0' becomes '1', a pending order, and any side but 'B' becomes a sell.
    ticket.kind = kind == '0' ? '0' : '1';
    ticket.side = side == 'B' ? 'B' : 'S';
    ticket.openTime = m_clock();
    ticket.stopLoss = stopLoss;
    ticket.takeProfit = takeProfit;
    DemoSymbol symbol;
    bool fillNow = false;
    double market = 0;
    if (!m_quotes.find(ticket.key(), symbol)) {
        ticket.status = '5';
        ticket.errorCode = kUnknownSymbol;
    } else if (hands <= 0) {
        ticket.status = '5';
        ticket.errorCode = kBadHands;
    } else {
        ticket.contractSize = symbol.contractSize;
        ticket.handScale = symbol.handScale;
        // A buy pays the ask and a sell gets the bid. A pending order is also checked against the
        // margin at this price, not at its own.
        market = ticket.side == 'B' ? symbol.ask : symbol.bid;
        const double margin = market * lots(ticket) * ticket.contractSize * kMarginRate;
        // Free margin here is the balance less the margin in use; floating profit or loss is not
        // counted.
        if (margin > accountBook.balance - usedMargin(accountBook)) {
            ticket.status = '5';
            ticket.errorCode = kNoMargin;
        } else {
            fillNow = ticket.kind == '0';
        }
    }
    // Refused orders are stored too, with status '5', so tickets() returns them. The reference is
    // to the stored ticket, which the fill below must change, not to the local copy.
    DemoTicket& stored = accountBook.tickets[ticket.id] = ticket;
    Outbox out;
    // Every accepted order is first reported new; a market order is then
    // reported filled at the price of the moment.
    reportChange(account, accountBook, stored, out);
    if (fillNow) {
        fill(accountBook, stored, market);
        reportChange(account, accountBook, stored, out);
    }
    return out;
}

// Reports the error on a copy, so a known ticket keeps its state in the book and is sent with its
// present status. An unknown id is reported as a refused ticket and is not added to the book.
void DemoTradingEngine::refuse(uint32_t account, Book& book, const std::string& id, uint16_t errorCode, Outbox& out)
{
    auto found = book.tickets.find(id);
    DemoTicket refused = found != book.tickets.end() ? found->second : DemoTicket();
    refused.id = id;
    refused.errorCode = found != book.tickets.end() ? errorCode : uint16_t(kUnknownTicket);
    if (found == book.tickets.end())
        refused.status = '5';
    reportChange(account, book, refused, out);
}

DemoTradingEngine::Outbox DemoTradingEngine::closeTicket(uint32_t account, const std::string& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    Outbox out;
    auto found = accountBook.tickets.find(id);
    if (found == accountBook.tickets.end() || !isOpen(found->second)) {
        refuse(account, accountBook, id, kNotOpen, out);
        return out;
    }
    DemoTicket& ticket = found->second;
    DemoSymbol symbol;
    m_quotes.find(ticket.key(), symbol);
    close(accountBook, ticket, ticket.side == 'B' ? symbol.bid : symbol.ask);
    reportChange(account, accountBook, ticket, out);
    return out;
}

DemoTradingEngine::Outbox DemoTradingEngine::cancelTicket(uint32_t account, const std::string& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    Outbox out;
    auto found = accountBook.tickets.find(id);
    if (found == accountBook.tickets.end() || !isPending(found->second)) {
        refuse(account, accountBook, id, kNotPending, out);
        return out;
    }
    // Cancelling moves no money, so reportChange() sends just the report for status '4'.
    found->second.status = '4';
    found->second.closeTime = m_clock();
    reportChange(account, accountBook, found->second, out);
    return out;
}

DemoTradingEngine::Outbox DemoTradingEngine::setStops(uint32_t account, const std::string& id, double stopLoss,
                                                      double takeProfit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    Outbox out;
    auto found = accountBook.tickets.find(id);
    if (found == accountBook.tickets.end() || !(isOpen(found->second) || isPending(found->second))) {
        refuse(account, accountBook, id, kNotOpen, out);
        return out;
    }
    // Both values are replaced together, so a caller changing one must pass the other again. A
    // value of 0 or less switches that stop off, as matchLocked() tests for more than 0. No
    // position or account figure depends on them, so the report is enough.
    found->second.stopLoss = stopLoss;
    found->second.takeProfit = takeProfit;
    appendReport(account, found->second, out);
    return out;
}

// Adds a finished buy of a count of 1 straight to the book and sends no messages. The move is in
// price units: for a size of 100 and a scale of 1, a move of 2 adds 200 to the balance. The ticket
// closes one hour after openTime, which is in milliseconds. An unquoted symbol returns false and
// changes nothing.
bool DemoTradingEngine::addClosedTicket(uint32_t account, const std::string& key, int64_t openTime, double move)
{
    DemoSymbol symbol;
    if (!m_quotes.find(key, symbol))
        return false;
    constexpr int64_t kHourMs = 3600000;
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    DemoTicket ticket;
    ticket.id = nextTicketId();
    ticket.serial = "script";
    ticket.code = symbol.code;
    ticket.exchange = symbol.exchange;
    ticket.price = symbol.ask;
    ticket.hands = 1;
    ticket.side = 'B';
    ticket.openTime = openTime;
    ticket.fillPrice = symbol.ask;
    ticket.contractSize = symbol.contractSize;
    ticket.handScale = symbol.handScale;
    ticket.closePrice = symbol.ask + move;
    ticket.closeTime = openTime + kHourMs;
    ticket.profit = move * lots(ticket) * ticket.contractSize;
    ticket.status = '6';
    accountBook.balance += ticket.profit;
    accountBook.tickets.emplace(ticket.id, ticket);
    return true;
}

// Selects by opening time, both ends included, not by closing time. The list kind is only echoed
// back and does not filter.
DemoTradingEngine::Outbox DemoTradingEngine::historyPage(uint32_t account, uint8_t listKind, int64_t begin, int64_t end)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    std::vector<const DemoTicket*> found;
    for (const auto& entry : accountBook.tickets) {
        const DemoTicket& ticket = entry.second;
        if (isFinished(ticket) && ticket.openTime >= begin && ticket.openTime <= end)
            found.push_back(&ticket);
    }
    // The newest first; a full page may have older ones behind it.
    std::stable_sort(found.begin(), found.end(),
                     [](const DemoTicket* a, const DemoTicket* b) { return a->openTime > b->openTime; });
    // The cut comes after the sort, so it is the oldest tickets that drop out.
    if (found.size() > kHistoryPageSize)
        found.resize(kHistoryPageSize);
    MsgPacket page;
    page.resetCmd16(kHistoryPage);
    page.writeUInt32(account);
    page.writeUInt8(listKind);
    page.writeUInt16(uint16_t(found.size()));
    for (const DemoTicket* ticket : found)
        writeDemoReport(page, *ticket);
    return {page};
}

// Counts closed tickets only; cancelled ones and floating profit do not matter. The member's own
// row is written first whatever the place.
DemoTradingEngine::Outbox DemoTradingEngine::ranking(uint32_t account, char period, const std::string& nickname)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    double profit = 0;
    int closed = 0;
    int won = 0;
    for (const auto& entry : accountBook.tickets) {
        if (entry.second.status != '6')
            continue;
        profit += entry.second.profit;
        ++closed;
        won += entry.second.profit > 0;
    }
    MsgPacket list;
    list.resetCmd16(kRankingList);
    list.writeUInt32(0);
    list.writeUInt32(uint32_t(1 + sizeof kRanked / sizeof kRanked[0]));
    list.writeString(nickname.empty() ? accountBook.name : nickname);
    list.writeUInt8(uint8_t(period));
    // The member's place among the others by profit.
    int64_t place = 1;
    // Only a strictly higher profit pushes the member down, so a tie ranks ahead. A profit of 5000
    // has two traders above it and gives place 3.
    for (const Ranked& other : kRanked)
        place += other.profit > profit;
    list.writeInt64(place);
    list.writeDouble(profit);
    list.writeDouble(profit / kStartBalance);
    list.writeDouble(closed != 0 ? double(won) / closed : 0);
    for (const Ranked& other : kRanked) {
        list.writeString(other.name);
        list.writeDouble(other.profit);
        list.writeDouble(other.ratio);
        list.writeDouble(other.wins);
    }
    return {list};
}

// Adds the starting balance on top of what is left, and only below kTopUpBelow. The answer is 0
// when money was given and 1 when not; the account figures follow in both cases.
DemoTradingEngine::Outbox DemoTradingEngine::addMoney(uint32_t account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Book& accountBook = book(account);
    const bool given = accountBook.balance < kTopUpBelow;
    if (given)
        accountBook.balance += kStartBalance;
    Outbox out;
    MsgPacket answer;
    answer.resetCmd16(kApplyMoney);
    answer.writeUInt32(account);
    answer.writeUInt16(given ? 0 : 1);
    out.push_back(answer);
    appendAccountData(account, accountBook, out);
    return out;
}

// Weighs open hands over all accounts, not just the caller's. Long 1 and short 2 give 33 and 67:
// the short share is the remainder, so the two add up to 100 despite rounding. With nothing open
// both are 50.
DemoTradingEngine::Outbox DemoTradingEngine::symbolStats(const std::vector<std::string>& keys)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Outbox out;
    for (const std::string& key : keys) {
        double longLots = 0;
        double shortLots = 0;
        for (const auto& account : m_books) {
            for (const auto& entry : account.second.tickets) {
                const DemoTicket& ticket = entry.second;
                if (isOpen(ticket) && ticket.key() == key)
                    (ticket.side == 'B' ? longLots : shortLots) += lots(ticket);
            }
        }
        const double total = longLots + shortLots;
        const uint32_t longShare = total > 0 ? uint32_t(std::lround(100 * longLots / total)) : 50;
        MsgPacket answer;
        answer.resetCmd16(kSymbolStats);
        answer.writeUInt32(0);
        answer.writeString(key);
        answer.writeUInt32(longShare);
        answer.writeUInt32(100 - longShare);
        out.push_back(answer);
    }
    return out;
}

// The caller must hold m_mutex. A pending ticket filled in this pass is not tested against its
// stops until the next one, as each ticket takes one branch.
void DemoTradingEngine::matchLocked(std::map<uint32_t, Outbox>& out)
{
    for (auto& account : m_books) {
        Book& accountBook = account.second;
        for (auto& entry : accountBook.tickets) {
            DemoTicket& ticket = entry.second;
            DemoSymbol symbol;
            if (!(isPending(ticket) || isOpen(ticket)) || !m_quotes.find(ticket.key(), symbol))
                continue;
            const bool buy = ticket.side == 'B';
            if (isPending(ticket)) {
                // A pending buy waits for the ask to fall to its price, a pending sell for the bid
                // to rise to it. The fill uses the market price, which may be better than the one
                // asked for.
                const bool reached = buy ? symbol.ask <= ticket.price : symbol.bid >= ticket.price;
                if (!reached)
                    continue;
                fill(accountBook, ticket, buy ? symbol.ask : symbol.bid);
            } else {
                const double exit = buy ? symbol.bid : symbol.ask;
                const bool stopped = ticket.stopLoss > 0 && (buy ? exit <= ticket.stopLoss : exit >= ticket.stopLoss);
                const bool taken =
                    ticket.takeProfit > 0 && (buy ? exit >= ticket.takeProfit : exit <= ticket.takeProfit);
                if (!stopped && !taken)
                    continue;
                // Closes at the current price, not at the stop's level: a buy with its stop at
                // 1990 closes at 1988.5 if the bid is already there.
                close(accountBook, ticket, exit);
            }
            // Indexing the map here, after the checks, means that only accounts with a change get
            // an entry.
            reportChange(account.first, accountBook, ticket, out[account.first]);
        }
    }
}

std::map<uint32_t, DemoTradingEngine::Outbox> DemoTradingEngine::match()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<uint32_t, Outbox> out;
    matchLocked(out);
    return out;
}

std::vector<DemoTicket> DemoTradingEngine::tickets(uint32_t account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<DemoTicket> found;
    auto accountBook = m_books.find(account);
    if (accountBook != m_books.end()) {
        for (const auto& entry : accountBook->second.tickets)
            found.push_back(entry.second);
    }
    return found;
}

// An account without a book is reported with the starting balance, and asking does not create one.
double DemoTradingEngine::balance(uint32_t account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_books.find(account);
    return found != m_books.end() ? found->second.balance : kStartBalance;
}

} // namespace peers
