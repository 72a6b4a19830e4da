// The K-line view's marks and buttons in a chart pane of the running world
// scene: demo positions and bank orders as marks with their count and link,
// the add-alert button's limits, and a double-click on the view.

#include "ChartFixture.h"

#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/PriceAlertLimit.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "netcore/MsgPacket.h"
#include "peers/market/DemoQuotes.h"
#include "peers/market/DemoTradingEngine.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/PricePath.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// Seconds, not milliseconds, and a whole minute: 28333334 x 60. The tests build their other times
// from it as a count of bars plus a few seconds.
constexpr uint32_t kFirstBar = 1700000040;

// Gives a test a shown pane with 60 known bars and the decorations that belong to it. A test fills
// the fakes or the data singletons, calls the view's method or a button's callback directly, and
// then reads back the marks, labels and notices. Bar i closes at 2300 + i, so an order placed at
// bar 30 with price 2330 sits on that bar's close.
class KLineMarksTest : public ChartTest {
protected:
    // The world joins the scene before the pane is made, and the pane has its symbol before the
    // bars arrive. A failed ASSERT here keeps the test body from running, so the tests use pane
    // and view without checking them again.
    void SetUp() override
    {
        ChartTest::SetUp();
        WorldNeighbours::setCharts(ChartWindowManager::getInstance());
        WorldScene* world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        pane = newPane();
        pane->setStock(symbol("XAUUSD.GOODS"), false);
        pane->setInUse(true);
        std::vector<KLineBar> bars;
        for (int i = 0; i < 60; ++i) {
            KLineBar bar;
            bar.time = kFirstBar + uint32_t(i * 60 * pane->getMinutesPerBar());
            // One point higher per bar, with the wick two points to each side: bar 30 has open and
            // close 2330, high 2332 and low 2328. No two bars share a close, so a mark put at the
            // wrong bar or price shows up in the position checks.
            bar.open = bar.high = bar.low = bar.close = 2300 + float(i);
            bar.high += 2;
            bar.low -= 2;
            bars.push_back(bar);
        }
        pane->getStore().setAllHours(true);
        pane->onKLineList(bars);
        pane->showWindow();
        // Scene time passes before the view is fetched, so that the tests start from a pane
        // already on display.
        advance(0.5f);
        view = pane->getViewDecorations();
        ASSERT_NE(view, nullptr);
    }

    // The alerts and the login type live in singletons that outlast the test. Left alone, the full
    // alert list or the visitor login of the button test would carry over into the next one.
    void TearDown() override
    {
        FavoritesData::getInstance()->clearWarnings();
        UserData::getInstance()->setLoginType(0);
        ChartTest::TearDown();
    }

    // Widened before the multiplication, so that sums such as kFirstBar + 52 * bar are done in 64
    // bits and can be multiplied by 1000 without overflow.
    int64_t barSeconds() const { return int64_t(pane->getMinutesPerBar()) * 60; }

    // A demo ticket of the pane's symbol opened at the second, filled at the
    // price; closed at the close second when given.
    static DemoOrderReport ticket(const char* id, int64_t openSecond, double price, uint8_t side,
                                  int64_t closeSecond = 0, double closePrice = 0)
    {
        DemoOrderReport report;
        report.orderId = id;
        report.code = "XAUUSD";
        report.side = side;
        // Reports carry milliseconds while the tests count in seconds. The marks go back to
        // seconds, as the check of closeTime in the demo engine test shows.
        report.orderTime = openSecond * 1000;
        report.price = report.price2 = price;
        // A close second of 0 stands for a position still open; its close time and close price
        // then stay 0 as well.
        report.status = closeSecond != 0 ? DemoOrderReport::kClosed : DemoOrderReport::kFilled;
        report.closeTime = closeSecond * 1000;
        report.price3 = closePrice;
        return report;
    }

    // Reads the count drawn on a mark. The mark must have a child named "label" that is a Label,
    // because the cast is not checked; a mark standing for one order gives an empty string.
    static std::string badge(PanelButton* mark)
    {
        return static_cast<engine::Label*>(mark->getChildByName("label"))->getString();
    }

