/*
 * Drives the popup layer through its public calls and checks which popups it makes, where it puts
 * them and what closes them. The popups, charts and layouts behind the layer are fakes that record
 * what they were asked for, reached through neighbour pointers that a test can clear or set again.
 * The layer makes some popups at init and others on request, so the order of setup and first use
 * matters in several tests. Dimming, window resizing, scene input and the events the layer sends
 * out are checked with real nodes and the real event dispatcher.
 */
#include "ShellFixture.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DataBase/TC_Code.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/SelectFavGroup.h"
#include "engine/scene/Sprite.h"

#include <memory>

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

// Gives each test the main scene on the director, with one frame drawn, and helpers for chart
// panes and code tables. The layer itself is not requested here, so a test can first change what
// the layer finds at init.
class PopupLayerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The notification stack shows its tips in the running scene.
        ASSERT_NO_FATAL_FAILURE(loadImageSheet());
        director->pushScene(MainScene::getInstance());
        director->drawScene();
    }

    // Popups are made while the layer is set up, so a test that changes the UI scale or the
    // neighbours does so before its first call of this.
    PopupLayer* layer()
    {
        PopupLayer* popupLayer = PopupLayer::getInstance();
        EXPECT_NE(popupLayer, nullptr);
        return popupLayer;
    }

    // A chart pane of the given name, held by the test.
    FakePane* chart(const char* name)
    {
        // The vector owns the panes through pointers, so a pane handed out earlier stays where it
        // is when later ones make the vector grow.
        m_panes.push_back(std::make_unique<FakePane>(name));
        return m_panes.back().get();
    }

    // The technical-analysis code table: {feed code, symbol code} records.
    static void loadTechnicalAnalysisCodes(const std::vector<std::pair<std::string, std::string>>& records)
    {
        // Writes the table in the form the loader reads: a 2-byte count, then two strings per
        // record. An empty list is valid and leaves a table without records.
        CCmdPacket packet;
        packet.initEmpty();
        packet.writeUInt16(uint16_t(records.size()));
        for (const auto& record : records) {
            packet.writeString16(record.first);
            packet.writeString16(record.second);
        }
        // Back to the start, since the loader reads from the current position and writing has
        // moved it to the end.
        packet.seek(0);
        ASSERT_TRUE(TC_Code::loadCodes(packet));
    }

    std::vector<std::unique_ptr<FakePane>> m_panes;
};

