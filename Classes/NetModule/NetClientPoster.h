#pragma once

#include "Classes/NetModule/UserDataPoster.h"

// The user-data requests over the program's HTTP client pool (NetClient), to
// the user-data service's address ("loginUserDataUrl") and the request's name.
class NetClientPoster : public UserDataPoster {
public:
    void post(const std::string& name, const std::string& body, const std::string& tag,
              const Reply& reply) override;
};
