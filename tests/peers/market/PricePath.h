#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct GeneratedSymbol;

namespace peers {

class MarketBoard;

// The market's quotes: each symbol's last price follows the board's price
// path, read at the time of the latest step, with the step's own small tick
// (all symbols step together, and a quote holds still between steps). The
// quote gateway pushes these prices, the alerts are checked against them and
// the demo account fills at them, so what a client shows is what its alerts
// and orders meet. A test may pin a symbol's quote; its path goes on from
// there with the same shape. Thread-safe.
class PricePath {
public:
    // A quote in wire units (prices times 1,000,000).
    struct Quote {
        int64_t last = 0;
        int64_t bid = 0;
        int64_t ask = 0;
    };
    using Listener = std::function<void()>;
    // Seconds since 1970.
    using Clock = std::function<int64_t()>;

    explicit PricePath(const MarketBoard& board);
    ~PricePath();
    PricePath(const PricePath&) = delete;
    PricePath& operator=(const PricePath&) = delete;

    // The steps taken so far, and the time of the latest.
    uint64_t step() const;
    int64_t time() const;
    Quote quote(const GeneratedSymbol& symbol) const;
    // False for a symbol the board does not know.
    bool quote(const std::string& fullKey, Quote& quote) const;

    // Every path takes its next step; then the listeners are told.
    void move();
    // Pins the symbol's quote (in price units), then tells the listeners;
    // false for a symbol the board does not know. Without bid and ask the
    // spread is the usual one around the last price.
    bool set(const std::string& fullKey, double bid, double ask);
    bool set(const std::string& fullKey, double last);

    // The clock that the next steps read (the system's until set), so that a
    // test knows where the path goes.
    void setClock(Clock clock);

    // Called after every move and pin, on the thread that made it.
    void addListener(const Listener& listener);

    // Moves on its own, one step every interval, until stopped.
    void start(std::chrono::milliseconds interval);
    void stop();

private:
    // A pinned quote: the path continues from its last price at its step.
    struct Pin {
        uint64_t step = 0;
        int64_t time = 0;
        int64_t last = 0;
        // Half the spread; 0 for the usual one.
        int64_t halfSpread = 0;
    };

    bool pin(const std::string& fullKey, const Pin& pin);
    void notify();
    void run(std::chrono::milliseconds interval);

    const MarketBoard& m_board;
    mutable std::mutex m_mutex;
    Clock m_clock;
    uint64_t m_step = 0;
    int64_t m_time = 0;
    std::map<std::string, Pin> m_pins;
    std::mutex m_listenersMutex;
    std::vector<Listener> m_listeners;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_mover;
};

} // namespace peers