// Uses a scale other than 1, so that sizes which follow the UI scale can be told from those which
// follow the window.
TEST_F(PopupLayerTest, ItsPopupsAreMadeAtInitHiddenAtTheirPlaces)
{
    Quorvan::UIScale = 1.5f;
    PopupLayer* popups = layer();
    ASSERT_NE(popups->getAddStockPanel(), nullptr);
    // At a scale of 1.5 this stands for 700 x 600 unscaled; in the same way the menu's 300 x 54
    // stands for 200 x 36.
    EXPECT_EQ(popups->getAddStockPanel()->getContentSize(), Size(1050, 900));
    EXPECT_EQ(popups->getAddStockPanel()->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(popups->getAddStockPanel()->getLocalZOrder(), 8880);
    EXPECT_EQ(popups->getChartMenu()->getNode()->getContentSize(), Size(300, 54));
    EXPECT_EQ(popups->getChartMenu()->getNode()->getLocalZOrder(), 9990);
    EXPECT_EQ(popups->getEarlyWarningPanel()->getContentSize(), Size(660, 810));
    EXPECT_EQ(popups->getEarlyWarningPanel()->getLocalZOrder(), 8878);
    // The casts bring the different popup types to one pointer type, which the braced list needs.
    for (Node* popup : {static_cast<Node*>(popups->getAddStockPanel()), popups->getChartMenu()->getNode(),
                        static_cast<Node*>(popups->getEarlyWarningPanel()), static_cast<Node*>(popups->getDimmer())})
        EXPECT_FALSE(popup->isVisible());
    // The dimmer and the layer cover the window, so the scale leaves their size alone.
    EXPECT_EQ(popups->getDimmer()->getContentSize(), Size(800, 600));
    EXPECT_EQ(popups->getContentSize(), Size(800, 600));
}

// Clears the makers before the layer exists, then goes through its calls one after another. None
// may rely on a popup being there; the checks at the end show that resizing still works and that
// no symbol codes are reported.
TEST_F(PopupLayerTest, WithoutThePopupsItsPartsTheLayerStillWorks)
{
    ShellNeighbours::setPopups(nullptr);
    ShellNeighbours::setChartPopups(nullptr);
    WorldNeighbours::setCharts(nullptr);
    PopupLayer* popups = layer();
    EXPECT_EQ(popups->getChartMenu(), nullptr);
    EXPECT_EQ(popups->getEarlyWarningPanel(), nullptr);
    FakePane* pane = chart("a");
    popups->showAddStockPanel(nullptr, Vec2(10, 10));
    popups->openSymbolInChart("XAUUSD.GOODS");
    std::vector<std::string> codes;
    popups->refreshAddStockPanel(codes);
    popups->getActiveOrders(codes);
    popups->showChartPopuMenu(pane, Vec2());
    popups->hideChartPopuMenuFor("XAUUSD.GOODS");
    popups->showSelectPanel(1, pane, Vec2());
    popups->showIndicatorSettingPanel(pane, nullptr, 7);
    popups->showJumpToTimePanel(pane);
    popups->showLayoutInfoPanel();
    popups->showStockLayoutInfoPanel();
    popups->updateEarlyWarning(2, 1, "", 7);
    popups->updateEarlyWarning(4, 1, "", -1);
    popups->resetAlertList();
    QuoteRecord quote;
    popups->forwardToCurrentPanel("XAUUSD.GOODS", quote);
    popups->showContractInfo("XAUUSD", "GOODS");
    popups->showUserNewsView();
    popups->showInformationPanel();
    popups->showRankingPanel();
    popups->onWindowResized(900, 700);
    popups->hideInfoPanels();
    popups->refreshUserNews();
    EXPECT_EQ(popups->showAddEarlyWarnPanel("XAUUSD.GOODS"), nullptr);
    EXPECT_EQ(popups->getContentSize(), Size(900, 700));
    EXPECT_TRUE(codes.empty());
}

// The layer is set up without makers, so it starts with no menu. Once the makers are back, the
// first use must make the missing popups, and later uses must find them again.
TEST_F(PopupLayerTest, PopupsWhoseMakersComeLaterAreMadeOnFirstUse)
{
    ShellNeighbours::setPopups(nullptr);
    ShellNeighbours::setChartPopups(nullptr);
    PopupLayer* popups = layer();
    EXPECT_EQ(popups->getChartMenu(), nullptr);
    ShellNeighbours::setPopups(&fakes.popups);
    ShellNeighbours::setChartPopups(&fakes.chartPopups);

    // Showing the menu is what makes it here; it gets the same z-order as one made at init.
    popups->showChartPopuMenu(chart("w"), Vec2(5, 5));
    ASSERT_NE(popups->getChartMenu(), nullptr);
    EXPECT_EQ(popups->getChartMenu()->getNode()->getLocalZOrder(), 9990);
    EXPECT_TRUE(popups->getChartMenu()->getNode()->isVisible());
    // Asking for the alert list makes it but does not show it.
    ASSERT_NE(popups->getEarlyWarningPanel(), nullptr);
    EXPECT_FALSE(popups->getEarlyWarningPanel()->isVisible());
    // Each is made once.
    popups->getChartMenu();
    popups->getEarlyWarningPanel();
    EXPECT_EQ(fakes.chartPopups.menusMade, 1);
    EXPECT_EQ(fakes.popups.madeOf(PopupKind::AlertList), 1u);
}

// Requests for the dimmer are kept as a stack of z-orders. Releasing 9000 brings the dimmer back
// to 8880, where a popup is still open, and only the last release hides it.
TEST_F(PopupLayerTest, TheDimmerGoesBackUnderThePopupBelow)
{
    PopupLayer* popups = layer();
    engine::Sprite* dimmer = popups->getDimmer();
    popups->setDimmer(true, 8880);
    popups->setDimmer(true, 9000);
    EXPECT_TRUE(dimmer->isVisible());
    EXPECT_EQ(dimmer->getLocalZOrder(), 9000);
    EXPECT_EQ(dimmer->getOpacity(), 160);

    WorldScene* world = WorldScene::getInstance();
    // The world scene is hidden by the test itself. It has to stay so while a request is left and
    // come back with the last release.
    world->setHidden(true);
    popups->setDimmer(false, 9000);
    EXPECT_TRUE(dimmer->isVisible());
    EXPECT_EQ(dimmer->getLocalZOrder(), 8880);
    EXPECT_TRUE(world->isHidden());

    popups->setDimmer(false, 8880);
    EXPECT_FALSE(dimmer->isVisible());
    EXPECT_FALSE(world->isHidden());
    EXPECT_TRUE(world->isVisible());
}

// Closing 8880 below an open 9000 takes only its own entry out of the stack, so the dimmer does
// not move.
TEST_F(PopupLayerTest, TheDimmerStaysUnderTheTopPopupWhenALowerOneCloses)
{
    PopupLayer* popups = layer();
    engine::Sprite* dimmer = popups->getDimmer();
    popups->setDimmer(true, 8880);
    popups->setDimmer(true, 9000);
    popups->setDimmer(false, 8880);
    EXPECT_EQ(popups->getDimmerStack(), std::vector<int>{9000});
    EXPECT_TRUE(dimmer->isVisible());
    EXPECT_EQ(dimmer->getLocalZOrder(), 9000);

    // A z-order that never asked changes nothing.
    popups->setDimmer(false, 7000);
    EXPECT_EQ(popups->getDimmerStack(), std::vector<int>{9000});
    EXPECT_TRUE(dimmer->isVisible());

    // The same z-order twice is released once per request.
    popups->setDimmer(true, 9000);
    // The stack now holds 9000 twice. The first release leaves one entry and the dimmer stays; the
    // second empties the stack.
    popups->setDimmer(false, 9000);
    EXPECT_TRUE(dimmer->isVisible());
    popups->setDimmer(false, 9000);
    EXPECT_FALSE(dimmer->isVisible());
}

TEST_F(PopupLayerTest, HidingTheInformationPopupsForgetsTheDimmerRequests)
{
    PopupLayer* popups = layer();
    // Both popups exist beforehand because hiding must deal with popups that are already there,
    // not make them.
    PopuPanelBase* information = fakes.popups.makeExisting(PopupKind::Information);
    PopuPanelBase* ranking = fakes.popups.makeExisting(PopupKind::Ranking);
    for (PopuPanelBase* popup : {information, ranking}) {
        popup->setMaskShown(false);
        popup->showPanel();
    }
    popups->showChartPopuMenu(chart("w"), Vec2(5, 5));
    // The test makes these two requests itself and does not release them, yet the stack must be
    // empty after hideInfoPanels. A request left over would keep the screen dimmed with no popup
    // open.
    popups->setDimmer(true, 8880);
    popups->setDimmer(true, 9000);
    popups->hideInfoPanels();
    EXPECT_TRUE(popups->getDimmerStack().empty());
    for (Node* popup : {static_cast<Node*>(information), static_cast<Node*>(ranking), popups->getChartMenu()->getNode()})
        EXPECT_FALSE(popup->isVisible());
}

TEST_F(PopupLayerTest, TheLayerNeverGetsSmallerThanTheSmallestWindow)
{
    PopupLayer* popups = layer();
    // Shown by hand so that the last check can see the resize close it.
    popups->getAddStockPanel()->setVisible(true);
    struct Case {
        float width, height;
        Size expected;
    };
    // Each side is held to its own minimum, 680 wide and 520 high, and fractions are cut off:
    // 1000.7 x 300 gives 1000 x 520, and 600 x 900.9 gives 680 x 900.
    const Case cases[] = {
        {500, 400, Size(680, 520)},
        {1000.7f, 300, Size(1000, 520)},
        {600, 900.9f, Size(680, 900)},
    };
    for (const Case& c : cases) {
        // Sent to all resize listeners, so this also shows that the layer is registered as one.
        ReSizeNode::notifyAll(c.width, c.height);
        EXPECT_EQ(popups->getContentSize(), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(popups->getDimmer()->getContentSize(), c.expected);
        EXPECT_EQ(popups->getPosition(), Vec2(0, 0));
    }
    // A resize closes the add-symbol popup.
    EXPECT_FALSE(popups->getAddStockPanel()->isVisible());
}

// Popups as wide as the window must take its new size while they exist, whether they were made
// beforehand like the ranking or by the layer's own calls.
TEST_F(PopupLayerTest, AResizeFitsTheWindowWidePopups)
{
    PopupLayer* popups = layer();
    PopuPanelBase* ranking = fakes.popups.makeExisting(PopupKind::Ranking);
    popups->showUserNewsView();
    popups->showContractInfo("XAUUSD", "GOODS");
    popups->onWindowResized(1200, 900);
    for (PopuPanelBase* popup : {ranking, popups->getUserNewsView(), popups->getContractInfoPanel()})
        EXPECT_EQ(popup->getContentSize(), Size(1200, 900));
}

// Every reply leads to exactly one event with its kind, result and code, even a kind that changes
// nothing else. What happens to the list panel, the tips and the stored alerts depends on kind and
// result.
TEST_F(PopupLayerTest, AnAlertReplyIsAnnouncedWhateverItsKind)
{
    PopupLayer* popups = layer();
    std::vector<PopupLayer::WarnReply> replies;
    EventProbe probe("updateEarlyWarning");
    probe.onEvent = [&](engine::EventCustom* event) {
        // Copied during the event, because the event hands over only a pointer.
        replies.push_back(*static_cast<PopupLayer::WarnReply*>(event->getUserData()));
    };

    struct Case {
        int kind, result;
        int64_t warnId;
        std::vector<std::string> panelCalls;
        std::vector<std::string> tips;
        int cleared;  // 1: the stored alerts are gone
    };
    // A successful set (2, 1) updates the row of its alert, while a refused one (2, 3) only sends
    // the event. Kind 4 with result 1 empties the panel and the store and shows a tip; with result
    // 0 there is only a tip. Kind 50 stands for an unknown reply.
    const Case cases[] = {
        {1, 1, -1, {}, {}, 0},
        {2, 1, 7, {"updateWarnRow 7"}, {}, 0},
        {2, 3, 0, {}, {}, 0},
        {3, 1, -1, {}, {}, 0},
        {4, 1, -1, {"clearList"}, {"allWarningDelete 5"}, 1},
        {4, 0, -1, {}, {"WarningDeleted1 5"}, 0},
        {50, 0, -1, {}, {}, 0},
    };
    for (const Case& c : cases) {
        fakes.popups.calls.clear();
        // Throws away the tips of the case before, so each case is compared with its own.
        takeTips();
        replies.clear();
        WarnInfo alert;
        alert.warnId = 3;
        alert.code = "XAUUSD.GOODS";
        // Added again for each case, since a successful clear removes it. The same symbol and id
        // replace the stored alert, so the count is 1 before each call and 0 or 1 after it.
        FavoritesData::getInstance()->addWarning(alert);
        popups->updateEarlyWarning(c.kind, c.result, "XAUUSD.GOODS", c.warnId);
        EXPECT_EQ(fakes.popups.calls, c.panelCalls) << "kind " << c.kind << " result " << c.result;
        EXPECT_EQ(takeTips(), c.tips) << "kind " << c.kind;
        EXPECT_EQ(FavoritesData::getInstance()->getWarnings().size(), c.cleared == 1 ? 0u : 1u) << "kind " << c.kind;
        ASSERT_EQ(replies.size(), 1u) << "kind " << c.kind;
        EXPECT_EQ(replies[0].kind, c.kind);
        EXPECT_EQ(replies[0].result, c.result);
        EXPECT_EQ(replies[0].code, "XAUUSD.GOODS");
    }
}

// Types 1 to 4 each have their own picker, made at the first request and moved and opened again at
// the next.
TEST_F(PopupLayerTest, PickersAreMadeOnceAndOnlyForAChartWindow)
{
    PopupLayer* popups = layer();
    FakePane* window = chart("w");
    // Types 5 and 0 lie just outside the valid range, and the third call has a valid type but no
    // pane. None of them may make or open a picker.
    popups->showSelectPanel(5, window, Vec2(10, 10));
    popups->showSelectPanel(0, window, Vec2(10, 10));
    popups->showSelectPanel(1, nullptr, Vec2(10, 10));
    EXPECT_EQ(fakes.popups.madeOf(PopupKind::ChartTypePicker), 0u);
    EXPECT_TRUE(fakes.popups.openedFor.empty());

    struct Case {
        int type;
        PopupKind kind;
        Size size;
    };
    const Case cases[] = {
        {1, PopupKind::ChartTypePicker, Size(420, 230)},
        {2, PopupKind::DrawingToolPicker, Size(380, 330)},
        {3, PopupKind::IndicatorPicker, Size(460, 430)},
        {4, PopupKind::PeriodPicker, Size(300, 280)},
    };
    for (const Case& c : cases) {
        // Set again in each round so that every picker starts from the same default and the
        // expected -150, ten below it, holds for all four.
        PopuPanelBase::setDefaultTouchPriority(-140);
        popups->showSelectPanel(c.type, window, Vec2(30, 40));
        popups->showSelectPanel(c.type, window, Vec2(50, 60));
        ASSERT_EQ(fakes.popups.madeOf(c.kind), 1u) << c.type;
        // The picker is the last popup made in this round, as the check before it has shown that
        // it was made just once.
        const FakePopups::Made& made = fakes.popups.made.back();
        EXPECT_EQ(made.size, c.size);
        EXPECT_EQ(made.touchPriority, -150);
        PopuPanelBase* picker = fakes.popups.popupOf(c.kind);
        EXPECT_EQ(picker->getLocalZOrder(), 8881);
        EXPECT_EQ(picker->getAnchorPoint(), Vec2(0, 0));
        // The place given in the second call, so an existing picker is moved as well as shown.
        EXPECT_EQ(picker->getPosition(), Vec2(50, 60));
        EXPECT_EQ(fakes.popups.openedFor[picker], static_cast<ChartPane*>(window));
    }
    EXPECT_EQ(popups->getChartTypePicker(), fakes.popups.popupOf(PopupKind::ChartTypePicker));
    EXPECT_EQ(popups->getPeriodPicker(), fakes.popups.popupOf(PopupKind::PeriodPicker));
}

// Types 2 and 26 go straight to the pane, but 26 only if the pane's symbol is in the
// technical-analysis table. Other types open a settings popup.
TEST_F(PopupLayerTest, IndicatorsWithoutSettingsAreAddedAtOnce)
{
    PopupLayer* popups = layer();
    FakePane* window = chart("w");
    loadTechnicalAnalysisCodes({{"GOLD", "XAUUSD.GOODS"}});

    // With neither a pane nor an indicator there is nothing to set up; the single
    // "indicatorSetting 7" expected at the end comes from the later call.
    popups->showIndicatorSettingPanel(nullptr, nullptr, 7);
    popups->showIndicatorSettingPanel(window, nullptr, 2);
    // This symbol is not in the table loaded above, so the user gets a tip and the pane no
    // indicator.
    window->symbol = "BTCUSD.RCT";
    popups->showIndicatorSettingPanel(window, nullptr, 26);
    EXPECT_EQ(takeTips(), std::vector<std::string>{"tcNotSupport 5"});
    window->symbol = "XAUUSD.GOODS";
    popups->showIndicatorSettingPanel(window, nullptr, 26);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"addIndicator w 2", "addIndicator w 26"}));

    // Other types open their settings popup, once each time; the layer only
    // passes the indicator on.
    int indicatorStandIn = 0;
    popups->showIndicatorSettingPanel(nullptr, reinterpret_cast<IndicatorBase*>(&indicatorStandIn), 7);
    auto* setting = dynamic_cast<PopuPanelBase*>(popups->getChildByTag(PopupLayer::kIndicatorSettingTag));
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->getLocalZOrder(), 8880);
    EXPECT_TRUE(setting->isVisible());
    // A type without one: nothing shown.
    popups->showIndicatorSettingPanel(window, nullptr, 99);
    EXPECT_EQ(fakes.popups.calls, std::vector<std::string>{"indicatorSetting 7"});
    // The table is shared by the whole program, so it is emptied for the tests that follow.
    loadTechnicalAnalysisCodes({});
}

