/*
 * Checks a single chart pane: how it is registered, laid out, moved to a cell, judged tradeable,
 * fed with bars and quotes, and cleared for another symbol or period. Bars and quotes go in
 * through the pane, its store or the world scene's advance event; the results are read from the
 * store, the price decorations and the child nodes. Indicators and drawing tools are fakes that
 * record what the pane and its K-line view tell them, which is why indicators are cast to the fake
 * type. Tests that loop over cases remove their pane at the end of a round, so that the next one
 * starts with a new pane.
 */
#include "ChartFixture.h"

#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/LayoutCell.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/WorldScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventCustom.h"
#include "engine/core/PoolManager.h"
#include "engine/scene/Label.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Size;
using engine::Vec2;

using ChartWindowTest = ChartTest;

TEST_F(ChartWindowTest, PanesTakeIdsInTheOrderMadeAndLeaveTheRegistryWhenTheyGo)
{
    ChartWindow* first = newPane();
    ChartWindow* second = newPane();
    // The sum is computed as int, so it is cast back to 16 bits to wrap in the same way as the id:
    // 65535 is followed by 0.
    EXPECT_EQ(second->getPaneId(), uint16_t(first->getPaneId() + 1));
    const std::vector<ChartWindow*>& registry = ChartWindow::registry();
    EXPECT_NE(std::find(registry.begin(), registry.end(), first), registry.end());
    first->removeFromParent();
    // Leaving the parent may not drop the last reference, as the autorelease pool can still hold
    // one. Clearing the pool lets the pane be destroyed, and with that it leaves the registry.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    // From here on the pointer to the first pane is compared as a value and must not be
    // dereferenced.
    EXPECT_EQ(std::find(registry.begin(), registry.end(), first), registry.end());
    EXPECT_NE(std::find(registry.begin(), registry.end(), second), registry.end());
}

TEST_F(ChartWindowTest, ViewsAndSubPanesShareTheHeightByRatioAboveTheBottomStrip)
{
    struct Case {
        bool rightPanelShown;
        float viewWidth;
    };
    // With the right panel shown the view is 800 - 150 = 650 wide; hidden, it gets the full 800.
    // The heights are the same in both cases.
    for (const Case& c : {Case{true, 800 - 150}, Case{false, 800}}) {
        ChartWindow* pane = newPane();
        DrawingKLine& view = *pane->getKLineView();
        // The tick panel keeps the right column shown.
        SettingData::getInstance()->showTickPanel.set(true);
        pane->setRightPanelHidden(!c.rightPanelShown);
        pane->layoutChildren(800, 500);
        EXPECT_EQ(view.getContentSize(), Size(c.viewWidth, 500 - 36));
        EXPECT_EQ(view.getPosition(), Vec2(0, 36));
        EXPECT_EQ(pane->getRightPanel()->isVisible(), c.rightPanelShown);
        // The panel keeps its place and size even while hidden. Its height of 490 leaves 5 points
        // free at the bottom and at the top of the 500.
        EXPECT_EQ(pane->getRightPanel()->getPosition(), Vec2(800 - 150, 5));
        EXPECT_EQ(pane->getRightPanel()->getContentSize(), Size(150, 490));

        // The ratios apply to the full pane height of 500: 0.2 gives 100 and 0.1 gives 50.
        // Indicator 26 draws over the price view, so its ratio of 0.5 takes no height from
        // anything.
        auto* lowerPane = static_cast<FakeIndicator*>(pane->addIndicator(3, {}, 0.2f));
        auto* overlayPane = static_cast<FakeIndicator*>(pane->addIndicator(26, {}, 0.5f));
        auto* upperPane = static_cast<FakeIndicator*>(pane->addIndicator(4, {}, 0.1f));
        ASSERT_TRUE(lowerPane != nullptr && overlayPane != nullptr && upperPane != nullptr);
        FakeIndicator& lower = *lowerPane;
        FakeIndicator& overlay = *overlayPane;
        FakeIndicator& upper = *upperPane;
        EXPECT_EQ(lower.viewSize, Size(c.viewWidth, 100));
        EXPECT_EQ(lower.getNode()->getPosition(), Vec2(0, 36));
        EXPECT_EQ(upper.viewSize, Size(c.viewWidth, 50));
        // Sub-panes stack upwards in the order added: the second begins above the strip of 36 and
        // the first one's 100, at 136.
        EXPECT_EQ(upper.getNode()->getPosition(), Vec2(0, 100 + 36));
        EXPECT_EQ(overlay.viewSize, view.getContentSize()); // draws on the K-line view
        // The neighbour links join sub-panes only: the overlay was added between the two and is
        // left out of the chain, whose ends are null.
        EXPECT_EQ(lower.below, nullptr);
        EXPECT_EQ(lower.above, &upper);
        EXPECT_EQ(upper.below, &lower);
        EXPECT_EQ(upper.above, nullptr);
        EXPECT_EQ(view.getTopIndicator(), &upper);
        // The price view gets what is left: it starts at 100 + 50 + 36 = 186 and is 500 - 186 =
        // 314 high.
        EXPECT_EQ(view.getPosition(), Vec2(0, 150 + 36));
        EXPECT_EQ(view.getContentSize(), Size(c.viewWidth, 350 - 36));
        pane->removeFromParent();
    }
}

