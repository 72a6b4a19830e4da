/*
 * Feeds JSON replies to two bank books, one of positions and one of storage, and checks the
 * records they keep and the row lists built from them. An accepted reply updates the records and
 * empties the anchor, so the tests set the anchor after the reply and before the rows are built.
 * Removing a record resets the row type to -1, while in the position book a merely added record
 * stays out of the built rows until a forced build. Position keys end in _0 for the long side and
 * _1 for the short side.
 */
#include "BankTestSupport.h"
#include "Classes/UIModule/BusinessDeal/BankPositionBook.h"
#include "Classes/UIModule/BusinessDeal/BankStorageBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

double stepOf(const std::string& contractId)
{
    return contractId == "Au99.99" ? 0.001 : 1.0;
}

std::vector<std::string> keysOf(const std::map<std::string, BankPosition>& positions)
{
    std::vector<std::string> keys;
    for (const auto& entry : positions)
        keys.push_back(entry.first);
    return keys;
}

// A "?" after a key marks a row whose record is null or carries another key, so comparing the keys
// also checks that row and record belong together.
template <typename Rows> std::vector<std::string> rowKeys(const Rows& rows)
{
    std::vector<std::string> keys;
    for (const auto& row : rows)
        keys.push_back(row.key + (row.record != nullptr && row.record->key == row.key ? "" : "?"));
    return keys;
}

class BankPositionBookTest : public ::testing::Test {
protected:
    bool apply(const rapidjson::Value& json)
    {
        // Reset before each reply, so that a true left by an earlier one cannot pass for a change
        // made by this one.
        heldChanged = false;
        return book.apply(json, stepOf, heldChanged);
    }

    BankPositionBook book;
    bool heldChanged = false;
};

} // namespace

TEST_F(BankPositionBookTest, ARowMakesBothSidesAndHoldsTheContract)
{
    ASSERT_TRUE(apply(fixture("positions.json")));
    EXPECT_EQ(keysOf(book.records()), (std::vector<std::string>{"Ag(T+D)_0", "Au(T+D)_0", "Au(T+D)_1"}));
    EXPECT_EQ(book.heldContracts(), (std::set<std::string>{"Ag(T+D)", "Au(T+D)"}));
    EXPECT_TRUE(heldChanged);

    // The same holdings again change no membership.
    ASSERT_TRUE(apply(fixture("positions.json")));
    EXPECT_FALSE(heldChanged);
}

// Every long value 0 and a short position of 3: the long key goes, the short
// key and the held contract stay, and the rows must be built again.
TEST_F(BankPositionBookTest, AnEmptySideGoesAndTheOtherStays)
{
    ASSERT_TRUE(apply(fixture("positions.json")));
    // Builds a list first, so that the row type of -1 below shows the next reply dropping it.
    book.buildPositionList(0, true);
    const char* const shortOnly = R"J({"actual_row":1,"position_detail":[
        {"contract_id":"Au(T+D)","long_position":0,"offset_long_frozen":0,"long_position_average":0,
         "short_position":3,"short_position_average":46050}]})J";
    ASSERT_TRUE(apply(parseJson(shortOnly)));
    EXPECT_EQ(keysOf(book.records()), (std::vector<std::string>{"Ag(T+D)_0", "Au(T+D)_1"}));
    EXPECT_EQ(book.records().at("Au(T+D)_1").position, 3);
    EXPECT_EQ(book.heldContracts().count("Au(T+D)"), 1u);
    // The short side still holds Au(T+D), so losing the long side alone changes no membership.
    EXPECT_FALSE(heldChanged);
    EXPECT_EQ(book.rowType(), -1);

    // Both sides empty: the contract leaves the held set; a contract the
    // reply does not name stays.
    ASSERT_TRUE(apply(parseJson(R"J({"actual_row":1,"position_detail":[{"contract_id":"Au(T+D)"}]})J")));
    // Absent fields count as zero: a row with nothing but its contract_id removes the short side
    // that was left.
    EXPECT_EQ(keysOf(book.records()), (std::vector<std::string>{"Ag(T+D)_0"}));
    EXPECT_EQ(book.heldContracts(), (std::set<std::string>{"Ag(T+D)"}));
    EXPECT_TRUE(heldChanged);
}

// A side with only frozen lots or only an average price is still held.
TEST_F(BankPositionBookTest, FrozenLotsOrAPriceKeepASide)
{
    // A has one frozen long lot and B only a short average price, so A_0 and B_1 appear and their
    // opposite sides do not.
    const char* const sides = R"J({"actual_row":2,"position_detail":[
        {"contract_id":"A","offset_long_frozen":1},{"contract_id":"B","short_position_average":5}]})J";
    ASSERT_TRUE(apply(parseJson(sides)));
    EXPECT_EQ(keysOf(book.records()), (std::vector<std::string>{"A_0", "B_1"}));
}

TEST_F(BankPositionBookTest, RepliesWithoutRowsChangeNothing)
{
    ASSERT_TRUE(apply(fixture("positions.json")));
    book.setAnchor("Au(T+D)_0");
    // The first reply names Au(T+D) without values; if its actual_row of 0 were ignored, both
    // sides would go and one record would remain instead of three. The others lack a detail array.
    for (const char* text : {R"J({"actual_row":0,"position_detail":[{"contract_id":"Au(T+D)"}]})J",
                             R"J({"actual_row":2})J", R"J({"actual_row":2,"position_detail":"none"})J"}) {
        EXPECT_FALSE(apply(parseJson(text))) << text;
        EXPECT_EQ(book.records().size(), 3u) << text;
        EXPECT_EQ(book.anchor(), "Au(T+D)_0") << text;
    }
    // One with rows empties the anchor.
    ASSERT_TRUE(apply(parseJson(R"J({"actual_row":1,"position_detail":[]})J")));
    // The array may be empty: an actual_row of 1 is enough for the reply to count and the anchor
    // to go.
    EXPECT_EQ(book.anchor(), "");
}