// Follows a symbol from opening the popup for a pane, through the pick of a row, to the chart call
// that carries the code and the pane.
TEST_F(PopupLayerTest, TheChosenSymbolOpensInTheTargetPane)
{
    PopupLayer* popups = layer();
    AddStockPanel* addStock = popups->getAddStockPanel();
    ASSERT_NE(addStock, nullptr);
    addStock->setContentSize(Size(700, 200));
    FakePane* target = chart("target");
    // In the running scene, it drops into its place.
    director->getRunningScene()->addChild(popups);
    popups->showAddStockPanel(target, Vec2(20, 300));
    // The drop is an action that runs over several frames, so the position is compared only once
    // no action is left.
    ASSERT_TRUE(framesUntil([&] { return addStock->getNumberOfRunningActions() == 0; }, 0.05f));
    // The given point is the popup's top left corner. Its anchor is the middle of the top edge, so
    // x is 20 + 700 / 2 = 370 and y stays 300.
    EXPECT_EQ(addStock->getPosition(), Vec2(370, 300));
    ASSERT_TRUE(addStock->isVisible());
    ASSERT_TRUE(addStock->hasPickCallback());

    // While it is shown it is neither placed again nor given another target.
    popups->showAddStockPanel(chart("other"), Vec2(400, 300));
    EXPECT_EQ(addStock->getPosition(), Vec2(370, 300));

    // A row picked in the popup.
    StockInfo gold("GOODS", "gold", "XAUUSD", "", 0);
    ScrollViewItem* row = ScrollViewItem::create(Size(10, 10));
    ASSERT_NE(row, nullptr);
    // The row gets a pointer to the local symbol, which therefore has to live until the pick is
    // done.
    row->setItemData(&gold);
    addStock->onListCallback(row);
    EXPECT_FALSE(addStock->isVisible());
    // The pane's drawings are saved before its drawing state is reset; the other way round they
    // would be lost. That both calls name "target" also shows that the second pane did not take
    // its place.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"saveDrawingTools target", "resetDrawingState target"}));
    // Code and market are joined with a dot: "XAUUSD" and "GOODS" give "XAUUSD.GOODS".
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{"addStock XAUUSD.GOODS target"});

    // Without a target the symbol goes to the selected pane.
    fakes.charts.calls.clear();
    popups->openSymbolInChart("EURUSD.FXCM");
    EXPECT_EQ(fakes.charts.calls, std::vector<std::string>{"addStock EURUSD.FXCM"});
}