TEST_F(ChartWindowTest, SubPanesKeepClearOfTheToolButtonColumnAndNoFurther)
{
    for (const float scale : {1.0f, 1.5f}) {
        // Set before the pane is made, so that the pane and its tool buttons are built at this
        // scale.
        Quorvan::UIScale = scale;
        ChartWindow* pane = newPane();
        pane->layoutChildren(800, 500);
        auto* lower = static_cast<FakeIndicator*>(pane->addIndicator(3, {}, 0.2f));
        auto* upper = static_cast<FakeIndicator*>(pane->addIndicator(4, {}, 0.2f));
        ASSERT_TRUE(lower != nullptr && upper != nullptr);
        const engine::Rect buttons = pane->getLeftPanel()->buttonsBox();
        // The box of the buttons is in world coordinates while the clearance of a sub-pane counts
        // from the pane's left edge, so the right edge is converted first.
        const float right = pane->convertToNodeSpace(Vec2(buttons.getMaxX(), buttons.origin.y)).x;
        // An edge at or left of zero would let the lower bound below pass without any clearance at
        // all.
        ASSERT_GT(right, 0) << "scale " << scale;
        for (FakeIndicator* sub : {lower, upper}) {
            // The clearance lies between two bounds: at least the buttons' right edge, and less
            // than 50 points at scale 1 or 75 at scale 1.5.
            EXPECT_GE(sub->clearLeft, right) << "scale " << scale;
            // A sub-pane's own close button and title begin 60 points in.
            EXPECT_LT(sub->clearLeft, 50 * scale) << "scale " << scale;
        }
        pane->removeFromParent();
    }
}

TEST_F(ChartWindowTest, AnOutOfUsePaneStaysAsVisibleAsItWasForgetsItsSymbolAndFadesInTheClosedOverlay)
{
    // Both starting states are tried because going out of use must neither hide a shown pane nor
    // show a hidden one; hiding is left to the caller.
    for (const bool visible : {true, false}) {
        ChartWindow* pane = newPane();
        pane->setStock(symbol("XAUUSD.GOODS"), false);
        pane->setInUse(true);
        pane->setVisible(visible);
        pane->setInUse(false);
        EXPECT_EQ(pane->isVisible(), visible);
        EXPECT_FALSE(pane->isInUse());
        EXPECT_EQ(pane->getCode(), "");
        EXPECT_EQ(pane->getSymbolCode(), "");
        EXPECT_EQ(pane->getStockInfo(), nullptr);
        engine::Node* overlay = pane->getChildByName(ChartWindow::kClosedOverlayName);
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isVisible());
        // The overlay is visible but fully transparent at first; its fade to 255 is over within
        // 0.31 seconds.
        EXPECT_EQ(overlay->getOpacity(), 0);
        advance(0.31f);
        EXPECT_EQ(overlay->getOpacity(), 255);
        pane->removeFromParent();
    }
}

