/*
 * Ends an accepted link through forceShutdown when the peer falls silent, a read fails or the
 * framing is bad.
 */
#include "netcore/server_socket_base.h"

#include "netcore/unified_out.h"

namespace sockfw::tcp {

bool server_socket_base::startLink()
{
    beginTransfer();
    return true;
}

bool server_socket_base::onPeerSilent()
{
    showInfo(linkHead(), "broke unexpectedly.");
    forceShutdown();
    return false;
}

void server_socket_base::onRecvError(const asio::error_code& error)
{
    showError(linkHead(), error);
    // Set first, because forceShutdown keeps a broken status instead of replacing it.
    m_status = link_status::broken;
    forceShutdown();
}

void server_socket_base::onUnpackError()
{
    unified_out::error_out("can not unpack msg.");
    forceShutdown();
}

}  // namespace sockfw::tcp
