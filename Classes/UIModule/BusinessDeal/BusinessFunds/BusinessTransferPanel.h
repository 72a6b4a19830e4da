#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class EventListenerCustom;
}
class MessagePanel;
class PanelButton;

// The page of the funds page that moves money between the user's bank card
// and the bank trading account: the trusted phone (read only), the amount
// to move (two decimals), the amount available and a submit button. A
// submitted amount is confirmed in a dialog before the transfer (4014)
// goes; the amount available follows every balance reply. The deposit and
// withdrawal pages are this page with their own texts and direction. Main
// thread only.
class BusinessTransferPanel : public BusinessPanelBase {
public:
    static constexpr int kSubmitTag = 1;
    static constexpr int kPhoneTag = 2;
    static constexpr int kAmountTag = 3;
    static constexpr int kAvailableTag = 10;
    static constexpr int kNoteTag = 11;

    // What tells the two pages apart.
    struct Kind {
        const char* amountIcon;
        const char* availableKey;
        // The language key of the note under the button; null for none.
        const char* noteKey;
        const char* confirmKey;
        // 0 from the card into the account, 1 out of it.
        uint8_t direction;
    };

    // The submit button's click: the typed amount checked and confirmed.
    virtual void onSubmit(PanelButton* sender);
    // The dialog's answer: 2 ("yesTrade") sends the pending amount; any
    // answer clears it.
    virtual void onConfirm(MessagePanel* dialog, int button);
    // The amount available: the page's text and the account balance.
    virtual void refreshAvailable();
    // Every child placed for the size (30 x scale lower while an electronic
    // account is bound).
    virtual void layoutForSize(float width, float height);

    // The rows on, then the phone row off again: only the amount is typed.
    void show() override;
    // The rows and the submit button together.
    void setInputsEnabled(bool enabled) override;
    // Only the amount row is emptied.
    void resetInputs() override;
    void onWindowResized(float width, float height) override;
    // The funds page, not the page itself, is centred.
    void centerInWindow() override;
    using BusinessPanelBase::centerInWindow;

    const Kind& getKind() const { return m_kind; }
    int64_t getPendingAmount() const { return m_pendingAmount; }
    PanelButton* getSubmitButton() const { return m_submitButton; }

protected:
    // Made, built and autoreleased; null when it cannot be built.
    template <class Page> static Page* createPage(const engine::Color3B& colour, const engine::Size& size)
    {
        auto* page = new Page();
        return engine::autoreleasedIf(page, page->init(colour, size));
    }

    explicit BusinessTransferPanel(const Kind& kind);
    ~BusinessTransferPanel() override;

    using BusinessPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    std::string availableText() const;

    Kind m_kind;
    int64_t m_pendingAmount = 0;
    PanelButton* m_submitButton = nullptr;
    engine::EventListenerCustom* m_balanceListener = nullptr;
};
