/*
 * Shows how far an account-opening request has come, next to the client code. show raises the
 * manager's account-opening flag, asks for the status and starts a repeating request; hide undoes
 * the flag and the timer. Replies do not come back to requestStatus: the manager holds the current
 * status, and an event makes updateStatus read it into the labels. The action button copies the
 * code, closes the popup and may lead on to the sign-in.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenStatus.h"
#include "Classes/UIModule/BusinessOpen/SinglePopup.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/director/Director.h"
#include "engine/scene/Scale9Sprite.h"

#include <string>

using namespace engine;
using namespace BankPanelKit;

BusinessOpenStatus* BusinessOpenStatus::s_instance = nullptr;

namespace {

constexpr float kWidth = 360;
constexpr float kHeight = 235;
constexpr float kRowWidth = 330;
constexpr float kRowHeight = 36;

std::string clientCode()
{
    // The cast settles which to_string overload is used, whatever integer type getClientId
    // returns.
    return std::to_string(static_cast<long long>(BusinessManager::getInstance()->getClientId()));
}

} // namespace

void BusinessOpenStatus::openPanel()
{
    openSinglePopup(s_instance);
}

BusinessOpenStatus::~BusinessOpenStatus()
{
    // The callback captures this object, so it must not outlive it. An init that failed before
    // listening leaves the pointer null.
    if (m_statusListener != nullptr)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_statusListener);
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessOpenStatus::init()
{
    const float scale = Quorvan::UIScale;
    const Size size(kWidth * scale, kHeight * scale);
    if (!initPanel(skinColour(7), size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    addTitle(Size(size.width, 30 * scale), "businessOpen_S_2", false, 14 * scale);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;
    // Rows are 36 high, so bottoms at 139 and 93 leave a gap of 139 - 93 - 36 = 10 units between
    // them.
    m_statusValue = addRow("status", 139);
    m_codeValue = addRow("transactionCode", 93);
    if (m_statusValue == nullptr || m_codeValue == nullptr)
        return false;
    // A waiting text until updateStatus runs, which show does right after sending the first
    // request.
    m_statusValue->setLangKey("riliWait", true);
    m_codeValue->setPlainString(clientCode());
    // The caption follows the sign-in state at the time the popup is built; onAction reads the
    // state afresh when pressed.
    const char* actionKey = BusinessManager::getInstance()->isLogin() ? "businessOpen_S_5" : "businessOpen_S_3";
    PanelButton* action = captionedButton(skinColour(4), Size(size.width - 30 * scale, 36 * scale), actionKey,
                                          14 * scale, Color3B::WHITE, kActionTag);
    if (action == nullptr)
        return false;
    action->setPosition(size.width / 2, 51 * scale);
    action->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(action);
    addChild(action);
    // Registered after both value labels are known to exist, because updateStatus uses them
    // without a null check.
    m_statusListener = listenInMainWindow("onUpdateBusinessOpenStatus", [this] { updateStatus(); });
    applySkin();
    return true;
}

// A framed row with its key on the left and its value at the right end.
LangLabelTTF* BusinessOpenStatus::addRow(const char* key, float y)
{
    const float scale = Quorvan::UIScale;
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    LangLabelTTF* title = LangLabelTTF::create(key, Quorvan::MainFontFile, 14 * scale);
    LangLabelTTF* value = LangLabelTTF::create("", Quorvan::MainFontFile, 14 * scale);
    if (frame == nullptr || title == nullptr || value == nullptr)
        return nullptr;
    frame->setContentSize(Size(kRowWidth * scale, kRowHeight * scale));
    frame->setColor(skinColour(8));
    frame->setAnchorPoint(Vec2(0, 0));
    // The 15-unit margin centres the row: 15 + 330 + 15 makes the panel width of 360.
    frame->setPosition(15 * scale, y * scale);
    addChild(frame);
    for (LangLabelTTF* label : {title, value})
        label->setColor(skinColour(10));
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(10 * scale, 10 * scale);
    frame->addChild(title);
    // Anchored at its right edge, at 330 - 10 = 320 within the frame, so a longer value grows to
    // the left and keeps its margin.
    value->setAnchorPoint(Vec2(1, 0));
    value->setPosition((kRowWidth - 10) * scale, 10 * scale);
    frame->addChild(value);
    return value;
}

void BusinessOpenStatus::show()
{
    BusinessPanelBase::show();
    BusinessManager::getInstance()->setAccountOpening(true);
    requestStatus();
    // Fills the labels at once from what the manager already holds, without waiting for the reply
    // to the request above.
    updateStatus();
    // Dropping any earlier timer first means that showing the popup again restarts the hour and
    // leaves one timer running.
    unschedule(scheduleSelector(&BusinessOpenStatus::onHourlyRequest));
    schedule(scheduleSelector(&BusinessOpenStatus::onHourlyRequest), kRequestSeconds);
}

void BusinessOpenStatus::hide()
{
    BusinessPanelBase::hide();
    // The timer stops here and not at destruction, since the object lives on until the next frame.
    unschedule(scheduleSelector(&BusinessOpenStatus::onHourlyRequest));
    BusinessManager::getInstance()->setAccountOpening(false);
    removeNextFrameOnce(this, m_removing);
}

void BusinessOpenStatus::onHourlyRequest(float /*elapsed*/)
{
    requestStatus();
}

void BusinessOpenStatus::requestStatus()
{
    HandleIcbcMetalMsg::getInstance()->requestOpenStatus();
}

// A negative status means no reply has told it yet.
void BusinessOpenStatus::updateStatus()
{
    const int32_t status = BusinessManager::getInstance()->getOpenStatus();
    // The number becomes part of the language key: status 3 looks up "buisness_status_3", while -1
    // gives "BusinessOpenState_2". The spelling belongs to the key and must match the language
    // data.
    const std::string key = status < 0 ? std::string("BusinessOpenState_2") : "buisness_status_" + std::to_string(status);
    m_statusValue->setLangKey(key, true);
    m_codeValue->setPlainString(clientCode());
}

void BusinessOpenStatus::onButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playHover();
    if (button->getTag() == kActionTag)
        onAction();
    else if (button->getTag() == kCloseTag)
        hide();
}

void BusinessOpenStatus::onAction()
{
    WorldScene::copyToClipboard(clientCode());
    hide();
    notice("businessOpen_S_4");
    // Checked after the popup is hidden, so the sign-in is requested once this panel is already on
    // its way out.
    if (!BusinessManager::getInstance()->isLogin())
        postCustomEventToAllViews("onShowBusinessLogin2");
}

void BusinessOpenStatus::onBusinessLogout(EventCustom* /*event*/)
{
    hide();
}
