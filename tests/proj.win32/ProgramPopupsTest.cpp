// The program's popup factory: the popup layer's pickers of a chart pane are
// made by the parts that build them and open for the pane.

#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/PopupLayer.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorScrollView.h"
#include "Classes/UIModule/ChartWindow/Indicator/SelectIndicatorPanel.h"
#include "Classes/UIModule/ChartWindow/SelectChartTypePanel.h"
#include "Classes/UIModule/ChartWindow/SelectDrawingToolPanel.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"
#include "Classes/DataBase/ConfigOverride.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/ChartWindow/ChartPopuMenu.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "Classes/UIModule/Login/ContractInformationPanel.h"
#include "Classes/UIModule/Login/NewsPopPanel.h"
#include "Classes/UIModule/Login/RankingPanel.h"
#include "Classes/UIModule/Login/RankingScrollView.h"
#include "Classes/UIModule/Login/RankingStore.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/UIModule/Login/UserNewsScrollView.h"
#include "Classes/UIModule/Login/UserNewsView.h"
#include "engine/core/FileUtils.h"
#include "engine/core/PoolManager.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/MarketScript.h"
#include "proj.win32/ProgramPopups.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

class ProgramPopupsTest : public ChartTest {
protected:
    // ChartTest::SetUp comes first because the scene and the gold pane come from it. The factory
    // is installed before a case asks the layer for a popup.
    void SetUp() override
    {
        ChartTest::SetUp();
        ProgramPopups::install();
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        pane = goldPane();
    }

    // Undoes the set-up in reverse: popups and news go while the layer still stands, then the
    // factory's slot is emptied, and the chart fixture ends last.
    void TearDown() override
    {
        if (NewsPopPanel* bulletin = NewsPopPanel::getCurrent())
            bulletin->hidePanel();
        // The news manager is one shared instance, so items and shown marks left here would carry
        // over into the next case.
        UserNewsManager::getInstance()->clearAll();
        UserNewsManager::getInstance()->forgetShown();
        ShellNeighbours::setPopups(nullptr);
        ChartTest::TearDown();
    }

    // The shown popup of the class among the layer's children.
    template <class Popup>
    Popup* shown() const
    {
        // A popup that is kept but hidden is passed over, so null means either that none was made
        // or that it is not visible. With several visible ones the first in child order wins.
        for (engine::Node* child : layer->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child); popup != nullptr && popup->isVisible())
                return popup;
        return nullptr;
    }

    // Both are borrowed and set anew by SetUp; the fixture deletes neither.
    PopupLayer* layer = nullptr;
    ChartWindow* pane = nullptr;
};

TEST_F(ProgramPopupsTest, TheDrawingToolPickerOpensForThePaneAtTheLayersSize)
{
    // The first argument chooses the picker: in these cases 1 is the chart type, 2 the drawing
    // tools, 3 the indicators and 4 the period.
    layer->showSelectPanel(2, pane, engine::Vec2(100, 100));
    auto* picker = shown<SelectDrawingToolPanel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getTarget(), pane);
    EXPECT_EQ(picker->getContentSize(), engine::Size(380, 330));
    picker->hidePanel();

    // Made once: the second opening shows the same picker.
    layer->showSelectPanel(2, pane, engine::Vec2(100, 100));
    // The picker was hidden in between, so finding the same pointer proves both that it was shown
    // again and that no second one took its place.
    EXPECT_EQ(shown<SelectDrawingToolPanel>(), picker);
}

TEST_F(ProgramPopupsTest, TheIndicatorPickerOpensWithThePanesIndicators)
{
    pane->addIndicator(3, {}, 0);
    layer->showSelectPanel(3, pane, engine::Vec2(100, 100));
    auto* picker = shown<SelectIndicatorPanel>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getWindow(), pane);
    EXPECT_EQ(picker->getContentSize(), engine::Size(460, 430));
    // The one row is the indicator added to the pane before the picker opened.
    EXPECT_EQ(picker->getChartIndicatorList()->getItems().size(), 1u);
}