    // What a test puts in its demo list is what the view finds at the next initMarOrderInfo, and
    // its asked list logs the requests made.
    FakeOrderRecords records;
    ChartWindow* pane = nullptr;
    KLineDecorations* view = nullptr;
};

TEST_F(KLineMarksTest, TwoPositionsOpenedInOneBarShowOneMarkCountingTwo)
{
    const int64_t bar = barSeconds();
    // Seconds 5 and 20 fall inside bar 10 even if a bar lasts only one minute, so the first two
    // tickets must share a mark. The third stands alone at the start of bar 30.
    records.demo = {ticket("11", kFirstBar + 10 * bar + 5, 2310, 'B'), ticket("12", kFirstBar + 10 * bar + 20, 2311, 'B'),
                    ticket("13", kFirstBar + 30 * bar, 2330, 'S')};
    view->initMarOrderInfo();
    // One request for the whole symbol, not one per ticket.
    EXPECT_EQ(records.asked, std::vector<std::string>{"demo " + pane->getSymbolCode()});
    const auto& marks = view->getOrderMarks();
    ASSERT_EQ(marks.size(), 3u);
    // The newer of the two shows and counts both; the older hides.
    EXPECT_TRUE(marks[1].openMark->isVisible());
    EXPECT_EQ(badge(marks[1].openMark), "2");
    EXPECT_FALSE(marks[0].openMark->isVisible());
    EXPECT_TRUE(marks[2].openMark->isVisible());
    EXPECT_EQ(badge(marks[2].openMark), "");
    // Placed at its bar and price.
    DrawingKLine* kline = pane->getKLineView();
    // A tolerance of one point is needed because the buttons stand on whole points while the
    // chart's own coordinates may have fractions.
    EXPECT_NEAR(marks[2].openMark->getPositionY(), kline->priceToY(2330), 1);
    EXPECT_NEAR(marks[2].openMark->getPositionX(),
                kline->barPositionOfTime(uint32_t(kFirstBar + 30 * bar)) * kline->getBarSpacing() +
                    kline->getPlotOrigin().x,
                1);

    // Nothing found: the marks stay.
    records.demo.clear();
    view->initMarOrderInfo();
    EXPECT_EQ(view->getOrderMarks().size(), 3u);
    // Switched off: they go.
    view->setShowOrderMarks(false);
    EXPECT_TRUE(view->getOrderMarks().empty());
}

TEST_F(KLineMarksTest, AClosedPositionIsLinkedForTenSecondsWhenClicked)
{
    const int64_t bar = barSeconds();
    // Both ends lie on the close of their bar: 2310 at bar 10 and 2320 at bar 20.
    records.demo = {ticket("21", kFirstBar + 10 * bar, 2310, 'B', kFirstBar + 20 * bar, 2320)};
    view->initMarOrderInfo();
    const auto& marks = view->getOrderMarks();
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_NE(marks[0].closeMark, nullptr);
    EXPECT_TRUE(marks[0].closeMark->isVisible());
    // A buy closes with a sell.
    EXPECT_TRUE(shows(marks[0].openMark, "buyTag.png"));
    EXPECT_TRUE(shows(marks[0].closeMark, "sellTag.png"));
    EXPECT_NEAR(marks[0].closeMark->getPositionY(), pane->getKLineView()->priceToY(2320), 1);

    // The linked mark is an index into the order marks, with -1 for none. Clicking the closing end
    // is enough to link the pair.
    marks[0].closeMark->clickCallback(marks[0].closeMark);
    EXPECT_EQ(view->getLinkedMark(), 0);
    // The two steps bracket the limit: after 9 seconds the link still stands, after 10.5 it is
    // gone.
    advance(9);
    EXPECT_EQ(view->getLinkedMark(), 0);
    advance(1.5f);
    EXPECT_EQ(view->getLinkedMark(), -1);

    // An open position has nothing to link.
    records.demo = {ticket("22", kFirstBar + 10 * bar, 2310, 'S')};
    // A result that isn't empty replaces the old marks, so one entry is left and not two.
    view->initMarOrderInfo();
    ASSERT_EQ(view->getOrderMarks().size(), 1u);
    EXPECT_EQ(view->getOrderMarks()[0].closeMark, nullptr);
    view->getOrderMarks()[0].openMark->clickCallback(view->getOrderMarks()[0].openMark);
    EXPECT_EQ(view->getLinkedMark(), -1);
}

