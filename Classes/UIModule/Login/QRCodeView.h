#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/QrCodePicture.h"

#include <string>

namespace engine {
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine
class LangLabelTTF;
class PanelButton;

// Signing in by scanning a code with the mobile app. Opening the view asks
// the QR-code service for a code picture and its session id, shows the
// picture and asks, one request at a time, whether the code was confirmed;
// a confirmed code is handed to the message layer, which signs in with it,
// and the view closes. An expired code is greyed and a refresh button asks
// for a new one. Opened over the sign-in panel as its child; at most one
// exists. The session id and the service's replies are never logged. Main
// thread only.
class QRCodeView : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr float kWidth = 540;
    static constexpr float kHeight = 480;
    static constexpr int kRefreshTag = 1;
    static constexpr int kCloseTag = 99;
    // The code picture's node name, and the request tags of both requests.
    static constexpr const char* kPictureName = "QRCodeView-Tag";
    static constexpr const char* kCodeRequestTag = "QRCodeView-Tag";
    static constexpr const char* kStatusRequestTag = "QRCodeUCENTER-Tag";
    static constexpr const char* kCodeKey = "refreshQrCode";
    static constexpr const char* kStatusKey = "requestQRCode";
    // The wait between status requests, doubled after each failed or
    // unreadable reply up to the longest, back to the first after a good one.
    static constexpr float kPollSeconds = 2;
    static constexpr float kLongestPollSeconds = 30;
    // A code not confirmed in this time counts as expired.
    static constexpr float kCodeLifeSeconds = 300;
    // How long the loading overlay covers the sign-in after a confirmation.
    static constexpr float kConfirmedLoadingSeconds = 4;
    // Code statuses.
    static constexpr int kWaiting = 0;
    static constexpr int kScanned = 1;
    static constexpr int kConfirmed = 2;

    // The one view, made on first use; its opener adds it to a parent.
    static QRCodeView* getInstance();
    static bool exists();

    // Shows the view and asks for a new code.
    void showPanel() override;
    // Hides it, stops asking and removes it one frame later.
    void hidePanel() override;
    // Forgets the code on screen and asks for a new one.
    void refreshQrCode();
    // Asks whether the code on screen was confirmed, unless no code is on
    // screen or a request is still on its way.
    void pollQrStatus(float dt);
    // The refresh (tag 1) and close (tag 99) buttons.
    void onButton(PanelButton* sender);
    // The refresh button and text shown, the code greyed.
    void showExpired();
    void onWindowResized(float, float) override {}

    const std::string& getSid() const { return m_sid; }
    // The wait before the next status request.
    float getPollDelay() const { return m_pollDelay; }
    LangLabelTTF* getCodeLabel() const { return m_controls.hint; }
    LangLabelTTF* getRefreshLabel() const { return m_controls.expiry; }
    PanelButton* getRefreshButton() const { return m_controls.refresh; }

protected:
    QRCodeView() = default;
    ~QRCodeView() override;
    bool init() override;

private:
    using HttpClient = engine::network::HttpClient;
    using HttpResponse = engine::network::HttpResponse;

    void onHttpRequestCompleted(HttpClient* client, HttpResponse* response);
    // The reply to a status request made for that session id.
    void onHttpRequestUcenter(const std::string& askedSid, HttpClient* client, HttpResponse* response);
    // Draws the picture of the data URL and starts asking about its code;
    // false when it yields no picture.
    bool showCode(const std::string& imageCode, const std::string& sid);
    void onConfirmed();
    // The code is no longer valid: nothing more is asked about it.
    void expireCode();
    void onCodeLifeEnd(float dt);
    void scheduleNextPoll();
    void stopPolling();

    std::string m_sid;
    QrCodePicture::Controls m_controls;
    // Counts the code requests: a reply to an earlier one is dropped.
    unsigned m_codeRequest = 0;
    bool m_statusPending = false;
    float m_pollDelay = kPollSeconds;
};
