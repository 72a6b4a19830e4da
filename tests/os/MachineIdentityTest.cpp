/*
 * Checks the reading of the machine's identity file and the source of random bytes. The parser is
 * tried on files with known content first; the system's own identity is then compared with what
 * that same parser reads from the usual places.
 */
#include "os/MachineIdentity.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


namespace {

TEST(MachineIdentity, ReadsOnlyA32DigitHexadecimalFirstLine)
{
    TempFolder temp;
    struct Case {
        const char* content;
        const char* id;
    } cases[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4\n", "3d1219c7c4c5404aaa1f6d2a48adfda4"},
        {"3D1219C7C4C5404AAA1F6D2A48ADFDA4", "3d1219c7c4c5404aaa1f6d2a48adfda4"},
        {"3d1219c7c4c5404aaa1f6d2a48adfda\n", ""},   // 31 digits
        {"3d1219c7c4c5404aaa1f6d2a48adfda4a\n", ""}, // 33
        {"3d1219c7c4c5404aaa1f6d2a48adfdz4\n", ""},  // not hexadecimal
        {"\n3d1219c7c4c5404aaa1f6d2a48adfda4\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::readMachineId(temp.write("machine-id", c.content)), c.id) << c.content;
    EXPECT_EQ(os::readMachineId(temp.path("missing")), "");
}

TEST(MachineIdentity, MachineIdIsTheSystemsAndStable)
{
    std::string id = os::machineId();
    std::string expected = os::readMachineId("/etc/machine-id");
    // The second place counts only when the first gives no valid identity; with neither, both
    // sides are empty and still equal.
    if (expected.empty())
        expected = os::readMachineId("/var/lib/dbus/machine-id");
    EXPECT_EQ(id, expected);
    EXPECT_EQ(os::machineId(), id);
}

TEST(MachineIdentity, RandomBytesFillTheWholeBuffer)
{
    unsigned char first[64] = {};
    unsigned char second[64] = {};
    ASSERT_TRUE(os::randomBytes(first, sizeof(first)));
    ASSERT_TRUE(os::randomBytes(second, sizeof(second)));
    // Two draws of 512 bits are equal, or the tail stays zero, with a
    // probability too small to matter.
    EXPECT_NE(std::string(first, first + 64), std::string(second, second + 64));
    // The last 16 bytes are looked at alone, since a buffer filled only in part would still pass
    // the comparison above.
    EXPECT_NE(std::string(first + 48, first + 64), std::string(16, '\0'));
}

} // namespace
