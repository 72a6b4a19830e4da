#pragma once

#include "Classes/NetModule/UserMessageViews.h"

// The user centre as the program puts it together: the information store
// takes the profile messages, the user centre's replies and the sign-out;
// the loading overlay serves the message layer; the trading user menu shows
// the member's nick name and masked phone; the main scene makes the phone-
// binding popup; the bulletin store keeps the user's messages and gives the
// user menu its unread count; the ranking store takes the trade gateway's
// ranking lists. Registered once at start-up for the whole run.
class ProgramUserCentre : public UserMessageViews {
public:
    static void install();

    void storeUserNews(const UserNewsItem& item) override;
    void deleteUserNews(const std::string& id) override;
    void clearUserNews() override;
    void sortUserNews() override;
    void markUserNewsRead(const std::string& id) override;
    void refreshUserNewsPopup() override;

    void showLoading(float seconds) override;
    void clearInformation() override;
    void onSaveInfoResult(MsgPacket& message) override;
    void updateInfoShow(MsgPacket& message) override;
    void onResetPasswordComplete() override;
};
