/*
 * Passes the question about the network on to the system layer.
 */
#include "Classes/InternetCheck.h"

#include "os/SystemFacts.h"

bool IsConnectedToInternet()
{
    return os::connectedToNetwork();
}