// Opening the menu on a pane that is not the current one selects that pane first; on the current
// one it leaves the selection alone.
TEST_F(PopupLayerTest, TheChartMenuSelectsItsPaneAndClosesForItsSymbol)
{
    PopupLayer* popups = layer();
    WorldScene* world = WorldScene::getInstance();
    ASSERT_NE(world, nullptr);
    FakePane* active = chart("active");
    FakePane* other = chart("other");
    fakes.charts.current = active;
    popups->showChartPopuMenu(active, Vec2(5, 5));
    EXPECT_FALSE(active->selected) << "the selected pane is not selected again";
    EXPECT_TRUE(fakes.layouts.shown.empty());
    popups->showChartPopuMenu(other, Vec2(5, 5));
    EXPECT_EQ(fakes.layouts.shown, std::vector<ChartPane*>{other});
    EXPECT_EQ(fakes.chartPopups.menu->shownFor, other);

    // Set by hand, as the fake menu's symbol decides which request closes it: "EURUSD" must leave
    // it open and "XAUUSD" must close it.
    fakes.chartPopups.menu->symbolCode = "XAUUSD";
    popups->hideChartPopuMenuFor("EURUSD");
    EXPECT_TRUE(popups->getChartMenu()->getNode()->isVisible());
    popups->hideChartPopuMenuFor("XAUUSD");
    EXPECT_FALSE(popups->getChartMenu()->getNode()->isVisible());

    // Closing the transient panels (entering the mini window) closes it too.
    popups->showChartPopuMenu(other, Vec2(5, 5));
    ASSERT_TRUE(popups->getChartMenu()->getNode()->isVisible());
    world->closeTransientPanels();
    EXPECT_FALSE(popups->getChartMenu()->getNode()->isVisible());
}

