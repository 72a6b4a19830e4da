#pragma once

#include "netcore/socket_base.h"

namespace sockfw::tcp {

// The accepted side of a link: it begins at once and never reconnects.
class server_socket_base : public socket_base {
public:
    using socket_base::socket_base;

    const char* typeName() const override { return "TCP (server endpoint)"; }
    int typeId() const override { return 2; }

protected:
    bool startLink() override;
    const char* linkHead() const override { return "server link:"; }
    bool onPeerSilent() override;
    void onRecvError(const asio::error_code& error) override;
    void onUnpackError() override;
    void onShutdownError() override { forceShutdown(); }
};

}  // namespace sockfw::tcp