// The demo engine of the market peer fills two buys within one bar and a
// sell later, then closes the sell; its order reports, read as the gateway's
// handlers read them, are what the account's records hand the view.
TEST_F(KLineMarksTest, TheDemoEnginesTicketsBecomeMarks)
{
    peers::MarketBoard board;
    peers::PricePath prices(board);
    peers::DemoQuotes quotes(board, prices);
    const int64_t bar = barSeconds();
    int64_t now = (kFirstBar + 5 * bar) * 1000;
    // The clock is captured by reference: each later change of now moves the engine's time, so now
    // has to outlive the engine. It counts milliseconds.
    peers::DemoTradingEngine engine(quotes, [&now] { return now; });
    engine.openAccount(7, "demo");
    // The buys fall at seconds 0 and 20 of bar 5. The sell opens 20 bars after the second buy, at
    // second 20 of bar 25, and closes at second 20 of bar 35.
    engine.placeOrder(7, "a", "XAUUSD", "GOODS", 0, 1, 'B', '0', 0, 0);
    now += 20 * 1000;
    engine.placeOrder(7, "b", "XAUUSD", "GOODS", 0, 1, 'B', '0', 0, 0);
    now += 20 * bar * 1000;
    engine.placeOrder(7, "c", "XAUUSD", "GOODS", 0, 1, 'S', '0', 0, 0);
    // Fetched before the close just to learn the sell's id. The loop below asks the engine again,
    // since this list still has the sell as open.
    const std::vector<peers::DemoTicket> tickets = engine.tickets(7);
    ASSERT_EQ(tickets.size(), 3u);
    now += 10 * bar * 1000;
    engine.closeTicket(7, tickets[2].id);
    for (const peers::DemoTicket& ticket : engine.tickets(7)) {
        MsgPacket message;
        // Each ticket goes through a packet and back, so the writer and DemoOrderReport::read must
        // agree on the order and type of the fields.
        peers::writeDemoReport(message, ticket);
        DemoOrderReport report;
        ASSERT_TRUE(report.read(message));
        records.demo.push_back(report);
    }

    view->initMarOrderInfo();
    const auto& marks = view->getOrderMarks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FALSE(marks[0].openMark->isVisible());
    EXPECT_EQ(badge(marks[1].openMark), "2");
    ASSERT_NE(marks[2].closeMark, nullptr);
    EXPECT_TRUE(shows(marks[2].openMark, "sellTag.png"));
    EXPECT_TRUE(shows(marks[2].closeMark, "buyTag.png"));
    // The clock hasn't moved since closeTicket, so now is still the close time; the division turns
    // it into the seconds a mark holds.
    EXPECT_EQ(marks[2].closeTime, now / 1000);
    EXPECT_EQ(marks[0].closeMark, nullptr);
}

