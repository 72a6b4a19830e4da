/*
 * Keeps a table of waits, named by id, whose actions run on one strand. set() fills an entry and
 * arm() starts its wait; fired() runs the action and arms again if it returns true. A cancelled or
 * replaced wait still delivers its handler, so each arming takes a new sequence number by which
 * fired() recognises outdated ones.
 */
#include "netcore/timer.h"

#include "netcore/unified_out.h"

#include <asio/bind_executor.hpp>

#include <new>

namespace sockfw {

timer::timer(asio::io_context& io, const executor& strand, const LinkSettings& settings)
    : m_io(io), m_strand(strand), m_settings(settings)
{
}

bool timer::set(tid id, uint32_t intervalMs, action act, const std::shared_ptr<void>& owner)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::unique_ptr<entry>& slot = m_entries[id];
    if (!slot) {
        try {
            slot = std::make_unique<entry>(m_io);
        } catch (const std::bad_alloc& error) {
            // The lookup has already inserted an empty slot; left there, stopAll() would
            // dereference a null entry.
            m_entries.erase(id);
            unified_out::error_out("cannot create timer %d (%s)", int(id), error.what());
            return false;
        }
        slot->id = id;
    }
    slot->interval = intervalMs;
    slot->act = std::move(act);
    arm(*slot, owner);
    return true;
}

void timer::arm(entry& e, const std::shared_ptr<void>& owner)
{
    // The caller holds m_mutex. Setting the expiry cancels a wait still pending. The sequence may
    // wrap from 255 to 0, as it is only compared for equality.
    e.status = state::running;
    e.wait.expires_after(m_settings.realDuration(e.interval));
    uint8_t sequence = ++e.sequence;
    e.wait.async_wait(asio::bind_executor(m_strand, [this, &e, sequence, owner](const asio::error_code& error) {
        fired(e, sequence, error, owner);
    }));
}

void timer::fired(entry& e, uint8_t sequence, const asio::error_code& error, const std::shared_ptr<void>& owner)
{
    action act;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A newer arming owns the entry: this wait was replaced.
        if (sequence != e.sequence)
            return;
        // The status counts too: a handler already queued when stop() cancels arrives without an
        // error.
        if (error || e.status != state::running) {
            e.status = state::stopped;
            return;
        }
        // The action may replace its own entry; call a copy.
        act = e.act;
    }
    bool again = act(e.id);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The action ran unlocked and may have used this table. If it called set() on its own id, the
    // sequence moved on and the new arming stands; if it called stop(), returning true does not
    // revive the timer.
    if (sequence != e.sequence)
        return;
    if (again && e.status == state::running)
        arm(e, owner);
    else
        e.status = state::stopped;
}

void timer::stopLocked(entry& e)
{
    if (e.status != state::running)
        return;
    e.wait.cancel();
    e.status = state::stopped;
}

void timer::stop(tid id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_entries.find(id);
    if (found != m_entries.end())
        stopLocked(*found->second);
}

void timer::stopAll(tid except)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [id, e] : m_entries) {
        if (id != except)
            stopLocked(*e);
    }
}

bool timer::isRunning(tid id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_entries.find(id);
    return found != m_entries.end() && found->second->status == state::running;
}

}  // namespace sockfw
