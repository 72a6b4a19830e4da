#include "BankLinkFixture.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

class CountingMarkers : public BankOrderMarkers {
public:
    void refreshBankOrderMarkers() override { ++refreshes; }
    int refreshes = 0;
};

// The order lists of a signed-in customer whose deferred gold has a price
// unit; the chart markers count their refreshes.
class BusinessCommissionManagerTest : public BankLinkTest {
protected:
    void SetUp() override
    {
        BankLinkTest::SetUp();
        BankNeighbours::setMarkers(&markers);
        manager.setClientId(kClient);
        manager.onContractListReply(parseJson(
            R"J({"actual_row":2,"contract_detail":[{"contract_id":"Au(T+D)","unit_hand":1000000000000,"price_unit":1},
                {"contract_id":"Au99.99","unit_hand":10000000}]})J"));
        events.clear();
        markers.refreshes = 0;
    }
    void TearDown() override
    {
        BankNeighbours::setMarkers(nullptr);
        BankLinkTest::TearDown();
    }

    static BusinessCommissionManager& list(int type) { return *BusinessCommissionManager::getTypeInstance(type); }
    // The keys of the rows as built now.
    static std::vector<std::string> rowKeys(int type)
    {
        std::vector<std::string> keys;
        for (const auto& row : list(type).buildShowList(0, true))
            keys.push_back(row.key);
        return keys;
    }
    // An order row of the type, number, date and time with one lot.
    static std::string orderRow(int orderType, int64_t orderNo, const std::string& date, const std::string& time)
    {
        return R"J({"order_no":)J" + std::to_string(orderNo) + R"J(,"order_type":)J" + std::to_string(orderType) +
               R"J(,"trade_date":")J" + date + R"J(","declaretime":")J" + time +
               R"J(","contract_id":"Au(T+D)","entrust_number":1,"status":3})J";
    }
    static std::string page(const std::vector<std::string>& rows, int actualRow)
    {
        std::string joined;
        for (const std::string& row : rows)
            joined += (joined.empty() ? "" : ",") + row;
        return R"J({"actual_row":)J" + std::to_string(actualRow) + R"J(,"delegation_detail":[)J" + joined + "]}";
    }

    CountingMarkers markers;
};

} // namespace

// Each list asks for its order type over its range; dated lists only with a
// date, and no list without a client id.
TEST_F(BusinessCommissionManagerTest, FirstPageRequests)
{
    const int64_t now = int64_t(getServerTime());
    const std::string today = BusinessManager::exchangeDate(now, 0);
    const std::string later = BusinessManager::exchangeDate(now, 15);
    EXPECT_TRUE(list(3).requestCommission(manager));
    EXPECT_TRUE(list(2).requestCommission(manager));
    EXPECT_FALSE(list(7).requestCommission(manager));
    list(6).setStartDate("2024-03-01");
    list(6).setEndDate("2024-03-07");
    EXPECT_TRUE(list(6).requestCommission(manager));
    const std::vector<std::string> requests = sent();
    if (today == BusinessManager::getServerDateText()) {
        EXPECT_EQ(requests,
                  (std::vector<std::string>{
                      orderQuery(4012, kClient, 3, today, later, 99999999999, later, "23.59.59", 1, 5),
                      orderQuery(4012, kClient, 2, today, later, 99999999999, later, "23.59.59", 1, 5),
                      orderQuery(4012, kClient, 6, "2024-03-01", "2024-03-07", 99999999999, "2024-03-07",
                                 "23.59.59", 1, 5)}));
    }

    manager.setClientId(0);
    EXPECT_FALSE(list(3).requestCommission(manager));
    list(3).requestMore(manager, 0);
    EXPECT_TRUE(sent().empty());
}