TEST_F(ChartWindowTest, APaneMovesToItsCellUnderOneTaggedAnimation)
{
    // The tick panel keeps the right column shown at the cell's size.
    SettingData::getInstance()->showTickPanel.set(true);
    ChartWindow* pane = newPane(400, 200);
    pane->setPosition(0, 0);
    // The pane receives the address of this local cell, which is changed and handed over again
    // further down, so it stays in scope for the whole test.
    LayoutCell cell;
    cell.x = 100;
    cell.y = 50;
    cell.width = 600;
    cell.height = 300;
    pane->setLayoutCell(&cell, true);
    EXPECT_TRUE(pane->isAnimating());
    EXPECT_NE(pane->getActionByTag(ChartWindow::kMoveActionTag), nullptr);
    // A second move replaces the first.
    pane->setLayoutCell(&cell, true);
    // Without the shared tag the two moves would run side by side and both write the position; the
    // count of one shows that the first was stopped.
    EXPECT_EQ(pane->getNumberOfRunningActions(), 1);
    advance(0.2f);
    EXPECT_FALSE(pane->isAnimating());
    EXPECT_EQ(pane->getPosition(), Vec2(100, 50));
    EXPECT_EQ(pane->getContentSize(), Size(600, 300));
    // The children are laid out for the final size too: 600 less the right column of 150, and 300
    // less the bottom strip of 36.
    EXPECT_EQ(pane->getKLineView()->getContentSize(), Size(600 - 150, 300 - 36));

    // Without animation the pane lays out at the cell's size at once.
    cell.width = 500;
    pane->setLayoutCell(&cell, false);
    // No time passes between the call and this check, so the new width cannot come from an
    // animation.
    EXPECT_EQ(pane->getContentSize(), Size(500, 300));
    pane->removeFromParent();
}

// Bank symbols trade while the bank account is signed in, the others by
// their trading flag; the gauge shows for demo trading outside the bank.
TEST_F(ChartWindowTest, TradeStateAndGaugeFollowTheSymbolTheBankAndTheUser)
{
    // The rows change one condition at a time. In the expected kinds 1 goes with a symbol that
    // trades and 2 with one that does not. The gauge needs a tradeable symbol, a user who is no
    // visitor and its own switch on; a bank symbol has none even while it trades.
    struct Case {
        const char* code;
        bool bankSignedIn;
        bool visitor;
        bool gaugeEnabled;
        bool tradeable;
        int kind;
        bool gauge;
    };
    const Case cases[] = {
        {"XAUUSD.GOODS", false, false, true, true, 1, true},
        {"XAUUSD.GOODS", false, true, true, true, 1, false},
        {"XAUUSD.GOODS", false, false, false, true, 1, false},
        {"DXY.NYF", false, false, true, false, 2, false},
        {"Au(T+D).ICBCM", false, false, true, false, 2, false},
        {"Au(T+D).ICBCM", true, false, true, true, 1, false},
    };
    BusinessManager* bank = BusinessManager::getInstance();
    for (const Case& c : cases) {
        rapidjson::Document detail;
        detail.Parse(c.bankSignedIn ? R"({"status":1,"trade_no":77})" : R"({"status":0,"trade_no":0})");
        bank->businessLoginDealWith(detail);
        // The account counts as ready in every row, so whether the bank is signed in depends on
        // the login reply alone.
        bank->setAccountState(BusinessManager::kAccountReady);
        ASSERT_EQ(bank->isLogin(), c.bankSignedIn);
        UserData::getInstance()->setLoginType(c.visitor ? 1 : 0);
        ChartWindow* pane = newPane();
        pane->setGaugeEnabled(c.gaugeEnabled);
        pane->setStock(symbol(c.code), false);
        EXPECT_EQ(pane->isTradeable(), c.tradeable) << c.code;
        EXPECT_EQ(pane->getTradeKind(), c.kind) << c.code;
        EXPECT_EQ(pane->canShowGauge(), c.gauge) << c.code << c.visitor << c.gaugeEnabled;
        ASSERT_NE(pane->getGauge(), nullptr);
        // The gauge exists whether or not it may show; the conditions decide its visibility, not
        // its creation.
        EXPECT_EQ(pane->getGauge()->isVisible(), c.gauge) << c.code;
        pane->removeFromParent();
    }
    // Account state and login type live in singletons, so they go back to 0 for the tests that
    // follow.
    bank->setAccountState(0);
    UserData::getInstance()->setLoginType(0);
}

