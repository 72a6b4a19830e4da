/*
 * Holds each key in a function-local static that the getters and setters share, so a key exists
 * from its first use, whichever of them comes first.
 */
#include "Classes/Common/BuiltInKeys.h"

namespace {

std::string& scrambler()
{
    static std::string key = "Qv7#kT2@wL9$mR4&xZ";
    return key;
}

std::string& device()
{
    static std::string key = "pH3!sN8*cF5^gJ1%bY6+dK0?e";
    return key;
}

// Starts empty, and its setter assigns directly instead of going through replace, so an empty
// value can clear it again.
std::string& sideChannel()
{
    static std::string key;
    return key;
}

void replace(std::string& key, const std::string& value)
{
    if (!value.empty())
        key = value;
}

}  // namespace

const std::string& BuiltInKeys::scramblerKey() { return scrambler(); }
const std::string& BuiltInKeys::deviceKey() { return device(); }
const std::string& BuiltInKeys::sideChannelKey() { return sideChannel(); }
void BuiltInKeys::setScramblerKey(const std::string& key) { replace(scrambler(), key); }
void BuiltInKeys::setDeviceKey(const std::string& key) { replace(device(), key); }
void BuiltInKeys::setSideChannelKey(const std::string& key) { sideChannel() = key; }
