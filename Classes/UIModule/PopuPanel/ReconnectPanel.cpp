/*
 * Builds and runs the notice shown while the quote gateway's link is lost. create lays out the
 * parts once; startWaiting then shows the notice, listens for link events and starts the delay
 * that reveals the button, and stopWaiting hides the notice and cancels that delay. The icon
 * follows CHandleMsg's connection state, read afresh at startWaiting and at each link event rather
 * than taken from the event. A press of the button goes to onButton, which picks the way to sign
 * in by the login type.
 */
#include "Classes/UIModule/PopuPanel/ReconnectPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/OwnListeners.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RepeatForever.h"
#include "engine/scene/RotateBy.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kHeaderHeight = 30;
constexpr int kCaptionZ = 10;

// Whether the quote gateway's link is being made; asks without making it.
bool gatewayLinking()
{
    return CHandleMsg::exists() && CHandleMsg::getInstance()->getConnState() == CHandleMsg::kConnecting;
}

}  // namespace

ReconnectPanel* ReconnectPanel::create(const Color3B& colour, const Size& size)
{
    auto* p = new ReconnectPanel();
    return autoreleasedIf(p, p->initReconnect(colour, size));
}

bool ReconnectPanel::initReconnect(const Color3B& colour, const Size& size)
{
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    if (!initRect(size))
        return false;
    setColor(colour);
    setOpacity(245);
    if (!addFrame())
        return false;

    m_header = Sprite::create();
    // A sprite without a texture, sized by its rectangle and tinted in applySkin, serves as the
    // plain header bar; its top left corner is pinned to the panel's.
    m_header->setTextureRect(Rect(0, 0, w, kHeaderHeight * scale));
    m_header->setAnchorPoint(Vec2(0, 1));
    m_header->setPosition(0, h);
    addChild(m_header);
    m_title = LangLabelTTF::createFull("lostConnect", Quorvan::MainFontFile, kFontSize * scale, Size(w - 40, 0),
                                       TextHAlignment::CENTER, TextVAlignment::CENTER);
    m_waitingText = LangLabelTTF::createFull("reconnecting", Quorvan::MainFontFile, kFontSize * scale,
                                             Size(w - 50 * scale, 0), TextHAlignment::CENTER, TextVAlignment::CENTER);
    m_icon = Sprite::createWithSpriteFrameName("lostConnect.png");
    m_button = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(120 * scale, 30 * scale));
    m_buttonCaption = LangLabelTTF::create("relogin", Quorvan::MainFontFile, kFontSize * scale);
    // Checked together before the first use, since the calls below go through these pointers
    // untested.
    if (!m_title || !m_waitingText || !m_icon || !m_button || !m_buttonCaption)
        return false;
    m_title->setPosition(w / 2, kHeaderHeight * scale / 2);
    m_header->addChild(m_title);
    // With a 300 by 200 panel at scale 1 the text is centred at y 60, the icon at 125 and the
    // button at 20.
    m_waitingText->setPosition(w / 2, h / 2 - 40 * scale);
    addChild(m_waitingText);
    m_icon->setPosition(w / 2, h / 2 + 25 * scale);
    // Its turns while a link is made draw only its own pixels again.
    m_icon->setRecolouredAlone(true, false);
    addChild(m_icon);
    m_button->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_button->setPosition(w / 2, 20 * scale);
    m_button->clickCallback = [this](PanelButton* sender) { onButton(sender); };
    addChild(m_button);
    const Size buttonSize = m_button->getContentSize();
    m_buttonCaption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    m_button->addChild(m_buttonCaption, kCaptionZ);
    applySkin();
    return true;
}

ReconnectPanel::~ReconnectPanel()
{
    // The listener's callback holds this panel's pointer, so it has to go before the panel does.
    if (DirectorServices* director = getDirectorServices())
        removeOwnListener(director->getEventDispatcher(), m_linkListener);
}

void ReconnectPanel::startWaiting()
{
    setVisible(true);
    showLinking(gatewayLinking());
    // A second call keeps the first listener, so a link event is not handled twice.
    if (m_linkListener == nullptr) {
        if (DirectorServices* director = getDirectorServices()) {
            // The gateway tells every window; the notice hears its own.
            GLView* view = getGLView() != nullptr ? getGLView() : director->getOpenGLView();
            m_linkListener = director->getEventDispatcher()->addCustomEventListener(
                view, CHandleMsg::kLinkStateEvent, [this](EventCustom*) { showLinking(gatewayLinking()); });
            // The panel's own reference keeps the pointer valid until the destructor hands it to
            // removeOwnListener.
            m_linkListener->retain();
        }
    }
    // Drops a delay still running from an earlier call: restarted after 15 seconds, the old one
    // would show the button 5 seconds later instead of 20.
    m_button->stopAllActions();
    m_button->setEventsEnabled(false);
    m_button->setVisible(false);
    m_button->runAction(Sequence::create(DelayTime::create(kButtonDelay), CallFunc::create([this] {
                                             m_button->setEventsEnabled(true);
                                             m_button->setVisible(true);
                                         })));
}

void ReconnectPanel::showLinking(bool linking)
{
    // The icon is given no other actions, so a running one means that it is turning. A repeated
    // state then leaves the turn undisturbed instead of starting it over.
    const bool turning = m_icon->getNumberOfRunningActions() > 0;
    m_icon->setVisible(linking);
    if (linking == turning)
        return;
    m_icon->stopAllActions();
    m_icon->setRotation(0);
    // One round lasts 2.1 seconds: 1.5 at rest, then a full turn in 0.6, which ends at the angle
    // it began with.
    if (linking)
        m_icon->runAction(
            RepeatForever::create(Sequence::create(DelayTime::create(1.5f), RotateBy::create(0.6f, 360.0f))));
}

void ReconnectPanel::stopWaiting()
{
    setVisible(false);
    showLinking(false);
    // Without this a pending delay would switch the button on again after the notice was hidden.
    m_button->stopAllActions();
    m_button->setEventsEnabled(false);
}

void ReconnectPanel::onButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (!button)
        return;
    // A non-zero login type asks for the login panel, provided there is a scene to show it; type 0
    // goes on to the saved account.
    if (UserData::getInstance()->getLoginType() != 0) {
        if (GatewayScene* scene = NetNeighbours::scene())
            scene->showLoginPanel();
        return;
    }
    CHandleMsg::getInstance()->loginWithSavedAccount();
}

void ReconnectPanel::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    setColor(skin[17]);
    if (m_header)
        m_header->setColor(skin[17]);
    if (m_waitingText)
        m_waitingText->setColor(skin[5]);
    if (m_title)
        m_title->setColor(skin[1]);
    if (m_button)
        m_button->setImageColor(skin[0]);
    if (m_buttonCaption)
        m_buttonCaption->setColor(Color3B::WHITE);
}