TEST_F(ChartWindowTest, ChineseStocksThatTradeHaveKindZero)
{
    StockInfo* stock = symbol("000001.SH");
    ASSERT_NE(stock, nullptr);
    // The flag is set before the pane takes the symbol, whose trading flag decides the trade
    // state. It is cleared again at the end because the record belongs to the symbol table, not to
    // this test.
    stock->isTrade = true;
    ChartWindow* pane = newPane();
    pane->setStock(stock, false);
    EXPECT_TRUE(pane->isTradeable());
    // Kind 0 still means that the symbol trades, so the kind must not be used as a yes or no; the
    // gauge stays off all the same.
    EXPECT_EQ(pane->getTradeKind(), 0);
    EXPECT_FALSE(pane->canShowGauge());
    stock->isTrade = false;
}

TEST_F(ChartWindowTest, AQuoteOfThePaneSymbolMovesTheNewestClose)
{
    ChartWindow* pane = newPane();
    pane->setStock(symbol("XAUUSD.GOODS"), false);
    pane->setInUse(true);
    KLineBar bar;
    bar.time = 1700000040;
    bar.open = bar.high = bar.low = bar.close = 2300;
    pane->getStore().setAllHours(true);
    pane->onKLineList({bar});
    ASSERT_FALSE(pane->getStore().empty());

    StockInfo* gold = symbol("XAUUSD.GOODS");
    // The update events below carry a code and a time but no price: the pane takes the price from
    // the symbol's record, so it has to stand there before the event is sent.
    gold->quote.last = 2310;
    // 1700000050 is ten seconds into the minute that starts at 1700000040, so the quote belongs to
    // the existing one-minute bar and moves its close instead of opening a new bar.
    WorldScene::AdvanceUpdate update{1, "XAUUSD.GOODS", 1700000050};
    engine::EventCustom other(WorldScene::kAdvanceEvent);
    WorldScene::AdvanceUpdate elsewhere{1, "EURUSD.FXCM", 1700000050};
    other.setUserData(&elsewhere);
    director->getEventDispatcher()->dispatchEvent(&other, mainView);
    // Gold's record already says 2310, so the unchanged 2300 shows that an event for another
    // symbol does not make the pane read its own quote.
    EXPECT_EQ(pane->getStore().sortedNodes().back()->close, 2300);
    engine::EventCustom event(WorldScene::kAdvanceEvent);
    event.setUserData(&update);
    director->getEventDispatcher()->dispatchEvent(&event, mainView);
    EXPECT_EQ(pane->getStore().sortedNodes().back()->close, 2310);
    EXPECT_EQ(pane->getViewDecorations()->getLastPriceLabel()->getString(), "2310.00");
    EXPECT_EQ(pane->getLastQuote().last, 2310);
}

