#pragma once

#include "Classes/NetModule/QuoteMessageTypes.h"

#include <string>
#include <vector>

class MsgPacket;
class UserMessageViews;

// The news push, the user's messages and trade news with their mark-read and
// delete requests, the phone-binding results and the personal-information
// messages of the quote/login gateway. Requests go out through the sender
// and are dropped while the link is down. One process-wide instance, main
// thread only.
class UserMessages {
public:
    static UserMessages* getInstance();
    UserMessages() = default;

    // Where requests go; the quote dispatcher's link unless one is set.
    void setSender(QuoteSender sender) { m_sender = std::move(sender); }
    void setViews(UserMessageViews* views) { m_views = views; }
    UserMessageViews* getViews() const { return m_views; }
    // Puts every handler of this group into a dispatcher's table (the quote
    // dispatcher puts them into its own when it is made).
    void registerHandlers(const QuoteRegistrar& registrar);

    // 40010 and 40011; nothing for an empty list.
    void readUserMessages(const std::vector<std::string>& ids);
    void deleteUserMessages(const std::vector<std::string>& ids);

    void HandleNewsPush(MsgPacket& message);
    void HandleUserMessages(MsgPacket& message);
    void HandleUserNews(MsgPacket& message);
    void HandleMessageRead(MsgPacket& message);
    void HandleMessageDelete(MsgPacket& message);
    void HandleBindAccount(MsgPacket& message);
    void HandleBindVerifyCode(MsgPacket& message);
    void HandleUserInfoSave(MsgPacket& message);
    void HandleUserInfo(MsgPacket& message);
    void HandlePasswordResetNotice(MsgPacket& message);

private:
    void sendIds(uint16_t opcode, const std::vector<std::string>& ids);
    // Reads a message list (count and messages) and hands the kept ones to
    // the scene; gives whether one of them asks for the pop-up.
    bool readUserNews(MsgPacket& message, uint8_t tradeFlag, uint16_t& count);
    // A result 1 reply's list of ids; false for another result.
    static bool readIdReply(MsgPacket& message, uint16_t& result, std::vector<std::string>& ids);

    QuoteSender m_sender;
    UserMessageViews* m_views = nullptr;
};
