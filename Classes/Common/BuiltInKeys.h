#pragma once

#include <string>

// The keys that scramble what this program keeps on the user's computer (the
// settings file, the stored account) and the key of the bank's web side
// channels (their bodies are AES-encrypted under it). Each is a setting that
// the start-up may take from the configuration under the setting name below
// before any file is read or written, and every user reads it here. The two
// scrambler keys start with a built-in value; the side-channel key has none
// (it is the bank's secret and lives only in the configuration), so it is
// empty until configured. Set on the main thread before other threads start;
// read-only afterwards. Keys are never written to a log.
class BuiltInKeys {
public:
    static constexpr const char* ScramblerKeySetting = "scramblerKey";
    static constexpr const char* DeviceKeySetting = "deviceKey";
    static constexpr const char* SideChannelKeySetting = "bankChannelKey";

    // The key of the keyed scramblers when their caller gives none.
    static const std::string& scramblerKey();
    // The first value of the device key, used until the computer's name is known.
    static const std::string& deviceKey();
    // The AES key (16 characters) of the bank's side-channel requests and
    // replies; "" when the configuration names none.
    static const std::string& sideChannelKey();

    // An empty value keeps the current key.
    static void setScramblerKey(const std::string& key);
    static void setDeviceKey(const std::string& key);
    // The configured value as it is: an empty one leaves the channel without a key.
    static void setSideChannelKey(const std::string& key);
};
