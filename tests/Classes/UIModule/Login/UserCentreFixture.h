#pragma once

// The user centre's popups in the running main scene against the market
// peer: the information store takes the gateway's profile messages and the
// user centre's replies, as the program wires it; the binding request goes to
// the peer's user-data service.

#include "SignInFixture.h"

#include "Classes/NetModule/UserMessageViews.h"
#include "Classes/NetModule/UserMessages.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/Login/BindAccountPanel.h"
#include "Classes/UIModule/Login/InformationManager.h"
#include "Classes/UIModule/Login/InformationPanel.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/PopupLayer.h"
#include "Classes/WorldScene.h"
#include "netcore/MsgPacket.h"
#include "peers/market/ProfileService.h"

#include <string>
#include <vector>

// The program's wiring of the information part and the bulletin store; the
// pop-up is not shown here.
class InformationViews : public UserMessageViews {
public:
    void storeUserNews(const UserNewsItem& item) override
    {
        UserNewsManager::getInstance()->addNews(item.id, item.text4, item.text3, item.text2, item.time, item.flagA,
                                                item.type, item.flagB);
    }
    void deleteUserNews(const std::string& id) override { UserNewsManager::getInstance()->removeNews(id); }
    void clearUserNews() override { UserNewsManager::getInstance()->clearAll(); }
    void sortUserNews() override { UserNewsManager::getInstance()->sortByTime(); }
    void markUserNewsRead(const std::string& id) override { UserNewsManager::getInstance()->markRead(id); }
    void refreshUserNewsPopup() override {}
    void showLoading(float) override {}
    void clearInformation() override { InformationManager::getInstance()->clear(); }
    void onSaveInfoResult(MsgPacket& message) override { InformationManager::getInstance()->onSaveInfoResult(message); }
    void updateInfoShow(MsgPacket& message) override { InformationManager::getInstance()->updateInfoShow(message); }
    void onResetPasswordComplete() override { InformationManager::onResetPasswordComplete(); }
};

class UserCentreTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        ConfigDataBase::setUserDataUrl(m_peer.webAddress("/userdata/"));
        UserMessages::getInstance()->setViews(&m_views);
        NetNeighbours::setNotices(&m_notices);
        UserCenterNet::setInformation(InformationManager::getInstance());
        InformationManager::getInstance()->clear();
        UserNewsManager::getInstance()->clearAll();
        UserNewsManager::getInstance()->forgetShown();
        BindAccountPanel::install();
        world = WorldScene::getInstance();
        scene->addChild(world);
        scene->addChild(PopupLayer::getInstance());
        advance(0);
    }

    void TearDown() override
    {
        if (InformationPanel* panel = InformationPanel::getCurrent())
            panel->removeFromParent();
        if (engine::Node* bind = world->getChildByTag(WorldScene::kBindAccountTag))
            bind->removeFromParent();
        advance(0);
        CCCursorTextField::closeAllIME();
        WorldNeighbours::bindAccount = nullptr;
        BindAccountPanel::answerAfterClose(false);
        WorldNeighbours::bindAnsweredAfterClose = nullptr;
        UserCenterNet::setInformation(nullptr);
        UserMessages::getInstance()->setViews(nullptr);
        NetNeighbours::setNotices(nullptr);
        InformationManager::getInstance()->clear();
        UserNewsManager::getInstance()->clearAll();
        UserNewsManager::getInstance()->forgetShown();
        SignInTest::TearDown();
    }

    // The member signed in, its profile (with a phone) arrived.
    void signInMember(peers::PeerProfile profile = peers::PeerProfile())
    {
        if (profile.phone.empty())
            profile.phone = kMember;
        m_peer.profiles().setProfile(kMember, profile);
        CHandleMsg::getInstance()->startLogin(kMember, kPassword);
        ASSERT_TRUE(framesUntil([] { return CHandleMsg::getInstance()->isSignedIn(); }));
        ASSERT_TRUE(framesUntil([] { return !InformationManager::getInstance()->getPhone().empty(); }));
    }

    // The popup in the scene, shown.
    InformationPanel* openInformation()
    {
        InformationPanel* panel = InformationPanel::create(engine::Color3B(30, 30, 30));
        if (panel == nullptr)
            return nullptr;
        scene->addChild(panel, 100);
        panel->showPanel();
        advance(0);
        return panel;
    }

    static void press(PanelButton* button) { button->clickCallback(button); }
    // A key typed into the field: "\t" for Tab, "\n" for Enter.
    static void type(CCCursorTextField* field, const char* key) { field->insertText(key, 1); }

    // The last toast of the message layer; empty for none.
    std::string lastToast() const { return m_notices.toasts.empty() ? "" : m_notices.toasts.back().text; }

    InformationViews m_views;
    FakeNotices m_notices;
};
