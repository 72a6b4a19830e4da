#pragma once

namespace os {

// Whether the computer can reach a network beyond itself: a network
// interface other than loopback is up and running with an IPv4 or IPv6
// address.
bool isConnectedToInternet();

}  // namespace os