// The popup shown last is the one that gets quotes and reports its symbols. The layer must drop it
// both when it is told of the closing and when the popup is removed without a word.
TEST_F(PopupLayerTest, TheAddAlertPopupTakesQuotesUntilItLeaves)
{
    PopupLayer* popups = layer();
    // An empty code makes no popup, and no current popup is noted.
    EXPECT_EQ(popups->showAddEarlyWarnPanel(""), nullptr);
    EXPECT_EQ(popups->getCurrentPopup(), nullptr);

    WorldScene* world = WorldScene::getInstance();
    PopuPanelBase* alert = popups->showAddEarlyWarnPanel("XAUUSD.GOODS");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getLocalZOrder(), 8879);
    // The middle of the window below the caption band.
    EXPECT_EQ(alert->getPosition(), Vec2(400, 287));
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(popups->getCurrentPopup(), alert);

    QuoteRecord quote;
    popups->forwardToCurrentPanel("XAUUSD.GOODS", quote);
    std::vector<std::string> codes;
    popups->getActiveOrders(codes);
    // The code comes from the fake popup, which shows that the layer asks the current popup and
    // adds its answer to the list.
    EXPECT_EQ(codes, std::vector<std::string>{"ALERT.CODE"});

    // Closed and removed without telling the layer: it is forgotten, never
    // used after it went.
    alert->removeFromParent();
    // Emptied so that any call reaching the removed popup would stand out.
    fakes.popups.calls.clear();
    codes.clear();
    popups->forwardToCurrentPanel("XAUUSD.GOODS", quote);
    popups->getActiveOrders(codes);
    EXPECT_TRUE(fakes.popups.calls.empty());
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(popups->getCurrentPopup(), nullptr);
    // The frame's end frees it.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    // The scene takes its input back only when no other popup shows.
    PopuPanelBase* other = popups->showAddEarlyWarnPanel("EURUSD.FXCM");
    EXPECT_FALSE(world->isInputEnabled());
    // The layer forgets the popup, but the popup is still visible, so the scene must not take
    // input yet.
    popups->onPopupClosed();
    EXPECT_EQ(popups->getCurrentPopup(), nullptr);
    EXPECT_FALSE(world->isInputEnabled());
    // Hiding the last visible popup is what gives the scene its input back.
    other->hidePanel();
    EXPECT_TRUE(world->isInputEnabled());
    popups->onPopupClosed();
    EXPECT_TRUE(world->isInputEnabled());
}

