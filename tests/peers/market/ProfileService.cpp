/*
 * Keeps personal information by account name and exchanges it over the quote gateway. A member's
 * login makes the script's listener send the kept profile, and a save from the client updates a
 * copy of it, which is stored only when the result is 1. Messages find their link through the
 * script, so nothing can be sent before addQuoteHandlers has set the gateway.
 */
#include "peers/market/ProfileService.h"

#include "netcore/MsgPacket.h"
#include "peers/GatewayPeer.h"
#include "peers/market/MarketScript.h"
#include "peers/market/QuoteSessionService.h"

namespace peers {

ProfileService::ProfileService(MarketScript& script) : m_script(script)
{
    // The listener captures this object and is not removed here, so the script must report no
    // login after the service is gone.
    m_script.addLoginListener([this](const std::string& account) {
        std::optional<MarketAccount> known = m_script.findAccount(account);
        if (known && !known->visitor)
            sendProfile(account);
    });
}

void ProfileService::addQuoteHandlers(GatewayPeer& gateway)
{
    m_gateway = &gateway;
    gateway.onCommand(kSave, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        save(peer, link, request);
    });
}

PeerProfile ProfileService::profile(const std::string& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_profiles.find(account);
    if (found != m_profiles.end())
        return found->second;
    // The default is built anew for each call and not stored; only setProfile adds an entry.
    PeerProfile fresh;
    fresh.phone = account;
    return fresh;
}

void ProfileService::setProfile(const std::string& account, const PeerProfile& profile)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_profiles[account] = profile;
}

bool ProfileService::sendToAccount(const std::string& account, const MsgPacket& message)
{
    const uint64_t link = m_script.accountLink(account);
    return m_gateway != nullptr && link != 0 && m_gateway->send(link, message);
}

bool ProfileService::sendProfile(const std::string& account)
{
    const PeerProfile kept = profile(account);
    MsgPacket message;
    message.resetCmd16(kProfile);
    message.writeUInt16(1);
    message.writeString(kept.name);
    message.writeString(kept.phone);
    message.writeString(kept.email);
    message.writeString(kept.extra);
    message.writeUInt8(kept.gender);
    message.writeInt32(kept.birthday);
    message.writeString(kept.country);
    message.writeString(kept.city);
    message.writeString(kept.address);
    return sendToAccount(account, message);
}

bool ProfileService::pushPasswordReset(const std::string& account)
{
    MsgPacket message;
    message.resetCmd16(kPasswordReset);
    return sendToAccount(account, message);
}

void ProfileService::save(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    const std::string account = m_script.linkAccount(link);
    // Starting from the kept profile preserves phone and extra, which a save does not carry.
    PeerProfile saved = profile(account);
    request.readString(saved.name).readString(saved.email).readUInt8(saved.gender).readInt32(saved.birthday);
    request.readString(saved.country).readString(saved.city).readString(saved.address);
    // A message cut short, or one on a link without an account, is neither recorded nor answered,
    // and it leaves a scripted result in place for the next save.
    if (request.readFailed() || account.empty())
        return;
    uint16_t result = 1;
    if (std::optional<uint16_t> scripted = m_script.takeResult(kSave))
        result = *scripted;
    if (result == 1)
        setProfile(account, saved);
    recordGatewayMessage(m_script, link, request);
    MsgPacket reply;
    reply.resetCmd16(kSave);
    reply.writeUInt16(result);
    gateway.send(link, reply);
}

}  // namespace peers