TEST_F(ProgramPopupsTest, TheChartTypeAndPeriodPickersOpenForThePaneAtTheLayersSize)
{
    pane->setChartType(2);
    layer->showSelectPanel(1, pane, engine::Vec2(100, 100));
    auto* types = shown<SelectChartTypePanel>();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->getTarget(), pane);
    EXPECT_EQ(types->getContentSize(), engine::Size(420, 230));
    // The button's index is not the type's number: type 2 is expected to lock button 3.
    EXPECT_TRUE(types->getChoiceButton(3)->isHoverLocked()) << "the pane's type";
    types->hidePanel();

    layer->showSelectPanel(4, pane, engine::Vec2(100, 100));
    auto* periods = shown<SelectTimePanel>();
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->getTarget(), pane);
    EXPECT_EQ(periods->getContentSize(), engine::Size(300, 280));
}

TEST_F(ProgramPopupsTest, AWaitingBulletinPopsUpUnlessTheBulletinViewShows)
{
    UserNewsManager* news = UserNewsManager::getInstance();
    // Starts from an empty list, so that the row count below comes from n1 alone.
    news->clearAll();
    news->addNews("n1", "Desk", "text", "title", 100, 0, 1, 1);
    layer->refreshUserNews();
    NewsPopPanel* bulletin = NewsPopPanel::getCurrent();
    ASSERT_NE(bulletin, nullptr);
    EXPECT_EQ(bulletin->getParent(), layer);
    EXPECT_EQ(bulletin->getNewsId(), "n1");
    // n1's bulletin is put away first, so a current bulletin at the end of the case could only be
    // n2's.
    bulletin->hidePanel();

    layer->showUserNewsView();
    auto* view = shown<UserNewsView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getList()->rowCount(), 1);
    news->addNews("n2", "Desk", "text", "title", 200, 0, 1, 1);
    layer->refreshUserNews();
    EXPECT_EQ(NewsPopPanel::getCurrent(), nullptr);
    // n2 is not held back until the view closes: the refresh takes it out of the popup count
    // without showing it.
    EXPECT_EQ(news->getPopupCount(), 0);
}

TEST_F(ProgramPopupsTest, TheBulletinViewKeepsItsOwnSizeInTheRoomTheLayerGives)
{
    const float s = Quorvan::UIScale;
    layer->onWindowResized(1600, 1000);
    layer->showUserNewsView();
    auto* view = shown<UserNewsView>();
    ASSERT_NE(view, nullptr);
    // The size follows the interface scale and not the window: at a scale of 1.5 it would be 690
    // by 750.
    EXPECT_EQ(view->getContentSize(), engine::Size(460 * s, 500 * s));
    layer->onWindowResized(1500, 900);
    EXPECT_EQ(view->getContentSize(), engine::Size(460 * s, 500 * s));
    view->hidePanel();
}

TEST_F(ProgramPopupsTest, AMemberOpensTheRankingOnceAtATimeAndAVisitorNever)
{
    UserData* user = UserData::getInstance();
    // The user data is shared between cases, so the login type is kept here and put back at the
    // end.
    const uint8_t loginType = user->getLoginType();
    RankingStore::getInstance()->clear();
    RankingRecord first;
    first.texts = {"1", "li", "0.5", "0.25", "10.00"};
    RankingStore::getInstance()->setRankingList("1", first, 'a', false);

    // Login type 1 is the visitor, who gets no panel at all; type 0 below is the member.
    user->setLoginType(1);
    layer->showRankingPanel();
    EXPECT_FALSE(RankingPanel::exists());

    user->setLoginType(0);
    layer->showRankingPanel();
    RankingPanel* ranking = shown<RankingPanel>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(RankingPanel::getCurrent(), ranking);
    EXPECT_EQ(ranking->getList()->rowCount(), 1);
    layer->showRankingPanel();
    EXPECT_EQ(shown<RankingPanel>(), ranking);
    // Hidden, it leaves the layer on the next frame and goes at its end.
    ranking->hidePanel();
    advance(0);
    // The panel is off the layer but not yet destroyed, so its pointer may still be read here, but
    // no longer once the pool is cleared.
    EXPECT_EQ(ranking->getParent(), nullptr);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_FALSE(RankingPanel::exists());
    RankingStore::getInstance()->clear();
    user->setLoginType(loginType);
}

