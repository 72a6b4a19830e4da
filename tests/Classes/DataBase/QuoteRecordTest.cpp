/*
 * Checks how raw wire bytes become quotes and chart bars. The put helpers build a message field by
 * field in wire order, fromWire or make turns it into floats, and floatPrice repeats the same
 * float arithmetic so that results can be compared exactly. Raw prices are whole millionths. The
 * change and its percentage are derived from the last price and a reference, and both are 0 when
 * one of the two is missing.
 */
#include "Classes/DataBase/KLineBar.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/ShortQuote.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Low byte first, whatever the byte order of the machine. The cast to unsigned makes the shift
// well defined for negative values: -5 is written as FB followed by seven FF.
void putInt64(std::vector<uint8_t>& bytes, int64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
}

void putUInt32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// The order of the calls is the wire layout, so moving a line moves a field. Eight fields of 8
// bytes and two of 4 make the 72 bytes. In raw units 10000 is 0.01 and 500000 is 0.5.
std::vector<uint8_t> wireQuote(int64_t last, int64_t volume, int64_t preClose)
{
    std::vector<uint8_t> bytes;
    putInt64(bytes, last);
    putInt64(bytes, last - 10000);  // bid
    putInt64(bytes, last + 10000);  // ask
    putInt64(bytes, volume);
    putInt64(bytes, last + 500000); // high
    putInt64(bytes, preClose);      // open
    putInt64(bytes, last - 500000); // low
    putInt64(bytes, preClose);
    putUInt32(bytes, 7);
    putUInt32(bytes, 0xFFFFFFFF);
    return bytes;
}

// What a float computation gives, which is what charts and labels compare.
float floatPrice(int64_t raw) { return float(double(raw)) * 0.000001f; }

TEST(QuoteRecord, DecodesTheSeventyTwoBytesAndDerivesTheChange)
{
    const std::vector<uint8_t> bytes = wireQuote(2351250000, 1234, 2340000000);
    // fromWire gets a bare pointer and no length, so the size has to be right before it reads.
    ASSERT_EQ(bytes.size(), QuoteRecord::kWireSize);
    const QuoteRecord quote = QuoteRecord::fromWire(bytes.data());
    // Compared bit for bit: the decoder must narrow to float first and then multiply by the float
    // constant, as floatPrice does. Another order may differ in the last bit.
    EXPECT_EQ(quote.last, floatPrice(2351250000));
    EXPECT_EQ(quote.bid, floatPrice(2351240000));
    EXPECT_EQ(quote.ask, floatPrice(2351260000));
    EXPECT_EQ(quote.volume, 1234);
    EXPECT_EQ(quote.high, floatPrice(2351750000));
    EXPECT_EQ(quote.low, floatPrice(2350750000));
    EXPECT_EQ(quote.preClose, floatPrice(2340000000));
    EXPECT_EQ(quote.tail1, 7u);
    EXPECT_EQ(quote.tail2, 0xFFFFFFFFu);
    EXPECT_EQ(quote.change, quote.last - quote.preClose);
    // Multiplied and divided in double and narrowed once at the end. Here about 11.25 against 2340
    // gives roughly 0.48 percent.
    EXPECT_EQ(quote.changePercent, float(double(quote.change) * 100.0 / double(quote.preClose)));
}

TEST(QuoteRecord, NegativeVolumeAndMissingPricesGiveZeros)
{
    const QuoteRecord negative = QuoteRecord::fromWire(wireQuote(1000000, -5, 900000).data());
    EXPECT_EQ(negative.volume, 0);

    // A previous close of 0 means there is none: the change is 0 and not the whole price, and
    // nothing is divided by 0.
    const QuoteRecord noClose = QuoteRecord::fromWire(wireQuote(1000000, 1, 0).data());
    EXPECT_EQ(noClose.change, 0);
    EXPECT_EQ(noClose.changePercent, 0);

    // A last price of 0 counts as not yet traded. Taken as a price it would show a fall of 100
    // percent.
    const QuoteRecord noLast = QuoteRecord::fromWire(wireQuote(0, 1, 900000).data());
    EXPECT_EQ(noLast.change, 0);
    EXPECT_EQ(noLast.changePercent, 0);
}

