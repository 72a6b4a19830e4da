#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine
class MyScrollView;
class RoundedButton;
class ScrollViewItem;
class TransactionTipPanel;

// The account summary inside the trading user menu: one visible row, the
// demo account's card. A member's card shows the demo store's margin,
// equity, open-ticket count and floating profit ("* * * *" while the
// trading figures are hidden), a button that asks for more demo money and a
// help button that shows the about-order tip; a visitor's card shows a
// picture and a button that signs the visitor out. A press on a member's
// card opens the trading panel on its demo page and closes the menu it
// stands in, as a chosen menu item does. While it shows it keeps the
// bank's figures current for the other bank displays, unless the bank
// trading page does so itself: the balance every 15 seconds, the profit and
// loss on bank quotes, the price-tick subscription when bank positions
// change. Hidden, it leaves its parent in the next frame. Main thread only.
class TransactionInfo : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr float kWidth = 418;
    static constexpr float kHeight = 300;
    static constexpr float kRowHeight = 142.5f;
    static constexpr int kBankRowTag = 0;
    static constexpr int kDemoRowTag = 1;
    static constexpr int kOpenButtonTag = 35;
    static constexpr int kApplyMoneyTag = 52;
    static constexpr int kHelpTag = 60;
    static constexpr int kTipPanelTag = 1002;
    static constexpr int kTipPanelZOrder = 8880;
    // The first figure title; its value is the next tag, the next title two
    // on.
    static constexpr int kFirstFigureTag = 123;
    static constexpr float kPollSeconds = 15;
    static constexpr const char* kSwitchEvent = "onSwitchTransactionByInfo";

    // Autoreleased; null when it cannot be made.
    static TransactionInfo* create(const engine::Color3B& colour, const engine::Size& size);

    void showPanel() override;
    void hidePanel() override;
    // Below the top bar at the window's right edge.
    void centerInWindow(int width, int height) override;
    // Run once a press on the card has opened its page: the menu the
    // summary stands in goes. Hiding the summary does not run it.
    void setCloseCallback(const std::function<void()>& callback) override { m_closeAction = callback; }
    void addEventListeners() override;
    void removeEventListeners() override;
    void applySkin() override;
    void onWindowResized(float width, float height) override;

    void refreshDemoFigures();
    void onDemoCardPressed(ScrollViewItem* row);
    void onButton(PanelButton* button);
    void onShortQuote(engine::EventCustom* event);
    void onBankOrdersUpdated(engine::EventCustom* event);
    void pollBalance(float elapsed);

    MyScrollView* getList() const { return m_list; }
    TransactionTipPanel* getTipPanel() const { return m_tipPanel; }
    RoundedButton* getApplyMoneyButton() const { return m_applyMoneyButton; }
    // The row of the tag, null when it has none.
    ScrollViewItem* getRow(int tag) const;

protected:
    TransactionInfo() = default;
    ~TransactionInfo() override;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    void createBankRow();
    void createDemoCard();
    void createFigureLabels(engine::Node* parent, const std::vector<std::string>& keys);
    void layoutFigureLabels(engine::Node* parent, float width, float height);
    ScrollViewItem* addRow(int tag);

    MyScrollView* m_list = nullptr;
    LangLabelTTF* m_cardTitle = nullptr;
    TransactionTipPanel* m_tipPanel = nullptr;
    std::vector<engine::EventListenerCustom*> m_listeners;
    RoundedButton* m_applyMoneyButton = nullptr;
    std::function<void()> m_closeAction;
};
