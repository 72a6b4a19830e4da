/*
 * Runs chart panes against a market peer started by the test, and checks both what the peer
 * receives and what its replies do to the panes. The fixture points the configuration at the peer,
 * signs in over the quote link and registers the chart manager for the replies. A case then acts
 * on its panes, runs frames until the awaited state is reached, and compares. Subscriptions are
 * judged by the bodies of the K-line moves in order of arrival. That nothing was sent is shown by
 * the next move taking its place in that list, or by running extra frames before comparing.
 */
#include "ChartFixture.h"

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/QuoteMessages.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/NetModule/UserServices.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/SuperimCharWindow.h"
#include "Classes/UIModule/ChartWindow/SelectLayoutInfoPanel.h"
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "Classes/NetModule/GatewayFixture.h"
#include "peers/market/UserDataService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {


// Panes whose requests reach the market peer over a signed-in quote link
// and its web side; the manager hands the replies back to them.
class ChartPeerTest : public ChartTest {
protected:
    // The account and all addresses are in place before startLogin, which needs them. Sign-in
    // finishes only while frames run, so SetUp waits for it, and each case begins with a working
    // link.
    void SetUp() override
    {
        ChartTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        engine::FileUtils::getInstance()->setWritablePath(m_writable.path());
        m_peer.script().addMember(kAccount, kPassword);
        ConfigDataBase::setLoginUrl(m_peer.loginUrl());
        ConfigDataBase::setUserDataUrl(m_peer.webAddress(peers::UserDataService::kPath));
        // Sets the base address of the user setting files through the same configuration text the
        // program reads. The drawing-file request checked further down carries this /userSetting/
        // path.
        ASSERT_TRUE(ConfigDataBase::applyExconfig(
            *streamOf(databaseOf(XcKind::Config, "settingUrl = " + m_peer.webAddress("/userSetting/") + "\n"))));
        NetClient::init(3);
        registerUserServices();
        CHandleMsg::setLinkSettings(fastLink());
        QuoteNeighbours::setCharts(ChartWindowManager::getInstance());
        CHandleMsg* handler = CHandleMsg::getInstance();
        handler->startLogin(kAccount, kPassword);
        ASSERT_TRUE(framesUntil([&] { return handler->isSignedIn(); }));
    }

    // Takes the set-up down in reverse: the route from replies to the manager is cut first, then
    // the link is shut down and its instance destroyed, and only after that does the base fixture
    // clean up.
    void TearDown() override
    {
        QuoteNeighbours::setCharts(nullptr);
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        // A drawing request still on its way goes with the request pool: its
        // channel would wait for its reply in every later case.
        UserDataNet::getInstance()->dropRequests();
        ChartTest::TearDown();
    }

    // The bodies of the K-line moves that reached the peer so far.
    std::vector<std::string> moves()
    {
        // The list is rebuilt from the peer's record at each call, so it can grow between two
        // calls while frames run. Cases therefore wait with movesReach before they index into it.
        std::vector<std::string> bodies;
        for (const peers::PeerRequest& request : m_peer.script().requests("quote/" + std::to_string(CMD_CHANGE_KLINE)))
            bodies.push_back(request.body);
        return bodies;
    }

    // Builds the body expected for one move. An empty code with period 0 means no subscription on
    // that side: move("", 0, kGold, 1) starts one, and move(kEuro, 1, "", 0) ends one.
    static std::string move(const std::string& oldCode, uint16_t oldPeriod, const std::string& newCode,
                            uint16_t newPeriod)
    {
        MsgPacket message;
        // The quote interval is part of the message, so it is read from the current settings; a
        // fixed number would break the comparison as soon as the setting differed.
        QuoteMessages::writeChangeKLine(message, uint32_t(SettingData::getInstance()->quoteInterval.get()), oldCode,
                                        oldPeriod, newCode, newPeriod);
        // The first two bytes of the written packet are not part of the body the peer records, so
        // they are cut off before comparing.
        return bytesOf(message).substr(2);
    }

    // Frames until the peer has the n-th K-line move (n counts from 1).
    bool movesReach(size_t n)
    {
        // True as soon as at least n moves have arrived, so it does not rule out more. Cases that
        // must exclude an extra move compare the whole list afterwards.
        return framesUntil([&] { return moves().size() >= n; });
    }

