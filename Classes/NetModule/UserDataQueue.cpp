/*
 * Keeps one queue of requests per channel and sends only its front one. submit() queues a request
 * and sends it if the channel is idle; the answer reaches onReply(), which either lets next() go
 * on to the following request or sets a retry time that update() later acts on. A channel with
 * requests is thus either in flight or waiting for its retry, and both states hold back newer
 * requests.
 */
#include "Classes/NetModule/UserDataQueue.h"

#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/UserDataPoster.h"
#include "engine/core/ChangeMark.h"

#include <algorithm>
#include <limits>

void UserDataQueue::submit(Request request)
{
    // Copied because the request is moved into the queue before its channel name is used for
    // sending.
    const std::string name = request.channel;
    Channel& channel = m_channels[name];
    // The first request stays while it is on its way: the service may have
    // it already.
    const size_t firstWaiting = channel.inFlight ? 1 : 0;
    auto replaced = [&](const Request& waiting) {
        return request.wholeChannel || (!request.key.empty() && waiting.key == request.key);
    };
    const bool firstReplaced = firstWaiting == 0 && !channel.requests.empty() && replaced(channel.requests.front());
    channel.requests.erase(std::remove_if(channel.requests.begin() + std::ptrdiff_t(firstWaiting),
                                          channel.requests.end(), replaced),
                           channel.requests.end());
    // A front request that is not in flight can only be waiting for its retry. Clearing retryAt
    // here lets the check below send the replacement at once instead of after the old wait.
    if (firstReplaced) {
        // Its retry is no longer wanted: the new one starts afresh.
        channel.attempts = 0;
        channel.delay.reset();
        channel.retryAt = -1;
    }
    channel.requests.push_back(std::move(request));
    if (!channel.inFlight && channel.retryAt < 0)
        sendFirst(name);
}

void UserDataQueue::sendFirst(const std::string& name)
{
    Channel& channel = m_channels[name];
    if (channel.requests.empty())
        return;
    Request& request = channel.requests.front();
    // Only retries rebuild the body; the first attempt sends it as submitted. An empty result ends
    // the request without calling handle or giveUp.
    if (channel.attempts > 0 && request.rebuild) {
        request.body = request.rebuild();
        if (request.body.empty()) {
            next(channel, name);
            return;
        }
    }
    ++channel.attempts;
    channel.inFlight = true;
    // Without a poster the attempt counts as failed at once, so it takes the same path of handler,
    // waits and giving up.
    if (m_poster == nullptr) {
        onReply(name, false, std::string());
        return;
    }
    m_poster->post(request.name, request.body, request.tag,
                   [this, name, generation = m_generation](bool received, const std::string& body) {
                       if (generation == m_generation)
                           onReply(name, received, body);
                   });
}

void UserDataQueue::clear()
{
    m_channels.clear();
    ++m_generation;
}

void UserDataQueue::onReply(const std::string& name, bool received, const std::string& body)
{
    Channel& channel = m_channels[name];
    // Drops a reply that comes while nothing is in flight, such as a second answer to a request
    // already waiting for its retry.
    if (!channel.inFlight || channel.requests.empty())
        return;
    // The handler may make new requests of the channel: they queue behind
    // this one, which counts as on its way until the handler is done.
    Request request = channel.requests.front();
    // A handler decides even when no reply came, so it can end a failed request by returning true;
    // without one, any received reply ends it.
    const bool done = request.handle ? request.handle(received ? &body : nullptr) : received;
    channel.inFlight = false;
    if (done) {
        next(channel, name);
        return;
    }
    if (channel.attempts >= kMaxAttempts) {
        APPLOG(applog::LOG_LEVEL_ERROR, "user-data request %s given up after %d attempts", request.name.c_str(),
               channel.attempts);
        if (request.giveUp)
            request.giveUp();
        next(channel, name);
        return;
    }
    const float wait = channel.delay.next();
    APPLOG(applog::LOG_LEVEL_INFO, "user-data request %s failed, again in %.0f s", request.name.c_str(),
           double(wait));
    // A point on the queue's own clock: a wait of 2 s set at clock 10 is due at 12.
    channel.retryAt = m_clock + wait;
}

void UserDataQueue::next(Channel& channel, const std::string& name)
{
    channel.requests.pop_front();
    channel.attempts = 0;
    channel.delay.reset();
    channel.retryAt = -1;
    if (!channel.requests.empty())
        sendFirst(name);
}

void UserDataQueue::update(float seconds)
{
    m_clock += seconds;
    // Names are gathered first because sending can run handlers that change m_channels. Should one
    // clear the queue, the lookup below makes an empty channel and sendFirst() returns.
    std::vector<std::string> due;
    for (const auto& [name, channel] : m_channels) {
        if (channel.retryAt >= 0 && m_clock >= channel.retryAt)
            due.push_back(name);
    }
    // A retry may answer at once (no link): its handler may show something.
    if (!due.empty())
        engine::ChangeMark::mark();
    for (const std::string& name : due) {
        m_channels[name].retryAt = -1;
        sendFirst(name);
    }
}

float UserDataQueue::secondsUntilRetry() const
{
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& entry : m_channels) {
        // An overdue retry counts as 0 seconds; channels that are idle or in flight have a
        // negative retryAt and are left out.
        if (entry.second.retryAt >= 0)
            soonest = std::min(soonest, std::max(0.0, entry.second.retryAt - m_clock));
    }
    return float(soonest);
}

size_t UserDataQueue::pending(const std::string& channel) const
{
    auto found = m_channels.find(channel);
    return found == m_channels.end() ? 0 : found->second.requests.size();
}