// The program's popups with the contract service of the market peer.
class ProgramContractTest : public ProgramPopupsTest {
protected:
    // The writable folder and the peer's contract address are in place before the network client
    // starts. The peer and its certificate variable are members, so they are ready before this
    // runs.
    void SetUp() override
    {
        ProgramPopupsTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        engine::FileUtils::getInstance()->setWritablePath(m_writable.path());
        // For the gold pane the two places are filled with GOODS and XAUUSD, in that order.
        ASSERT_TRUE(overrideConfig("contractUrl", m_peer.webAddress("/contract/%s/%s")));
        NetClient::init(3);
    }

    // Requests under way are finished first, while the client and the layer still exist. The
    // contract panel may be null when a case failed before opening it.
    void TearDown() override
    {
        settle();
        if (PopuPanelBase* contract = layer->getContractInfoPanel())
            contract->hidePanel();
        NetClient::release();
        ProgramPopupsTest::TearDown();
    }

    // Lets the requests under way finish, then runs one frame of no length. Cases call it before
    // they read what an answer brought or count the peer's requests.
    void settle()
    {
        drainRequests(m_peer.webAddress("/ver3000/win32ver.file"));
        advance(0);
    }

    // The chart menu's contract item, for the pane.
    void pickContractItem()
    {
        // Drives the menu without pointer events: it is shown for the pane, the item is looked up
        // by name and its handler called directly. A failed assertion leaves only this helper, so
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ChartPopuMenu* menu = ChartPopuMenu::create(engine::Size(200, 36));
        ASSERT_NE(menu, nullptr);
        layer->addChild(menu);
        menu->showForWindow(pane, engine::Vec2(100, 100));
        PopuMenuItem* item = menu->findItem("contractInformation");
        ASSERT_NE(item, nullptr);
        menu->onMenuItem(item);
        menu->hideMenu(false);
        // Each pick makes a menu of its own, so this one leaves the layer before the next.
        menu->removeFromParent();
    }

    peers::MarketPeer m_peer;
    // Must stay declared after the peer, whose certificate file it reads while being constructed.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    TempFolder m_writable;
};

TEST_F(ProgramContractTest, TheChartMenusContractItemShowsTheDetailsTheSecondTimeFromTheCache)
{
    ASSERT_NO_FATAL_FAILURE(pickContractItem());
    settle();
    auto* contract = dynamic_cast<ContractInformationPanel*>(layer->getContractInfoPanel());
    ASSERT_NE(contract, nullptr);
    EXPECT_TRUE(contract->isVisible());
    ASSERT_FALSE(contract->getRows().empty());
    // The row shows the code before the market part, the reverse of the order in the request
    // checked below.
    EXPECT_EQ(contract->getRows()[1].value, "XAUUSD.GOODS");
    const std::vector<peers::PeerRequest> asked = m_peer.script().requests("contract");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, "GOODS/XAUUSD");

    contract->hidePanel();
    ASSERT_NO_FATAL_FAILURE(pickContractItem());
    // No settle comes between the second pick and these checks, so the details must be there
    // without waiting for an answer.
    EXPECT_TRUE(contract->isVisible());
    EXPECT_EQ(contract->getRows()[1].value, "XAUUSD.GOODS");
    settle();
    // The settle before this gives a needless second request time to reach the peer, where it
    // would raise the count to 2.
    EXPECT_EQ(m_peer.script().requests("contract").size(), 1u);
}

}  // namespace
