#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/Opcodes.h"
#include "MainThread.h"
#include "NetFakes.h"
#include "PacketText.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "netcore/MsgPacket.h"
#include "netcore/PacketMgrBase.h"
#include "peers/GatewayPeer.h"
#include "peers/market/MarketPeer.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Link time runs this much faster than real time in these tests (the
// network core's reconnect after 3 s takes 150 ms).
inline LinkSettings fastLink()
{
    LinkSettings settings;
    settings.timeScale = 20;
    return settings;
}

inline peers::MarketPeer::Options fastPeer()
{
    peers::MarketPeer::Options options;
    options.linkSettings = fastLink();
    return options;
}

// Language texts "T<code>" for the result codes, except 22 (a key without
// text), and for 24 and 400 (keys that the filter must keep from showing).
inline void loadLoginTexts()
{
    std::vector<int> codes = {-1, 24, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 495, 500, 507};
    for (int code = 0; code <= 23; ++code) {
        if (code != 22)
            codes.push_back(code);
    }
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(uint16_t(codes.size()));
    for (int code : codes) {
        packet.writeString16("loginMsg" + std::to_string(code));
        packet.writeString16("");
        packet.writeString16("Z" + std::to_string(code));
        packet.writeString16("T" + std::to_string(code));
    }
    packet.seek(0);
    LanguageDataBase::setCurLanguage(1);
    LanguageDataBase::loadLanguage(packet, true);
}

// The log lines of the run so far, from a main logger that takes every level.
class LogCapture {
public:
    LogCapture() { applog::getLogManager()->initMainLogger(m_folder.path("log").c_str(), applog::LOG_LEVEL_TRACE); }
    ~LogCapture() { applog::getLogManager()->stopWriter(); }

    std::string text() const
    {
        std::string all;
        if (!std::filesystem::exists(m_folder.path("log")))
            return all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.path("log"))) {
            if (entry.is_regular_file())
                all += readWholeFile(entry.path().string());
        }
        return all;
    }

private:
    TempFolder m_folder;
};

// The quote dispatcher against the market peer, with the program's
// neighbours replaced by fakes. The peer knows the member "trader".
class GatewayTest : public ::testing::Test {
protected:
    static constexpr const char* kAccount = "trader";
    static constexpr const char* kPassword = "secret-pw";

    void SetUp() override
    {
        ASSERT_TRUE(m_peer.isRunning());
        m_peer.script().addMember(kAccount, kPassword);
        ConfigDataBase::setLoginUrl(m_peer.loginUrl());
        loadLoginTexts();
        // A handler an earlier case left (program paths make it on first
        // use) runs its frames on the scheduler of the director it was made
        // under; once that director has been replaced nothing would ever
        // read its link. Its destruction also empties the pool, which an
        // earlier case's peer alone would be trusted by.
        CHandleMsg::destroyInstance();
        NetClient::release();
        NetClient::init(3);
        CHandleMsg::setLinkSettings(fastLink());
        forgetUser();
        m_handler = CHandleMsg::getInstance();
        // A timer's first frame only starts its clock.
        engine::Director::getInstance()->getScheduler()->update(0);
    }

    void TearDown() override
    {
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        // The pool trusts this test's peer only.
        NetClient::release();
        engine::Director::destroyInstance();
    }

    // No account in memory or in the store; member kind.
    static void forgetUser()
    {
        UserData* user = UserData::getInstance();
        user->setForcedOut(false);
        user->resetUser();
        user->setAccount("");
        user->setPassword("");
        engine::UserDefault* store = engine::UserDefault::getInstance();
        for (const char* key : {"fast-account", "fast-password", "account", "password"})
            store->setStringForKey(key, "");
        store->setBoolForKey("Visitor_Users", false);
    }

    // Signs in as the member and waits for the gateway to accept the login.
    void signIn()
    {
        m_handler->startLogin(kAccount, kPassword);
        ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    }

    // Queues a message as the link would, for the next frame.
    void inject(const MsgPacket& message)
    {
        PacketMgrBase<MsgPacket>* queue = m_handler->getPacketMgr();
        MsgPacket* queued = queue->getFreePacket();
        queued->parseCmd16(message.data(), message.length());
        queue->pushRecvPacket(queued);
    }
    void injectStatus(uint16_t status)
    {
        MsgPacket message;
        message.resetCmd16(CMD_QUOTE_SOCKET_EVENT);
        message.writeUInt16(status);
        inject(message);
    }

    // Frames that handle what is queued and start what that schedules (an
    // action's first step only starts its clock), then `seconds` of frame
    // time at once.
    static void advance(float seconds)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        scheduler->update(0);
        scheduler->update(0);
        scheduler->update(seconds);
    }

    size_t quoteLinks() { return m_peer.quoteGateway().count(GatewayPeer::Record::Accepted); }

    // Runs frames until the peer has its n-th request of a service.
    peers::PeerRequest request(const std::string& service, size_t n = 1)
    {
        if (!runFramesUntil([&] { return m_peer.script().requests(service).size() >= n; }))
            return peers::PeerRequest();
        return m_peer.script().requests(service)[n - 1];
    }

    peers::MarketPeer m_peer{fastPeer()};
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    NetFakes m_fakes;
    CHandleMsg* m_handler = nullptr;
};
