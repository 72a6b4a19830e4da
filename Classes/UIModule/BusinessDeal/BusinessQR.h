#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/QrCodePicture.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
} // namespace network
} // namespace engine
class LangLabelTTF;
class PanelButton;

// The bank account's sign-in by QR code: it asks the QR-code service for a
// code picture and its session id, shows the picture and asks every two
// seconds whether the code was used. A used code closes the popup (the bank
// signs the account in over the trade gateway); an expired one is greyed
// and a refresh button asks for a new one. At most one exists; hiding it
// removes it one frame later. The session id is never logged. Main thread
// only.
class BusinessQR : public PopuPanelBase {
public:
    static constexpr float kWidth = 480;
    static constexpr float kHeight = 440;
    static constexpr int kRefreshTag = 1;
    static constexpr int kCloseTag = 99;
    static constexpr float kPollSeconds = 2;
    // The picture's node name and the two requests' tags.
    static constexpr const char* kPictureName = "BusinessQR-Tag";
    static constexpr const char* kCodeRequestTag = "BusinessQR-Tag";
    static constexpr const char* kStatusRequestTag = "QRCodeUCENTER-Tag";
    // Code statuses: waiting, scanned, used; any other has expired.
    static constexpr int kWaiting = 0;
    static constexpr int kScanned = 1;
    static constexpr int kUsed = 2;

    // The one popup, made on first use; its opener adds it to a parent.
    static BusinessQR* getInstance();
    static bool exists();
    // Unless one exists: made, added to the popup layer, centred and shown;
    // `onClose` (if set) runs whenever it closes. Null when none was shown.
    static BusinessQR* showWithCallback(const std::function<void()>& onClose);

    // Shows the popup and asks for a code.
    void showPanel() override;
    // Hides it (running the close callback), stops the polls and removes it
    // one frame later.
    void hidePanel() override;
    // Forgets the code on show and asks for a new one.
    void refreshQrCode();
    // Asks about the code on show, if any.
    void pollQrStatus(float dt);
    // The refresh (tag 1) and close (tag 99) buttons.
    void onButton(PanelButton* sender);
    // The refresh button and the expiry text shown, the picture greyed.
    void showExpired();

    const std::string& getSid() const { return m_sid; }
    LangLabelTTF* getHintLabel() const { return m_controls.hint; }
    LangLabelTTF* getExpiryLabel() const { return m_controls.expiry; }
    PanelButton* getRefreshButton() const { return m_controls.refresh; }

protected:
    BusinessQR() = default;
    ~BusinessQR() override;
    bool init() override;

private:
    void onQrCodeReply(engine::network::HttpResponse* response);
    void onQrStatusReply(const std::string& askedSid, engine::network::HttpResponse* response);
    void showCode(engine::Sprite* picture);

    std::string m_sid;
    // Counts the code requests: only the reply to the last one counts.
    unsigned m_codeRequest = 0;
    bool m_removing = false;
    QrCodePicture::Controls m_controls;
};