TEST_F(KLineMarksTest, ReleasesOfOneBarShareAMarkAtThatBar)
{
    const int64_t bar = barSeconds();
    auto release = [](int id) {
        CalendarDataItem item;
        item.indicatorId = id;
        item.title = "release " + std::to_string(id);
        return item;
    };
    StockData* store = StockData::getInstance();
    // Two releases 30 seconds apart in bar 52 and one in bar 57: three releases, but only two bars
    // to mark.
    store->addDataNewsFromCalendar(kFirstBar + 52 * bar, release(1));
    store->addDataNewsFromCalendar(kFirstBar + 52 * bar + 30, release(2));
    store->addDataNewsFromCalendar(kFirstBar + 57 * bar, release(3));

    // A symbol outside the calendar gets none.
    symbol("XAUUSD.GOODS")->effect = 0;
    view->addDataReleaseMark();
    EXPECT_TRUE(view->getReleaseMarks().empty());

    symbol("XAUUSD.GOODS")->effect = 1;
    view->addDataReleaseMark();
    const auto& marks = view->getReleaseMarks();
    ASSERT_EQ(marks.size(), 2u);
    // Walked from the newest: the bar of 57 first, then 52 with both.
    EXPECT_EQ(marks[0].key, "3");
    EXPECT_EQ(marks[1].releases.size(), 2u);
    DrawingKLine* kline = pane->getKLineView();
    // The expected place comes from the node's wick, which is the middle of the candle, and not
    // from a number that would depend on the zoom.
    const KLineNode* node = pane->findNode(uint32_t(kFirstBar + 57 * bar));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(marks[0].button->isVisible());
    // Buttons stand on whole points.
    EXPECT_FLOAT_EQ(marks[0].button->getPositionX(), std::trunc(node->points[KLineNode::WickTop].x));
    EXPECT_FLOAT_EQ(marks[0].button->getPositionY(), 10);
    // The mark of 52 takes the time of its newer release, between two bars:
    // half a spacing right of the earlier one.
    const KLineNode* before = pane->findNode(uint32_t(kFirstBar + 52 * bar));
    EXPECT_EQ(marks[1].time, kFirstBar + 52 * bar + 30);
    EXPECT_NEAR(marks[1].button->getPositionX(), before->points[KLineNode::WickTop].x + kline->getBarSpacing() / 2,
                1);
    // The same releases again change nothing.
    view->addDataReleaseMark();
    EXPECT_EQ(view->getReleaseMarks().size(), 2u);
    symbol("XAUUSD.GOODS")->effect = 0;
}

TEST_F(KLineMarksTest, WithoutABarTheInfoLineShowsTheQuote)
{
    QuoteRecord quote;
    // The last price differs from both ask and bid, so finding 2350.50 proves that the ask is
    // shown. All three values are exact in a float and print without rounding.
    quote.last = 2350;
    quote.ask = 2350.5f;
    quote.bid = 2349.25f;
    pane->applyQuote(quote, 0);
    const std::string text = view->getInfoLabel()->getString();
    EXPECT_FALSE(view->isInfoShowingBar());
    EXPECT_NE(text.find("2350.50"), std::string::npos) << text;
    EXPECT_NE(text.find("2349.25"), std::string::npos) << text;
    // The ask stands before the bid in the line.
    EXPECT_LT(text.find("2350.50"), text.find("2349.25"));
    // Switched off, the line is empty.
    view->setShowAskBid(false);
    EXPECT_EQ(view->getInfoLabel()->getString(), "");
}

TEST_F(KLineMarksTest, ARightClickOnTheViewOpensThePanesMenu)
{
    DrawingKLine* kline = pane->getKLineView();
    const Vec2 point = kline->convertToWorldSpace(Vec2(300, 200));
    engine::EventMouse click(engine::EventMouse::MouseEventType::MOUSE_DOWN, mainView);
    click.setCursorPosition(point.x, point.y);
    click.setMouseButton(engine::EventMouse::kButtonLeft);
    director->getEventDispatcher()->dispatchEvent(&click, mainView);
    // After a left click either state is right: no menu was ever made, or one exists but was not
    // shown for a pane.
    EXPECT_TRUE(fakes.chartPopups.menu == nullptr || fakes.chartPopups.menu->shownFor == nullptr);
    click.setMouseButton(engine::EventMouse::kButtonRight);
    director->getEventDispatcher()->dispatchEvent(&click, mainView);
    ASSERT_NE(fakes.chartPopups.menu, nullptr);
    EXPECT_EQ(fakes.chartPopups.menu->shownFor, pane);
}

