#pragma once

#include "Classes/Common/BuiltInKeys.h"
#include "peers/market/SideChannelBody.h"

#include <string>

// The market peer's side-channel key as the program's setting while the
// object lives, as the configuration gives it to the running program (the
// program has no key of its own); the value before comes back afterwards.
class PeerSideChannelKey {
public:
    PeerSideChannelKey() { BuiltInKeys::setSideChannelKey(peers::SideChannelBody::kKey); }
    ~PeerSideChannelKey() { BuiltInKeys::setSideChannelKey(m_before); }
    PeerSideChannelKey(const PeerSideChannelKey&) = delete;
    PeerSideChannelKey& operator=(const PeerSideChannelKey&) = delete;

private:
    const std::string m_before = BuiltInKeys::sideChannelKey();
};
