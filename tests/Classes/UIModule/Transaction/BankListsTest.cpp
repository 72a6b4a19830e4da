/*
 * Fills the bank's order, position and storage managers from JSON texts and checks the rows that
 * the scroll lists build from them. Each case follows one path: a text is parsed, a manager stores
 * it, the list's reload turns the records into rows, and the test reads the rows by index, key or
 * child tag. The records must therefore be stored before the reload. Button presses go through the
 * list's menu callback into a vector of the fixture. The managers belong to the process, so they
 * are cleared before and after each case.
 */
#include "TransactionFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/BusinessCommissionScroll.h"
#include "Classes/UIModule/Transaction/BusinessHistoryScroll.h"
#include "Classes/UIModule/Transaction/BusinessPositionScroll.h"
#include "Classes/UIModule/Transaction/BusinessStorageScroll.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"

#include <rapidjson/document.h>

using namespace engine;

namespace {


// The document keeps its own copy of the strings, so it outlives the text. A parse error is not
// reported here; it would only show as missing rows later.
rapidjson::Document parsed(const std::string& text)
{
    rapidjson::Document json;
    json.Parse(text.c_str());
    return json;
}

// An order row of the number, status and date.
std::string orderRow(int64_t orderNo, int status, const std::string& date)
{
    // The raw strings need the delimiter J, because a plain one would end at the bracket and quote
    // in "Au(T+D)". The declare time is the same in all rows, so rows of one date tie on time.
    return R"J({"order_no":)J" + std::to_string(orderNo) + R"J(,"order_type":1,"trade_date":")J" + date +
           R"J(","declaretime":"10.30.15","contract_id":"Au(T+D)","entrust_number":2,"remnant_number":1,"status":)J" +
           std::to_string(status) + R"J(,"business_direction":1})J";
}

// The actualRow figure is given apart from the rows, so a page can announce more orders than it
// carries, as the paging test does with 4 against 3.
std::string orderPage(const std::vector<std::string>& rows, int actualRow)
{
    std::string joined;
    for (const std::string& row : rows)
        joined += (joined.empty() ? "" : ",") + row;
    return R"J({"actual_row":)J" + std::to_string(actualRow) + R"J(,"delegation_detail":[)J" + joined + "]}";
}

// The bank lists over the account manager of the process, in the running
// scene; the bank's lists start and end empty.
class BankListsTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the lists are cleared while its
        // set-up stands.
        TransactionPanelTest::SetUp();
        clearBank();
    }

    void TearDown() override
    {
        clearBank();
        TransactionPanelTest::TearDown();
    }

    static void clearBank()
    {
        // Each list type has a manager of its own, and clearing one leaves the others filled.
        for (int type : {2, 3, 6, 7})
            BusinessCommissionManager::getTypeInstance(type)->clearData(true);
        BusinessHistoryManager::getInstance4()->clearData(true);
        BusinessHistoryManager::getInstance5()->clearData(true);
        BusinessManager::getInstance()->clearPositionData();
        BusinessManager::getInstance()->clearStorageData();
        BusinessManager::getInstance()->setPositionAnchor("");
    }

    // A template, so that the caller gets its list back with its own type and can go on with that
    // type's methods.
    template <class List> List* addList(List* list)
    {
        // EXPECT and not ASSERT, because gtest's fatal checks can only stand in a function that
        // returns void.
        EXPECT_NE(list, nullptr);
        list->setItemSize(Size(400, float(kRowHeight)));
        list->setDirection(engine::extension::ScrollView::Direction::VERTICAL);
        list->setRiseFallColors(false);
        // Keeps the pressed button in place of acting on it. The tests then ask the list which
        // record or key belongs to it.
        list->setMenuCallback([this](Node* button) { pressed.push_back(button); });
        scene->addChild(list);
        return list;
    }

    static ScrollViewItem* row(OrderScrollView* list, int index)
    {
        // Goes by the index in the user value, not by the place in the vector. Null when no row
        // has it.
        for (ScrollViewItem* item : list->getItems())
            if (item->getUserValue() == index)
                return item;
        return nullptr;
    }

    static void storeOrders(int listType, const std::string& page)
    {
        BusinessCommissionManager::getTypeInstance(listType)->parseCommissionList(parsed(page),
                                                                                  *BusinessManager::getInstance());
    }

    static void storePositions(const std::string& detail)
    {
        // Wraps a single position as a page of one row. Storing the same contract again is how a
        // test changes its position.
        BusinessManager::getInstance()->addPositionData(
            parsed(R"J({"actual_row":1,"position_detail":[)J" + detail + "]}"));
    }

    // Plain pointers to buttons that the lists own, valid only while the list and its row exist.
    std::vector<Node*> pressed;
};

