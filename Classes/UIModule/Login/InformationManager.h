#pragma once

#include "Classes/NetModule/UserCenterNet.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

class MsgPacket;

// What the information form hands to the store: the eleven values in the
// order of the form. `unused` is always empty and ignored.
struct InformationRecord {
    std::string name;
    std::string phone;
    std::string email;
    std::string unused;
    int gender = 0;
    std::string birthYear;
    std::string birthMonth;
    std::string birthDay;
    std::string country;
    std::string city;
    std::string address;
};

// The signed-in member's profile as the gateway sends it (40004), the save
// message (40002) and its result, and the nick-name and password changes of
// the user centre with their successes. A change is announced by the custom
// events below. One instance, made on first use. Main thread only.
class InformationManager : public engine::Ref, public PersonalInformation {
public:
    // A save succeeded: the popup copies its form into the store.
    static constexpr const char* kSavedEvent = "updateInfomationPanel";
    // The store changed: the popup shows it again.
    static constexpr const char* kChangedEvent = "updateInfomationShow";
    static constexpr float kTipSeconds = 5.0f;

    static InformationManager* getInstance();

    virtual std::string getName() const { return m_name; }
    virtual void setName(std::string value) { m_name = std::move(value); }
    virtual std::string getPhone() const { return m_phone; }
    virtual void setPhone(std::string value) { m_phone = std::move(value); }
    virtual std::string getEmail() const { return m_email; }
    virtual void setEmail(std::string value) { m_email = std::move(value); }
    virtual uint8_t getGender() const { return m_gender; }
    virtual void setGender(uint8_t value) { m_gender = value; }
    virtual std::string getBirthYear() const { return m_birthYear; }
    virtual void setBirthYear(std::string value) { m_birthYear = std::move(value); }
    virtual std::string getBirthMonth() const { return m_birthMonth; }
    virtual void setBirthMonth(std::string value) { m_birthMonth = std::move(value); }
    virtual std::string getBirthDay() const { return m_birthDay; }
    virtual void setBirthDay(std::string value) { m_birthDay = std::move(value); }
    virtual std::string getCountry() const { return m_country; }
    virtual void setCountry(std::string value) { m_country = std::move(value); }
    virtual std::string getCity() const { return m_city; }
    virtual void setCity(std::string value) { m_city = std::move(value); }
    virtual std::string getAddress() const { return m_address; }
    virtual void setAddress(std::string value) { m_address = std::move(value); }
    virtual std::string getNickName() const { return m_nickName; }
    virtual void setNickName(std::string value) { m_nickName = std::move(value); }

    // 40004 after its opcode: status 1 fills the store (the phone's middle
    // four digits masked when it has 11) and announces it; another status
    // changes nothing.
    void updateInfoShow(MsgPacket& message);
    // 40002's result: 1 saved, 2 refused for the fields, others failed.
    void onSaveInfoResult(MsgPacket& message);
    // Sends 40002 from the record; nothing while the gateway is down.
    void saveInfo(const InformationRecord& record);
    // The record into the store, nick names untouched.
    void setInfo(const InformationRecord& record);
    // Empty at sign-out (the pending nick name stays).
    void clear();
    void changeNickName(const std::string& nick);
    void changePassword(const std::string& oldPassword, const std::string& newPassword);
    void onNickNameChanged(const std::string& reply) override;
    void onPasswordChanged(const std::string& reply) override;
    // The password changed elsewhere or here: the member is signed out and
    // the stored pair forgotten.
    static void onResetPasswordComplete();

    // 40002's body for a record (tests read it).
    static void writeSave(MsgPacket& message, const InformationRecord& record);

private:
    InformationManager() = default;

    static void announce(const char* event);

    std::string m_name;
    std::string m_phone;
    std::string m_email;
    uint8_t m_gender = 0;
    std::string m_birthYear;
    std::string m_birthMonth;
    std::string m_birthDay;
    std::string m_country;
    std::string m_city;
    std::string m_address;
    std::string m_nickName;
    std::string m_pendingNickName;
};
