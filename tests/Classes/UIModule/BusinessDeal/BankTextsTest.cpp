/*
 * Checks the free functions that turn typed amounts into whole hundredths, hundredths back into
 * text, and account numbers into masked form. Each check is a plain call compared with a fixed
 * result, so the tests share no state. The cases gather at the edges: the 64-bit limits, cut
 * decimals and very short accounts.
 */
#include "Classes/UIModule/BusinessDeal/BankTexts.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>

namespace {

struct AmountCase {
    const char* typed;
    int64_t hundredths;
};

} // namespace

// Digits with at most one point; decimals past the second are cut. Anything
// else is refused as a whole (0), never read up to where it goes wrong.
TEST(BankTextsTest, TypedAmountsInHundredths)
{
    // A result of 0 has two sources: 0.004 is well formed but cut to nothing, while 12abc is
    // refused. The largest accepted amount is exactly INT64_MAX hundredths; one hundredth more
    // gives 0 instead of wrapping.
    const AmountCase cases[] = {
        {"12.345", 1234},
        {"12", 1200},
        {"0.5", 50},
        {"5.", 500},
        {".5", 50},
        {"0.01", 1},
        {"0012.30", 1230},
        {"92233720368547758.07", 9223372036854775807},
        {"0.001", 0},
        {"0.004", 0},
        {"-5", 0},
        {"+5", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1.2.3", 0},
        {" 5", 0},
        {"5 ", 0},
        {"1e3", 0},
        {".", 0},
        {"", 0},
        {"92233720368547758.08", 0},
        {"99999999999999999999", 0},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(bankAmountToHundredths(c.typed), c.hundredths) << c.typed;
}

TEST(BankTextsTest, TypedAmountsAsText)
{
    EXPECT_EQ(bankAmountToHundredthsText("0.004"), "0");
    EXPECT_EQ(bankAmountToHundredthsText("0.01"), "1");
    EXPECT_EQ(bankAmountToHundredthsText("12abc"), "0");
    EXPECT_EQ(bankAmountToHundredthsText("92233720368547758.07"), "9223372036854775807");
}

TEST(BankTextsTest, HundredthsShown)
{
    EXPECT_EQ(bankHundredthsText(1234), "12.34");
    EXPECT_EQ(bankHundredthsText(5), "0.05");
    EXPECT_EQ(bankHundredthsText(0), "0.00");
    EXPECT_EQ(bankHundredthsText(-150), "-1.50");
    // INT64_MIN has no positive counterpart in 64 bits, so its digits can't come from simply
    // negating it.
    EXPECT_EQ(bankHundredthsText(INT64_MIN), "-92233720368547758.08");
}

TEST(BankTextsTest, AccountsMasked)
{
    EXPECT_EQ(maskBankAccount("6212880012345678901"), "621 *** *** 8901");
    EXPECT_EQ(bankAccountTail("6212880012345678901"), "8901");
    // With four characters the leading three and trailing four overlap.
    EXPECT_EQ(maskBankAccount("1234"), "123 *** *** 1234");
    EXPECT_EQ(maskBankAccount("123"), "123");
    EXPECT_EQ(bankAccountTail("123"), "123");
    EXPECT_EQ(maskBankAccount(""), "");
}

