#include "netcore/timer.h"

#include <asio/bind_executor.hpp>

namespace sockfw {

timer::timer(asio::io_context& io, const executor& strand, const LinkSettings& settings)
    : m_io(io), m_strand(strand), m_settings(settings)
{
}

void timer::set(tid id, uint32_t intervalMs, action act, const std::shared_ptr<void>& owner)
{
    std::unique_ptr<entry>& slot = m_entries[id];
    if (!slot) {
        slot = std::make_unique<entry>(m_io);
        slot->id = id;
    }
    slot->interval = intervalMs;
    slot->act = std::move(act);
    arm(*slot, owner);
}

void timer::arm(entry& e, const std::shared_ptr<void>& owner)
{
    e.status = state::running;
    e.wait.expires_after(m_settings.realDuration(e.interval));
    uint8_t sequence = ++e.sequence;
    e.wait.async_wait(asio::bind_executor(m_strand, [this, &e, sequence, owner](const asio::error_code& error) {
        fired(e, sequence, error, owner);
    }));
}

void timer::fired(entry& e, uint8_t sequence, const asio::error_code& error, const std::shared_ptr<void>& owner)
{
    // A newer arming owns the entry: this wait was replaced.
    if (sequence != e.sequence)
        return;
    if (error || e.status != state::running) {
        e.status = state::stopped;
        return;
    }
    // The action may replace its own entry; call a copy.
    action act = e.act;
    bool again = act(e.id);
    if (sequence != e.sequence)
        return;
    if (again && e.status == state::running)
        arm(e, owner);
    else
        e.status = state::stopped;
}

void timer::stop(tid id)
{
    auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second->status != state::running)
        return;
    found->second->wait.cancel();
    found->second->status = state::stopped;
}

void timer::stopAll(tid except)
{
    for (auto& [id, e] : m_entries) {
        if (id != except)
            stop(id);
    }
}

bool timer::isRunning(tid id) const
{
    auto found = m_entries.find(id);
    return found != m_entries.end() && found->second->status == state::running;
}

}  // namespace sockfw
