/*
 * Checks the process-wide keys that configuration may replace. The scrambler and device keys have
 * defaults, while the side-channel key holds just what was set. Since the setters change shared
 * state, each test saves the old values and puts them back at its end.
 */
#include "Classes/Common/BuiltInKeys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

bool printable(const std::string& text)
{
    // The unsigned type matters: isgraph() is undefined for negative values other than EOF. Blanks
    // fail the test too.
    for (unsigned char c : text) {
        if (!isgraph(c))
            return false;
    }
    return true;
}

TEST(BuiltInKeys, DefaultsAndReplacement)
{
    const std::string scrambler = BuiltInKeys::scramblerKey();
    const std::string device = BuiltInKeys::deviceKey();
    const std::string sideChannel = BuiltInKeys::sideChannelKey();
    EXPECT_EQ(scrambler.size(), 18u);
    EXPECT_EQ(device.size(), 25u);
    EXPECT_TRUE(printable(scrambler));
    EXPECT_TRUE(printable(device));

    // An empty value does not replace this key; the default stays.
    BuiltInKeys::setScramblerKey("");
    EXPECT_EQ(BuiltInKeys::scramblerKey(), scrambler);
    BuiltInKeys::setScramblerKey("configured");
    BuiltInKeys::setDeviceKey("configured device");
    EXPECT_EQ(BuiltInKeys::scramblerKey(), "configured");
    EXPECT_EQ(BuiltInKeys::deviceKey(), "configured device");
    BuiltInKeys::setScramblerKey(scrambler);
    BuiltInKeys::setDeviceKey(device);
}

// The bank's key is no part of the program: it is what the configuration
// gives, and nothing when it gives none.
TEST(BuiltInKeys, TheSideChannelKeyIsOnlyWhatIsConfigured)
{
    const std::string before = BuiltInKeys::sideChannelKey();
    BuiltInKeys::setSideChannelKey("");
    EXPECT_EQ(BuiltInKeys::sideChannelKey(), "");
    BuiltInKeys::setSideChannelKey("0123456789abcdef");
    EXPECT_EQ(BuiltInKeys::sideChannelKey(), "0123456789abcdef");
    // Unlike the scrambler key, this one is cleared by an empty value.
    BuiltInKeys::setSideChannelKey("");
    EXPECT_EQ(BuiltInKeys::sideChannelKey(), "");
    BuiltInKeys::setSideChannelKey(before);
}

}  // namespace
