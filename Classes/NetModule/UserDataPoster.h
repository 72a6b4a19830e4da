#pragma once

#include <functional>
#include <string>

// The way the user-data requests reach the user-data service: a POST of the
// body to the service's address followed by the request's name. The reply
// comes on the main thread: received false when no reply came (no answer,
// an HTTP error or an empty body), else its body.
class UserDataPoster {
public:
    using Reply = std::function<void(bool received, const std::string& body)>;

    virtual ~UserDataPoster() = default;
    virtual void post(const std::string& name, const std::string& body, const std::string& tag,
                      const Reply& reply) = 0;
};
