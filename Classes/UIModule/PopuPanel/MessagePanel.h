#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"
#include "engine/core/TextAlignment.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Ref;
} // namespace engine

// The modal dialog of the main program: a framed popup with a message and
// one or two buttons (tagged 1 and 2), for confirmations, notices that need
// an acknowledgement, the order confirmation and notes with a picture from
// the web. It takes every touch while it shows and only its buttons close it;
// a press hands the button's tag to the owner's callback (when an owner is
// set) and hides the dialog, which stays with its parent for the next use.
// An owner inside a popup makes the dialog that popup's: when the popup
// goes, the dialog closes unanswered.
// The right (or only) button can wait out a countdown before it can be
// pressed, and a dialog can close itself when the bank account signs in or
// out. Main thread only.
class MessagePanel : public PopuPanelBase, public BusinessEventControl {
public:
    // The owner's answer to a press: the dialog and the button's tag.
    using Callback = std::function<void(MessagePanel* dialog, int tag)>;

    static constexpr int kLeftTag = 1;
    static constexpr int kRightTag = 2;
    // The caption's tag on its button.
    static constexpr int kCaptionTag = 14345;
    static constexpr const char* kMessageName = "plabMsg";

    // Each returns an autoreleased dialog, or null when it cannot be made.
    // The message of a language key over two buttons (left: cancel look,
    // right: confirm look).
    static MessagePanel* create(const engine::Color3B& colour, const engine::Size& size, const std::string& messageKey,
                                const std::string& leftKey, const std::string& rightKey, engine::Ref* owner,
                                const Callback& callback);
    // The message of a language key over one button.
    static MessagePanel* createWithText(const engine::Color3B& colour, const engine::Size& size,
                                        const std::string& messageKey, const std::string& buttonKey, engine::Ref* owner,
                                        const Callback& callback);
    // A title over the left-aligned message and two buttons.
    static MessagePanel* createTitled(const engine::Color3B& colour, const engine::Size& size,
                                      const std::string& titleKey, const std::string& messageKey,
                                      const std::string& leftKey, const std::string& rightKey, engine::Ref* owner,
                                      const Callback& callback);
    // An order's text (not a key) and detail line over "noTrade" and
    // "yesTrade", in the panel colour of the skin.
    static MessagePanel* createTradeConfirm(const engine::Size& size, const std::string& text,
                                            const std::string& detail, engine::Ref* owner, const Callback& callback);
    // A note: its text, a second text at the top and, given an address, the
    // picture below, which opens large with the link (the page a picture
    // that cannot be shown leads to; empty for none); a close button at the
    // top right. No owner: the caller sets one for the callback to run.
    static MessagePanel* createWithNote(const engine::Color3B& colour, const engine::Size& size,
                                        const std::string& title, const std::string& imageUrl,
                                        const std::string& subText, const std::string& link,
                                        const Callback& callback);
    // A one-button ("ok") dialog of the message key, centred in the main
    // window over everything, that goes once answered. Null without a
    // running scene.
    static MessagePanel* showCentered(const std::string& messageKey, const engine::Size& size);

    virtual bool initNote(const engine::Color3B& colour, const engine::Size& size, const std::string& title,
                          const std::string& imageUrl, const std::string& subText, const std::string& link,
                          const Callback& callback);
    virtual bool initWithText(const engine::Color3B& colour, const engine::Size& size, const std::string& messageKey,
                              const std::string& buttonKey, engine::Ref* owner, const Callback& callback);
    virtual bool initDialog(const engine::Color3B& colour, const engine::Size& size, const std::string& messageKey,
                            const std::string& leftKey, const std::string& rightKey, engine::Ref* owner,
                            const Callback& callback);
    virtual bool initTradeConfirm(const engine::Size& size, const std::string& text, const std::string& detail,
                                  engine::Ref* owner, const Callback& callback);
    virtual bool initTitled(const engine::Color3B& colour, const engine::Size& size, const std::string& titleKey,
                            const std::string& messageKey, const std::string& leftKey, const std::string& rightKey,
                            engine::Ref* owner, const Callback& callback);
    // Closes and removes the dialog when the bank account signs in or out.
    virtual bool isCloseOnBankEvent() const { return m_closeOnBankEvent; }
    virtual void setCloseOnBankEvent(bool close) { m_closeOnBankEvent = close; }
    virtual engine::Ref* getOwner() const { return m_owner; }
    virtual void setOwner(engine::Ref* owner) { m_owner = owner; }
    // A text the caller keeps with the dialog.
    virtual const std::string& getUserText() const { return m_userText; }
    virtual void setUserText(const std::string& text) { m_userText = text; }

    // Seconds the right button waits after the next show: its caption counts
    // them down as "<text>(n)".
    void setCountdown(float seconds) { m_countdown = seconds; }
    float getCountdown() const { return m_countdown; }
    // The order confirmation's detail line; nothing in the other dialogs.
    void setDetailText(const std::string& text);
    // The right button pressable (caption opaque) or not (caption at 120).
    void setConfirmEnabled(bool enabled);
    // Hidden now, out of its parent at the next frame.
    void closeAndRemove();

    PanelButton* getLeftButton() const { return m_leftButton; }
    PanelButton* getRightButton() const { return m_rightButton; }
    engine::Label* getDetailLabel() const { return m_detailLabel; }

    // Starts the countdown when one is set.
    void showPanel() override;
    void onBusinessLogout(engine::EventCustom* event) override;
    void onBusinessLoginSuccess() override;

protected:
    MessagePanel() = default;
    void onOpenerGone(bool insideOpener) override;

private:
    // The framed popup that takes every touch and closes only by its
    // buttons.
    bool initFrame(const engine::Color3B& colour, const engine::Size& size, engine::Ref* owner,
                   const Callback& callback);
    // A 100 x 35 button of the caption key: the confirm look (skin colour 4,
    // white caption) or the cancel look (colour 14, caption colour 5).
    PanelButton* addButton(int tag, const engine::Vec2& position, const std::string& captionKey, bool confirm);
    // Left (tag 1) and right (tag 2) at the height; false when one is
    // missing.
    bool addTwoButtons(float y, const std::string& leftKey, const std::string& rightKey);
    bool addOneButton(const std::string& key);
    // The message of the language key, wrapped in the box, its anchor at
    // the dialog's centre, named kMessageName.
    LangLabelTTF* addMessage(const std::string& key, const engine::Size& box, engine::TextHAlignment hAlignment,
                             engine::TextVAlignment vAlignment, const engine::Vec2& anchor);
    void onButton(PanelButton* button);
    void onCountdownTick(float elapsed);
    LangLabelTTF* rightCaption() const;

    engine::Ref* m_owner = nullptr;
    Callback m_callback;
    bool m_closeOnBankEvent = false;
    std::string m_userText;
    PanelButton* m_leftButton = nullptr;
    PanelButton* m_rightButton = nullptr;
    std::string m_rightKey;
    float m_countdown = 0;
    engine::Label* m_detailLabel = nullptr;
};
