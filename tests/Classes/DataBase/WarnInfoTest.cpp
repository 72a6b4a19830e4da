/*
 * Checks the price-alert record and the list that holds such records. Records made by alert() are
 * written to a MsgPacket and read back, so writeTo and readFrom are tested against each other, and
 * one case pins the exact bytes. The list cases then add, replace, remove and look up records by
 * symbol and id, and watch that listPosition follows the order. The user id lives in the shared
 * UserData instance, so the case that sets it also puts it back.
 */
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DataBase/WarningList.h"
#include "netcore/MsgPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Skips the first two bytes, which hold the command number put there by resetCmd16, so that only
// the record's own bytes are compared.
std::vector<uint8_t> bytesOf(const MsgPacket& message)
{
    return std::vector<uint8_t>(message.data() + 2, message.data() + message.length());
}

// Sends the record through a real message: it is written behind a command number, and the bytes
// are parsed again so that the returned message is ready for reading the record.
MsgPacket messageOf(const WarnInfo& record)
{
    MsgPacket message;
    message.resetCmd16(10017);
    record.writeTo(message);
    MsgPacket read;
    read.parseCmd16(message.data(), message.length());
    return read;
}

// With the default bounds the record has no price limit on either side. updatePrices has to come
// last, because it works out the prices and flags from more and less.
WarnInfo alert(const std::string& code, uint32_t warnId, int64_t more = WarnInfo::kPriceUnset,
               int64_t less = -WarnInfo::kPriceUnset)
{
    WarnInfo record;
    record.code = code;
    record.warnId = warnId;
    record.more = more;
    record.less = less;
    record.updatePrices();
    return record;
}

TEST(WarnInfoTest, ANewRecordCarriesOnlyTheUserId)
{
    UserData::getInstance()->setUserId(0x1122334455667788ULL);
    MsgPacket message;
    message.resetCmd16(10017);
    WarnInfo().writeTo(message);
    // State, user id (its low 32 bits), then zeros: warn id, an empty code,
    // time and the two bounds.
    std::vector<uint8_t> expected = {0, 0x88, 0x77, 0x66, 0x55};
    // Four bytes of warn id, two for the length of the empty code, four of time and two bounds of
    // eight: 26 zeros after the first 5 bytes, 31 in all.
    expected.resize(expected.size() + 4 + 2 + 4 + 16, 0);
    EXPECT_EQ(bytesOf(message), expected);
    // The instance is shared by the whole process, so the id is cleared for the cases that run
    // later.
    UserData::getInstance()->setUserId(0);
}

TEST(WarnInfoTest, ReadsWhatItWritesAndWorksOutThePrices)
{
    WarnInfo record = alert("XAUUSD.GOODS", 77, 1850250000, 1799000000);
    record.state = 3;
    record.userId = 4242;
    record.time = 9;
    MsgPacket message = messageOf(record);
    WarnInfo read(message);
    EXPECT_EQ(read.state, 3);
    EXPECT_EQ(read.userId, 4242u);
    EXPECT_EQ(read.warnId, 77u);
    EXPECT_EQ(read.code, "XAUUSD.GOODS");
    EXPECT_EQ(read.time, 9u);
    EXPECT_EQ(read.more, 1850250000);
    EXPECT_EQ(read.less, 1799000000);
    // The bounds are whole numbers in millionths: 1850250000 / 1,000,000 = 1850.25.
    EXPECT_FLOAT_EQ(read.morePrice, 1850.25f);
    EXPECT_FLOAT_EQ(read.lessPrice, 1799.0f);
    EXPECT_TRUE(read.hasMore);
    EXPECT_TRUE(read.hasLess);
}

TEST(WarnInfoTest, TheUnsetMarkMeansNoBound)
{
    // Both signs of the mark mean "unset" in either field, while the values one step inside them,
    // and zero, are real bounds.
    const struct {
        int64_t value;
        bool bound;
    } cases[] = {
        {WarnInfo::kPriceUnset, false},
        {WarnInfo::kPriceUnset - 1, true},
        {-WarnInfo::kPriceUnset, false},
        {-WarnInfo::kPriceUnset + 1, true},
        {0, true},
    };
    for (const auto& c : cases) {
        MsgPacket message = messageOf(alert("A.B", 1, c.value, c.value));
        WarnInfo read(message);
        EXPECT_EQ(read.hasMore, c.bound) << c.value;
        EXPECT_EQ(read.hasLess, c.bound) << c.value;
    }
}