// Login type 1 is a visitor: both popups are refused with a tip and not even made. With login type
// 0 the same calls open them.
TEST_F(PopupLayerTest, VisitorsGetANoticeInsteadOfTheirInformation)
{
    PopupLayer* popups = layer();
    UserData* user = UserData::getInstance();
    // The user data outlives the test, so the login type is noted here and put back at the end.
    const int loginType = user->getLoginType();
    user->setLoginType(1);
    popups->showInformationPanel();
    popups->showRankingPanel();
    EXPECT_EQ(takeTips(), std::vector<std::string>{"noInformation 5"}) << "the ranking's needs the world scene";
    // Creates the world scene, after which the same ranking call does show the tip.
    WorldScene::getInstance();
    popups->showRankingPanel();
    EXPECT_EQ(takeTips(), std::vector<std::string>{"noInformation 5"});
    EXPECT_EQ(fakes.popups.madeOf(PopupKind::Information) + fakes.popups.madeOf(PopupKind::Ranking), 0u);

    user->setLoginType(0);
    popups->showInformationPanel();
    popups->showRankingPanel();
    PopuPanelBase* ranking = fakes.popups.popupOf(PopupKind::Ranking);
    ASSERT_NE(ranking, nullptr);
    // Taller than the 800 x 600 window: made to fit.
    EXPECT_EQ(ranking->getContentSize(), Size(800, 600));
    EXPECT_EQ(ranking->getPosition(), Vec2(400, 275));
    EXPECT_TRUE(fakes.popups.popupOf(PopupKind::Information)->isVisible());
    user->setLoginType(loginType);
}