    static constexpr const char* kAccount = "trader";
    static constexpr const char* kPassword = "secret-pw";
    // Declared before m_trustPeer, whose initialiser asks the peer for its certificate file;
    // members are built in declaration order and destroyed in reverse.
    peers::MarketPeer m_peer{fastPeer()};
    // Names the peer's certificate file in the environment variable defined by NetClient. As a
    // member it is set before SetUp runs, and so before NetClient::init.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    TempFolder m_writable;
};

TEST_F(ChartPeerTest, APaneWithoutASymbolNeverMovesASubscription)
{
    // Had either period change been sent, it would stand first in the list. The single move
    // expected goes from nothing to gold at period 7, the last period set while the pane had no
    // symbol.
    ChartWindow* pane = newPane();
    pane->setInUse(true);
    pane->setChartPeriod(5);
    pane->setChartPeriod(7);
    // A symbol afterwards is the first move the peer sees.
    pane->setStock(symbol(kGold), true);
    ASSERT_TRUE(movesReach(1));
    EXPECT_EQ(moves(), std::vector<std::string>{move("", 0, kGold, 7)});
}

TEST_F(ChartPeerTest, ASymbolChangeMovesTheSubscriptionFromTheOldCodeEvenAtTheSamePeriod)
{
    ChartWindow* pane = newPane();
    pane->setInUse(true);
    pane->setStock(symbol(kGold), true);
    pane->setStock(symbol(kEuro), true);
    ASSERT_TRUE(movesReach(2));
    // Both sides carry period 1, so the code alone has to be enough to cause a move, and the old
    // side must name gold so that its subscription ends.
    EXPECT_EQ(moves()[1], move(kGold, 1, kEuro, 1));
    // The same symbol again moves nothing.
    pane->setStock(symbol(kEuro), true);
    pane->setChartPeriod(5);
    ASSERT_TRUE(movesReach(3));
    EXPECT_EQ(moves(), (std::vector<std::string>{move("", 0, kGold, 1), move(kGold, 1, kEuro, 1),
                                                 move(kEuro, 1, kEuro, 5)}));
}

TEST_F(ChartPeerTest, APeriodChosenInThePickerMovesTheSubscriptionToItsDataPeriod)
{
    ChartWindow* pane = newPane();
    pane->setInUse(true);
    pane->setStock(symbol(kGold), true);
    ASSERT_TRUE(movesReach(1));
    // Read before the choice, because the old side of the move needs the data period the pane had
    // until then.
    const int before = pane->getDataPeriod();
    SelectTimePanel* picker = SelectTimePanel::create(SkinDataBase::getCurColor(7), engine::Size(300, 280));
    ASSERT_NE(picker, nullptr);
    scene->addChild(picker);
    picker->showFor(pane);
    // Two hours: built from hourly bars.
    picker->getChoiceButton(16)->performClick();
    ASSERT_TRUE(movesReach(2));
    // The move names data period 4, the bars loaded, while the pane itself reports 16, the period
    // shown. Several shown periods can be built from one data period, so the two must not be mixed
    // up.
    EXPECT_EQ(moves()[1], move(kGold, uint16_t(before), kGold, 4));
    EXPECT_EQ(pane->getChartPeriod(), 16);
}

TEST_F(ChartPeerTest, AForcedTemplateAtThePanesOwnPeriodStillMovesTheSubscription)
{
    ChartWindow* pane = newPane();
    pane->setInUse(true);
    pane->setStock(symbol(kGold), true);
    ChartLayoutTemplate record;
    // The record is filled from the pane itself, so applying it asks for the period the pane
    // already has.
    pane->fillLayoutTemplate(record);
    // Unforced, the same period asks for nothing; forced, it asks again.
    pane->applyLayoutTemplate(record, true, false);
    pane->applyLayoutTemplate(record, true, true);
    ASSERT_TRUE(movesReach(2));
    // Gives a wrongly sent third move time to arrive; comparing straight after movesReach(2) could
    // miss it.
    for (int frame = 0; frame < 20; ++frame)
        scheduler()->update(0.01f);
    EXPECT_EQ(moves(), (std::vector<std::string>{move("", 0, kGold, 1), move(kGold, 1, kGold, 1)}));
}