// The tag stands on the newest close from the first bars on, a closed
// market's too, follows pushes, and never carries a price from the symbol
// shown before: neither the old tag nor the old quote.
TEST_F(ChartWindowTest, ThePriceTagFollowsTheBarsAndForgetsTheSymbolBefore)
{
    ChartWindow* pane = goldPane();
    KLineDecorations* decorations = pane->getViewDecorations();
    // The closes of the filled bars rise by one from 2300, so 30 bars end at 2329 and the 10
    // further down at 2309.
    fill(pane, 30);
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), "2329.00") << "no quote: the last close";

    KLineBar push;
    // One minute after the last of the 30 bars, which stands at minute 29, so the push adds a bar.
    // Its close differs from its other three prices, so the label below can only come from the
    // close.
    push.time = 1700000040 + 60 * 30;
    push.open = push.high = push.low = 2330;
    push.close = 2400;
    pane->onKLinePush(push);
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), "2400.00");

    QuoteRecord quote;
    quote.last = 2410;
    pane->applyQuote(quote, 0);
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), "2410.00");

    pane->setStock(symbol("XAGUSD.GOODS"), false);
    // Without bars there is no price to show: the label holds a single space and the pointer and
    // tag are parked below the view.
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), " ");
    EXPECT_LT(decorations->getLastPricePointer()->getPositionY(), 0) << "out of sight";
    EXPECT_LT(decorations->getLastPriceTag()->getPositionY(), 0);
    EXPECT_EQ(pane->getLastQuote().last, 0);
    // The same kind of bars as gold had: if the old quote had stayed behind, the newest close
    // would become 2410 instead of 2309.
    fill(pane, 10);
    EXPECT_EQ(pane->getStore().sortedNodes().back()->close, 2309) << "gold's quote does not reach silver's bars";
    // Compared up to the decimal point only, so the check does not depend on how many decimals
    // silver shows.
    EXPECT_EQ(decorations->getLastPriceLabel()->getString().substr(0, 5), "2309.");

    pane->changePeriod(2, false);
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), " ");
    EXPECT_LT(decorations->getLastPricePointer()->getPositionY(), 0);
}

// Clearing the bars for another period or symbol leaves nothing of the old
// chart pending: no jump to re-centre the new bars on the old time, no
// drawing tip, no quote; the indicators' scales start again.
TEST_F(ChartWindowTest, ClearingTheBarsDropsTheJumpTheTipAndTheQuote)
{
    // Both ways of clearing must pass the same checks; the name is printed with a failure to tell
    // which one broke.
    const struct {
        const char* name;
        std::function<void(ChartWindow*)> clear;
    } cases[] = {
        {"period", [](ChartWindow* pane) { pane->changePeriod(2, false); }},
        {"symbol", [](ChartWindow* pane) { pane->setStock(symbol("XAGUSD.GOODS"), false); }},
    };
    for (const auto& c : cases) {
        ChartWindow* pane = goldPane();
        auto* indicator = static_cast<FakeIndicator*>(pane->addIndicator(3, {}, 0.2f));
        ASSERT_NE(indicator, nullptr);
        fill(pane, 30);
        // Minute 10 lies within the 30 bars filled in, so the target is a time the chart really
        // has.
        pane->jumpToTime(1700000040 + 60 * 10);
        pane->showDrawingTip();
        QuoteRecord quote;
        quote.last = 2410;
        pane->applyQuote(quote, 0);
        // Counted right before the clearing, because filling the bars may have reset the scales
        // already; exactly one further reset is expected.
        const int resets = indicator->scaleResets;

        c.clear(pane);
        EXPECT_EQ(pane->getJumpTarget(), 0u) << c.name;
        EXPECT_EQ(pane->getJumpAttempts(), 0) << c.name;
        EXPECT_FALSE(pane->getDrawingTip()->isVisible()) << c.name;
        EXPECT_EQ(pane->getLastQuote().last, 0) << c.name;
        EXPECT_EQ(indicator->scaleResets, resets + 1) << c.name;
        pane->removeFromParent();
    }
}

