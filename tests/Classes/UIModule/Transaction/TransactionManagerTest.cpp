// The demo account's hand rules.
#include "TransactionFixture.h"

#include <gtest/gtest.h>

namespace {

// The one shared instance. The fixture resets its defaults and empties the stored texts of types 0
// to 2 before each test.
TransactionManager* rules()
{
    return TransactionManager::getInstance();
}

} // namespace

TEST_F(TransactionTest, HandTypeOfASymbol)
{
    struct Case {
        const char* exchange;
        const char* code;
        int tag;
    };
    // Neither column decides alone: under FXCM, XAUUSD is type 0 but EURUSD is type 1.
    const Case cases[] = {
        {"FXCM", "XAGUSD", 0}, {"FXCM", "XAUUSD", 0}, {"FXCM", "EURUSD", 1}, {"NYF", "DINIW", 1},
        {"NY$", "USDCNY", 1},  {"RCT", "BTCUSD", 1},  {"FX$", "GBPUSD", 1},  {"SZ", "000001", 2},
        {"SH", "600000", 2},   {"GOODS", "XAUUSD", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules()->getTransactionTypeTag(c.exchange, c.code), c.tag) << c.exchange << " " << c.code;
}

TEST_F(TransactionTest, TypedHandCounts)
{
    struct Case {
        const char* text;
        int tag;
        bool invalid;
    };
    // True means refused, the opposite sense of checkHand. Type 0 takes whole numbers only, so
    // "2." fails, while type 1 accepts "1." and "0.010" but not "0.015", which is no multiple of
    // 0.01. Type 2 wants hundreds written without a point: "300" passes, "150" and "100.0" fail.
    // The unknown type 7 refuses even "1".
    const Case cases[] = {
        {"1", 0, false},    {"0", 0, true},     {"1.5", 0, true},    {"2.", 0, true},   {"", 0, true},
        {"1a", 0, true},    {"0.02", 1, false}, {"0.01", 1, false},  {"0.010", 1, false}, {"5", 1, false},
        {"1.", 1, false},   {"0.015", 1, true}, {"0.005", 1, true},  {"0.001", 1, true}, {".", 1, true},
        {"1.2.3", 1, true}, {"100", 2, false},  {"300", 2, false},   {"150", 2, true},  {"100.0", 2, true},
        {"1", 7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules()->judgeTransactionNumberByTag(c.text, c.tag), c.invalid)
            << "\"" << c.text << "\" type " << c.tag;
}

TEST_F(TransactionTest, LargestCountOfEachType)
{
    struct Case {
        int64_t count;
        int tag;
        bool allowed;
        const char* notice;
    };
    // Each limit itself is still allowed and one more is refused. A negative count gets the same
    // notice as one too large, and the unknown type 3 is refused without a notice.
    const Case cases[] = {
        {10000, 0, true, nullptr},      {10001, 0, false, "less1w 5.0"},     {10000000, 1, true, nullptr},
        {10000001, 1, false, "less100 5.0"}, {1000000, 2, true, nullptr}, {1000001, 2, false, "less100w 5.0"},
        {-1, 0, false, "less1w 5.0"},   {1, 3, false, nullptr},
    };
    for (const Case& c : cases) {
        // Notices pile up across calls, so they are cleared for each row to see just its own.
        notices.keyNotices.clear();
        EXPECT_EQ(rules()->checkHand(c.count, c.tag), c.allowed) << c.count << " type " << c.tag;
        EXPECT_EQ(notices.keyNotices, c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
}

TEST_F(TransactionTest, MinimaAndFormattedHands)
{
    EXPECT_EQ(rules()->getMinHandsNumberByTag(0), "1");
    EXPECT_EQ(rules()->getMinHandsNumberByTag(1), "0.01");
    EXPECT_EQ(rules()->getMinHandsNumberByTag(2), "100");
    // An unknown type falls back to the minimum and the key of type 0.
    EXPECT_EQ(rules()->getMinHandsNumberByTag(9), "1");
    EXPECT_DOUBLE_EQ(rules()->getMinHandsDNumberByTag(1), 0.01);
    EXPECT_EQ(rules()->GetTransactionDefaultHandsKey(9), "Default-Number-Of-Hands");
    EXPECT_EQ(rules()->formatHands(1.5), "1.5");
    EXPECT_EQ(rules()->formatHands(2), "2");
    EXPECT_EQ(rules()->formatHands(0.01), "0.01");
}

TEST_F(TransactionTest, DefaultHandsAreRememberedPerType)
{
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    EXPECT_EQ(rules()->getDefaultHands(1), "0.01");
    // Reading an unset default also stores the minimum. The key's suffix is one above the type:
    // type 1 uses "-2", type 2 uses "-3", and type 0 has none.
    EXPECT_EQ(defaults->getStringForKey("Default-Number-Of-Hands-2", ""), "0.01");

    rules()->setDefaultHands(2, "300");
    EXPECT_EQ(defaults->getStringForKey("Default-Number-Of-Hands-3", ""), "300");
    EXPECT_EQ(rules()->getDefaultHandsForSymbol("SZ", "000001"), "300");
    // An empty text forgets the default in memory only.
    rules()->setDefaultHands(2, "");
    // With nothing in memory, the stored "300" is read back.
    EXPECT_EQ(rules()->getDefaultHands(2), "300");
    // An invalid stored default is replaced by the minimum.
    defaults->setStringForKey("Default-Number-Of-Hands", "1.5");
    // Type 0 has not been read earlier in this test, so the stored text is looked up rather than a
    // remembered one.
    EXPECT_EQ(rules()->getDefaultHands(0), "1");
    EXPECT_EQ(defaults->getStringForKey("Default-Number-Of-Hands", ""), "1");
    // No fallback here: an unknown type gives an empty text, unlike getMinHandsNumberByTag.
    EXPECT_EQ(rules()->getDefaultHands(3), "");
}
