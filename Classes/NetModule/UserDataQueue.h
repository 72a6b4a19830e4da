#pragma once

#include "Classes/NetModule/RetryDelay.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>

class UserDataPoster;

// The user-data requests on their way. Requests of one channel (one list kind,
// the settings, one chart's drawings) reach the service one after the other,
// in the order made, so that a later change never arrives before an earlier
// one. A request that fails is sent again after a wait that doubles from
// kFirstWait up to kMaxWait, at most kMaxAttempts times in all; then it is
// given up and the channel goes on. A newer request may replace waiting ones
// of its channel (see Request). Time moves on with update(); main thread only.
class UserDataQueue {
public:
    static constexpr int kMaxAttempts = 5;
    static constexpr float kFirstWait = 2.0f;
    static constexpr float kMaxWait = 30.0f;

    struct Request {
        std::string channel;
        // A request with a key replaces a waiting one of the same key in
        // its channel; an empty key replaces nothing.
        std::string key;
        // Replaces every waiting request of its channel (a whole list).
        bool wholeChannel = false;
        std::string name;
        std::string body;
        std::string tag;
        // Builds the body again for a retry (a change set that grew since);
        // an empty body then means nothing is left to send.
        std::function<std::string()> rebuild;
        // Reads the reply (null when none came): true when the request is
        // done with, false to send it again later.
        std::function<bool(const std::string* reply)> handle;
        // The last attempt failed.
        std::function<void()> giveUp;
    };

    explicit UserDataQueue(UserDataPoster* poster = nullptr) : m_poster(poster) {}
    void setPoster(UserDataPoster* poster) { m_poster = poster; }

    void submit(Request request);
    // Moves the clock on and sends the retries that are due.
    void update(float seconds);
    // Seconds until the next retry is due; infinity while none waits.
    float secondsUntilRetry() const;
    // Requests of the channel not yet done with (the one on its way included).
    size_t pending(const std::string& channel) const;
    // Drops every request, also those on their way, whose replies are then
    // ignored: a fresh start.
    void clear();

private:
    struct Channel {
        std::deque<Request> requests;
        bool inFlight = false;
        // Attempts of the first request so far, and the waits between them.
        int attempts = 0;
        RetryDelay delay{kFirstWait, kMaxWait};
        // When its retry is due; negative while none waits.
        double retryAt = -1;
    };

    void sendFirst(const std::string& name);
    void onReply(const std::string& name, bool received, const std::string& body);
    // The first request is done with: the next one goes.
    void next(Channel& channel, const std::string& name);

    UserDataPoster* m_poster;
    std::map<std::string, Channel> m_channels;
    double m_clock = 0;
    // Counts the clears: a reply to a request sent before the last one is
    // ignored.
    unsigned m_generation = 0;
};
