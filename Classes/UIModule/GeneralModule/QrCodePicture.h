#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine
class LangLabelTTF;
class PanelButton;

// What the QR-code sign-ins (the program's and the bank account's) share of
// the QR-code service: its configured addresses and its code pictures. Main
// thread only.
namespace QrCodePicture {

// The address under the configuration key, or the service's own address
// followed by the path where the configuration names none.
std::string serviceAddress(const char* key, const char* path);
// The picture of an image data URL ("data:image/png;base64,<PNG>"; the part
// after the first comma, blanks trimmed, is Base64 of the picture) as a
// sprite with hard edges; null when it does not decode. Autoreleased.
engine::Sprite* createSprite(const std::string& imageCode);

// The texts and the refresh button that a QR-code popup shows around its
// picture.
struct Controls {
    LangLabelTTF* hint = nullptr;
    LangLabelTTF* expiry = nullptr;
    PanelButton* refresh = nullptr;

    // Adds them to the popup: the hint of the key at its centre, the expiry
    // text ("QRCodeRefresh") above and the refresh button ("QRCodeR", the
    // tag) below, both hidden; false when a part cannot be made.
    bool addTo(engine::Node* popup, const std::string& hintKey, int refreshTag,
               const std::function<void(PanelButton*)>& onClick);
    // The expiry text and the refresh button, with its input, shown or
    // hidden.
    void showExpiry(bool shown);
    // The code's picture at the popup's centre, at twice the interface
    // scale, named `name`, with the hint under it.
    void showPicture(engine::Node* popup, engine::Sprite* picture, const char* name);
    // The expiry text and the refresh button shown, the picture named
    // `name` greyed: the code can no longer be scanned.
    void showExpired(engine::Node* popup, const char* name);
};

} // namespace QrCodePicture