// A page of five rows that says a sixth exists: the rows without an order
// number are skipped, the others stored with their texts; the last stored
// one anchors the more row.
TEST_F(BusinessCommissionManagerTest, PageReplyStoresOrdersAndAnchorsTheNextPage)
{
    orderReply(4012, 3, fixtureText("orders_page.json"));
    const auto& orders = list(3).orders();
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(list(3).getMoreKey(), "20240304000012");
    EXPECT_EQ(rowKeys(3), (std::vector<std::string>{"20240305000017", "20240305000009", "20240304000031",
                                                    "20240304000012", "bCommissionMore"}));
    EXPECT_EQ(events.main, std::vector<std::string>{"updateBOrder 3 -1 0"});
    EXPECT_EQ(markers.refreshes, 1);

    const BankOrderRecord& filled = orders.at("20240305000017");
    EXPECT_EQ(filled.timeText, "10:30:15");
    EXPECT_EQ(filled.typeText, "bType_1_0");
    EXPECT_EQ(filled.priceText, "460.1");
    EXPECT_EQ(filled.entrustText, "2");
    EXPECT_EQ(filled.statusText, LanguageDataBase::getLangData("bOrderStatue_2", false) ? "bOrderStatue_2"
                                                                                          : "bOrderStatue_None");
    // 2024-03-05 10:30:15 in the exchange's time is 02:30:15 UTC.
    EXPECT_EQ(filled.orderTime, 1709605815);
    EXPECT_EQ(filled.insertTimeValue, 1709605815);
    // Prices and lots beyond 32 bits.
    const BankOrderRecord& spot = orders.at("20240304000031");
    EXPECT_EQ(spot.matchPrice, 4602000000000);
    EXPECT_EQ(spot.priceText, "46020000");
    EXPECT_EQ(spot.remnantText, "5000000000");
    EXPECT_EQ(spot.statusText, "bOrderStatue_None");
    EXPECT_EQ(orders.at("20240305000009").insertTimeValue, 0);

    // A complete page (no further one) stores and drops the anchor.
    orderReply(4012, 3, page({orderRow(1, 20240306000001, "2024-03-06", "08.00.00")}, 1));
    EXPECT_EQ(list(3).getMoreKey(), "");
    EXPECT_EQ(rowKeys(3), (std::vector<std::string>{"20240306000001", "20240305000017", "20240305000009",
                                                    "20240304000031", "20240304000012"}));
}

// A row without lots and weight takes its order out; the rows are built
// again.
TEST_F(BusinessCommissionManagerTest, RowWithoutLotsRemovesTheOrder)
{
    orderReply(4012, 3, fixtureText("orders_page.json"));
    list(3).buildShowList(7, false);
    orderReply(4012, 3,
               page({R"J({"order_no":20240305000009,"entrust_number":0,"entrust_weight":0,"order_type":1})J"}, 1));
    EXPECT_EQ(list(3).findOrder("20240305000009"), nullptr);
    EXPECT_NE(list(3).findOrder("20240305000017"), nullptr);
    // Version 7 again: the rows were dropped, so they are built anew.
    std::vector<std::string> keys;
    for (const auto& row : list(3).buildShowList(7, false))
        keys.push_back(row.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"20240305000017", "20240304000031", "20240304000012",
                                              "bCommissionMore"}));
    // Nothing stored: the event of the last list asked for.
    list(2).requestCommission(manager);
    events.clear();
    orderReply(4012, 3, page({R"J({"order_no":1,"entrust_number":0,"entrust_weight":0})J"}, 1));
    EXPECT_EQ(events.main, std::vector<std::string>{"updateBOrder 2 -1 0"});
}

// Later orders first; the dated lists put a header before each date's first
// order.
TEST_F(BusinessCommissionManagerTest, RowsSortByOrderTimeWithDateHeaders)
{
    const std::vector<std::string> rows = {orderRow(1, 11, "2024-03-05", "09.05.00"),
                                           orderRow(1, 12, "2024-03-04", "15.00.00"),
                                           orderRow(1, 13, "2024-03-05", "10.30.15")};
    orderReply(4012, 3, page(rows, 3));
    orderReply(4012, 7, page(rows, 3));
    EXPECT_EQ(rowKeys(3), (std::vector<std::string>{"13", "11", "12"}));
    EXPECT_EQ(rowKeys(7), (std::vector<std::string>{"2024-03-05", "13", "11", "2024-03-04", "12"}));
    const auto& dated = list(7).buildShowList(1, false);
    EXPECT_EQ(dated[0].record->key, "orderTimeItemTag");
    EXPECT_EQ(dated[3].record->key, "orderTimeItemTag");
    // Only the current-order lists move the chart markers.
    EXPECT_EQ(markers.refreshes, 1);
}

