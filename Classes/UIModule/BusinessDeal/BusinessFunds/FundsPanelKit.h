#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
struct Color3B;
} // namespace engine
class MessagePanel;
class PopuPanelBase;

// What the funds page and its popups share: the skin's colours, the loading
// overlay's state, the hover sound, notices and the confirmation of an
// amount. Main thread only.
namespace FundsPanelKit {

// Seconds of the funds forms' notices.
constexpr float kNoticeSeconds = 5.0f;

const engine::Color3B& skinColour(int slot);
// Presses are ignored while it shows.
bool isLoadingShown();
void playHover();
// The key's notice in the main window's stack for 5 seconds.
void notice(const std::string& key);
// Adds the popup to the popup layer at the popups' z-order; false without a
// layer.
bool hostPopup(engine::Node* popup);
// The popup leaves its parent in the next frame.
void removeNextFrame(engine::Node* popup);
// The dialog that confirms a typed amount: the upper text of the key over
// "whetherMoney_4" filled with the amount (in hundredths) as it will be
// sent; centred on the popup layer and shown. `answer` gets the button's tag
// unless the owner is gone by then; the dialog goes once answered.
MessagePanel* confirmAmount(PopuPanelBase* owner, const std::string& upperKey, int64_t hundredths,
                            const std::function<void(MessagePanel* dialog, int button)>& answer);

} // namespace FundsPanelKit
