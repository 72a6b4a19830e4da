/*
 * Runs the sign-in by scanned code as a chain of requests and timers. refreshQrCode asks for a
 * code, showCode puts it on screen and starts both the status poll and the code's lifetime, and
 * each status reply either schedules the next poll, signs in or expires the code. m_sid is the
 * state they share: it is set only while a code is valid, and clearing it makes late replies and
 * timers do nothing. Replies reach the view through s_instance rather than a captured pointer, so
 * they may arrive after it is gone.
 */
#include "Classes/UIModule/Login/QRCodeView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/QrCodePicture.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <rapidjson/document.h>

#include <algorithm>

using namespace engine;

namespace {

QRCodeView* s_instance = nullptr;


const SkinColorRecord& skin() { return SkinDataBase::getInstance()->getCurSkinColor(); }

// "status" when it is a number, else 200: a reply without it counts as a
// success.
int replyStatus(const rapidjson::Value& json)
{
    // The default matters for the code request, whose reply must also carry a "status_code" of 200
    // before its fields are read.
    const rapidjson::Value* status = findJsonMember(json, "status");
    return status != nullptr && status->IsNumber() ? jsonToInt(*status) : 200;
}

bool isTagged(network::HttpResponse* response, const char* tag)
{
    return response != nullptr && response->getHttpRequest() != nullptr &&
           response->getHttpRequest()->getTag() == tag;
}

}  // namespace

QRCodeView* QRCodeView::getInstance()
{
    if (s_instance != nullptr)
        return s_instance;
    auto* view = new QRCodeView();
    // Set before init runs. If init fails, the destructor clears it again, so the next call makes
    // a fresh view.
    s_instance = view;
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    // The view is autoreleased, so the caller must add it to a parent straight away to keep it
    // alive.
    view->autorelease();
    return view;
}

bool QRCodeView::exists() { return s_instance != nullptr; }

QRCodeView::~QRCodeView()
{
    stopPolling();
    if (s_instance == this)
        s_instance = nullptr;
}

bool QRCodeView::init()
{
    const float scale = Quorvan::UIScale;
    const float w = kWidth * scale;
    const float h = kHeight * scale;
    if (!PopuPanelBase::initPanel(skin()[7], Size(w, h), true))
        return false;
    setMaskShown(false);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag);
    return m_controls.addTo(this, "QRCodeLabel", kRefreshTag, [this](PanelButton* button) { onButton(button); });
}

void QRCodeView::showPanel()
{
    PopuPanelBase::showPanel();
    refreshQrCode();
}

