/*
 * Judges the connection from the local list of network interfaces alone, without sending anything.
 * The list has an entry for each address, so one interface may appear several times, and the first
 * fitting entry ends the search.
 */
#include "os/InternetState.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace os {

bool isConnectedToInternet()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool connected = false;
    for (ifaddrs* entry = interfaces; entry != nullptr && !connected; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        const bool usable = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
        // An entry may have no address or one of another family, such as a packet socket's;
        // neither counts.
        const bool addressed = entry->ifa_addr != nullptr &&
                               (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        connected = usable && addressed;
    }
    freeifaddrs(interfaces);
    return connected;
}

}  // namespace os
