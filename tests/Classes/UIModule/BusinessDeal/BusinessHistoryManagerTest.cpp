#include "BankLinkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BusinessHistoryManagerTest : public BankLinkTest {
protected:
    void SetUp() override
    {
        BankLinkTest::SetUp();
        manager.setClientId(kClient);
    }

    static BusinessHistoryManager& spot() { return *BusinessHistoryManager::getInstance4(); }
    static BusinessHistoryManager& deferred() { return *BusinessHistoryManager::getInstance5(); }
    static std::vector<std::string> rowKeys(BusinessHistoryManager& list)
    {
        std::vector<std::string> keys;
        for (const auto& row : list.buildShowList(0, true))
            keys.push_back(row.key);
        return keys;
    }
    // A trade row of the match number, order number and order type.
    static std::string tradeRow(const std::string& matchNo, int64_t orderNo, int orderType)
    {
        return R"J({"match_no":")J" + matchNo + R"J(","order_no":)J" + std::to_string(orderNo) +
               R"J(,"order_type":)J" + std::to_string(orderType) +
               R"J(,"match_date":"2024-03-05","match_time":"10.00.00","contract_id":"Au(T+D)"})J";
    }
    static std::string page(const std::vector<std::string>& rows, int actualRow)
    {
        std::string joined;
        for (const std::string& row : rows)
            joined += (joined.empty() ? "" : ",") + row;
        return R"J({"actual_row":)J" + std::to_string(actualRow) + R"J(,"transaction_detail":[)J" + joined + "]}";
    }
};

} // namespace

// Three spot trades that say a further page exists: keyed by match number
// and count, the third anchors the more row, only the spot list posts.
TEST_F(BusinessHistoryManagerTest, ReplyStoresTradesAndAnchorsTheNextPage)
{
    reply(4019, fixtureText("trades_page.json"));
    EXPECT_TRUE(deferred().trades().empty());
    ASSERT_EQ(spot().trades().size(), 3u);
    EXPECT_EQ(spot().getMoreKey(), "M5_2");
    EXPECT_EQ(events.main, std::vector<std::string>{"updateBOrder 4 -1 0"});
    EXPECT_EQ(rowKeys(spot()), (std::vector<std::string>{"M5", "M5_2", "M7", "M7_0", "M7_1", "bCommissionMore"}));

    const BankTradeRecord& first = spot().trades().at("M7_0");
    EXPECT_EQ(first.dateTimeText, "20-01-05 09:31:02");
    EXPECT_EQ(first.typeText, "bType_1_0");
    // Prices and amounts beyond 32 bits; an unknown contract steps by 0.001.
    EXPECT_EQ(first.matchPrice, 4602000000000);
    EXPECT_EQ(first.priceText, "46020000");
    EXPECT_EQ(first.amount, 46020000000000);
    EXPECT_EQ(first.amountText, "460200000000");
    EXPECT_EQ(first.quantityText, "10");
    const BankTradeRecord& odd = spot().trades().at("M5_2");
    EXPECT_EQ(odd.dateTimeText, "20200104 14:00:00");
    EXPECT_EQ(odd.quantityText, "1.5");
    EXPECT_EQ(odd.amount, 6897000);

    // The further page starts after the anchor, in the stored range.
    spot().requestHistory(manager, "2020-01-01", "2020-01-31");
    sent();
    spot().requestPrevPage(manager);
    EXPECT_EQ(spot().getDirection(), 3);
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4019)
                                                   .u8(3)
                                                   .u8(5)
                                                   .i64(kClient)
                                                   .u8(4)
                                                   .i64(0)
                                                   .i64(20200104000003)
                                                   .text("20200104")
                                                   .text("2020-01-31")
                                                   .text("M5")});
}

// A row without an order number is skipped: the stored rows no longer reach
// the reply's count, so no further page is anchored.
TEST_F(BusinessHistoryManagerTest, SkippedRowAnchorsNothing)
{
    reply(4019, page({tradeRow("A", 1, 1), tradeRow("B", 0, 1), tradeRow("C", 3, 1)}, 4));
    EXPECT_EQ(deferred().trades().size(), 2u);
    EXPECT_EQ(deferred().getMoreKey(), "");
    EXPECT_EQ(rowKeys(deferred()), (std::vector<std::string>{"A", "A_0", "C", "C_1"}));
    EXPECT_EQ(events.main, std::vector<std::string>{"updateBOrder 5 -1 0"});
    deferred().requestPrevPage(manager);
    EXPECT_TRUE(sent().empty());
}

// Rows of both order types go to their lists; the list of the last one
// posts. Replies add; only the reset empties.
TEST_F(BusinessHistoryManagerTest, RowsGoToTheListOfTheirOrderType)
{
    reply(4019, page({tradeRow("S1", 1, 2), tradeRow("D1", 2, 1)}, 2));
    reply(4019, page({tradeRow("S1", 1, 2)}, 1));
    EXPECT_EQ(rowKeys(spot()), (std::vector<std::string>{"S1", "S1_0", "S1_1"}));
    EXPECT_EQ(rowKeys(deferred()), (std::vector<std::string>{"D1", "D1_0"}));
    EXPECT_EQ(events.main, (std::vector<std::string>{"updateBOrder 5 -1 0", "updateBOrder 4 -1 0"}));

    // Nothing stored: both lists post.
    events.clear();
    reply(4019, page({}, 0));
    reply(4019, R"J({"return_code":0})J");
    EXPECT_EQ(events.main, (std::vector<std::string>{"updateBOrder 4 -1 0", "updateBOrder 5 -1 0"}));

    spot().filterEnd()[0] = 7;
    spot().clearData(false);
    EXPECT_TRUE(spot().trades().empty());
    EXPECT_TRUE(rowKeys(spot()).empty());
    EXPECT_EQ(spot().filterEnd()[0], 7);
    spot().clearData(true);
    EXPECT_EQ(spot().filterEnd()[0], 0);
}

// The first page carries the list type and the range; nothing goes without
// a client id, and the next page waits for a page buffer no reply fills.
TEST_F(BusinessHistoryManagerTest, Requests)
{
    deferred().requestHistory(manager, "2024-03-01", "2024-03-07");
    deferred().requestNextPage(manager);
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4019)
                                                   .u8(1)
                                                   .u8(5)
                                                   .i64(kClient)
                                                   .u8(5)
                                                   .i64(0)
                                                   .i64(0)
                                                   .text("2024-03-01")
                                                   .text("2024-03-07")
                                                   .text("")});
    EXPECT_EQ(deferred().getStartDate(), "2024-03-01");

    manager.setClientId(0);
    spot().requestHistory(manager, "2024-03-01", "2024-03-07");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(spot().getStartDate(), "");
}