TEST_F(KLineMarksTest, TheMarkTextNamesTheRecordAndItsNumber)
{
    KLineDecorations::OrderMarkEntry entry;
    entry.text = "XAUUSD";
    // This is 2^53 + 1, which a double can't hold: passing through one would give ...992, so the
    // text must be made from the integer.
    entry.number = 9007199254740993LL;
    EXPECT_EQ(KLineDecorations::markText(entry), "XAUUSD 9007199254740993");
}

TEST_F(KLineMarksTest, TheAddAlertButtonRefusesVisitorsAndTheHundredthAlert)
{
    FakeDrawingTools& tools = parts->toolsOf(pane);
    PanelButton* add = view->getAddAlertButton();
    ASSERT_NE(add, nullptr);

    // Login type 1 is turned away with a notice before any drawing tool starts; type 0 is let
    // through.
    UserData::getInstance()->setLoginType(1);
    add->clickCallback(add);
    EXPECT_EQ(notices(), std::vector<std::string>{"noInformation"});
    EXPECT_TRUE(tools.presses.empty());

    UserData::getInstance()->setLoginType(0);
    add->clickCallback(add);
    ASSERT_FALSE(tools.calls.empty());
    EXPECT_EQ(tools.calls.back(), "start 28");
    EXPECT_EQ(tools.presses.size(), 1u);

    // Fills the list exactly to the limit, each alert under its own id. The next press must then
    // be refused, and the count of presses stays at the one made earlier.
    for (uint32_t id = 1; id <= PriceAlertLimit::kMaxAlerts; ++id) {
        WarnInfo alert;
        alert.warnId = id;
        alert.code = "XAUUSD.GOODS";
        FavoritesData::getInstance()->addWarning(alert);
    }
    add->clickCallback(add);
    EXPECT_EQ(notices().back(), "overwarning");
    EXPECT_EQ(tools.presses.size(), 1u);
}

TEST_F(KLineMarksTest, ADoubleClickInThePriceAxisEndsAStretchElsewhereItTogglesEveryCrossHair)
{
    ChartWindow* other = newPane();
    // Both panes start with the cross hair off, so a change in the other one can only come from
    // the click in the first.
    other->getViewDecorations()->setCrosshairEnabled(false);
    view->setCrosshairEnabled(false);
    DrawingKLine* kline = pane->getKLineView();
    kline->stretchVertically(1.5f);
    ASSERT_TRUE(kline->isFreeVertical());
    const float width = kline->getContentSize().width;
    // 20 points in from the right edge lies in the price axis; the middle of the width, used
    // further down, lies in the plot.
    const Vec2 axis = kline->convertToWorldSpace(Vec2(width - 20, 100));
    kline->onClickAt(int(axis.x), int(axis.y));
    EXPECT_FALSE(kline->isFreeVertical());
    EXPECT_FALSE(view->isCrosshairEnabled());

    const Vec2 inside = kline->convertToWorldSpace(Vec2(width / 2, 100));
    kline->onClickAt(int(inside.x), int(inside.y));
    EXPECT_TRUE(view->isCrosshairEnabled());
    EXPECT_TRUE(other->getViewDecorations()->isCrosshairEnabled());
    kline->onClickAt(int(inside.x), int(inside.y));
    EXPECT_FALSE(other->getViewDecorations()->isCrosshairEnabled());
}

TEST_F(KLineMarksTest, AnAlertLineUnderTheCursorHidesThePriceBox)
{
    DrawingKLine* kline = pane->getKLineView();
    const Vec2 point = kline->convertToWorldSpace(Vec2(200, 150));
    kline->onMouseMoveAt(point.x, point.y);
    EXPECT_TRUE(view->getPriceBox()->isVisible());
    // The cursor goes to the same point again, so the tool reported under it is the only thing
    // that differs between the two moves. With an alert line there, the view also counts the
    // cursor as not inside.
    parts->toolsOf(pane).hoverType = KLineDecorations::kAlertTool;
    kline->onMouseMoveAt(point.x, point.y);
    EXPECT_FALSE(view->getPriceBox()->isVisible());
    EXPECT_FALSE(view->isCursorInside());
}

}  // namespace
