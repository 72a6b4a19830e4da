#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"

#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
class Node;
class Scale9Sprite;
class Sprite;
} // namespace engine
class BusinessPanelBase;
class LangLabelButton;
class TabBgControl;

// The funds page of the bank account: tabs that move money into and out of
// the trading account and list the transfers, and, while an electronic
// account is bound, a block with its balance and two buttons that move money
// into and out of it (the balance is asked every 100 s, and twice more after
// a transfer). Links open the daily statement, the fee flow and the binding
// of an electronic account. One page exists at a time; it closes on the
// bank's sign-out and on every window resize, and goes in the next frame
// once hidden. Main thread only.
class BusinessMoney : public PopuPanelBase, public ReSizeNode, public BusinessEventControl {
public:
    static constexpr int kCloseTag = 1;
    static constexpr int kDepositTab = 31;
    static constexpr int kWithdrawalTab = 32;
    static constexpr int kRecordsTab = 33;
    static constexpr int kHelpTag = 44;
    static constexpr int kBindLinkTag = 45;
    static constexpr int kRechargeTag = 51;
    static constexpr int kWithdrawTag = 52;
    static constexpr int kDailyStatementTag = 60;
    static constexpr int kFeeFlowTag = 61;
    // Ticks of the poll between two requests of the electronic balance, and
    // the requests after a transfer.
    static constexpr int kTicksPerRequest = 20;
    static constexpr int kRetriesAfterTransfer = 2;
    static constexpr float kPollSeconds = 5.0f;

    // Opens the page centred on the popup layer, 650 x scale high while an
    // electronic account is bound, else 480; nothing while one exists.
    static void openPanel();
    // Autoreleased; null when it cannot be made.
    static BusinessMoney* create(const engine::Color3B& colour, const engine::Size& size);
    // The page that exists, or null.
    static BusinessMoney* getInstance() { return s_instance; }
    // Centres the page that exists as if it were 480 x scale high, shrunk
    // to fit the window when larger.
    static void centerOpenPage();

    // Places the tab strip and pages for the transfer tabs (false) or the
    // records (true).
    virtual void layoutForTab(bool records);
    // Shows the page of the tab (0 deposit, 1 withdrawal, 2 records); nothing
    // out of range or for the current tab.
    virtual void selectTab(int index);
    // The electronic-account block (480 x 190 x scale for an empty size).
    virtual void buildElectronicBlock(const engine::Size& size);
    // The three pages, hidden.
    virtual void createPages(const engine::Size& size);
    virtual void openElectronicIn();
    virtual void openElectronicOut();
    // The statement links (and the binding link without a bound account)
    // shown and enabled, or hidden and disabled.
    virtual void setStatementLinks(bool on);
    // Every button of the page, by its tag.
    virtual void onButton(engine::Node* sender);
    // One tick of the electronic balance's poll.
    virtual void onPollTick(float elapsed);

    // Only when not shown: the popup shows; while bound, the electronic
    // balance is asked at once and polled.
    void showPanel() override;
    // The poll stops; the page goes in the next frame.
    void hidePanel() override;
    void applySkin() override;
    void onWindowResized(float width, float height) override;
    void onBusinessLogout(engine::EventCustom* event) override;

    const std::vector<BusinessPanelBase*>& getPages() const { return m_pages; }
    int getCurrentTab() const { return m_currentTab; }
    TabBgControl* getTabControl() const { return m_tabs; }
    engine::Sprite* getTabStrip() const { return m_tabStrip; }
    engine::Scale9Sprite* getElectronicBlock() const { return m_electronicBlock; }
    engine::Label* getElectronicBalanceLabel() const { return m_balanceLabel; }
    engine::Node* getHelpButton() const { return m_helpButton; }
    LangLabelButton* getLink(int tag) const;
    bool isShown() const { return m_shown; }
    int getPollTicks() const { return m_pollTicks; }

protected:
    BusinessMoney();
    ~BusinessMoney() override;

    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    static BusinessMoney* s_instance;

    static bool isBound();
    LangLabelButton* addLink(const char* key, float fontSize, int tag, const engine::Vec2& anchor,
                             const engine::Vec2& position);
    void showElectronicBalance();
    void onTransferResult(engine::EventCustom* event);
    void openHelp();
    void requestElectronicBalance();

    std::vector<BusinessPanelBase*> m_pages;
    int m_currentTab = -1;
    engine::Sprite* m_tabStrip = nullptr;
    TabBgControl* m_tabs = nullptr;
    engine::Scale9Sprite* m_electronicBlock = nullptr;
    engine::Label* m_balanceLabel = nullptr;
    engine::Node* m_helpButton = nullptr;
    std::vector<LangLabelButton*> m_links;
    engine::Node* m_bindCaption = nullptr;
    bool m_shown = false;
    bool m_removing = false;
    int m_pollTicks = 0;
    int m_pollRetries = 0;
    std::vector<engine::EventListenerCustom*> m_listeners;
};