void QRCodeView::hidePanel()
{
    PopuPanelBase::hidePanel();
    stopPolling();
    // Replies still on their way find nothing to act on.
    m_sid.clear();
    ++m_codeRequest;
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void QRCodeView::refreshQrCode()
{
    m_sid.clear();
    stopPolling();
    // The number is captured by the reply's handler and compared with the counter then. After two
    // quick refreshes, numbered 4 and 5, the reply to 4 is dropped even if it comes last.
    const unsigned request = ++m_codeRequest;
    NetClient::sendGet(QrCodePicture::serviceAddress(kCodeKey, "/qr_code"), kCodeRequestTag,
                       [request](HttpClient* client, HttpResponse* response) {
                           if (s_instance != nullptr && s_instance->m_codeRequest == request)
                               s_instance->onHttpRequestCompleted(client, response);
                       });
}

void QRCodeView::pollQrStatus(float /*dt*/)
{
    // The pending flag keeps a second status request from starting before the first is answered.
    if (m_sid.empty() || m_statusPending)
        return;
    m_statusPending = true;
    const std::string sid = m_sid;
    NetClient::sendGet(QrCodePicture::serviceAddress(kStatusKey, "/qr_status?sid=") + sid, kStatusRequestTag,
                       [sid](HttpClient* client, HttpResponse* response) {
                           if (s_instance != nullptr)
                               s_instance->onHttpRequestUcenter(sid, client, response);
                       });
}

void QRCodeView::onButton(PanelButton* sender)
{
    // Presses are ignored while the loading overlay is up, the close button's included.
    if (sender == nullptr || WaitingView::getInstance()->isLoading())
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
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

void QRCodeView::showExpired()
{
    m_controls.showExpired(this, kPictureName);
}

void QRCodeView::onHttpRequestCompleted(HttpClient* /*client*/, HttpResponse* response)
{
    if (!isTagged(response, kCodeRequestTag))
        return;
    rapidjson::Document json;
    std::string imageCode;
    std::string sid;
    // Each failing branch leaves both strings empty, so every kind of bad reply ends in the one
    // check below.
    if (!NetClient::RequestToJson(response, json) || !json.IsObject()) {
        APPLOG(applog::LOG_LEVEL_INFO, "onHttpRequestCompleted RequestToJson Err");
    } else if (replyStatus(json) != 200) {
        APPLOG(applog::LOG_LEVEL_INFO, "err of status code %d", replyStatus(json));
    } else if (getJsonNumber(json, "status_code", 0) == 200) {
        imageCode = getJsonString(json, "imgCode");
        sid = getJsonString(json, "sid");
    }
    // A reply that yields no code offers the refresh button rather than an
    // empty view.
    if (imageCode.empty() || sid.empty() || !showCode(imageCode, sid))
        expireCode();
}

bool QRCodeView::showCode(const std::string& imageCode, const std::string& sid)
{
    // The picture is decoded before anything on screen changes; on failure the caller expires the
    // code instead.
    Sprite* picture = QrCodePicture::createSprite(imageCode);
    if (picture == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "onHttpRequestCompleted: the code's picture does not decode");
        return false;
    }
    m_controls.showExpiry(false);
    removeChildByName(kPictureName);
    m_controls.showPicture(this, picture, kPictureName);

    m_sid = sid;
    m_pollDelay = kPollSeconds;
    scheduleNextPoll();
    // The lifetime runs from the moment the code is shown. refreshQrCode cancels it through
    // stopPolling, so an old code's timer can't end a new one.
    scheduleOnce(scheduleSelector(&QRCodeView::onCodeLifeEnd), kCodeLifeSeconds);
    return true;
}

void QRCodeView::onHttpRequestUcenter(const std::string& askedSid, HttpClient* /*client*/, HttpResponse* response)
{
    // Only the answer about the code on screen counts: one about an earlier
    // code never signs in with a later one.
    if (m_sid.empty() || askedSid != m_sid || !isTagged(response, kStatusRequestTag))
        return;
    m_statusPending = false;
    rapidjson::Document json;
    if (!NetClient::RequestToJson(response, json) || !json.IsObject()) {
        APPLOG(applog::LOG_LEVEL_INFO, "onHttpRequestUcenter RequestToJson Err");
        // Successive failures give waits of 4, 8, 16 and then 30 seconds, as 32 is cut to the
        // longest.
        m_pollDelay = std::min(m_pollDelay * 2, kLongestPollSeconds);
        scheduleNextPoll();
        return;
    }
    m_pollDelay = kPollSeconds;
    // A status_code other than 200 becomes -1, which matches no known status and expires the code.
    // A missing "status" reads as 0, which is kWaiting, and polling goes on.
    const int status = getJsonNumber(json, "status_code", 0) == 200 ? getJsonNumber(json, "status", 0) : -1;
    if (status == kWaiting || status == kScanned)
        scheduleNextPoll();
    else if (status == kConfirmed)
        onConfirmed();
    else
        expireCode();
}

void QRCodeView::onConfirmed()
{
    // Copied first, since m_sid is cleared at once so that no further reply can confirm the same
    // code twice.
    const std::string sid = m_sid;
    m_sid.clear();
    WaitingView::getInstance()->showLoading(kConfirmedLoadingSeconds, false);
    stopPolling();
    APPLOG(applog::LOG_LEVEL_INFO, "onHttpRequestUcenter: the code was confirmed");
    UserData* user = UserData::getInstance();
    // The stored account and password are emptied and the session id saved before the login call,
    // so the stored sign-in data already describes this way of signing in.
    user->setLoginType(0);
    user->setAccount("");
    user->setPassword("");
    user->setLoginSid(sid);
    CHandleMsg::getInstance()->loginByQrCode(sid);
    hidePanel();
}

void QRCodeView::expireCode()
{
    m_sid.clear();
    stopPolling();
    showExpired();
}

void QRCodeView::onCodeLifeEnd(float /*dt*/)
{
    if (!m_sid.empty())
        expireCode();
}

void QRCodeView::scheduleNextPoll()
{
    // A one-shot timer, set again only after a reply has been handled, so slow replies stretch the
    // interval instead of piling up requests.
    scheduleOnce(scheduleSelector(&QRCodeView::pollQrStatus), m_pollDelay);
}

void QRCodeView::stopPolling()
{
    unschedule(scheduleSelector(&QRCodeView::pollQrStatus));
    unschedule(scheduleSelector(&QRCodeView::onCodeLifeEnd));
    // Without this reset, a request left unanswered for the old code would block polling for the
    // next one.
    m_statusPending = false;
}
