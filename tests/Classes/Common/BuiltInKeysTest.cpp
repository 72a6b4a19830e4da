#include "Classes/Common/BuiltInKeys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

bool printable(const std::string& text)
{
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
    // AES-128 takes 16 bytes of key; the bank's service knows only lower-case letters and digits.
    EXPECT_EQ(sideChannel.size(), 16u);
    EXPECT_EQ(sideChannel.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    EXPECT_TRUE(printable(scrambler));
    EXPECT_TRUE(printable(device));

    BuiltInKeys::setScramblerKey("");
    EXPECT_EQ(BuiltInKeys::scramblerKey(), scrambler);
    BuiltInKeys::setScramblerKey("configured");
    BuiltInKeys::setDeviceKey("configured device");
    BuiltInKeys::setSideChannelKey("0123456789abcdef");
    EXPECT_EQ(BuiltInKeys::scramblerKey(), "configured");
    EXPECT_EQ(BuiltInKeys::deviceKey(), "configured device");
    EXPECT_EQ(BuiltInKeys::sideChannelKey(), "0123456789abcdef");
    BuiltInKeys::setScramblerKey(scrambler);
    BuiltInKeys::setDeviceKey(device);
    BuiltInKeys::setSideChannelKey(sideChannel);
}

}  // namespace
