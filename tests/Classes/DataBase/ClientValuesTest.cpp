/*
 * Pins down the exact results of three groups of small helpers: the server clock, rectangles
 * written as text and read back, and the names and version texts the client reports about itself.
 * The clock and the device name are process-wide, so the tests that change them reset or restore
 * them before ending.
 */
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/RectText.h"
#include "Classes/DataBase/ServerClock.h"
#include "engine/core/Rect.h"
#include "os/MachineIdentity.h"
#include "os/SystemFacts.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(ServerClock, FollowsTheServerAndFallsBackOnTheLocalClock)
{
    // The clock reads one second ahead of the value it is given. A tick adds one and returns the
    // new reading: set to 1700000000, it reads 1700000001, then 1700000002 after the tick.
    setServerTime(1700000000);
    EXPECT_EQ(getServerTime(), 1700000001u);
    EXPECT_EQ(tickServerTime(), 1700000002u);
    EXPECT_EQ(getServerTime(), 1700000002u);

    for (int64_t unusable : {int64_t(0), int64_t(-5)}) {
        // The local clock may move on during the call, so it is sampled on both sides. The lead of
        // one second applies to the fallback too.
        uint64_t before = uint64_t(time(nullptr));
        setServerTime(unusable);
        uint64_t after = uint64_t(time(nullptr));
        EXPECT_GE(getServerTime(), before + 1);
        EXPECT_LE(getServerTime(), after + 1);
    }
    uint64_t before = uint64_t(time(nullptr));
    resetServerTime();
    EXPECT_GE(getServerTime(), before + 1);
}

TEST(RectText, RectanglesAsTextsAndBack)
{
    EXPECT_EQ(rectToString(engine::Rect(1, 2, 3, 4)), "1.000,2.000,3.000,4.000");
    // Values are rounded to three decimals: 0.0005f is stored slightly above half a thousandth, so
    // it rounds up.
    EXPECT_EQ(rectToString(engine::Rect(-0.5f, 0.0005f, 1234.5678f, 0)), "-0.500,0.001,1234.568,0.000");

    // Unless exactly four pieces remain after splitting, the result is the fallback 190, 30, 30,
    // 255.
    struct Case {
        const char* text;
        engine::Rect rect;
    } cases[] = {
        {"1.000,2.000,3.000,4.000", {1, 2, 3, 4}},
        {",,1,,2,3,4,", {1, 2, 3, 4}}, // empty pieces are dropped
        {"0.913,0.329,0.291,1", {0.913f, 0.329f, 0.291f, 1}},
        {"1,2,3", {190, 30, 30, 255}},
        {"1,2,3,4,5", {190, 30, 30, 255}},
        {"", {190, 30, 30, 255}},
    };
    for (const Case& c : cases) {
        engine::Rect rect = rectFromString(c.text);
        EXPECT_FLOAT_EQ(rect.origin.x, c.rect.origin.x) << c.text;
        EXPECT_FLOAT_EQ(rect.origin.y, c.rect.origin.y) << c.text;
        EXPECT_FLOAT_EQ(rect.size.width, c.rect.size.width) << c.text;
        EXPECT_FLOAT_EQ(rect.size.height, c.rect.size.height) << c.text;
    }
}

TEST(ClientInfo, NamesAndKeys)
{
    EXPECT_EQ(getDeviceName().size(), 25u);
    EXPECT_EQ(getInstallSource(), "unknown");
    EXPECT_EQ(getComputerName(), os::computerName());
    EXPECT_EQ(getAppName(), "Quorvan_win");
    EXPECT_EQ(getAppVersionText(), "Quorvan_win(1117)20200427");
    EXPECT_EQ(getAppVersionCodeText(), "(1117)");
    // The settings key does not follow the device name the servers see.
    const std::string deviceName = getDeviceName();
    setDeviceName("renamed-host");
    EXPECT_EQ(getMachineKey(), os::machineId());
    setDeviceName(deviceName);
}

} // namespace
