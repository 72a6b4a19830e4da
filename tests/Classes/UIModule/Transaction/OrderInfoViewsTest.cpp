// The detail views beside the trading lists' rows: where a view stands and
// where its arrow points, how the records' numbers read, the rise and fall
// colours, and the demo order view following its symbol's quotes.
#include "TransactionFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceUpdate.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/Transaction/BusinessInfoByCommission.h"
#include "Classes/UIModule/Transaction/BusinessInfoByHistory.h"
#include "Classes/UIModule/Transaction/BusinessInfoByStorage.h"
#include "Classes/UIModule/Transaction/CustomTriangle.h"
#include "Classes/UIModule/Transaction/OrderInfoByHistory.h"
#include "Classes/UIModule/Transaction/OrderInfoByOrder.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Gives the views a real list to stand beside: each of them takes it on opening and hides once the
// mouse leaves it.
class OrderInfoViewsTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionPanelTest::SetUp();
        list = MyScrollView::create(Size(300, 300), 40);
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
    }

    static std::string value(const OrderInfoBase* view, int k)
    {
        const Label* label = view->valueAt(k);
        return label != nullptr ? label->getString() : "<none>";
    }

    // The plain colours of the skin: 1 for a rise, 2 for a fall. They do not follow the inverted
    // setting, so a test of that setting has to swap them itself.
    static Color3B rise(bool up) { return SkinDataBase::getCurColor(up ? 1 : 2); }

    // Sends a quote update for one symbol the way the views receive it. The update lives on the
    // stack, so a listener may use its pointer during the dispatch but must not keep it.
    void quote(const std::string& code)
    {
        AdvanceUpdate update;
        update.kind = 1;
        update.code = code;
        director->getEventDispatcher()->dispatchCustomEvent(mainView, "updateAdvance", &update);
    }

    MyScrollView* list = nullptr;
};

TEST_F(OrderInfoViewsTest, TheViewStaysAboveTheSceneBottomAndItsArrowPointsAtTheRow)
{
    const float s = Quorvan::UIScale;
    // The height asked for, the height at which the panel then stands and the arrow's height above
    // the panel's bottom, each before scaling.
    struct Case {
        float y;
        float panelY;
        float arrowY;
    };
    // Anchor (0, 0.5) of a panel 400 high: its bottom is 200 below the point.
    const Case cases[] = {{20, 230, 12}, {500, 500, 200}, {230, 230, 200}, {220, 230, 190}, {100, 230, 70}};
    // The panel's middle is kept at 230 or higher, which leaves 30 below it. The arrow goes down
    // by as much as the panel was pushed up: for y = 220 the panel stands at 230 and the arrow at
    // 200 - 10 = 190. For y = 20 that would give -10, so the arrow stops at 12 and stays on the
    // panel.
    for (const Case& c : cases) {
        OrderInfoByHistory* view = OrderInfoByHistory::showInfo(nullptr, Vec2(150 * s, c.y * s), list);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getPosition(), Vec2(150 * s, c.panelY * s)) << c.y;
        for (int tag : {OrderInfoBase::kOuterArrowTag, OrderInfoBase::kInnerArrowTag})
            EXPECT_FLOAT_EQ(view->getArrow(tag)->getPositionY(), c.arrowY * s) << c.y;
        EXPECT_EQ(OrderInfoByHistory::getInstance(), view);
        EXPECT_EQ(view->getParent(), world);
        EXPECT_EQ(view->getLocalZOrder(), OrderInfoBase::kZOrder);
    }
    CustomTriangle* arrow = OrderInfoByHistory::getInstance()->getArrow(OrderInfoBase::kOuterArrowTag);
    const Vec3* corners = arrow->getVertices();
    // The point at the left middle, the base along the right edge.
    EXPECT_FLOAT_EQ(corners[0].x, 0);
    // Half of the base's 23, so the tip lies level with its middle.
    EXPECT_FLOAT_EQ(corners[0].y, 11.5f * s);
    EXPECT_FLOAT_EQ(corners[1].x, 16 * s);
    EXPECT_FLOAT_EQ(corners[1].y, 0);
    EXPECT_FLOAT_EQ(corners[2].y, 23 * s);
}

TEST_F(OrderInfoViewsTest, BankNumbersReadTrimmedAndZeroIsNoDash)
{
    BusinessInfoByHistory* trades = BusinessInfoByHistory::showInfo(nullptr, Vec2(100, 400), list);
    ASSERT_NE(trades, nullptr);
    // Without a record the value is a dash. The price of 0 set below must read "0" instead, so a
    // real zero can be told from nothing.
    EXPECT_EQ(value(trades, 5), "--");
    BankTradeRecord trade;
    trade.key = "M1";
    trade.contractId = "Au(T+D)";
    trade.matchPrice = 0;
    // Quantities count in millionths: 1500000 reads 1.5. The margin rate does too but is shown in
    // percent, so 1000 is 0.001 or 0.1%. The fee counts in hundredths: 1250 reads 12.5, with the
    // last zero trimmed.
    trade.matchQuantity = 1500000;
    trade.basicMarginRate = 1000;
    trade.transactionFee = 1250;
    trade.businessDirection = 1;
    BusinessInfoByHistory::updateInfo(&trade);
    EXPECT_EQ(trades->getKey(), "M1");
    EXPECT_EQ(value(trades, 5), "0");
    EXPECT_EQ(value(trades, 6), "1.5");
    EXPECT_EQ(value(trades, 10), "0.1%");
    EXPECT_EQ(value(trades, 11), "12.5");
    EXPECT_EQ(trades->valueAt(9)->getColor(), rise(true));

    BusinessInfoByStorage* storage = BusinessInfoByStorage::showInfo(nullptr, Vec2(100, 400), list);
    ASSERT_NE(storage, nullptr);
    BankStorage held;
    held.contractId = "Au99.99";
    held.totalStorage = 1500000;
    // The smallest quantity there is. It has to read 0.000001, neither rounded to zero nor written
    // with an exponent.
    held.availableStorage = 1;
    held.marketValue = 123456;
    BusinessInfoByStorage::updateInfo(&held);
    EXPECT_EQ(value(storage, 3), "1.5");
    EXPECT_EQ(value(storage, 4), "0.000001");
    EXPECT_EQ(value(storage, 5), "1234.56");
    // Both kinds show at once, each its own view.
    EXPECT_TRUE(trades->isVisible());
    EXPECT_EQ(storage->getValueLabels().size(), 9u);
    EXPECT_EQ(storage->valueAt(8)->getPosition(), Vec2(24, 37) * Quorvan::UIScale);
}

