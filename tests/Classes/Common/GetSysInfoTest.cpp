/*
 * Checks the megabyte text against fixed byte counts, then compares the description of the running
 * machine with what the os functions report for it.
 */
#include "Classes/Common/GetSysInfo.h"

#include "os/SystemFacts.h"

#include <gtest/gtest.h>

namespace {

// Decimal megabytes, cut, not rounded.
TEST(GetSysInfo, MemoryIsInDecimalMegabytes)
{
    EXPECT_EQ(GetSysInfo::megabytesText(0), "0MB");
    EXPECT_EQ(GetSysInfo::megabytesText(999999), "0MB");
    EXPECT_EQ(GetSysInfo::megabytesText(1999999), "1MB");
    // 8 GiB is 8589934592 bytes; the last six digits are cut, which leaves 8589.
    EXPECT_EQ(GetSysInfo::megabytesText(uint64_t(8) << 30), "8589MB");
    EXPECT_EQ(GetSysInfo::megabytesText(uint64_t(1) << 47), "140737488MB");
}

TEST(GetSysInfo, DescribesThisComputer)
{
    const GetSysInfo info;
    EXPECT_EQ(info.macAddress(), GetSysInfo::getMacAddress());
    EXPECT_EQ(info.macAddress(), os::networkCardAddress());
    EXPECT_EQ(info.physicalMemory(), GetSysInfo::megabytesText(os::physicalMemoryBytes()));
    EXPECT_FALSE(info.osName().empty());
    EXPECT_EQ(info.osName(), os::operatingSystemName());
    // The number of adapters differs between machines, so only the upper bound can be tested.
    EXPECT_LE(info.videoAdapters().size(), GetSysInfo::kMaxVideoAdapters);
}

}  // namespace
