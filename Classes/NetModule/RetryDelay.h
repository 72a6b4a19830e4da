#pragma once

// The waits of a repeated attempt (a reconnect, a sign-in again): the first
// wait, then twice the previous one, never more than the cap, until a success
// resets it.
class RetryDelay {
public:
    RetryDelay(float first, float cap) : m_first(first), m_cap(cap) {}

    // The wait before the next attempt, in seconds.
    float next();
    void reset() { m_next = 0; }

private:
    float m_first;
    float m_cap;
    float m_next = 0;
};