TEST_F(ChartPeerTest, ATemplateFromTheListMovesTheSubscriptionAtThePanesPeriodOnlyWithTheBoxTicked)
{
    ChartWindow* pane = newPane();
    pane->setInUse(true);
    pane->setStock(symbol(kGold), true);
    SettingData* settings = SettingData::getInstance();
    // Clears what the settings singleton may still hold, so the list shows exactly the one
    // template added next. The same call at the end keeps that template out of later cases.
    settings->clearWindowTemplates();
    ASSERT_TRUE(settings->addWindowTemplate("same period", pane, true, false));
    ASSERT_TRUE(movesReach(1));
    // Unticked comes first. If that round also moved the subscription, the list compared at the
    // end would hold three entries instead of two.
    for (bool ticked : {false, true}) {
        SelectLayoutInfoPanel* list = SelectLayoutInfoPanel::create(engine::Color3B(), engine::Size(360, 455));
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
        list->setChartWindow(pane);
        list->showPanel();
        list->setApplyPeriod(ticked);
        ASSERT_EQ(list->getList()->getItems().size(), 1u);
        list->getList()->getItems()[0]->performClick();
        for (int frame = 0; frame < 20; ++frame)
            scheduler()->update(0.01f);
    }
    ASSERT_TRUE(movesReach(2));
    EXPECT_EQ(moves(), (std::vector<std::string>{move("", 0, kGold, 1), move(kGold, 1, kGold, 1)}));
    settings->clearWindowTemplates();
}

TEST_F(ChartPeerTest, AnOldSubscriptionThatAnotherPaneStillShowsIsKept)
{
    ChartWindow* first = newPane();
    ChartWindow* second = newPane();
    first->setInUse(true);
    second->setInUse(true);
    first->setStock(symbol(kGold), true);
    second->setStock(symbol(kGold), true);
    second->setStock(symbol(kEuro), true);
    ASSERT_TRUE(movesReach(3));
    // The old side is empty although the second pane left gold: the first pane still shows it, and
    // naming it here would end the subscription that pane depends on.
    EXPECT_EQ(moves()[2], move("", 0, kEuro, 1));
}

TEST_F(ChartPeerTest, TheBarListOfTheNewSymbolFillsThePaneAndEndsTheLoadingAnimation)
{
    ChartWindow* pane = newPane();
    pane->setInUse(true);
    pane->getStore().setAllHours(true);
    pane->setStock(symbol(kGold), true);
    // Checked before any frame has run since setStock, so no reply can have been handled yet and
    // the animation must already be on.
    EXPECT_TRUE(pane->isLoadingShown());
    ASSERT_TRUE(framesUntil([&] { return pane->isKLineListReceived() && !pane->getStore().empty(); }));
    EXPECT_FALSE(pane->isLoadingShown());
    // The pane's view lays the bars out, the newest in view.
    DrawingKLine* view = pane->getKLineView();
    // Having the bars in the store is not enough: the view lays them out in a frame of its own, so
    // this is a second wait.
    ASSERT_TRUE(framesUntil([&] { return !view->getVisibleNodes().empty(); }));
    EXPECT_TRUE(view->isShowingLatestBar());
}

