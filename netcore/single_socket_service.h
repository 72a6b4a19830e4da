#pragma once

#include "netcore/service_pump.h"

namespace sockfw {

// A link run as the one service of its pump: starting the pump starts the
// link, stopping the pump ends it for good.
template <typename Socket>
class single_socket_service : public service_pump::i_service, public Socket {
public:
    single_socket_service(service_pump& pump, const LinkSettings& settings) : Socket(pump.context(), settings) {}

    bool init() override { return this->start(); }
    void finalize() override { this->finalizeLink(); }
};

}  // namespace sockfw