TEST_F(BankListsTest, AnOrderThatCanBeWithdrawnShowsACancelButtonInTheCurrentListsOnly)
{
    struct Case {
        int listType;
        bool cancelShown;
    };
    // The same order, in status 3, goes into a current list (3) and a date range list (6), so only
    // the list type can make the difference.
    for (const Case& c : {Case{3, true}, Case{6, false}}) {
        storeOrders(c.listType, orderPage({orderRow(20240305000017, 3, "2024-03-05")}, 1));
        BusinessCommissionScroll* list = addList(BusinessCommissionScroll::create(Size(400, 400), kRowHeight));
        list->setListType(c.listType);
        list->reload(false);
        ScrollViewItem* order = nullptr;
        // Searched by key, because the date range list also has header rows and the order's index
        // differs between the two.
        for (ScrollViewItem* item : list->getItems())
            if (item->getText() == "20240305000017")
                order = item;
        ASSERT_NE(order, nullptr) << c.listType;
        Node* cells = order->getChildByTag(OrderScrollView::kCellContainerTag);
        auto* cancel = dynamic_cast<LangLabelButton*>(cells->getChildByTag(BusinessCommissionScroll::kCancelTag));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->isVisible(), c.cancelShown) << c.listType;
        // Button and status text take turns: exactly one of them is visible.
        EXPECT_EQ(cells->getChildByTag(BusinessCommissionScroll::kStatusTag)->isVisible(), !c.cancelShown);
        // The text is filled in either way, even where the button stands in its place.
        EXPECT_EQ(OrderRowCells::labelOf(order, BusinessCommissionScroll::kStatusTag)->getString(),
                  LanguageDataBase::getText("bOrderStatue_3"));
        if (c.cancelShown) {
            // Pressing hands the button on; its order is found again by key.
            EXPECT_EQ(cancel->getHitArea(), list);
            cancel->performClick();
            ASSERT_EQ(pressed.size(), 1u);
            const BankOrderRecord* record = list->orderOf(pressed[0]);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->orderNo, 20240305000017);
        }
        // Taken out before the next round adds its own list to the scene.
        list->removeFromParent();
    }
}

TEST_F(BankListsTest, ADateRangeListHasAShortHeaderPerDateAndItsPagingRowHandsOnItsKey)
{
    // Three orders are stored but 4 are announced; the one outstanding is what brings the paging
    // row at the end.
    storeOrders(6, orderPage({orderRow(20240305000017, 2, "2024-03-05"), orderRow(20240304000002, 2, "2024-03-04"),
                              orderRow(20240304000001, 2, "2024-03-04")},
                             4));
    BusinessCommissionScroll* list = addList(BusinessCommissionScroll::create(Size(400, 400), kRowHeight));
    list->setListType(6);
    list->reload(false);
    // Headers are 30 scaled units, cut to a whole number, while the other rows are 50.
    const int header = int(30 * Quorvan::UIScale);
    std::vector<std::string> texts;
    // Reads the rows by index, so the texts come out in list order however the items are kept.
    for (int i = 0; i < int(list->getItems().size()); ++i)
        texts.push_back(row(list, i)->getText());
    // Orders of one declare time keep the manager's order.
    const std::vector<std::string> wanted{"orderTimeItemTag", "20240305000017", "orderTimeItemTag",
                                          "20240304000001",   "20240304000002", "bCommissionMore"};
    EXPECT_EQ(texts, wanted);
    EXPECT_EQ(list->getRowHeights(), (std::vector<int>{header, 50, header, 50, 50, 50}));

    // Row 5 is the last of the six: two headers, three orders and the paging row.
    auto* more = dynamic_cast<PanelButton*>(row(list, 5)->getChildByTag(BusinessCommissionScroll::kPagingTag));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getName(), "loadMore");
    EXPECT_FLOAT_EQ(more->getContentSize().width, 400 - 40 * Quorvan::UIScale);
    more->performClick();
    ASSERT_EQ(pressed.size(), 1u);
    // The key is found from the button alone, which is all that the callback hands on.
    EXPECT_EQ(SimulatedOrderScroll::rowKeyOf(pressed[0]), "bCommissionMore");
    // A paging row either has no order cells or keeps them hidden; both pass.
    EXPECT_FALSE(row(list, 5)->getChildByTag(OrderScrollView::kCellContainerTag) != nullptr &&
                 row(list, 5)->getChildByTag(OrderScrollView::kCellContainerTag)->isVisible());
}

