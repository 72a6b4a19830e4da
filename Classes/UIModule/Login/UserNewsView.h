#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/Login/SignInListeners.h"

#include <string>
#include <vector>

class MessagePanel;
class PanelButton;
class UserNewsScrollView;

// The bulletin popup: the title "transactionNews", a delete-all button and
// the list of the store's bulletins. Showing it marks every unread bulletin
// read at the server; deleting (one from a row's icon, or all) asks first
// and sends one request, and rows leave only when the server's answer
// removes them from the store. It follows the store's add and remove events
// while it shows. Made once by the popup layer and shown again. Main thread
// only.
class UserNewsView : public PopuPanelBase {
public:
    static constexpr int kDeleteAllTag = 1201;
    static constexpr float kWidth = 460;
    static constexpr float kHeight = 500;

    static UserNewsView* create(const engine::Color3B& colour, float width, float height);

    // Smaller when the window no longer holds it; never grows back.
    void fitToWindow(float windowWidth, float windowHeight);
    // Asks before deleting every bulletin; nothing without any.
    void confirmDeleteAll();
    // Asks before deleting the bulletin.
    void confirmDelete(const std::string& id);
    void reloadList();

    UserNewsScrollView* getList() const { return m_list; }
    MessagePanel* getDialog() const { return m_dialog; }
    const std::vector<std::string>& getSelectedIds() const { return m_selectedIds; }

    // The room the popup layer gives (the window): the view fits into it.
    void setContentSize(const engine::Size& room) override;
    void showPanel() override;
    void hidePanel() override;
    void addEventListeners() override;
    void removeEventListeners() override;
    void applySkin() override;

protected:
    UserNewsView() = default;
    ~UserNewsView() override;

private:
    bool initView(const engine::Color3B& colour, float width, float height);
    void openDialog(const char* messageKey, std::vector<std::string> ids);
    void resizeTo(const engine::Size& size);

    UserNewsScrollView* m_list = nullptr;
    PanelButton* m_deleteAll = nullptr;
    MessagePanel* m_dialog = nullptr;
    std::vector<std::string> m_selectedIds;
    SignInListeners m_listeners;
    float m_titleY = 0;
};