// Goes through the conditions in turn: no current pane, then an open template list, then neither
// obstacle. Only the last opens the two popups, both for the current pane.
TEST_F(PopupLayerTest, LayoutPopupsNeedAChartWindowAndNoOpenTemplateList)
{
    PopupLayer* popups = layer();
    popups->showLayoutInfoPanel();
    EXPECT_EQ(fakes.popups.madeOf(PopupKind::LayoutTemplates), 0u);

    fakes.charts.current = chart("w");
    // The fake only reports the list as open, which is enough to keep the save popup from being
    // made.
    fakes.popups.layoutListOpen = true;
    popups->showStockLayoutInfoPanel();
    EXPECT_EQ(fakes.popups.madeOf(PopupKind::SaveLayout), 0u);

    fakes.popups.layoutListOpen = false;
    popups->showLayoutInfoPanel();
    popups->showStockLayoutInfoPanel();
    PopuPanelBase* templates = fakes.popups.popupOf(PopupKind::LayoutTemplates);
    PopuPanelBase* save = fakes.popups.popupOf(PopupKind::SaveLayout);
    ASSERT_NE(templates, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(templates->getContentSize(), Size(360, 455));
    EXPECT_EQ(save->getContentSize(), Size(360, 430));
    EXPECT_EQ(fakes.popups.openedFor[templates], fakes.charts.current);
    EXPECT_EQ(fakes.popups.openedFor[save], fakes.charts.current);

    // A new window size closes both.
    ASSERT_TRUE(templates->isVisible());
    ASSERT_TRUE(save->isVisible());
    // Sent through the world scene, not straight to the layer, so the way between them is checked
    // too.
    WorldScene::getInstance()->onWindowResized(900, 700);
    EXPECT_FALSE(templates->isVisible());
    EXPECT_FALSE(save->isVisible());
}

// Unlike the pickers, this popup is not used again: two calls for the same pane give two different
// popups, both children of the layer. Without a pane none is made.
TEST_F(PopupLayerTest, EachJumpToATimeIsANewPopupOpenedForItsPane)
{
    PopupLayer* popups = layer();
    FakePane* pane = chart("w");
    popups->showJumpToTimePanel(nullptr);
    EXPECT_TRUE(fakes.chartPopups.jumpsOpened.empty());
    popups->showJumpToTimePanel(pane);
    popups->showJumpToTimePanel(pane);
    const auto& opened = fakes.chartPopups.jumpsOpened;
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].first, opened[1].first);
    for (const auto& [popup, openedFor] : opened) {
        EXPECT_EQ(popup->getParent(), popups);
        EXPECT_EQ(popup->getLocalZOrder(), PopupLayer::kPopupZOrder);
        EXPECT_EQ(openedFor, static_cast<ChartPane*>(pane));
    }
}