// The page after the more row is anchored on its order; the page buffer
// that the next page would follow is never filled.
TEST_F(BusinessCommissionManagerTest, FurtherPages)
{
    orderReply(4012, 3, fixtureText("orders_page.json"));
    list(3).requestNextPage(manager);
    list(3).requestPrevPage(manager);
    EXPECT_EQ(list(3).getDirection(), 3);
    const std::vector<std::string> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    const std::string end = BusinessManager::getDateDaysAhead(15);
    EXPECT_EQ(requests[0], orderQuery(4012, kClient, 3, BusinessManager::getServerDateText(), end,
                                      20240304000012, "2024-03-04", "09.00.01", 3, 5));

    list(7).setMoreKey("20240304000012");
    list(7).requestPrevPage(manager);
    EXPECT_TRUE(sent().empty());
}

// The current orders again: as many as held plus the extra; a reply that
// says no more exist replaces the list, one that says more exist keeps the
// orders it does not name.
TEST_F(BusinessCommissionManagerTest, CurrentOrdersAgain)
{
    orderReply(4012, 3, fixtureText("orders_page.json"));
    sent();
    list(3).requestMore(manager, 2);
    const std::vector<std::string> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    const std::string end = BusinessManager::getDateDaysAhead(15);
    EXPECT_EQ(requests[0], orderQuery(4032, kClient, 3, BusinessManager::getServerDateText(), end, 99999999999, end,
                                      "23.59.59", 1, 6));

    orderReply(4032, 3, page({orderRow(1, 20240305000017, "2024-03-05", "10.30.15")}, 2));
    EXPECT_EQ(list(3).orders().size(), 4u);
    EXPECT_EQ(list(3).getMoreKey(), "20240305000017");
    orderReply(4032, 3, page({orderRow(1, 20240305000017, "2024-03-05", "10.30.15")}, 1));
    EXPECT_EQ(rowKeys(3), std::vector<std::string>{"20240305000017"});

    // Dated lists are never asked again this way; types the lists do not
    // know are ignored.
    list(7).requestMore(manager, 1);
    EXPECT_TRUE(sent().empty());
    events.clear();
    orderReply(4012, 4, fixtureText("orders_page.json"));
    orderReply(4032, 9, fixtureText("orders_page.json"));
    EXPECT_TRUE(events.main.empty());
}

// A status push is answered at once; the order's list shows its new status
// and the positions (deferred) or the storage (spot) are asked again.
TEST_F(BusinessCommissionManagerTest, StatusPush)
{
    orderReply(4012, 3, fixtureText("orders_page.json"));
    sent();
    events.clear();
    reply(4505, R"J({"order_no":20240305000009,"status":4,"order_type":1})J");
    EXPECT_EQ(list(3).findOrder("20240305000009")->status, 4);
    EXPECT_EQ(list(3).findOrder("20240305000009")->statusText,
              LanguageDataBase::getLangData("bOrderStatue_4", false) ? "bOrderStatue_4" : "bOrderStatue_None");
    EXPECT_EQ(events.main, std::vector<std::string>{"updateBOrder 3 -1 0"});
    EXPECT_EQ(sent(), (std::vector<std::string>{WireBytes(4505).i64(20240305000009),
                                                WireBytes(4009).i64(kClient).text("").u8(1).u8(5)}));

    // A spot order that no list holds: answered, the storage asked again,
    // nothing else.
    events.clear();
    reply(4505, R"J({"order_no":55,"status":2,"order_type":2})J");
    EXPECT_TRUE(events.main.empty());
    EXPECT_EQ(sent(), (std::vector<std::string>{WireBytes(4505).i64(55),
                                                WireBytes(4018).i64(kClient).text("").u8(1).u8(11)}));
}

// The reset empties the list, its dates and, on request, its filter.
TEST_F(BusinessCommissionManagerTest, ClearData)
{
    orderReply(4012, 7, fixtureText("orders_page.json"));
    list(7).setStartDate("2024-03-01");
    list(7).filterStart()[5] = 2024;
    list(7).clearData(false);
    EXPECT_TRUE(list(7).orders().empty());
    EXPECT_TRUE(list(7).buildShowList(0, true).empty());
    EXPECT_EQ(list(7).getStartDate(), "");
    EXPECT_EQ(list(7).filterStart()[5], 2024);
    list(7).clearData(true);
    EXPECT_EQ(list(7).filterStart()[5], 0);
    EXPECT_EQ(markers.refreshes, 0);
    list(2).clearData(true);
    EXPECT_EQ(markers.refreshes, 1);
}
