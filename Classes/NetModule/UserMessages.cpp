/*
 * Turns the packets about user messages, account binding and personal information into calls on
 * the main scene and the registered views, and sends the lists of message ids to mark read or
 * delete. registerHandlers() ties each opcode to its handler; both news lists go through
 * readUserNews() and both id replies through readIdReply(). Local items are marked or removed only
 * when the reply names them, not when the request is sent. Scene and views may each be absent, so
 * they are checked before use.
 */
#include "Classes/NetModule/UserMessages.h"

#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/UserMessageViews.h"
#include "engine/core/UserDefault.h"
#include "netcore/MsgPacket.h"

UserMessages* UserMessages::getInstance()
{
    static UserMessages instance;
    return &instance;
}

// The registered handlers keep this object's pointer, so it must outlive whatever the registrar
// stores them in.
void UserMessages::registerHandlers(const QuoteRegistrar& registrar)
{
    using Member = void (UserMessages::*)(MsgPacket&);
    const std::pair<uint16_t, Member> handlers[] = {
        {CMD_USER_INFO_SAVE, &UserMessages::HandleUserInfoSave},
        {CMD_PASSWORD_RESET_NOTICE, &UserMessages::HandlePasswordResetNotice},
        {CMD_USER_INFO, &UserMessages::HandleUserInfo},
        {CMD_USER_NEWS, &UserMessages::HandleUserNews},
        {CMD_USER_MESSAGES, &UserMessages::HandleUserMessages},
        {CMD_USER_MESSAGE_READ, &UserMessages::HandleMessageRead},
        {CMD_USER_MESSAGE_DELETE, &UserMessages::HandleMessageDelete},
        {CMD_BIND_ACCOUNT, &UserMessages::HandleBindAccount},
        {CMD_BIND_VERIFY_CODE, &UserMessages::HandleBindVerifyCode},
        {CMD_NEWS_PUSH, &UserMessages::HandleNewsPush},
    };
    for (const auto& [opcode, member] : handlers)
        registrar(opcode, [this, member = member](MsgPacket& message) { (this->*member)(message); });
}

// The packet holds the opcode, a uint32 count and then that many strings. An empty list sends
// nothing; a sender that is set takes the place of the gateway's own.
void UserMessages::sendIds(uint16_t opcode, const std::vector<std::string>& ids)
{
    if (ids.empty())
        return;
    MsgPacket message;
    message.resetCmd16(opcode);
    message.writeUInt32(uint32_t(ids.size()));
    for (const std::string& id : ids)
        message.writeString(id);
    if (m_sender)
        m_sender(message);
    else
        CHandleMsg::getInstance()->sendPacket(message);
}

void UserMessages::readUserMessages(const std::vector<std::string>& ids) { sendIds(CMD_USER_MESSAGE_READ, ids); }

void UserMessages::deleteUserMessages(const std::vector<std::string>& ids)
{
    // Checked here as well as in sendIds(), since otherwise the loading overlay would appear for a
    // request that is never sent.
    if (ids.empty())
        return;
    if (m_views != nullptr)
        m_views->showLoading(0.5f);
    sendIds(CMD_USER_MESSAGE_DELETE, ids);
}

void UserMessages::HandleNewsPush(MsgPacket& message)
{
    std::string text;
    message.readString(text);
    GatewayScene* scene = NetNeighbours::scene();
    if (scene != nullptr && !message.readFailed())
        scene->recvNews(text);
}

// Adds the usable messages to the scene and returns whether one of them calls for the pop-up. The
// count handed back is the announced one, not the number added: with 3 announced and the second
// lacking an id, two are added and count is still 3.
bool UserMessages::readUserNews(MsgPacket& message, uint8_t tradeFlag, uint16_t& count)
{
    count = 0;
    message.readUInt16(count);
    bool popup = false;
    for (uint16_t i = 0; i < count; ++i) {
        UserNewsItem item;
        message.readString(item.id).readString(item.text2).readString(item.text3).readString(item.text4);
        message.readUInt32(item.time).readUInt8(item.flagA).readUInt8(item.type).readUInt8(item.flagB);
        // A list cut short ends with the last whole message.
        if (message.readFailed())
            break;
        // Tested only after all fields are read, so that the next read starts at the following
        // message. A message without an id or without any text is skipped and cannot raise the
        // pop-up.
        if (item.id.empty() || (item.text2.empty() && item.text3.empty() && item.text4.empty()))
            continue;
        item.tradeFlag = tradeFlag;
        // Stays true once one message has flagA 0 and flagB 1, whatever follows.
        popup = popup || (item.flagA == 0 && item.flagB == 1);
        if (GatewayScene* scene = NetNeighbours::scene())
            scene->addUserNews(item);
    }
    return popup;
}