TEST(QuoteRecord, ChangeAgainstAnotherReference)
{
    QuoteRecord quote = QuoteRecord::fromWire(wireQuote(550000000, 1, 540000000).data());
    // Replaces the change that fromWire derived from the previous close. From -500 to 550 is a
    // move of 1050, and 1050 / 500 gives 210 percent; divided by -500 it would read as a fall.
    quote.deriveChange(floatPrice(-500000000));
    EXPECT_EQ(quote.change, quote.last - floatPrice(-500000000));
    // Against the magnitude of the reference, so a negative one keeps the sign of the move.
    EXPECT_GT(quote.changePercent, 0);

    // A settlement price not yet known (0) gives no change instead of a division by 0.
    quote.deriveChange(0);
    EXPECT_EQ(quote.change, 0);
    EXPECT_EQ(quote.changePercent, 0);
}

TEST(ShortQuote, ChangeOnlyWithBothValues)
{
    // The raw last price is kept beside the float one, since a float cannot hold each raw value
    // exactly. The change is about 20 on 2340, roughly 0.85 percent.
    const ShortQuote moved = ShortQuote::make("XAUUSD.GOODS", 42, 2360000000, 2340000000);
    EXPECT_EQ(moved.code, "XAUUSD.GOODS");
    EXPECT_EQ(moved.stamp, 42u);
    EXPECT_EQ(moved.lastRaw, 2360000000);
    EXPECT_EQ(moved.last, floatPrice(2360000000));
    EXPECT_EQ(moved.ref, floatPrice(2340000000));
    EXPECT_EQ(moved.change, moved.last - moved.ref);
    EXPECT_EQ(moved.changePercent, float(double(moved.change) * 100.0 / double(moved.ref)));

    const ShortQuote noReference = ShortQuote::make("A.B", 1, 2360000000, 0);
    EXPECT_EQ(noReference.last, floatPrice(2360000000));
    EXPECT_EQ(noReference.change, 0);
    EXPECT_EQ(noReference.changePercent, 0);
}

// Six fields of 8 bytes: the time, the four prices in the order high, open, low, close, each one
// raw unit above the one before, and the volume.
std::vector<uint8_t> wireBar(int64_t time, int64_t price, uint64_t volume)
{
    std::vector<uint8_t> bytes;
    putInt64(bytes, time);
    for (int i = 0; i < 4; ++i)
        putInt64(bytes, price + i);
    putInt64(bytes, int64_t(volume));
    return bytes;
}

TEST(KLineBar, ConvertsTheWireBar)
{
    const std::vector<uint8_t> bytes = wireBar(1700000000, 1234567000, 0xFFFFFFFFFFull);
    ASSERT_EQ(bytes.size(), KLineWireBar::kSize);
    const KLineBar bar = KLineBar::fromWire(KLineWireBar::read(bytes.data()));
    EXPECT_EQ(bar.time, 1700000000u);
    EXPECT_EQ(bar.high, floatPrice(1234567000));
    EXPECT_EQ(bar.open, floatPrice(1234567001));
    EXPECT_EQ(bar.low, floatPrice(1234567002));
    EXPECT_EQ(bar.close, floatPrice(1234567003));
    // A tolerance is needed here because floats near 1234.567 lie about 0.0001 apart.
    EXPECT_NEAR(bar.high, 1234.567, 0.001);
    EXPECT_EQ(bar.volume, 0xFFFFFFFFFFull);

    // The time is cut to its low 32 bits: 2^32 + 5 comes out as 5.
    const KLineBar wrapped = KLineBar::fromWire(KLineWireBar::read(wireBar((int64_t(1) << 32) + 5, 1, 0).data()));
    EXPECT_EQ(wrapped.time, 5u);
}

// A bar belongs in a list if its time is above 0 and none of its four prices is 0. The volume does
// not count: the first case has volume 0 and is kept.
TEST(KLineBar, ValidityInAList)
{
    struct Case {
        int64_t time;
        int zeroPrice; // which of the four prices is 0, -1 for none
        bool kept;
    };
    const Case cases[] = {{1, -1, true}, {0, -1, false}, {-60, -1, false},
                          {1, 0, false}, {1, 1, false}, {1, 2, false}, {1, 3, false}};
    for (const Case& c : cases) {
        KLineWireBar bar{c.time, 10, 20, 5, 15, 0};
        // Lets zeroPrice pick the field to clear: 0 high, 1 open, 2 low, 3 close.
        int64_t* prices[] = {&bar.high, &bar.open, &bar.low, &bar.close};
        if (c.zeroPrice >= 0)
            *prices[c.zeroPrice] = 0;
        EXPECT_EQ(KLineBar::isValidInList(bar), c.kept) << c.time << " " << c.zeroPrice;
    }
}

} // namespace
