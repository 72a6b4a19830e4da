#pragma once

// A member of the market peer signing in on its quote gateway, whose links
// run twenty times faster than the program's: set up with the peer, signed
// in once the scene stands, and the gateway's client gone at the end.

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "netcore/LinkSettings.h"
#include "peers/market/MarketPeer.h"

struct QuoteSignIn {
    static constexpr const char* kAccount = "trader";
    static constexpr const char* kPassword = "secret-pw";

    static void setUp(peers::MarketPeer& peer)
    {
        peer.script().addMember(kAccount, kPassword);
        ConfigDataBase::setLoginUrl(peer.loginUrl());
        LinkSettings fast;
        fast.timeScale = 20;
        CHandleMsg::setLinkSettings(fast);
    }

    static void start() { CHandleMsg::getInstance()->startLogin(kAccount, kPassword); }
    static bool isSignedIn() { return CHandleMsg::getInstance()->isSignedIn(); }

    static void tearDown()
    {
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
    }
};