TEST_F(ChartPeerTest, AnOverlayLoadsItsOwnBarsAtTheHostsPeriodAndLinesThemUpWithTheHosts)
{
    ChartWindow* host = newPane();
    host->setInUse(true);
    host->getStore().setAllHours(true);
    host->setStock(symbol(kGold), true);
    host->layoutChildren(800, 500);
    ASSERT_TRUE(movesReach(1));
    host->addSuperimCharWindow(symbol(kEuro));
    ASSERT_EQ(host->getSuperimposed().size(), 1u);
    SuperimCharWindow* overlay = host->getSuperimposed().front();
    // It subscribes even though the host's period is the one it starts at.
    ASSERT_TRUE(movesReach(2));
    EXPECT_EQ(moves()[1], move("", 0, kEuro, 1));

    // Its bars come as any pane's; its last bar stands as many spacings from
    // the host's as their times are bars apart.
    auto lastBarX = [](ChartWindow* pane) {
        const KLineNode* last = pane->getStore().sortedNodes().back();
        return pane->getKLineView()->pointOfBar(float(last->index), 0).x;
    };
    auto inLine = [&] {
        if (host->getStore().empty() || overlay->getStore().empty())
            return false;
        // Period 1 has one bar per 60 seconds. If the overlay's last bar is 120 seconds later than
        // the host's, it must stand 2 spacings further right; if 60 seconds earlier, 1 spacing to
        // the left. The casts keep the difference signed for that second case.
        const int64_t barsApart = (int64_t(overlay->getStore().sortedNodes().back()->time) -
                                   int64_t(host->getStore().sortedNodes().back()->time)) /
                                  60;
        const float spacing = host->getKLineView()->getBarSpacing();
        return std::fabs(lastBarX(overlay) - lastBarX(host) - float(barsApart) * spacing) < 0.01f &&
               overlay->getKLineView()->getBarSpacing() == spacing;
    };
    ASSERT_TRUE(framesUntil([&] { return overlay->isKLineListReceived() && !host->getStore().empty(); }));
    advance(0.02f);
    // A live bar may open between two frames: the next frame lines it up.
    ASSERT_TRUE(framesUntil(inLine));
    EXPECT_FALSE(overlay->getKLineView()->getVisibleNodes().empty());

    // The host's period takes it along; removing it ends its subscription.
    host->setChartPeriod(5);
    // The change of period causes two moves, the host's and then the overlay's, so the overlay's
    // is the fourth.
    ASSERT_TRUE(movesReach(4));
    // Kept in a local because removeSuperimposed takes the overlay away from the host, and the
    // last check still needs the period.
    const uint16_t dataPeriod = uint16_t(overlay->getDataPeriod());
    EXPECT_EQ(moves()[3], move(kEuro, 1, kEuro, dataPeriod));
    host->removeSuperimposed(kEuro);
    ASSERT_TRUE(movesReach(5));
    EXPECT_EQ(moves()[4], move(kEuro, dataPeriod, "", 0));
}

TEST_F(ChartPeerTest, TheServerCopyOfTheDrawingsIsFetchedForItsPaneAndTheChangesGoUpAndAMissingOneIsSaid)
{
    // The parentheses and the plus sign make this code a test of the path encoding: the request
    // must carry them as %28, %29 and %2B.
    const std::string code = "Au(T+D).ICBCM";
    const uint64_t user = m_peer.script().findAccount(kAccount)->userId;
    m_peer.userData().setDrawings(user, code, 1, 4, {{1, "abc"}});
    ChartWindowManager* manager = ChartWindowManager::getInstance();
    WorldNeighbours::setCharts(manager);
    WorldScene* world = WorldScene::getInstance();
    scene->addChild(world);
    ChartWindow* pane = manager->addStock(symbol(code), engine::Vec2(), true, nullptr, false);
    ASSERT_NE(pane, nullptr);
    FakeDrawingTools& tools = parts->toolsOf(pane);
    ASSERT_EQ(pane->getKLineView()->getMinutesPerBar(), 1);
    // One entry: drawing id 2, then its bytes with their length.
    tools.changed = std::string("\x02\0\0\0\x0b\0\0\0", 8) + "new drawing";
    tools.changedCount = 1;
    // Taken before the reply is handled, because the upload that follows changes what the peer
    // stores and this file would then differ from the one fetched.
    const std::string serverCopy = m_peer.userData().drawingFile(user, code, 1);

    // Hands the manager the reply directly, as if the server had announced a copy. The manager
    // must then fetch the file, pass it to the pane's drawing tools and send the changes up, which
    // is why waiting for the upload covers the whole chain.
    manager->onDrawingServerReply(3, code, 1, 0, {});
    ASSERT_TRUE(framesUntil([&] { return !m_peer.script().requests("userdata/drawing-upload").empty(); }));
    ASSERT_EQ(m_peer.script().requests("drawing-file").size(), 1u);
    EXPECT_EQ(m_peer.script().requests("drawing-file")[0].body,
              "/userSetting/" + std::to_string(user) + "/drawing/Au%28T%2BD%29.ICBCM/draw1");
    ASSERT_EQ(tools.serverFiles.size(), 1u);
    EXPECT_EQ(tools.serverFiles[0], serverCopy);
    // What the pane wrote went up as its drawings.
    const std::map<uint64_t, std::string> stored = m_peer.userData().drawings(user, code, 1);
    // Drawing 1 was on the server before and drawing 2 came from the pane, so the upload must add
    // to the stored set and not replace it.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at(2), "new drawing");

    // Without a copy the pane is told so, and loads its local file.
    m_peer.script().queueAnswer("drawing-file", peers::ScriptedAnswer::withResult(0));
    manager->onDrawingServerReply(3, code, 1, 0, {});
    ASSERT_TRUE(framesUntil([&] { return tools.serverFiles.size() == 2; }));
    EXPECT_EQ(tools.serverFiles[1], "(none)");
    manager->resetAllWindows();
}

