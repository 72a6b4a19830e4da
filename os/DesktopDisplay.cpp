#include "os/DesktopDisplay.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace os {

namespace {

Display* opened = nullptr;
// Connections whose server went away. Xlib cannot close a connection
// without its server (it would end the process), so they stay, unused, and
// reachable to the end (the list is never destroyed).
std::vector<Display*>& lost = *new std::vector<Display*>;
int trappedErrors = 0;

// Whether the server closed the connection: the socket then reads as ended.
bool serverGone(Display* display)
{
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (poll(&connection, 1, 0) <= 0)
        return false;
    if (connection.revents & (POLLHUP | POLLERR | POLLNVAL))
        return true;
    char byte;
    return recv(connection.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Whether the environment now names another display than the connection's
// (a test that starts a server of its own): that connection is set aside too.
bool namesAnotherDisplay(Display* display)
{
    const char* named = std::getenv("DISPLAY");
    return named != nullptr && std::strcmp(named, DisplayString(display)) != 0;
}

void forgetLostConnection()
{
    if (opened != nullptr && (serverGone(opened) || namesAnotherDisplay(opened))) {
        lost.push_back(opened);
        opened = nullptr;
    }
}

int countError(Display*, XErrorEvent*)
{
    ++trappedErrors;
    return 0;
}

} // namespace

Display* desktopDisplay()
{
    forgetLostConnection();
    if (opened == nullptr)
        opened = XOpenDisplay(nullptr);
    return opened;
}

Display* openedDesktopDisplay()
{
    forgetLostConnection();
    return opened;
}

XErrorTrap::XErrorTrap(Display* display)
    : display_(display)
{
    XSync(display_, False);
    trappedErrors = 0;
    previous_ = XSetErrorHandler(countError);
}

XErrorTrap::~XErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::failed()
{
    XSync(display_, False);
    return trappedErrors > 0;
}

} // namespace os
