#pragma once

#include "Classes/DataBase/ConfigOverride.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/QuoteSignIn.h"
#include "Classes/ShellFixture.h"
#include "Classes/WorldFakes.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/ShellServices/ProgramRestart.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/GeneralModule/SelectNode.h"
#include "Classes/UIModule/Setting/SettingPanel.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/FontAtlasCache.h"
#include "peers/market/MarketPeer.h"
#include "support/TempHome.h"

#include <string>

// The settings dialog of the world scene that the program makes, over a
// real GL window with the pack's pictures, face, skins and texts; the other
// panels of the world scene are fakes.
class SettingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadRealTables());
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        ASSERT_NO_FATAL_FAILURE(loadSheet("flags"));
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        resetProcessState();
        NetClient::init(3);
        SettingPanel::install();
    }

    void TearDown() override
    {
        // A shown popup stays in the lists of shown popups: the dialog and
        // its pickers hide at once.
        if (SettingPanel* shown = world != nullptr ? dialog() : nullptr) {
            shown->setHideAnimated(false);
            shown->hideQuietly();
        }
        WorldScene::destroyInstance();
        NetClient::release();
        resetProcessState();
        ShellTest::TearDown();
    }

    // What the dialog changes beyond its own node.
    static void resetProcessState()
    {
        SettingData::getInstance()->initItems();
        SettingData::getInstance()->setSkinReapplyPending(false);
        SkinDataBase::getInstance()->setCurSkin(0);
        LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
        engine::UserDefault::getInstance()->setIntegerForKey("winScale", 0);
        engine::UserDefault::getInstance()->setIntegerForKey("winNewScale", 0);
        ProgramRestart::cancel();
        SelectNode::setFramesShown(true);
        engine::FontAtlasCache::setAntiAliasTexParametersForAll();
        FavoritesData::getInstance()->clearLists();
        overrideConfig("showAD", "0");
        resetServerTime();
    }

    // The world scene standing with the popup layer; the dialog made and
    // its values read, hidden.
    SettingPanel* start()
    {
        MainScene* scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        world = WorldScene::getInstance();
        EXPECT_NE(world, nullptr);
        scene->addChild(world);
        scene->addChild(PopupLayer::getInstance());
        scheduler()->update(0);
        world->toggleSettingPanel(false);
        return dialog();
    }

    // The settings button pressed: the dialog hides (its animation runs to
    // its end) or shows.
    void toggle()
    {
        world->toggleSettingPanel(true);
        frames();
    }

    // A second of frames: animations started before run to their end.
    void frames()
    {
        for (int frame = 0; frame < 10; ++frame)
            scheduler()->update(0.1f);
    }

    SettingPanel* dialog() const
    {
        for (engine::Node* child : world->getChildren())
            if (auto* found = dynamic_cast<SettingPanel*>(child))
                return found;
        return nullptr;
    }

    WorldFakes later;
    WorldScene* world = nullptr;
};

// The same with a market peer.
class SettingPeerTest : public SettingTest {
protected:
    peers::MarketPeer m_peer;
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
};

// The same with a member signed in on the peer's quote gateway.
class SettingGatewayTest : public QuoteSignIn<SettingPeerTest> {};
