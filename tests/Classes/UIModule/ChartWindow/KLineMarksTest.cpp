// The K-line view's marks and buttons in a chart pane of the running world
// scene: demo positions and bank orders as marks with their count and link,
// the add-alert button's limits, and a double-click on the view.

#include "ChartFixture.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindPanel.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <string>
#include <vector>

using engine::Vec2;

namespace {

constexpr uint32_t kFirstBar = 1700000040;

class KLineMarksTest : public ChartTest {
protected:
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
            bar.open = bar.high = bar.low = bar.close = 2300 + float(i);
            bar.high += 2;
            bar.low -= 2;
            bars.push_back(bar);
        }
        pane->getStore().setAllHours(true);
        pane->onKLineList(bars);
        pane->showWindow();
        advance(0.5f);
        view = pane->getViewDecorations();
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override
    {
        FavoritesData::getInstance()->clearWarnings();
        UserData::getInstance()->setLoginType(0);
        ChartTest::TearDown();
    }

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
        report.orderTime = openSecond * 1000;
        report.price = report.price2 = price;
        report.status = closeSecond != 0 ? DemoOrderReport::kClosed : DemoOrderReport::kFilled;
        report.closeTime = closeSecond * 1000;
        report.price3 = closePrice;
        return report;
    }

    static std::string badge(PanelButton* mark)
    {
        return static_cast<engine::Label*>(mark->getChildByName("label"))->getString();
    }

    static bool shows(PanelButton* mark, const char* frame)
    {
        auto* image = dynamic_cast<engine::Sprite*>(mark->getNormalImage());
        return image != nullptr &&
               image->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    static std::vector<std::string> notices()
    {
        std::vector<std::string> keys;
        if (!RemindManagerPanel::exists())
            return keys;
        for (RemindPanel* remind : RemindManagerPanel::getInstance()->getReminds())
            keys.push_back(remind->getKey());
        return keys;
    }

    FakeOrderRecords records;
    ChartWindow* pane = nullptr;
    KLineDecorations* view = nullptr;
};

TEST_F(KLineMarksTest, TwoPositionsOpenedInOneBarShowOneMarkCountingTwo)
{
    const int64_t bar = barSeconds();
    records.demo = {ticket("11", kFirstBar + 10 * bar + 5, 2310, 'B'), ticket("12", kFirstBar + 10 * bar + 20, 2311, 'B'),
                    ticket("13", kFirstBar + 30 * bar, 2330, 'S')};
    view->initMarOrderInfo();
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

    marks[0].closeMark->clickCallback(marks[0].closeMark);
    EXPECT_EQ(view->getLinkedMark(), 0);
    advance(9);
    EXPECT_EQ(view->getLinkedMark(), 0);
    advance(1.5f);
    EXPECT_EQ(view->getLinkedMark(), -1);

    // An open position has nothing to link.
    records.demo = {ticket("22", kFirstBar + 10 * bar, 2310, 'S')};
    view->initMarOrderInfo();
    ASSERT_EQ(view->getOrderMarks().size(), 1u);
    EXPECT_EQ(view->getOrderMarks()[0].closeMark, nullptr);
    view->getOrderMarks()[0].openMark->clickCallback(view->getOrderMarks()[0].openMark);
    EXPECT_EQ(view->getLinkedMark(), -1);
}

TEST_F(KLineMarksTest, TheMarkTextNamesTheRecordAndItsNumber)
{
    KLineDecorations::OrderMarkEntry entry;
    entry.text = "XAUUSD";
    entry.number = 9007199254740993LL;
    EXPECT_EQ(KLineDecorations::markText(entry), "XAUUSD 9007199254740993");
}

TEST_F(KLineMarksTest, TheAddAlertButtonRefusesVisitorsAndTheHundredthAlert)
{
    FakeDrawingTools& tools = parts->toolsOf(pane);
    PanelButton* add = view->getAddAlertButton();
    ASSERT_NE(add, nullptr);

    UserData::getInstance()->setLoginType(1);
    add->clickCallback(add);
    EXPECT_EQ(notices(), std::vector<std::string>{"noInformation"});
    EXPECT_TRUE(tools.presses.empty());

    UserData::getInstance()->setLoginType(0);
    add->clickCallback(add);
    ASSERT_FALSE(tools.calls.empty());
    EXPECT_EQ(tools.calls.back(), "start 28");
    EXPECT_EQ(tools.presses.size(), 1u);

    for (uint32_t id = 1; id <= KLineDecorations::kMaxAlerts; ++id) {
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
    other->getViewDecorations()->setCrosshairEnabled(false);
    view->setCrosshairEnabled(false);
    DrawingKLine* kline = pane->getKLineView();
    kline->stretchVertically(1.5f);
    ASSERT_TRUE(kline->isFreeVertical());
    const float width = kline->getContentSize().width;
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
    parts->toolsOf(pane).hoverType = KLineDecorations::kAlertTool;
    kline->onMouseMoveAt(point.x, point.y);
    EXPECT_FALSE(view->getPriceBox()->isVisible());
    EXPECT_FALSE(view->isCursorInside());
}

}  // namespace
