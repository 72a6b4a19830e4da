/*
 * Keeps the user's profile in memory and exchanges it with the server. A profile message fills the
 * store and announces kChangedEvent, upon which listeners read the new values from here. Saving
 * sends a record without touching the store, and the reply only reports the outcome. A new
 * nickname waits in m_pendingNickName until success is reported, and a changed or reset password
 * signs the user out.
 */
#include "Classes/UIModule/Login/InformationManager.h"

#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "netcore/MsgPacket.h"

#include <cstdlib>

namespace {

void showTip(const char* key)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, InformationManager::kTipSeconds);
}

// The decimal value of a text; 0 for one that is not a number.
int32_t numberOf(const std::string& text)
{
    // strtol stops at the first character it cannot use, so "12a" gives 0 and not 12. An empty
    // text leaves end at the start and gives 0 too.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && *end == '\0' ? int32_t(value) : 0;
}

}  // namespace

InformationManager* InformationManager::getInstance()
{
    // Made at the first call and never deleted, so the pointer stays valid until the process ends.
    static InformationManager* instance = new InformationManager();
    return instance;
}

// The event carries no data, so the store must be up to date before this call.
void InformationManager::announce(const char* event)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, event, nullptr);
}

void InformationManager::updateInfoShow(MsgPacket& message)
{
    uint16_t status = 0;
    message.readUInt16(status);
    if (status != 1)
        return;
    // All values are read into locals first, so that a failed read leaves the store whole. The
    // reads must follow the order of the message; dropped is read only to reach the gender behind
    // it.
    std::string name, phone, email, dropped, country, city, address;
    uint8_t gender = 0;
    int32_t birthday = 0;
    message.readString(name).readString(phone).readString(email).readString(dropped).readUInt8(gender);
    message.readInt32(birthday).readString(country).readString(city).readString(address);
    // A profile cut short changes nothing.
    if (message.readFailed())
        return;
    m_name = name;
    m_email = email;
    m_gender = gender;
    m_country = country;
    m_city = city;
    m_address = address;
    m_nickName = UserData::getInstance()->getProfileText1();
    if (birthday > 0) {
        // The date is one number: 19900512 gives "1990", "5" and "12", without leading zeros. Zero
        // or less means no birthday.
        m_birthYear = std::to_string(birthday / 10000);
        m_birthMonth = std::to_string(birthday / 100 % 100);
        m_birthDay = std::to_string(birthday % 100);
    } else {
        m_birthYear.clear();
        m_birthMonth.clear();
        m_birthDay.clear();
    }
    // "12345678901" is kept as "123****8901"; a text of another length is stored as it came.
    m_phone = phone.size() == 11 ? phone.substr(0, 3) + "****" + phone.substr(7) : phone;
    announce(kChangedEvent);
}

void InformationManager::onSaveInfoResult(MsgPacket& message)
{
    // A status that cannot be read stays 0 and ends in the general failure tip.
    uint16_t status = 0;
    message.readUInt16(status);
    if (!WorldScene::exists())
        return;
    if (status == 1) {
        showTip("informationCC");
        // The store is not changed here, so saved values reach it by another step, such as
        // InformationInfoNode::storeToManager.
        announce(kSavedEvent);
        announce(kChangedEvent);
    } else {
        showTip(status == 2 ? "informationCE2" : "informationCE");
    }
}

void InformationManager::writeSave(MsgPacket& message, const InformationRecord& record)
{
    message.resetCmd16(CMD_USER_INFO_SAVE);
    message.writeString(record.name);
    message.writeString(record.email);
    message.writeUInt8(uint8_t(record.gender));
    // Packs the date the way updateInfoShow unpacks it: 1990, 5 and 12 give 19900000 + 500 + 12 =
    // 19900512. Three empty texts give 0, which reads back as no birthday.
    message.writeInt32(numberOf(record.birthYear) * 10000 + numberOf(record.birthMonth) * 100 +
                       numberOf(record.birthDay));
    message.writeString(record.country);
    message.writeString(record.city);
    message.writeString(record.address);
}

void InformationManager::saveInfo(const InformationRecord& record)
{
    MsgPacket message;
    writeSave(message, record);
    CHandleMsg::getInstance()->sendPacket(message);
}

// Replaces everything but the nickname and announces nothing, so a caller that wants listeners to
// refresh must see to that itself.
void InformationManager::setInfo(const InformationRecord& record)
{
    m_name = record.name;
    m_phone = record.phone;
    m_email = record.email;
    m_gender = uint8_t(record.gender);
    m_birthYear = record.birthYear;
    m_birthMonth = record.birthMonth;
    m_birthDay = record.birthDay;
    m_country = record.country;
    m_city = record.city;
    m_address = record.address;
}

void InformationManager::clear()
{
    setInfo(InformationRecord());
    m_nickName.clear();
}

void InformationManager::changeNickName(const std::string& nick)
{
    // Held back until success is reported, so that a refused name does not reach m_nickName.
    m_pendingNickName = nick;
    UserCenterNet::getInstance()->modifyUserInfo(nick, "");
}

void InformationManager::changePassword(const std::string& oldPassword, const std::string& newPassword)
{
    UserCenterNet::getInstance()->modifyPassword(oldPassword, newPassword);
}

void InformationManager::onNickNameChanged(const std::string&)
{
    showTip("nickSuccess");
    // The name comes from the request, not from the reply's text, and is set before the event so
    // that listeners read the new one.
    m_nickName = m_pendingNickName;
    announce(kChangedEvent);
}

void InformationManager::onPasswordChanged(const std::string&) { onResetPasswordComplete(); }

// Also the end of an ordinary password change: the account data is cleared before the sign-out,
// and the tip is shown even when there is no world scene to sign out of.
void InformationManager::onResetPasswordComplete()
{
    engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", false);
    UserData::getInstance()->clearAccount();
    if (WorldScene::exists())
        WorldScene::getInstance()->signOutAndRefresh();
    showTip("resetPasswordComplete");
}
