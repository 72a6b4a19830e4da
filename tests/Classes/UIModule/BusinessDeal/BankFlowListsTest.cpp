#include "BankTestSupport.h"
#include "Classes/UIModule/BusinessDeal/BankFlowLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> feeDates(const BankFlowLists& lists)
{
    std::vector<std::string> dates;
    for (const BankFeeRecord& record : lists.feeFlow())
        dates.push_back(record.tradeDate + (record.more ? "+" : ""));
    return dates;
}

// Serial numbers, the marker's with "+" when it says more follow, "-" when not.
std::vector<std::string> serials(const BankFlowLists& lists)
{
    std::vector<std::string> texts;
    for (const BankTransferRecord& record : lists.transfers())
        texts.push_back(record.serialNo + (record.more ? "+" : record.serialNo.empty() ? "-" : ""));
    return texts;
}

// A transfer page of the serial numbers (client id 0 for those starting
// with "x"), with "actual_row".
std::string transferPage(int actualRow, const std::vector<std::string>& serialNos)
{
    std::string rows;
    for (const std::string& serial : serialNos) {
        rows += std::string(rows.empty() ? "" : ",") + R"J({"client_id":)J" + (serial[0] == 'x' ? "0" : "880001") +
                R"J(,"icbc_serial_no":")J" + serial + R"J(","trade_date":"d)J" + serial + R"J("})J";
    }
    return R"J({"actual_row":)J" + std::to_string(actualRow) + R"J(,"discrepancy_detail":[)J" + rows + "]}";
}

} // namespace

// Three rows of three: the marker says nothing follows; of four: it carries
// the last row's date and says a page follows. A further page replaces the
// marker by its rows and a marker of its own.
TEST(BankFlowLists, FeeFlowMarkerSaysWhetherAPageFollows)
{
    BankFlowLists lists;
    rapidjson::Document json = fixture("fee_flow.json");
    BankFlowLists::Outcome outcome = lists.applyFeeFlow(json);
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.hadRows);
    EXPECT_EQ(feeDates(lists), (std::vector<std::string>{"2024-03-07", "2024-03-06", "2024-03-05", "2024-03-05+"}));
    const BankFeeRecord& marker = lists.feeFlow().back();
    EXPECT_TRUE(std::all_of(marker.amounts.begin(), marker.amounts.end(), [](int64_t amount) { return amount == 0; }));

    json["actual_row"] = 3;
    lists.clearFeeFlow();
    lists.applyFeeFlow(json);
    EXPECT_EQ(feeDates(lists), (std::vector<std::string>{"2024-03-07", "2024-03-06", "2024-03-05", ""}));

    // A last row without a date gives no anchor.
    lists.clearFeeFlow();
    lists.applyFeeFlow(parseJson(R"J({"actual_row":2,"fee_detail":[{"bank_trading_fee":1}]})J"));
    EXPECT_EQ(feeDates(lists), (std::vector<std::string>{"", ""}));

    // The next page follows the first.
    lists.clearFeeFlow();
    lists.applyFeeFlow(fixture("fee_flow.json"));
    lists.applyFeeFlow(parseJson(R"J({"actual_row":1,"fee_detail":[{"trade_date":"2024-03-04"}]})J"));
    EXPECT_EQ(feeDates(lists),
              (std::vector<std::string>{"2024-03-07", "2024-03-06", "2024-03-05", "2024-03-04", ""}));
}

TEST(BankFlowLists, FeeFlowWithoutRows)
{
    BankFlowLists lists;
    lists.applyFeeFlow(fixture("fee_flow.json"));

    // A malformed reply leaves the list and asks for no redraw.
    BankFlowLists::Outcome outcome = lists.applyFeeFlow(parseJson(R"J({"actual_row":3,"fee_detail":{}})J"));
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.hadRows);
    EXPECT_EQ(lists.feeFlow().size(), 4u);

    // "actual_row" 0 takes the marker only.
    outcome = lists.applyFeeFlow(parseJson(R"J({"actual_row":0,"fee_detail":[{"trade_date":"2024-03-01"}]})J"));
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.hadRows);
    EXPECT_EQ(feeDates(lists), (std::vector<std::string>{"2024-03-07", "2024-03-06", "2024-03-05"}));

    // A first query that finds nothing leaves an empty list.
    lists.clearFeeFlow();
    outcome = lists.applyFeeFlow(parseJson(R"J({"actual_row":0})J"));
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(lists.feeFlow().empty());

    // A reply with an empty page: only its marker stays.
    outcome = lists.applyFeeFlow(parseJson(R"J({"actual_row":1,"fee_detail":[]})J"));
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.hadRows);
    EXPECT_EQ(feeDates(lists), std::vector<std::string>{""});
}

// A first query yields rows then one marker; each further page replaces the
// marker by its rows and a new marker.
TEST(BankFlowLists, TransferPagesReplaceTheMarker)
{
    BankFlowLists lists;
    BankFlowLists::Outcome outcome = lists.applyTransfers(fixture("transfers.json"));
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.hadRows);
    EXPECT_EQ(serials(lists), (std::vector<std::string>{"S202403007", "S202403006", "S202403006+"}));
    EXPECT_EQ(lists.transfers().back().tradeDate, "2024-03-06");

    lists.applyTransfers(parseJson(transferPage(2, {"S5", "S4"})));
    EXPECT_EQ(serials(lists), (std::vector<std::string>{"S202403007", "S202403006", "S5", "S4", "-"}));
}

// Rows of another customer are dropped: a page of only those replaces the
// old marker by a new one and adds no row.
TEST(BankFlowLists, TransferRowsOfClientIdZeroAreDropped)
{
    BankFlowLists lists;
    lists.applyTransfers(fixture("transfers.json"));
    const BankFlowLists::Outcome outcome = lists.applyTransfers(parseJson(transferPage(3, {"x1", "x2"})));
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(serials(lists), (std::vector<std::string>{"S202403007", "S202403006", "-"}));

    // The remembered anchor is the last row kept.
    lists.applyTransfers(parseJson(transferPage(4, {"S3", "S2", "x3"})));
    EXPECT_EQ(serials(lists), (std::vector<std::string>{"S202403007", "S202403006", "S3", "S2", "S2+"}));
}

TEST(BankFlowLists, TransferReplyWithoutRows)
{
    BankFlowLists lists;
    lists.applyTransfers(fixture("transfers.json"));

    BankFlowLists::Outcome outcome = lists.applyTransfers(parseJson(R"J({"actual_row":2})J"));
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(lists.transfers().size(), 3u);

    // "actual_row" 0 takes the marker away and adds nothing.
    outcome = lists.applyTransfers(parseJson(R"J({"actual_row":0})J"));
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.hadRows);
    EXPECT_EQ(serials(lists), (std::vector<std::string>{"S202403007", "S202403006"}));

    lists.clearTransfers();
    outcome = lists.applyTransfers(parseJson(R"J({"actual_row":0})J"));
    EXPECT_TRUE(lists.transfers().empty());
}
