#pragma once

#include "peers/market/MarketService.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class MsgPacket;

namespace peers {

class MarketScript;

// A member's personal information as the quote gateway keeps it.
struct PeerProfile {
    std::string name;
    std::string phone;
    std::string email;
    std::string extra;
    uint8_t gender = 0;
    int32_t birthday = 0;
    std::string country;
    std::string city;
    std::string address;
};

// The members' personal information on the quote gateway: after every
// accepted gateway login of a member its profile goes to the link (40004,
// status 1; a member without one has the phone of its account name and
// nothing else). A save (40002: name, e-mail, gender, birthday, country,
// city, address) is kept and answered 1, or with the script's result for
// 40002 (then nothing is kept). The password-reset notice (41001) is pushed
// on demand. Records the saves as service "quote/40002".
class ProfileService : public MarketService {
public:
    static constexpr uint16_t kSave = 40002;
    static constexpr uint16_t kProfile = 40004;
    static constexpr uint16_t kPasswordReset = 41001;

    explicit ProfileService(MarketScript& script);

    void addQuoteHandlers(GatewayPeer& gateway) override;

    PeerProfile profile(const std::string& account) const;
    void setProfile(const std::string& account, const PeerProfile& profile);
    // Sends the profile (40004) or the reset notice (41001) to the
    // account's link; false when it has none.
    bool sendProfile(const std::string& account);
    bool pushPasswordReset(const std::string& account);

private:
    void save(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    bool sendToAccount(const std::string& account, const MsgPacket& message);

    MarketScript& m_script;
    GatewayPeer* m_gateway = nullptr;
    mutable std::mutex m_mutex;
    std::map<std::string, PeerProfile> m_profiles;
};

}  // namespace peers