TEST(WarnInfoTest, ATruncatedRecordIsReported)
{
    MsgPacket full = messageOf(alert("XAUUSD.GOODS", 5, 1, 2));
    // Starts at 2, as the command number itself needs two bytes, and tries every length short of
    // the full one, so a cut inside any field must make readFrom return false.
    for (uint32_t cut = 2; cut < full.length(); ++cut) {
        MsgPacket truncated;
        truncated.parseCmd16(full.data(), cut);
        WarnInfo read;
        EXPECT_FALSE(read.readFrom(truncated)) << cut;
    }
    WarnInfo read;
    EXPECT_TRUE(read.readFrom(full));
}

TEST(WarningListTest, KeepsOneRecordPerSymbolAndIdInArrivalOrder)
{
    WarningList list;
    list.add(alert("A.X", 7));
    list.add(alert("B.X", 7));
    list.add(alert("", 8));
    ASSERT_EQ(list.records().size(), 2u) << "a record without a symbol is ignored";
    EXPECT_EQ(list.find(7)->code, "A.X") << "the first of the id";

    // Same symbol and id as the second record: it is replaced where it stands, so the size stays 2
    // and the position stays 1.
    list.add(alert("B.X", 7, 5, 1));
    ASSERT_EQ(list.records().size(), 2u);
    EXPECT_EQ(list.records()[1].more, 5);
    EXPECT_EQ(list.records()[1].listPosition, 1u);
    EXPECT_EQ(list.find(9), nullptr);
}

TEST(WarningListTest, RemovingRenumbersTheRest)
{
    WarningList list;
    list.add(alert("A.X", 1));
    list.add(alert("A.X", 2));
    list.add(alert("A.X", 3));
    // The id 2 exists, but under another symbol; both must match before anything is removed.
    EXPECT_FALSE(list.remove(alert("B.X", 2)));
    EXPECT_TRUE(list.remove(alert("A.X", 2)));
    ASSERT_EQ(list.records().size(), 2u);
    EXPECT_EQ(list.records()[0].warnId, 1u);
    EXPECT_EQ(list.records()[0].listPosition, 0u);
    EXPECT_EQ(list.records()[1].warnId, 3u);
    EXPECT_EQ(list.records()[1].listPosition, 1u);
}

TEST(WarningListTest, FindsTheRecordsOfASymbol)
{
    WarningList list;
    list.add(alert("A.X", 1));
    list.add(alert("B.X", 2));
    list.add(alert("A.X", 3));
    // The old entry must be gone afterwards: the result is replaced, not appended to.
    std::vector<WarnInfo> found = {alert("stale", 99)};
    EXPECT_EQ(list.getByCode("A.X", found), 2u);
    EXPECT_EQ(found[0].warnId, 1u);
    EXPECT_EQ(found[1].warnId, 3u);
    EXPECT_TRUE(list.hasCode("B.X"));
    EXPECT_FALSE(list.hasCode("C.X"));
}

TEST(WarningListTest, TheNextIdIsNeverOneInUse)
{
    // The next id is the highest plus one, whatever the order of arrival. When the highest is
    // 4294967295 there is nothing above it, so the lowest free id from 1 is taken: with 1, 2 and 3
    // in use that is 4.
    const struct {
        std::vector<uint32_t> ids;
        uint32_t next;
    } cases[] = {
        {{}, 1},
        {{5, 9}, 10},
        {{9, 5}, 10},
        {{5, 4294967295u}, 1},
        {{1, 4294967295u}, 2},
        {{1, 2, 3, 4294967295u}, 4},
        {{4294967294u}, 4294967295u},
    };
    for (const auto& c : cases) {
        WarningList list;
        for (uint32_t id : c.ids)
            list.add(alert("A.X", id));
        EXPECT_EQ(list.nextId(), c.next) << ::testing::PrintToString(c.ids);
    }
}

}  // namespace
