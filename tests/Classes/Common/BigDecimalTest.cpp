/*
 * Exercises arithmetic on unsigned decimal numbers held as strings, used where a result may not
 * fit an integer type. Leading zeros are never stripped from the operands, so the width of a
 * number matters for both results and comparison.
 */
#include "Classes/Common/BigDecimal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* a;
    const char* b;
    const char* result;
};

TEST(BigDecimal, Add)
{
    // The sum keeps the width of the longer operand and grows only by a carry: "007" + "1" stays
    // three digits.
    const Case cases[] = {
        {"999", "1", "1000"},
        {"007", "1", "008"},
        {"1", "999", "1000"},
        {"0", "0", "0"},
        {"", "", ""},
        {"", "12", "12"},
        {"2147483647", "1", "2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BigDecimalAdd(c.a, c.b), c.result) << c.a << " + " << c.b;
}

TEST(BigDecimal, AddLongerThanAHundredDigits)
{
    const std::string nines(150, '9');
    EXPECT_EQ(BigDecimalAdd(nines, "1"), "1" + std::string(150, '0'));
}

TEST(BigDecimal, Compare)
{
    EXPECT_EQ(BigDecimalCompare("2147483648", "2147483647"), 1);
    EXPECT_EQ(BigDecimalCompare("2147483647", "2147483648"), -1);
    EXPECT_EQ(BigDecimalCompare("12", "12"), 0);
    // The longer string wins before any digit is compared.
    EXPECT_EQ(BigDecimalCompare("007", "8"), 1);  // leading zeros count
    EXPECT_EQ(BigDecimalCompare("99", "100"), -1);
    EXPECT_EQ(BigDecimalCompare("", ""), 0);
}

TEST(BigDecimal, Multiply)
{
    // A zero product can keep several zeros, so "12" x "0" is "00", not "0".
    const Case cases[] = {
        {"0", "5", "0"},
        {"99", "99", "9801"},
        {"00", "5", "00"},
        {"12", "0", "00"},
        {"60", "35791395", "2147483700"},
        {"123456789", "987654321", "121932631112635269"},
        {"", "5", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BigDecimalMultiply(c.a, c.b), c.result) << c.a << " x " << c.b;
}

TEST(BigDecimal, GuardsAThirtyTwoBitSum)
{
    // period x minutes + start time against the largest signed 32-bit value
    std::string sum = BigDecimalAdd(BigDecimalMultiply("10080", "60"), "2147000000");
    // 10080 x 60 = 604800, and the sum passes the limit by 121153.
    EXPECT_EQ(sum, "2147604800");
    EXPECT_EQ(BigDecimalCompare(sum, "2147483647"), 1);
}

}  // namespace
