#pragma once

#include <atomic>

namespace network {

// The floater's reference-counted base of requests, responses and response
// targets. A new object has a count of 1; releasing the last reference
// destroys it. The count changes atomically, since the HTTP worker takes and
// gives back references while the main thread does too.
class HttpRef {
public:
    HttpRef() = default;
    HttpRef(const HttpRef&) = delete;
    HttpRef& operator=(const HttpRef&) = delete;

    // Adds a reference to a live object; an object whose count reached 0
    // stays at 0.
    void retain();
    // Gives a reference back; the last one destroys the object. Nothing
    // happens at a count of 0.
    void release();

    int getReferenceCount() const { return m_count.load(); }

protected:
    virtual ~HttpRef() = default;

private:
    std::atomic<int> m_count{1};
};

}  // namespace network
