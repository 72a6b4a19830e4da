#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class EventListenerCustom;
class Node;
class Size;
struct Color3B;
} // namespace engine
class MessagePanel;
class PanelButton;
class PopuPanelBase;

// What the bank account's popups share: the skin's colours, the hover sound,
// notices, captioned buttons, removal and the confirmation of an amount.
// Main thread only.
namespace BankPanelKit {

// Seconds of the funds forms' notices.
constexpr float kNoticeSeconds = 5.0f;

const engine::Color3B& skinColour(int slot);
void playHover();
// The start of every press handler: false while the overlay shows (the press
// is ignored); else the hover sound plays, and false without a sender.
bool takePress(engine::Node* sender);
// The key's notice in the main window's stack for 5 seconds.
void notice(const std::string& key);
// The same of the key's text followed by the detail in brackets (none when
// the detail is empty).
void noticeWith(const std::string& key, const std::string& detail);
// Adds the popup to the popup layer at the popups' z-order; false without a
// layer.
bool hostPopup(engine::Node* popup);
// The popup leaves its parent in the next frame.
void removeNextFrame(engine::Node* popup);
// The same once: `removing` is set by the first call.
void removeNextFrameOnce(engine::Node* popup, bool& removing);
// A button of two plain rectangles of the colour, anchored at its centre and
// tagged, with the caption of the language key centred on it; null when it
// cannot be made.
PanelButton* captionedButton(const engine::Color3B& colour, const engine::Size& size, const std::string& captionKey,
                             float fontSize, const engine::Color3B& captionColour, int tag);
// The popup's wide "submit" button (skin colour 4, the popup's width less 40
// by 36, centred 95 above its bottom, all x the interface scale) with the
// tag, added to the popup; null when it cannot be made.
PanelButton* addSubmitButton(PopuPanelBase* popup, int tag, const std::function<void(PanelButton*)>& onClick);
// Listens to the custom event in the main window; the caller removes the
// listener (EventDispatcher::removeEventListener) before it goes.
engine::EventListenerCustom* listenInMainWindow(const std::string& name, const std::function<void()>& handler);
// A typed amount in hundredths; 0 after the notice of why it is refused:
// "inputErr" when empty, "inputMoneyErr" when not above 0 or unreadable.
int64_t typedAmount(const std::string& typed);
// The dialog that confirms a typed amount: the upper text of the key over
// "whetherMoney_4" filled with the amount (in hundredths) as it will be
// sent; centred on the popup layer and shown. `answer` gets the button's tag
// unless the owner is gone by then; the dialog goes once answered.
MessagePanel* confirmAmount(PopuPanelBase* owner, const std::string& upperKey, int64_t hundredths,
                            const std::function<void(MessagePanel* dialog, int button)>& answer);

} // namespace BankPanelKit