TEST_F(ChartPeerTest, TheRestoredPanesAskThePeerForTheirBarsTogether)
{
    ChartWindowManager* manager = ChartWindowManager::getInstance();
    WorldNeighbours::setCharts(manager);
    WorldScene* world = WorldScene::getInstance();
    scene->addChild(world);
    scheduler()->update(0);
    saveLayout({savedRecord(kGold, true), savedRecord(kEuro, true)}, 1);
    const std::string request = "quote/" + std::to_string(CMD_KLINE_QUOTE);
    // Only requests beyond this count belong to the restore, so one sent earlier cannot satisfy
    // the wait.
    const size_t before = m_peer.script().requests(request).size();

    ChartLayoutBinder::getInstance()->restoreLayout();
    ASSERT_EQ(manager->getShownWindows().size(), 2u);
    ASSERT_TRUE(framesUntil([&] { return m_peer.script().requests(request).size() > before; }));
    // Both codes must be found in the same request body; two separate requests, one for each pane,
    // would fail one of these checks.
    const std::string body = m_peer.script().requests(request).back().body;
    EXPECT_NE(body.find(kGold), std::string::npos);
    EXPECT_NE(body.find(kEuro), std::string::npos);
    // Restoring moves no single subscription.
    EXPECT_TRUE(moves().empty());
    // Both panes fill their bars from the peer's lists.
    for (ChartWindow* pane : manager->getShownWindows()) {
        pane->getStore().setAllHours(true);
        EXPECT_TRUE(framesUntil([&] { return pane->isKLineListReceived(); })) << pane->getCode();
    }
    manager->resetAllWindows();
}

TEST_F(ChartPeerTest, TheBankAndFuturesBlocksOfThePeersQuotesFillTheTopPanels)
{
    WorldScene* world = WorldScene::getInstance();
    scene->addChild(world);
    world->setLayoutId(0);
    const std::string bank = "Au(T+D).ICBCM";
    const std::string futures = "SHFF1.SHF";
    ChartWindow* bankPane = newPane();
    ChartWindow* futuresPane = newPane();
    for (ChartWindow* pane : {bankPane, futuresPane})
        pane->setInUse(true);
    bankPane->setStock(symbol(bank), false);
    futuresPane->setStock(symbol(futures), false);
    QuoteRequests::requestAdvancedQuote({bank, futures});
    ChartTopPanel* bankTop = bankPane->getTopPanel();
    ChartTopPanel* futuresTop = futuresPane->getTopPanel();
    // The two blocks may arrive in different frames, so the wait ends only when both panels have
    // switched to their kind of quote.
    ASSERT_TRUE(framesUntil([&] {
        return bankTop->getQuoteKind() == ChartTopPanel::kBankKind &&
               futuresTop->getQuoteKind() == ChartTopPanel::kFuturesKind;
    }));
    // The peer's bank record holds a whole book and an open interest of
    // 4200 (the holdings); its futures block counts its fields: the
    // volumes are fields 6 to 8.
    EXPECT_TRUE(bankTop->getValueLabel(10)->isVisible());
    EXPECT_FALSE(bankTop->getValueLabel(11)->isVisible());
    EXPECT_EQ(bankTop->getValueLabel(8)->getString(), "4200");
    EXPECT_EQ(bankTop->getValueLabel(6)->getString(), "534.10"); // the settlement, 98 % of the base price
    EXPECT_TRUE(futuresTop->getValueLabel(13)->isVisible());
    EXPECT_EQ(futuresTop->getValueLabel(9)->getString(), "0.05%");
    // Since the futures block counts its fields, a value names the field it came from: "6" in
    // label 10 is field 6, the first of the volumes.
    EXPECT_EQ(futuresTop->getValueLabel(10)->getString(), "6");
    EXPECT_EQ(futuresTop->getValueLabel(13)->getString(), "13");
}

}  // namespace
