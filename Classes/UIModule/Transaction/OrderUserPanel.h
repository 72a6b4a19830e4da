#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>

namespace engine {
class Label;
}  // namespace engine
class MessagePanel;
class TransactionInfo;

// The trading user menu that drops from the top bar's account buttons: the
// user's picture, name and phone, the account summary, and a column of
// eight items (personal information, settings, profit ranking, messages,
// feedback, help, about, sign-out or sign-in for a visitor). Every item
// closes the menu, then opens what it names. Each opening builds a new
// menu; hiding removes it in the next frame. Main thread only.
class OrderUserPanel : public PopuPanelBase {
public:
    static constexpr float kSummaryWidth = 418;
    static constexpr float kColumnWidth = 180;
    static constexpr float kHeight = 360;
    static constexpr float kItemHeight = 35;
    static constexpr int kInformationTag = 1;
    static constexpr int kSettingTag = 2;
    static constexpr int kRankingTag = 3;
    static constexpr int kNewsTag = 4;
    static constexpr int kSignOutTag = 5;
    static constexpr int kFeedbackTag = 7;
    static constexpr int kHelpTag = 8;
    static constexpr int kMoreMoneyTag = 9;
    static constexpr int kAboutTag = 10;
    static constexpr int kSignOutAnswerExit = 2;
    static constexpr const char* kFeedbackPath = "/quorvan/feedback/index.html";
    static constexpr const char* kAppId = "Rb7TqWm3Lk9PzXsd";

    // Autoreleased; null when it cannot be made.
    static OrderUserPanel* create(const engine::Color3B& colour);
    // Registers the maker with the top bar.
    static void install();

    // The address of the feedback page of the values: spaces taken out and
    // each value percent-encoded, so that no value adds or breaks a
    // parameter.
    static std::string feedbackAddress(const std::string& host, const std::string& machineId,
                                       const std::string& token, const std::string& platform,
                                       const std::string& version);

    // Shown with its summary; the main scene takes no input meanwhile; the
    // messages item counts the unread messages.
    void showPanel() override;
    // Hidden with its summary, then removed in the next frame.
    void hidePanel() override;

    PanelButton* createMenuItem(const std::string& key, const std::string& icon, const engine::Vec2& position,
                                int tag);
    void menuCallback(PanelButton* button);
    // The question before a member signs out; at most one is open.
    void askSignOut();
    // The question's answer; the menu is gone by then.
    static void onSignOutAnswer(MessagePanel* dialog, int answer);

    PanelButton* getNewsItem() const { return m_newsItem; }
    TransactionInfo* getSummaryPanel() const { return m_summaryPanel; }

protected:
    OrderUserPanel();
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour);

private:
    void buildUserArea(const engine::Size& size);
    void openFeedback();

    PanelButton* m_newsItem = nullptr;
    LangLabelTTF* m_appNameLabel = nullptr;
    TransactionInfo* m_summaryPanel = nullptr;
};
