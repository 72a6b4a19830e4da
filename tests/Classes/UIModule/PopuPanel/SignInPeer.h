#pragma once

// The market peer with one member, the sign-in pointed at it; started and
// stopped by the fixture that holds it, inside its window's life.

#include "Classes/NetModule/GatewayFixture.h"

class SignInPeer {
public:
    static constexpr const char* kAccount = "trader";
    static constexpr const char* kPassword = "secret-pw";

    void start()
    {
        ASSERT_TRUE(peer.isRunning());
        peer.script().addMember(kAccount, kPassword);
        ConfigDataBase::setLoginUrl(peer.loginUrl());
        NetClient::init(3);
        CHandleMsg::setLinkSettings(fastLink());
    }
    void stop()
    {
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        NetClient::release();
    }

    peers::MarketPeer peer{fastPeer()};
    ScopedEnv trustPeer{NetClient::kCaFileVariable, peer.caFile().c_str()};
};