// The same refresh call acts differently before and after the news view is shown. The log begins
// with the next bulletin being shown and ends with the waiting ones being cleared.
TEST_F(PopupLayerTest, UserNewsWaitWhileTheirViewIsShown)
{
    PopupLayer* popups = layer();
    popups->refreshUserNews();
    popups->showUserNewsView();
    PopuPanelBase* view = popups->getUserNewsView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getPosition(), Vec2(400, 275));
    EXPECT_EQ(view->getContentSize(), Size(800, 575));
    popups->refreshUserNews();
    EXPECT_EQ(fakes.popups.calls,
              (std::vector<std::string>{"showNextBulletin", "refreshUserNews", "clearWaitingBulletins"}));
}

// The request arrives as a custom event on the main view, with the symbol as its data, and not as
// a direct call to the layer.
TEST_F(PopupLayerTest, AFavouritesGroupRequestOpensAPicker)
{
    PopupLayer* popups = layer();
    StockInfo symbol("GOODS", "gold", "XAUUSD", "", 0);
    // Searches the layer's children anew at each call, since every request adds another picker
    // there.
    const auto pickers = [popups] {
        std::vector<SelectFavGroup*> found;
        for (engine::Node* child : popups->getChildren()) {
            if (auto* picker = dynamic_cast<SelectFavGroup*>(child))
                found.push_back(picker);
        }
        return found;
    };
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "onShowSelectGroupPanel", &symbol);
    ASSERT_EQ(pickers().size(), 1u);
    SelectFavGroup* picker = pickers().front();
    // The picker holds the very pointer from the event and not a copy, so the symbol must stay
    // alive as long as the picker uses it.
    EXPECT_EQ(picker->getSymbol(), &symbol);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->getLocalZOrder(), 8880);
    // One picker per request; an event without a symbol opens nothing.
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "onShowSelectGroupPanel", &symbol);
    director->getEventDispatcher()->dispatchCustomEvent(mainView, "onShowSelectGroupPanel", nullptr);
    // Two requests with a symbol give two pickers; the one without a symbol adds none.
    EXPECT_EQ(pickers().size(), 2u);
}

TEST_F(PopupLayerTest, RankingUpdatesReachEveryWindow)
{
    PopupLayer* popups = layer();
    int value = 0;
    EventProbe probe("onUpdateRanking");
    // The event carries a pointer to the number, so the value is read while the event is being
    // delivered.
    probe.onEvent = [&](engine::EventCustom* event) { value = *static_cast<int*>(event->getUserData()); };
    popups->postUpdateRanking('W');
    EXPECT_EQ(probe.count, 1);
    EXPECT_EQ(value, 'W');
}

}  // namespace
