#pragma once

#include "Classes/UIModule/Login/LoginPanelBase.h"
#include "Classes/UIModule/Login/SignInListeners.h"

#include <string>

class DropList;

// The log-in page of the tabbed sign-in panel: the mobile number with a
// drop list of the recently used accounts at its right end, the password,
// the "Login" button (Enter in either row presses it) and a hint. Each
// showing fills the rows from the sign-in controller. It follows three
// events: "onResetAccountPasswordShow" empties the rows,
// "onUpdateAccountPasswordShow" loads the stored pair, "onUpdateApData"
// reads the recent accounts again with the rows left empty. Main thread
// only.
class LoginShowPanel : public LoginPanelBase {
public:
    static constexpr float kWidth = 520;
    static constexpr float kHeight = 410;
    static constexpr int kDropListZOrder = 11;
    // refreshStoredAccounts without a removal: the rows show the first
    // entry, or stay empty.
    static constexpr int kRefreshFirst = -1;
    static constexpr int kRefreshEmpty = -2;

    // Autoreleased; null when it cannot be made.
    static LoginShowPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // Tag 1 signs in with the rows' texts.
    void onButton(PanelButton* sender) override;
    // The recent entry of the index into the rows and the controller.
    virtual void selectStoredAccount(int index);
    // An index of 0 or more removes that entry first; the list is built
    // again; the rows get the first entry unless the index is -2 or none is
    // left (then empty).
    virtual void refreshStoredAccounts(int index);
    void setAccountAndPassword(const std::string& account, const std::string& password);

    // The base's showing, then the rows from the controller.
    void showPanel() override;

    DropList* getRecentList() const { return m_recentList; }

protected:
    LoginShowPanel() = default;
    ~LoginShowPanel() override = default;

    using LoginPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    bool addRecentList(float rowY);
    void addListeners();
    // Rows 0 and 1.
    void showInRows(const std::string& account, const std::string& password);

    DropList* m_recentList = nullptr;
    SignInListeners m_listeners;
};