TEST_F(BankListsTest, APositionWithoutHandsShowsDashesAndItsMenuFollowsItsStopSetting)
{
    // An average price is given although the position is 0, so the dashes must come from the
    // quantity and not from missing data.
    storePositions(R"J({"contract_id":"Au(T+D)","long_position":0,"long_position_average":46012,
                        "long_float_profit":-12})J");
    BusinessPositionScroll* list = addList(BusinessPositionScroll::create(Size(400, 400), kRowHeight));
    list->setListMode(0);
    list->reload(false);
    ASSERT_EQ(list->getItems().size(), 1u);
    ScrollViewItem* held = row(list, 0);
    EXPECT_EQ(OrderRowCells::labelOf(held, BusinessPositionScroll::kAvailableTag)->getString(), "--");
    EXPECT_EQ(OrderRowCells::labelOf(held, BusinessPositionScroll::kHeldTag)->getString(), "--");
    // No quote of the bank's symbol: no price.
    EXPECT_EQ(OrderRowCells::labelOf(held, BusinessPositionScroll::kPriceTag)->getString(), "--");

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Finds the button anew at each call, since a reload may replace it. Null when the menu does
    // not have exactly three buttons, which fails the comparison and not the test run.
    const auto thirdIcon = [list]() {
        const std::vector<PanelButton*> buttons = list->getMenuButtons();
        const auto* icon = buttons.size() == 3
                               ? dynamic_cast<Sprite*>(buttons[2]->getChildByTag(OrderItemMenuControl::kIconTag))
                               : nullptr;
        return icon != nullptr ? icon->getSpriteFrame() : nullptr;
    };
    // Opens the menu as a row of its own right after the position, at index 1.
    ASSERT_TRUE(list->toggleRowMenu(held));
    EXPECT_EQ(row(list, 1)->getText(), SimulatedOrderScroll::kMenuKey);
    EXPECT_EQ(thirdIcon(), frames->getSpriteFrameByName("ic_setting_order.png"));
    EXPECT_EQ(list->getMenuButtons()[0]->getName(), "Business_OrderClose");
    // A press in the menu has to act on the position above it, so both rows must lead to the same
    // record.
    EXPECT_EQ(list->positionOf(row(list, 1)), list->positionOf(held));

    // The same contract again, now with a stop setting. It changes the third button's picture from
    // setting to modifying.
    storePositions(R"J({"contract_id":"Au(T+D)","long_position":0,"long_position_average":46012,
                        "stop_loss_and_profits":[{"tradeDirection":2,"stopLossPrice":45000,"id":70}]})J");
    // Asks for a rebuild before the reload. The menu stays open through it, as the third icon is
    // read again without another toggle.
    list->setReloadNeeded(true);
    list->reload(false);
    EXPECT_EQ(thirdIcon(), frames->getSpriteFrameByName("ic_modify_order.png"));
}

TEST_F(BankListsTest, AStorageRowShowsItsFourFiguresOnOneLine)
{
    BusinessManager::getInstance()->addStorage(parsed(
        R"J({"actual_row":1,"storage_detail":[{"contract_id":"Au99.99","total_storage":2000000000,
            "available_storage":1500000000,"gold_market_value":92000000}]})J"));
    BusinessStorageScroll* list = addList(BusinessStorageScroll::create(Size(400, 400), kRowHeight));
    list->reload(false);
    ASSERT_EQ(list->getItems().size(), 1u);
    ScrollViewItem* stored = row(list, 0);
    EXPECT_EQ(stored->getText(), "Au99.99");
    // The expected texts come from the manager's record, so the case checks that the row shows
    // them unchanged, not how they are formatted. at() throws when the contract was not stored.
    const BankStorage& record = BusinessManager::getInstance()->getStorage().at("Au99.99");
    EXPECT_EQ(OrderRowCells::labelOf(stored, BusinessStorageScroll::kAvailableTag)->getString(), record.availableText);
    EXPECT_EQ(OrderRowCells::labelOf(stored, BusinessStorageScroll::kValueTag)->getString(), record.marketValueText);
    // Half the row height is the middle of the row, where a single line stands.
    EXPECT_FLOAT_EQ(OrderRowCells::labelOf(stored, BusinessStorageScroll::kTotalTag)->getPositionY(), kRowHeight / 2.0f);
}

}  // namespace
