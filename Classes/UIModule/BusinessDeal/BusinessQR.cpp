/*
 * Runs a QR sign-in as a loop of web requests: showing the popup asks for a code, the reply stores
 * its session id and starts a timer, and each tick asks for the code's status until it is used or
 * expired. The session id steers the loop: while it is empty no code is live, and polls and status
 * replies do nothing. Request callbacks keep no pointer to the popup that sent them; they look up
 * the current one through s_instance and compare a request number or session id before acting.
 */
#include "Classes/UIModule/BusinessDeal/BusinessQR.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/director/Director.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Sprite.h"

#include <rapidjson/document.h>

using namespace engine;
using namespace BankPanelKit;

namespace {

// Does not own the popup, which is autoreleased; the destructor clears it.
BusinessQR* s_instance = nullptr;

constexpr float kHintWidth = 460;
constexpr int kServiceOk = 200;
constexpr uint8_t kOpacity = 100;

bool isTagged(network::HttpResponse* response, const char* tag)
{
    return response != nullptr && response->getHttpRequest() != nullptr &&
           response->getHttpRequest()->getTag() == tag;
}

// The reply's JSON object; false for a reply without body or one that is no
// object.
bool replyObject(network::HttpResponse* response, rapidjson::Document& json)
{
    return NetClient::RequestToJson(response, json) && json.IsObject();
}

} // namespace

BusinessQR* BusinessQR::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* popup = new BusinessQR();
    s_instance = popup;
    // s_instance is already set here, so a failed init relies on the destructor to clear it; the
    // next call then starts with a new popup.
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    // The opener must add the popup to a parent in the same frame, or the autorelease pool
    // destroys it.
    popup->autorelease();
    return popup;
}

bool BusinessQR::exists()
{
    return s_instance != nullptr;
}