// Every load hands the indicators the place from which the view slid the
// bars in: a history merge at the left edge sweeps them from there.
TEST_F(ChartWindowTest, AHistoryMergeSweepsTheIndicatorsFromWhereTheBarsSlidIn)
{
    ChartWindow* pane = goldPane();
    auto* indicator = static_cast<FakeIndicator*>(pane->addIndicator(3, {}, 0.2f));
    ASSERT_NE(indicator, nullptr);
    // The bars start at minute 100, which leaves room for older ones in front of them.
    fill(pane, 30, 1700000040 + 60 * 100);
    ASSERT_EQ(indicator->sweeps.size(), 1u);
    DrawingKLine* view = pane->getKLineView();
    // Lets the slide of the first load end; otherwise the marker's place read below could still
    // belong to that slide.
    advance(1);
    ASSERT_FALSE(view->isHistorySlideShown()) << "the first bars' slide is over";
    // Moves the plot to the right until the oldest bar and the loading marker before it come into
    // view, as when a user scrolls to the left edge.
    view->setOriginX(300, true);
    // Read before the merge, which is the start that the sweep has to match; afterwards the marker
    // may stand elsewhere.
    const float slidFrom = view->getLoadingMarker()->getPositionX();
    ASSERT_GT(slidFrom, 0) << "the oldest bar is in view";
    std::vector<KLineBar> older;
    for (int i = 0; i < 20; ++i) {
        KLineBar bar;
        // Minutes 0 to 19, all before the bars at minute 100, so the merge puts them in front.
        bar.time = 1700000040 + uint32_t(60 * i);
        bar.open = bar.high = bar.low = bar.close = 2290;
        older.push_back(bar);
    }
    pane->getStore().addBars(older, 3, 0);
    ASSERT_EQ(indicator->sweeps.size(), 2u);
    EXPECT_FLOAT_EQ(indicator->sweeps.back(), slidFrom);
}

TEST_F(ChartWindowTest, PeriodsOutsideTheTableAndTheSamePickerChoiceChangeNothing)
{
    ChartWindow* pane = newPane();
    pane->setStock(symbol("XAUUSD.GOODS"), false);
    FakeDrawingTools& tools = parts->toolsOf(pane);
    pane->changePeriod(23, true);
    // A period that the table does not have is ignored as a whole: the pane stays at period 1.
    EXPECT_EQ(pane->getChartPeriod(), 1);
    tools.calls.clear();
    pane->setChartPeriod(1);
    EXPECT_TRUE(tools.calls.empty()); // not even the drawings saved
    pane->setChartPeriod(5);
    // The drawings are saved once, when the period really changes, and the picker stops before
    // that step if the choice is the current one.
    EXPECT_EQ(tools.calls, std::vector<std::string>{"save server"});
    EXPECT_EQ(pane->getChartPeriod(), 5);
    EXPECT_EQ(pane->getDataPeriod(), 5);
    EXPECT_EQ(pane->getKLineView()->getMinutesPerBar(), ChartPeriods::minutes(5));
    EXPECT_EQ(tools.minutes, ChartPeriods::minutes(5));
    // A news link's period 0 stands for time-sharing.
    pane->showPeriod(0, 0);
    EXPECT_EQ(pane->getChartPeriod(), ChartPeriods::kTimeSharing);
    EXPECT_EQ(pane->getKLineView()->getLoadingMarker()->getColor(), engine::Color3B(240, 180, 30));
}

