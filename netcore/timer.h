#pragma once

#include "netcore/LinkSettings.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace sockfw {

// A socket's named timers. The table is guarded by its own mutex, so any
// thread may set or stop a timer; every action runs on the socket's I/O
// strand, never while the table is locked. Intervals are link time
// (LinkSettings): the waits shrink with the time scale. The settings must
// outlive the table.
class timer {
public:
    using tid = uint16_t;
    // Called with the timer's id; true fires it again after the same interval.
    using action = std::function<bool(tid)>;
    using executor = asio::strand<asio::io_context::executor_type>;

    timer(asio::io_context& io, const executor& strand, const LinkSettings& settings);
    timer(const timer&) = delete;
    timer& operator=(const timer&) = delete;

    // Creates the entry when absent, stores interval and action and (re)arms
    // it. Every pending wait holds `owner` so that the socket outlives it.
    // False when the entry cannot be made.
    bool set(tid id, uint32_t intervalMs, action act, const std::shared_ptr<void>& owner);
    void stop(tid id);
    void stopAll(tid except = kNone);
    bool isRunning(tid id) const;

    static constexpr tid kNone = 0xFFFF;

private:
    enum class state { never_armed, running, stopped };
    struct entry {
        explicit entry(asio::io_context& io) : wait(io) {}
        tid id = 0;
        state status = state::never_armed;
        uint32_t interval = 0;
        action act;
        uint8_t sequence = 0;
        asio::steady_timer wait;
    };

    void arm(entry& e, const std::shared_ptr<void>& owner);
    void fired(entry& e, uint8_t sequence, const asio::error_code& error, const std::shared_ptr<void>& owner);
    void stopLocked(entry& e);

    asio::io_context& m_io;
    executor m_strand;
    const LinkSettings& m_settings;
    mutable std::mutex m_mutex;
    // Entries are never removed, so references to them stay valid.
    std::map<tid, std::unique_ptr<entry>> m_entries;
};

}  // namespace sockfw