BusinessQR* BusinessQR::showWithCallback(const std::function<void()>& onClose)
{
    // A second opener gets null and its onClose is dropped; the popup on show keeps the callback
    // of the first.
    if (exists())
        return nullptr;
    BusinessQR* popup = getInstance();
    if (popup == nullptr)
        return nullptr;
    if (!hostPopup(popup)) {
        // Never shown, it goes with the frame.
        s_instance = nullptr;
        return nullptr;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    popup->setPosition(float(int(visible.width / 2)), float(int(visible.height / 2)));
    popup->showPanel();
    if (onClose)
        popup->setCloseCallback(onClose);
    return popup;
}

BusinessQR::~BusinessQR()
{
    unschedule(scheduleSelector(&BusinessQR::pollQrStatus));
    // A popup that found no host has already given up the pointer and may die after a newer one
    // was made, whose pointer must stay.
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessQR::init()
{
    const float scale = Quorvan::UIScale;
    const float w = kWidth * scale;
    const float h = kHeight * scale;
    if (!initPanel(skinColour(7), Size(w, h), true))
        return false;
    setMaskShown(false);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    setOpacity(kOpacity);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;

    if (!m_controls.addTo(this, "QRBusiness", kRefreshTag, [this](PanelButton* button) { onButton(button); }))
        return false;
    m_controls.hint->setDimensions(kHintWidth * scale, 0);
    return true;
}

void BusinessQR::showPanel()
{
    PopuPanelBase::showPanel();
    refreshQrCode();
}

void BusinessQR::hidePanel()
{
    PopuPanelBase::hidePanel();
    unschedule(scheduleSelector(&BusinessQR::pollQrStatus));
    // Replies still on their way find nothing to act on.
    m_sid.clear();
    // Makes the number of a pending code request stale: if request 3 is under way the count
    // becomes 4, and its reply no longer matches.
    ++m_codeRequest;
    removeNextFrameOnce(this, m_removing);
}

void BusinessQR::refreshQrCode()
{
    // Clearing the id first makes status replies about the old code fall through, so they cannot
    // close the popup or expire the new code.
    m_sid.clear();
    unschedule(scheduleSelector(&BusinessQR::pollQrStatus));
    // After two quick refreshes numbered 5 and 6, reply 5 is dropped even when it arrives last.
    const unsigned request = ++m_codeRequest;
    NetClient::sendGet(QrCodePicture::serviceAddress("refreshQrCode", "/qr_code"), kCodeRequestTag,
                       [request](network::HttpClient*, network::HttpResponse* response) {
                           if (s_instance != nullptr && s_instance->m_codeRequest == request)
                               s_instance->onQrCodeReply(response);
                       });
}

void BusinessQR::pollQrStatus(float /*dt*/)
{
    // A final status clears the id but leaves the timer running; its ticks end here until a
    // refresh or a hide unschedules it.
    if (m_sid.empty())
        return;
    // The copy travels with the request, since m_sid may name another code, or none, by the time
    // the answer comes.
    const std::string sid = m_sid;
    NetClient::sendGet(QrCodePicture::serviceAddress("requestQRCode", "/qr_status?sid=") + sid, kStatusRequestTag,
                       [sid](network::HttpClient*, network::HttpResponse* response) {
                           if (s_instance != nullptr)
                               s_instance->onQrStatusReply(sid, response);
                       });
}

void BusinessQR::onButton(PanelButton* sender)
{
    if (sender == nullptr)
        return;
    playHover();
    switch (sender->getTag()) {
    case kRefreshTag:
        m_controls.showExpiry(false);
        refreshQrCode();
        break;
    case kCloseTag:
        hidePanel();
        break;
    default:
        break;
    }
}

void BusinessQR::showExpired()
{
    m_controls.showExpired(this, kPictureName);
}

// A reply without a code leaves the popup as it is (no sid, so no polls);
// a code whose picture does not decode has nothing to scan: it shows the
// expired state, from which the refresh button asks again.
void BusinessQR::onQrCodeReply(network::HttpResponse* response)
{
    if (!isTagged(response, kCodeRequestTag))
        return;
    rapidjson::Document json;
    if (!replyObject(response, json))
        return;
    const std::string imageCode = getJsonString(json, "imgCode");
    const std::string sid = getJsonString(json, "sid");
    if (getJsonNumber(json, "status_code", 0) != kServiceOk || imageCode.empty() || sid.empty())
        return;
    m_controls.showExpiry(false);
    // The old picture goes before the new one is decoded, so a failed decode does not leave an
    // outdated code to scan.
    removeChildByName(kPictureName);
    Sprite* picture = QrCodePicture::createSprite(imageCode);
    if (picture == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "BusinessQR: the code's picture does not decode");
        showExpired();
        return;
    }
    // Stored once the picture exists, so no poll asks about a code that could not be shown.
    m_sid = sid;
    showCode(picture);
}

void BusinessQR::showCode(Sprite* picture)
{
    m_controls.showPicture(this, picture, kPictureName);
    schedule(scheduleSelector(&BusinessQR::pollQrStatus), kPollSeconds);
}

// Only the answer about the code on show counts.
void BusinessQR::onQrStatusReply(const std::string& askedSid, network::HttpResponse* response)
{
    if (m_sid.empty() || askedSid != m_sid || !isTagged(response, kStatusRequestTag))
        return;
    rapidjson::Document json;
    // An unreadable answer keeps the id, so the next tick simply asks again.
    if (!replyObject(response, json))
        return;
    // A readable answer with a service code other than 200 becomes -1, which ends the code like an
    // expiry. With 200, status 0 or 1 keeps polling, 2 closes the popup and 3 shows the expired
    // state.
    const int status = getJsonNumber(json, "status_code", 0) == kServiceOk ? getJsonNumber(json, "status", 0) : -1;
    if (status == kWaiting || status == kScanned)
        return;
    // Cleared before acting: when answers take longer than the two-second interval, several may be
    // on their way, and the later ones must find no live code.
    m_sid.clear();
    if (status == kUsed)
        hidePanel();
    else
        showExpired();
}