TEST_F(BankPositionBookTest, RowsByTypeWithTheMoreRow)
{
    ASSERT_TRUE(apply(fixture("positions.json")));
    // Type 0 lists both sides, 1 the long ones, 2 the short ones; 3 gives no rows here and 5 gives
    // all of them.
    EXPECT_EQ(rowKeys(book.buildPositionList(0, false)),
              (std::vector<std::string>{"Ag(T+D)_0", "Au(T+D)_0", "Au(T+D)_1"}));
    EXPECT_EQ(rowKeys(book.buildPositionList(1, false)), (std::vector<std::string>{"Ag(T+D)_0", "Au(T+D)_0"}));
    EXPECT_EQ(rowKeys(book.buildPositionList(2, false)), (std::vector<std::string>{"Au(T+D)_1"}));
    EXPECT_TRUE(book.buildPositionList(3, false).empty());
    EXPECT_EQ(book.buildPositionList(5, false).size(), 3u);

    // The same type without force answers the rows as they were.
    apply(parseJson(R"J({"actual_row":1,"position_detail":[{"contract_id":"Cu","long_position":1}]})J"));
    EXPECT_EQ(book.buildPositionList(5, false).size(), 3u);

    // While the anchor names a position the rows end with the more row,
    // which carries that position's contract.
    book.setAnchor("Au(T+D)_1");
    // Forced, because type 5 is already built: only now do Cu_0 and the more row appear.
    const BankPositionBook::Rows& rows = book.buildPositionList(5, true);
    EXPECT_EQ(rowKeys(rows),
              (std::vector<std::string>{"Ag(T+D)_0", "Au(T+D)_0", "Au(T+D)_1", "Cu_0", "bPositionMore"}));
    EXPECT_EQ(rows.back().record->contractId, "Au(T+D)");
    book.setAnchor("nothing");
    // No record has the key "nothing", so no more row follows and the list ends with the last
    // position.
    EXPECT_EQ(book.buildPositionList(5, true).back().key, "Cu_0");
}

TEST_F(BankPositionBookTest, ClearingForgetsEverything)
{
    ASSERT_TRUE(apply(fixture("positions.json")));
    book.setAnchor("Au(T+D)_0");
    book.buildPositionList(0, false);
    // The result tells whether there was anything to clear, hence false from the second call on
    // the emptied book.
    EXPECT_TRUE(book.clearPositions());
    EXPECT_TRUE(book.records().empty());
    EXPECT_TRUE(book.heldContracts().empty());
    EXPECT_EQ(book.anchor(), "");
    EXPECT_EQ(book.rowType(), -1);
    EXPECT_FALSE(book.clearPositions());
}

// A storage row without storage and value removes its contract; one with
// any of them is stored.
TEST(BankStorageBook, ARowOfZerosRemovesItsContract)
{
    BankStorageBook book;
    ASSERT_TRUE(book.apply(fixture("storage.json")));
    EXPECT_EQ(book.records().size(), 2u);
    book.buildStorageList(0, false);
    // The zeros remove Ag99.9, and the row with an empty contract_id is skipped despite its
    // storage of 5, which leaves Au99.99 alone.
    const char* const zeros = R"J({"actual_row":2,"storage_detail":[
        {"contract_id":"Ag99.9","total_storage":0,"available_storage":0,"gold_market_value":0},
        {"contract_id":"","total_storage":5}]})J";
    ASSERT_TRUE(book.apply(parseJson(zeros)));
    EXPECT_EQ(book.records().size(), 1u);
    EXPECT_EQ(book.records().count("Au99.99"), 1u);
    EXPECT_EQ(book.rowType(), -1);

    // With an actual_row of 0 the valueless row is not applied, otherwise it would remove Au99.99.
    EXPECT_FALSE(book.apply(parseJson(R"J({"actual_row":0,"storage_detail":[{"contract_id":"Au99.99"}]})J")));
    EXPECT_EQ(book.records().size(), 1u);
}

TEST(BankStorageBook, TheMoreRowCarriesContractAndVariety)
{
    BankStorageBook book;
    ASSERT_TRUE(book.apply(fixture("storage.json")));
    book.setAnchor("Au99.99");
    const BankStorageBook::Rows& rows = book.buildStorageList(7, false);
    EXPECT_EQ(rowKeys(rows), (std::vector<std::string>{"Ag99.9", "Au99.99", "bStorageMore"}));
    EXPECT_EQ(rows.back().record->contractId, "Au99.99");
    EXPECT_EQ(rows.back().record->varietyId, "AU9999");
    // The next reply empties the anchor.
    ASSERT_TRUE(book.apply(fixture("storage.json")));
    EXPECT_EQ(book.anchor(), "");
    // Forced, so that the answer cannot be the rows kept from the type 7 build above, which still
    // ended with the more row.
    EXPECT_EQ(rowKeys(book.buildStorageList(7, true)), (std::vector<std::string>{"Ag99.9", "Au99.99"}));
}
