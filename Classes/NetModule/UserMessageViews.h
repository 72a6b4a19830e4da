#pragma once

#include <cstdint>
#include <string>

class MsgPacket;

// One message of the user's message list or trade news, as the main scene
// takes it.
struct UserNewsItem {
    std::string id;
    std::string text2;
    std::string text3;
    std::string text4;
    uint32_t time = 0;
    uint8_t flagA = 0;
    uint8_t type = 0;
    uint8_t flagB = 0;
    // 0 from the message list, 1 from the trade news.
    uint8_t tradeFlag = 0;
};

// What the user-message and personal-information messages ask of the
// parts of the program above them besides the main scene (NetNeighbours'
// GatewayScene): its user-news manager and pop-up, the loading overlay and
// the user centre's information manager (toasts and result texts go the
// way of the gateway's own). They register one object (UserMessages::
// setViews) once they exist; until then the messages go without them.
class UserMessageViews {
public:
    virtual ~UserMessageViews() = default;

    // The user-news manager.
    virtual void storeUserNews(const UserNewsItem& item) = 0;
    virtual void deleteUserNews(const std::string& id) = 0;
    virtual void clearUserNews() = 0;
    virtual void sortUserNews() = 0;
    virtual void markUserNewsRead(const std::string& id) = 0;
    // Shows the user-news pop-up again.
    virtual void refreshUserNewsPopup() = 0;

    // The loading overlay for the given seconds.
    virtual void showLoading(float seconds) = 0;

    // The information manager forgets the signed-out user's information.
    virtual void clearInformation() = 0;
    // The information manager reads these messages itself (after the opcode).
    virtual void onSaveInfoResult(MsgPacket& message) = 0;
    virtual void updateInfoShow(MsgPacket& message) = 0;
    virtual void onResetPasswordComplete() = 0;
};
