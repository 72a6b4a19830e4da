#pragma once

#include "Classes/UIModule/PopuPanel/MessagePanel.h"

#include <functional>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine
struct OrderRequest;

// The confirmation of an order before it is sent: the order's text, a
// detail line and "noTrade" and "yesTrade". At most one exists at a time;
// "yesTrade" runs the caller's confirm callback (which sends the order),
// "noTrade" the cancel callback, and either hides it. While it shows, the
// detail line follows the symbol's quotes: the current market price for a
// market order, a warning for a limit more than 8 % away from it. A
// confirmation is never reused: hidden, it leaves its parent at the next
// frame. Main thread only.
class TransactionConfirmation : public MessagePanel {
public:
    // Adds the confirmation to its parent and centres it there: in the main
    // window, or in the mini window when inMainWindow is false and the mini
    // window is there (setInMainWindow tells where it went).
    using Placement = std::function<void(TransactionConfirmation* confirmation, bool inMainWindow)>;

    // How far a limit may lie from the reference price without a warning.
    static constexpr double kLimitBand = 0.08;

    // Makes, places and shows the confirmation of the request; nothing while
    // one is open, or when it cannot be made (null then). It goes to the mini
    // window, without the dimmer, while the setting "miniWindowOpen" is on
    // and the request does not ask for the main window.
    static TransactionConfirmation* show(const OrderRequest& request, const engine::Size& size,
                                         const Placement& place);
    // Hides the open confirmation, if any, and forgets it.
    static void closeCurrent();
    // The open confirmation; null when none.
    static TransactionConfirmation* getCurrent() { return s_current; }

    // The text over the detail line, two buttons, the quote listener.
    virtual bool initConfirmation(const engine::Size& size, const std::string& text, const std::string& detail);
    virtual const std::function<void()>& getConfirmCallback() const { return m_confirm; }
    virtual void setConfirmCallback(const std::function<void()>& callback) { m_confirm = callback; }
    virtual const std::function<void()>& getCancelCallback() const { return m_cancel; }
    virtual void setCancelCallback(const std::function<void()>& callback) { m_cancel = callback; }
    // The full key of the symbol whose quotes the detail line follows.
    virtual const std::string& getSymbolCode() const { return m_symbolCode; }
    virtual void setSymbolCode(const std::string& code) { m_symbolCode = code; }
    virtual bool isMarketOrder() const { return m_marketOrder; }
    virtual void setMarketOrder(bool market) { m_marketOrder = market; }
    // Set: a buy, whose reference is the ask; clear: a sell, the bid.
    virtual bool isDirection() const { return m_direction; }
    virtual void setDirection(bool direction) { m_direction = direction; }
    virtual const std::string& getLimitPrice() const { return m_limitPrice; }
    virtual void setLimitPrice(const std::string& price) { m_limitPrice = price; }

    // The detail line again from the symbol's quote; nothing when the store
    // has no such symbol.
    void refreshDetail();

    // Hidden, forgotten as the open one and out of its parent at the next
    // frame.
    void hidePanel() override;
    void onBusinessLogout(engine::EventCustom* event) override;
    void onBusinessLoginSuccess() override;

protected:
    TransactionConfirmation() = default;
    ~TransactionConfirmation() override;

private:
    void onAnswer(int tag);
    void onAdvanceQuote(engine::EventCustom* event);

    static TransactionConfirmation* s_current;

    std::function<void()> m_confirm;
    std::function<void()> m_cancel;
    std::string m_symbolCode;
    bool m_marketOrder = false;
    bool m_direction = false;
    std::string m_limitPrice;
    // The detail given at creation: the first line of a limit's warning.
    std::string m_detail;
    bool m_removing = false;
    engine::EventListenerCustom* m_quoteListener = nullptr;
};