// The pane's K-line view asks its drawing tools and tells its indicators:
// a forecast drawing widens how far the bars may scroll and the price range,
// a busy tool keeps a one-bar view where it is, the tool buttons and keys
// reach the tools, and every price range reaches the indicators.
TEST_F(ChartWindowTest, TheViewAsksItsDrawingToolsAndTellsTheIndicators)
{
    ChartWindow* pane = newPane();
    pane->layoutChildren(800, 500);
    DrawingKLine* view = pane->getKLineView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), pane);
    FakeDrawingTools& tools = parts->toolsOf(pane);
    auto* added = static_cast<FakeIndicator*>(pane->addIndicator(3, {}, 0.2f));
    ASSERT_NE(added, nullptr);
    FakeIndicator& indicator = *added;
    // The view works on plain pointers, so this list owns the nodes and must outlive its use of
    // them. Each node has its own allocation, so its address stays valid while the list grows.
    std::vector<std::unique_ptr<KLineNode>> owned;
    std::vector<KLineNode*> bars;
    for (int i = 0; i < 100; ++i) {
        owned.push_back(std::make_unique<KLineNode>(uint32_t(1700000000 + 60 * i), 10.0f, 12.0f, 8.0f, 11.0f, 1,
                                                    10.0f, false));
        owned.back()->index = i;
        bars.push_back(owned.back().get());
    }
    view->setNodes(&bars);
    view->setZoom(6, 1);
    view->applyZoom(nullptr);
    const float width = view->getContentSize().width;

    // Ten slots beyond the last bar and a price span of 1 to 30, wider than the bars' own 8 to 12
    // on both sides, so the effect of the forecast can be told from that of the bars.
    tools.forecastBars = 10;
    tools.forecastHigh = 30;
    tools.forecastLow = 1;
    view->setOriginX(-100000, true);
    // The far too large scroll is stopped at a limit: 100 bars and 10 forecast slots at a spacing
    // of 15 take 1650 points, and their end may come no further left than a fifth of the view's
    // width.
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, 0.2f * width - 110 * 15);
    view->scrollToFraction(0.8f);
    EXPECT_GT(view->layoutVisibleBars(), 1);
    // High and low come from the forecast, not from the bars, so a drawing that reaches beyond the
    // prices is not cut off.
    EXPECT_FLOAT_EQ(view->getVisibleHigh(), 30);
    EXPECT_FLOAT_EQ(view->getVisibleLow(), 1);
    EXPECT_FLOAT_EQ(tools.toolsOriginX, view->getPlotOrigin().x);
    EXPECT_FLOAT_EQ(tools.toolsSpacing, 15);
    EXPECT_FLOAT_EQ(indicator.scaledHalfWidth, view->getCandleHalfWidth());
    // The price scale moves over a few frames, the indicator lines with it.
    advance(0.3f);
    EXPECT_GT(indicator.pointPasses, 0);

    // One bar in view: a busy tool keeps it there.
    tools.forecastBars = 0;
    // A view 10 points wide is narrower than the spacing of 15, so one bar fits. The origin at -99
    // * 15 = -1485 brings the bar with index 99, the last one, to the left edge.
    view->setViewSize(10, int(view->getContentSize().height));
    view->setOriginX(-99 * 15, true);
    tools.busy = true;
    EXPECT_EQ(view->layoutVisibleBars(), 1);
    EXPECT_FALSE(view->isScrolling());
    tools.busy = false;
    // The same layout with the tool idle starts scrolling by itself, which shows that the busy
    // tool alone held the view before.
    view->layoutVisibleBars();
    EXPECT_TRUE(view->isScrolling());

    view->onToolBarButton(1);
    view->onToolBarButton(2);
    view->onToolBarButton(3);
    // Three buttons were pressed and two calls arrived: one of the buttons has nothing to tell the
    // tools. The list was not cleared in this test, so the steps before have recorded nothing
    // either.
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"tip confirm", "tip build"}));
    pane->removeFromParent();
}

// Pointer moves over the view reach its drawing tools; leaving the view
// tells them once; the pane's red-green swap reaches them too.
TEST_F(ChartWindowTest, PointerMovesAndTheColourSwapReachTheDrawingTools)
{
    ChartWindow* pane = newPane();
    pane->layoutChildren(800, 500);
    DrawingKLine* view = pane->getKLineView();
    ASSERT_NE(view, nullptr);
    view->showView();
    FakeDrawingTools& tools = parts->toolsOf(pane);
    tools.calls.clear();
    // The mouse handler takes world coordinates, so points are chosen in the view and converted; x
    // = -50 lies left of the view at the same height.
    const engine::Vec2 inside = view->convertToWorldSpace(engine::Vec2(100, 100));
    const engine::Vec2 outside = view->convertToWorldSpace(engine::Vec2(-50, 100));
    view->onMouseMoveAt(inside.x, inside.y);
    view->onMouseMoveAt(inside.x + 5, inside.y);
    // Moves inside are counted as hovers and do not appear in the call list.
    EXPECT_EQ(tools.hovers, 2);
    EXPECT_TRUE(tools.calls.empty());
    view->onMouseMoveAt(outside.x, outside.y);
    view->onMouseMoveAt(outside.x - 5, outside.y);
    EXPECT_EQ(tools.hovers, 2);
    // Two moves outside give a single notice: the view remembers that the pointer has left and
    // stays silent until it has been inside again.
    EXPECT_EQ(tools.calls, std::vector<std::string>{"left"});
    pane->setColourSwapped(true);
    EXPECT_TRUE(tools.colourSwapped);
    pane->removeFromParent();
}

}  // namespace
