/*
 * Computes each quote on demand from the board's path at one shared step and time, which m_mutex
 * guards together with the pins. A move or a pin changes that state, releases the lock and only
 * then calls the listeners, so a listener may read quotes back without a deadlock. Between start
 * and stop a thread of its own makes the moves.
 */
#include "peers/market/PricePath.h"

#include "peers/market/MarketBoard.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

namespace peers {

namespace {

// Rounds to the nearest millionth, so a price whose binary value lies just under its decimal one
// does not lose a unit.
int64_t wire(double price) { return int64_t(std::llround(price * 1000000.0)); }

} // namespace

// m_clock must stay declared before m_time, whose first value comes from calling it.
PricePath::PricePath(const MarketBoard& board)
    : m_board(board), m_clock([] { return int64_t(std::time(nullptr)); }), m_time(m_clock())
{
}

PricePath::~PricePath() { stop(); }

uint64_t PricePath::step() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_step;
}

int64_t PricePath::time() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_time;
}

PricePath::Quote PricePath::quote(const GeneratedSymbol& symbol) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Quote quote;
    int64_t halfSpread = 0;
    auto pinned = m_pins.find(symbol.fullKey());
    if (pinned == m_pins.end()) {
        quote.last = m_board.lastPrice(symbol, m_step, m_time);
    } else {
        // The path's shape from the pin on, at the pinned level.
        const Pin& pin = pinned->second;
        // A pin of 2,000,000 made where the path stood at 4,000,000 reads 2,050,000 once the path
        // reaches 4,100,000 (ratio 1.025).
        const double from = double(m_board.lastPrice(symbol, pin.step, pin.time));
        const double ratio = from > 0 ? double(m_board.lastPrice(symbol, m_step, m_time)) / from : 1.0;
        quote.last = m_step == pin.step ? pin.last : int64_t(std::llround(double(pin.last) * ratio));
        halfSpread = pin.halfSpread;
    }
    // The usual half spread is a ten-thousandth of the price, 3,000 for 30,000,000, and at least 1
    // so that bid and ask differ.
    if (halfSpread == 0)
        halfSpread = std::max<int64_t>(quote.last / 10000, 1);
    quote.bid = quote.last - halfSpread;
    quote.ask = quote.last + halfSpread;
    return quote;
}

bool PricePath::quote(const std::string& fullKey, Quote& found) const
{
    const GeneratedSymbol* symbol = m_board.find(fullKey);
    if (symbol == nullptr)
        return false;
    found = quote(*symbol);
    return true;
}

void PricePath::move()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_step;
        // The clock runs under m_mutex, so it must not call back into this object.
        m_time = m_clock();
    }
    notify();
}

bool PricePath::pin(const std::string& fullKey, const Pin& pin)
{
    if (m_board.find(fullKey) == nullptr)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Pin& kept = m_pins[fullKey];
        kept = pin;
        // The step and time the caller passed are ignored: the pin starts at the path's present
        // point.
        kept.step = m_step;
        kept.time = m_time;
    }
    notify();
    return true;
}

bool PricePath::set(const std::string& fullKey, double bid, double ask)
{
    Pin quote;
    quote.last = (wire(bid) + wire(ask)) / 2;
    // At least 1, because 0 would select the usual spread; 30.00 and 30.02 give 10,000 around a
    // last price of 30,010,000.
    quote.halfSpread = std::max<int64_t>((wire(ask) - wire(bid)) / 2, 1);
    return pin(fullKey, quote);
}

bool PricePath::set(const std::string& fullKey, double last)
{
    Pin quote;
    quote.last = wire(last);
    return pin(fullKey, quote);
}

void PricePath::setClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = std::move(clock);
}

void PricePath::addListener(const Listener& listener)
{
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    m_listeners.push_back(listener);
}

void PricePath::notify()
{
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(m_listenersMutex);
        // Calling from a copy lets a listener add another one without blocking on this lock.
        listeners = m_listeners;
    }
    for (const Listener& listener : listeners)
        listener();
}

void PricePath::start(std::chrono::milliseconds interval)
{
    // An earlier mover must be joined first, since assigning to a running std::thread ends the
    // process.
    stop();
    if (interval.count() <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = false;
    }
    m_mover = std::thread([this, interval] { run(interval); });
}

void PricePath::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_mover.joinable())
        m_mover.join();
}

void PricePath::run(std::chrono::milliseconds interval)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, interval, [this] { return m_stopping; })) {
        lock.unlock();
        move();
        lock.lock();
    }
}

} // namespace peers
