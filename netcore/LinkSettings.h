#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// What a client link and its gateway must agree on, and the pace of the
// link's clock. The salt is a secret: it is never logged.
class LinkSettings {
public:
    static const char* const kDefaultLoginSalt;
    static constexpr int16_t kDefaultLoginAcceptCode = 1;

    // Mixed into the login digest by both sides (32 printable characters).
    std::string loginSalt = kDefaultLoginSalt;
    // Second field of the gateway's login reply when the digest matched.
    int16_t loginAcceptCode = kDefaultLoginAcceptCode;
    // Link time runs this many times faster than real time: every interval of
    // a link (connection checks, reconnects, idle frames, silence) shrinks by
    // this factor. Programs keep 1; tests raise it so that the rules measured
    // in seconds play out in milliseconds.
    double timeScale = 1.0;

    // The link clock in milliseconds (monotonic, scaled).
    int64_t nowMs() const;
    // How long an interval of link time lasts in real time.
    std::chrono::microseconds realDuration(int64_t linkMs) const;
};
