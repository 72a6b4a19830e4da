/*
 * Brings up the sign-in screens for a test and points their network code at a local peer that runs
 * inside the fixture. SetUp writes the peer's addresses into a configuration stream, loads it,
 * starts the network client, registers one member and only then installs the waiting view and the
 * login panel. Tests then drive the screens, let frames pass with advance and read the result from
 * toasts or from the peer's request log. TearDown removes the views before it shuts the connection
 * and the client down. Account data lives in singletons and in the stored defaults, so it is wiped
 * at both ends.
 */
#pragma once

// The sign-in screens in the running main scene over a real GL window, with
// the pack's pictures, face, skins and texts, against the market peer: the
// sign-in service, the gateways and the user centre all point at it.

#include "Classes/UIModule/ChartWindow/ChartFixture.h"
#include "QrCodeAddresses.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/GatewayFixture.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/LoginPanel.h"
#include "Classes/UIModule/Login/LoginView.h"
#include "Classes/UIModule/Login/QRCodeView.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "engine/core/FileUtils.h"
#include "engine/core/PoolManager.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Label.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/UserCenterService.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <string>

class SignInTest : public ChartTest {
protected:
    static constexpr const char* kMember = "13800138000";
    static constexpr const char* kPassword = "demo1234";

    void SetUp() override
    {
        ChartTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        ASSERT_NO_FATAL_FAILURE(loadPackImage(LoginPanel::kBackgroundFile));
        // Files written through the engine's writable path go to this test's own folder.
        engine::FileUtils::getInstance()->setWritablePath(m_writable.path());
        CCmdPacket config;
        config.initEmpty();
        // The number of key and value pairs that follow: the user centre's here and two from
        // writeQrCodeAddresses. It must be raised along with any pair added.
        config.writeUInt16(3);
        config.writeString16(UserCenterNet::kUserCenterKey);
        config.writeString16(m_peer.webAddress("/usercenter"));
        writeQrCodeAddresses(config, m_peer);
        // Writing left the position at the end; loadConfig has to read from the count on.
        config.seek(0);
        ASSERT_TRUE(ConfigDataBase::loadConfig(config));
        ConfigDataBase::setLoginUrl(m_peer.loginUrl());
        NetClient::init(3);
        CHandleMsg::setLinkSettings(fastLink());
        m_peer.script().addMember(kMember, kPassword);
        // Done before the login panel is installed, so the panel cannot start from an account of
        // an earlier test.
        forgetAccounts();
        WaitingView::install();
        LoginPanel::install();
    }

    void TearDown() override
    {
        LoginPanel::close();
        LoginView::destroyInstance();
        if (QRCodeView::exists())
            QRCodeView::getInstance()->removeFromParent();
        MessageBoxExW::getInstance()->closeMessage();
        if (WaitingView::exists())
            WaitingView::getInstance()->hideLoading();
        // The hooks to the login and loading views are cut before the message handler shuts down,
        // so that the shutdown finds no view to call through them.
        WorldNeighbours::setLogin(nullptr);
        NetNeighbours::setLoading(nullptr);
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        NetClient::release();
        forgetAccounts();
        ChartTest::TearDown();
    }

    static void forgetAccounts()
    {
        // The values in memory and the stored ones are both emptied. The recent accounts are
        // loaded last, from the emptied keys; loaded earlier, they could bring old names back.
        UserData* user = UserData::getInstance();
        user->resetUser();
        user->setAccount("");
        user->setPassword("");
        user->setLoginSid("");
        user->setPendingText("");
        user->setLoginType(0);
        user->setVisitorLimit(0);
        engine::UserDefault* store = engine::UserDefault::getInstance();
        for (const char* key : {"fast-account", "fast-password", "account", "password", "RECENT_ACCOUNT"})
            store->setStringForKey(key, "");
        store->setBoolForKey("Visitor_Users", false);
        user->loadRecentAccounts();
    }

    // The text of the toast shown last; empty for none.
    static std::string toast()
    {
        FrameLabel* shown = MessageBoxExW::getInstance()->getCurrentToast();
        return shown != nullptr ? shown->getLabel()->getString() : std::string();
    }
    static std::string text(const char* key) { return LanguageDataBase::getText(key); }

    // Every request sent so far has been answered.
    void settle() { drainRequests(m_peer.webAddress("/ver3000/win32ver.file")); }
    // Counts what the peer has logged under a service name, such as "quote/40011".
    size_t requests(const std::string& service) { return m_peer.script().requests(service).size(); }

    // Time passes as in advance, then the frame ends: what was autoreleased
    // and is kept by nothing goes.
    void advance(float seconds)
    {
        ChartTest::advance(seconds);
        // Comes after the frame, so a node removed during it is destroyed before the test looks
        // again. Tests call advance(0) for this effect alone.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Asks for the instance only when one exists, so the query has no side effect on the view.
    static bool loading() { return WaitingView::exists() && WaitingView::getInstance()->isLoading(); }

    // Must stay above m_trustPeer: members are built in the order of declaration, and the variable
    // takes its value from the peer's certificate file. Both are ready before SetUp starts the
    // network client.
    peers::MarketPeer m_peer{fastPeer()};
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    TempFolder m_writable;
};