TEST_F(OrderInfoViewsTest, TheBankDirectionTakesRiseOrFallAndInvertedColoursSwap)
{
    BusinessInfoByCommission* view = BusinessInfoByCommission::showInfo(nullptr, Vec2(100, 400), list);
    ASSERT_NE(view, nullptr);
    BankOrderRecord order;
    order.key = "77";
    order.status = 2;
    for (const bool inverted : {false, true}) {
        SettingData::getInstance()->inverColor.set(inverted);
        for (const int direction : {1, 2}) {
            order.businessDirection = direction;
            BusinessInfoByCommission::updateInfo(&order);
            // The inequality swaps the colours when the setting is on: direction 1 is a rise
            // normally and a fall when inverted, direction 2 the other way round.
            EXPECT_EQ(view->valueAt(5)->getColor(), rise((direction == 1) != inverted)) << direction << inverted;
        }
    }
    EXPECT_EQ(value(view, 5), LanguageDataBase::getText("bType_2_0"));
}

TEST_F(OrderInfoViewsTest, AnUnfilledDemoOrderShowsZerosAndFollowsOnlyItsSymbol)
{
    ASSERT_NO_FATAL_FAILURE(loadSymbols());
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, report("T1", DemoOrderReport::kNew)));
    DemoOrderRecord* record = store()->findRecord("T1");
    ASSERT_NE(record, nullptr);
    // No row has shown the ticket yet: nothing is filled.
    OrderInfoByOrder* view = OrderInfoByOrder::showInfo(record, Vec2(100, 400), list);
    ASSERT_NE(view, nullptr);
    OrderInfoByOrder::updateInfo(record);
    EXPECT_EQ(value(view, 2), "--");

    // Stands for a list row having shown the ticket. From then on updateInfo fills the labels, and
    // an order with nothing filled reads "0" where a dash stood before.
    record->rowIndex = 0;
    OrderInfoByOrder::updateInfo(record);
    EXPECT_EQ(value(view, 2), "0");
    EXPECT_EQ(value(view, 3), "0");
    EXPECT_EQ(view->getSymbolKey(), "XAUUSD.GOODS");
    EXPECT_TRUE(view->isFollowingQuotes());

    const std::string name = value(view, 0);
    // The text is changed in the record alone, so the label shows it when the view reads the
    // record again. A quote of silver must not cause that, one of gold must.
    record->detail.texts[DemoOrderDetail::kNameText] = "renamed";
    quote("XAGUSD.GOODS");
    EXPECT_EQ(value(view, 0), name);
    quote("XAUUSD.GOODS");
    EXPECT_EQ(value(view, 0), "renamed");

    // Hidden: no keys, no quotes.
    view->hidePanel();
    EXPECT_TRUE(view->getKey().empty());
    EXPECT_FALSE(view->isFollowingQuotes());
}

TEST_F(OrderInfoViewsTest, LeavingTheListHidesTheViewAndAGoneRecordLeavesItsValues)
{
    ASSERT_TRUE(store()->deaWithHistoryOrder(7, report("H1", DemoOrderReport::kClosed)));
    DemoOrderRecord* record = store()->findRecord("H1");
    ASSERT_NE(record, nullptr);
    // With the list moved to the origin, (50, 50) lies over it and (600, 50) well beyond its width
    // of 300.
    list->setPosition(0, 0);
    OrderInfoByHistory* view = OrderInfoByHistory::showInfo(record, Vec2(326, 100), list);
    ASSERT_NE(view, nullptr);
    OrderInfoByHistory::updateInfo(record);
    EXPECT_EQ(value(view, 10), record->detail.texts[DemoOrderDetail::kIdText]);
    EXPECT_FALSE(value(view, 10).empty());

    // Still over the list: nothing changes.
    EXPECT_FALSE(view->onMouseMoveAt(50, 50));
    EXPECT_TRUE(view->isVisible());
    // The reset drops the ticket, so record must not be used from here on. An update with null
    // then leaves the old values standing.
    store()->resetForTests();
    OrderInfoByHistory::updateInfo(nullptr);
    EXPECT_EQ(value(view, 10), "H1");

    // The result is false in both cases, so whether the view hid is read from its visibility and
    // its emptied key.
    EXPECT_FALSE(view->onMouseMoveAt(600, 50));
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->getKey().empty());
}

}  // namespace