// The reply replaces the whole list: the old one is cleared before the new messages are added, so
// a successful reply with count 0 leaves it empty. Any other result keeps the old list.
void UserMessages::HandleUserMessages(MsgPacket& message)
{
    uint16_t result = 0;
    message.readUInt16(result);
    if (result == 1) {
        uint16_t count = 0;
        if (m_views != nullptr)
            m_views->clearUserNews();
        if (readUserNews(message, 0, count) && m_views != nullptr)
            m_views->refreshUserNewsPopup();
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "callAllUserNews : %d", int(result));
}

// Unlike the message list, these messages are added to what is already there, which is why they
// are sorted afterwards. The sort depends on the announced count, so it also runs when every
// message was skipped.
void UserMessages::HandleUserNews(MsgPacket& message)
{
    uint16_t result = 0;
    message.readUInt16(result);
    if (result == 1) {
        uint16_t count = 0;
        const bool popup = readUserNews(message, 1, count);
        if (m_views != nullptr) {
            if (count != 0)
                m_views->sortUserNews();
            if (popup)
                m_views->refreshUserNewsPopup();
        }
    }
    APPLOG(applog::LOG_LEVEL_INFO, "callTransactionNews : %d", int(result));
}

// Returns false for any result but 1, leaving ids untouched and result set for the caller's log.
// True can still come with fewer ids than announced, or none: a count of 5 followed by two whole
// ids yields two, so callers check for an empty list.
bool UserMessages::readIdReply(MsgPacket& message, uint16_t& result, std::vector<std::string>& ids)
{
    message.readUInt16(result);
    if (result != 1)
        return false;
    uint32_t count = 0;
    message.readUInt32(count);
    // The count is the sender's word: the ids that are really there count.
    for (uint32_t i = 0; i < count; ++i) {
        std::string id;
        message.readString(id);
        if (message.readFailed())
            break;
        ids.push_back(std::move(id));
    }
    return true;
}

void UserMessages::HandleMessageRead(MsgPacket& message)
{
    uint16_t result = 0;
    std::vector<std::string> ids;
    if (!readIdReply(message, result, ids)) {
        APPLOG(applog::LOG_LEVEL_INFO, "callReadMessage:%d", int(result));
        return;
    }
    if (ids.empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "callReadMessage: size is 0");
        return;
    }
    for (const std::string& id : ids) {
        if (m_views != nullptr)
            m_views->markUserNewsRead(id);
    }
}

void UserMessages::HandleMessageDelete(MsgPacket& message)
{
    uint16_t result = 0;
    std::vector<std::string> ids;
    if (!readIdReply(message, result, ids)) {
        APPLOG(applog::LOG_LEVEL_INFO, "callDeleteNews:%d", int(result));
        return;
    }
    if (ids.empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "callDeleteNews: size is 0");
        return;
    }
    // Deletion goes through the scene, while read marks go to the views.
    for (const std::string& id : ids) {
        if (GatewayScene* scene = NetNeighbours::scene())
            scene->removeUserNews(id);
    }
}

void UserMessages::HandleBindAccount(MsgPacket& message)
{
    uint16_t result = 0;
    message.readUInt16(result);
    // Both 1 and 200 mean success. The stored visitor flag and the login type change before the
    // scene is told, so onBindSuccess() already finds the user as a member.
    if (result == 1 || result == 200) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setBoolForKey("Visitor_Users", false);
        store->flush();
        // A member now.
        UserData::getInstance()->setLoginType(0);
        if (GatewayScene* scene = NetNeighbours::scene())
            scene->onBindSuccess();
        if (NetNotices* notices = NetNeighbours::notices())
            notices->showMessage("bindSuccess", engine::Color3B::WHITE, 3.5f);
        return;
    }
    if (GatewayScene* scene = NetNeighbours::scene())
        scene->refreshBindAccountPanel();
    CHandleMsg::getInstance()->showTipsMsg(result);
    APPLOG(applog::LOG_LEVEL_INFO, "callBindAccount:%d", int(result));
}

void UserMessages::HandleBindVerifyCode(MsgPacket& message)
{
    uint16_t result = 0;
    message.readUInt16(result);
    // Success shows nothing; only a failure brings up a tip for its result code.
    if (result == 1)
        return;
    CHandleMsg::getInstance()->showTipsMsg(result);
    APPLOG(applog::LOG_LEVEL_INFO, "callBindVerifyCode:%d", int(result));
}

// The packet is passed on without reading anything from it, so the view has to take the result out
// itself. Without views the reply is dropped.
void UserMessages::HandleUserInfoSave(MsgPacket& message)
{
    if (m_views != nullptr)
        m_views->onSaveInfoResult(message);
}

void UserMessages::HandleUserInfo(MsgPacket& message)
{
    if (m_views != nullptr)
        m_views->updateInfoShow(message);
}

// The notice's arrival is all that counts; its content is not read.
void UserMessages::HandlePasswordResetNotice(MsgPacket&)
{
    if (m_views != nullptr)
        m_views->onResetPasswordComplete();
}
