#pragma once

// A fixture (Base: one with a market peer m_peer, a start() that stands the
// world scene up and framesUntil) with a member of the peer signing in on
// its quote gateway, whose links run twenty times faster than the
// program's; the gateway's client and the signed-in user go at the end.

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "netcore/LinkSettings.h"

#include <gtest/gtest.h>

template <class Base>
class QuoteSignIn : public Base {
protected:
    static constexpr const char* kAccount = "trader";
    static constexpr const char* kPassword = "secret-pw";

    void SetUp() override
    {
        Base::SetUp();
        this->m_peer.script().addMember(kAccount, kPassword);
        ConfigDataBase::setLoginUrl(this->m_peer.loginUrl());
        LinkSettings fast;
        fast.timeScale = 20;
        CHandleMsg::setLinkSettings(fast);
    }

    void TearDown() override
    {
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        // The member signed in leaves with the case.
        UserData::getInstance()->resetUser();
        Base::TearDown();
    }

    // What start() gives, once the member is signed in.
    auto signIn()
    {
        auto started = this->start();
        CHandleMsg::getInstance()->startLogin(kAccount, kPassword);
        EXPECT_TRUE(this->framesUntil([] { return CHandleMsg::getInstance()->isSignedIn(); }));
        return started;
    }
};
