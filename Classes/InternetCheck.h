#pragma once

// Whether the computer is connected to a network beyond itself: an interface
// other than the loopback is up and has an address. True when the system
// cannot tell.
bool IsConnectedToInternet();
