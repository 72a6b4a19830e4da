/*
 * Shows short framed texts over the running scene and takes them away again by actions that run on
 * the toasts themselves. The calls that show a toast choose text, colour and place, then go
 * through addToast, which builds and remembers the frame, and runToast, which starts its timed
 * life. A toast ends through endToast, after its fade or a click on the live link, or through
 * closeMessage. They share m_current, which holds a reference of its own beside the scene's.
 */
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/EventMessage.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/Color4B.h"
#include "engine/director/Director.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

constexpr float kGrowSeconds = 0.1f;
constexpr float kFadeSeconds = 0.25f;
constexpr float kEventFontSize = 17;
// The configuration entry of the live broadcast page.
constexpr const char* kLivePageKey = "liveTVUrl";

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

Size windowSize()
{
    return Director::getInstance()->getWinSizeForView(nullptr);
}

Color3B eightyPercent(const Color3B& colour)
{
    // The casts drop the fraction: 255 becomes 204 and 18 becomes 14.
    return Color3B(uint8_t(colour.r * 0.8f), uint8_t(colour.g * 0.8f), uint8_t(colour.b * 0.8f));
}

// The format's first "%s" replaced by the value; the value is never read as
// a format.
std::string fillIn(std::string format, const std::string& value)
{
    // A format without "%s" comes back unchanged, so the value is then not shown; of two, the
    // second stays as it is.
    const size_t at = format.find("%s");
    if (at != std::string::npos)
        format.replace(at, 2, value);
    return format;
}

}  // namespace

MessageBoxExW* MessageBoxExW::getInstance()
{
    static MessageBoxExW box;
    return &box;
}

void MessageBoxExW::remember(FrameLabel* toast)
{
    // Retained before the old one is released, so that remembering the same toast again cannot
    // free it in between.
    if (toast)
        toast->retain();
    if (m_current)
        m_current->release();
    m_current = toast;
}

void MessageBoxExW::showMessage(const std::string& key, const Color3B& colour, float seconds)
{
    showFramedMessage(LanguageDataBase::getTextOr(key, key), colour, seconds);
}

FrameLabel* MessageBoxExW::addToast(const std::string& text, const Color3B& colour, const Size& frameSize,
                                    float maxWidth, const Vec2& place)
{
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    FrameLabel* toast = FrameLabel::create("whiteFrame.png", frameSize);
    if (!toast)
        return nullptr;
    const float scale = Quorvan::UIScale;
    toast->setMargins(30 * scale, 20 * scale);
    // A maximum of 0 sets no limit; showEventMessage passes that because it has measured its text
    // beforehand.
    if (maxWidth > 0)
        toast->setMaxWidth(maxWidth);
    toast->setText(text, true);
    toast->getLabel()->setColor(colour);
    // The fade runs on the frame alone; without the cascade the text and a link inside it would
    // stay opaque until the removal.
    toast->setCascadeOpacityEnabled(true);
    // Its fade draws only its own box again, not the whole window; the
    // box is no blink's.
    toast->setRecolouredAlone(true, false);
    // Cut to whole points: a window 375 wide puts the toast at 187, not 187.5.
    toast->setPosition(float(int(place.x)), float(int(place.y)));
    // Only the start of the growth: runToast has to follow to bring the scale to 1.
    toast->setScale(0.5f);
    scene->addChild(toast, kZOrder);
    remember(toast);
    return toast;
}

void MessageBoxExW::runToast(FrameLabel* toast, float seconds)
{
    // For 2 seconds the toast lives about 2.35: 0.1 to grow, 2 to stay and 0.25 to fade. The
    // sequence belongs to the toast, so the captured pointer is valid whenever the last step runs.
    toast->runAction(Sequence::create(ScaleTo::create(kGrowSeconds, 1.0f), DelayTime::create(seconds),
                                      FadeTo::create(kFadeSeconds, 0),
                                      CallFunc::create([this, toast] { endToast(toast); })));
}

void MessageBoxExW::endToast(Node* toast)
{
    remember(nullptr);
    // Both callers are still inside the toast's own sequence or its link's click here, so the
    // removal is left to a new action instead of being done on the spot.
    toast->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

FrameLabel* MessageBoxExW::showFramedMessage(const std::string& text, const Color3B& colour, float seconds)
{
    const bool plain = colour == Color3B::WHITE || colour == Color3B::BLACK;
    const Size window = windowSize();
    // At a scale of 1 a window of 800 x 600 wraps the text at 740 and places the toast at (400,
    // 120).
    FrameLabel* toast = addToast(text, plain ? skin()[5] : colour, Size(200, 80), window.width - 60 * Quorvan::UIScale,
                                 Vec2(window.width / 2, window.height * 0.2f));
    if (!toast)
        return nullptr;
    toast->setColor(skin()[17]);
    runToast(toast, seconds);
    return toast;
}

FrameLabel* MessageBoxExW::showMessageWithButton(const std::string& text, const Color3B& colour,
                                                 const std::string& buttonKey, const Color3B& buttonColour,
                                                 const std::function<void()>& callback, float seconds)
{
    FrameLabel* toast = showFramedMessage(text, colour, seconds);
    if (!toast)
        return nullptr;
    LangLabelButton* link = LangLabelButton::createSimple(buttonKey, false, true);
    // The toast is already running by now, so without a link it simply stays a plain one.
    if (!link)
        return toast;
    const float scale = Quorvan::UIScale;
    link->setTextColor(eightyPercent(buttonColour), buttonColour);
    // The callback is copied into the link, as the click comes long after this call has returned.
    // It may be empty, and calling an empty std::function would throw.
    link->clickCallback = [callback](LangLabelButton*) {
        if (callback)
            callback();
    };
    // The frame grows by the link's width. At a scale of 1 a toast of 200 with a link of 60
    // becomes 260 wide, the link ends at 250 and the text starts at 10.
    const Size grown(toast->getContentSize().width + link->getContentSize().width, toast->getContentSize().height);
    toast->setContentSize(grown);
    link->setAnchorPoint(Vec2(1, 0.5f));
    link->setPosition(grown.width - 10 * scale, grown.height / 2);
    toast->addChild(link);
    Label* label = toast->getLabel();
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPositionX(10 * scale);
    return toast;
}

void MessageBoxExW::showConfirm(const std::string& messageKey)
{
    const float scale = Quorvan::UIScale;
    MessagePanel::showCentered(messageKey, Size(300 * scale, 220 * scale));
}

void MessageBoxExW::showEventMessage(const std::string& json, float seconds)
{
    const std::string title = EventMessage::liveTitle(json);
    if (title.empty())
        return;
    const float scale = Quorvan::UIScale;
    const std::string text = fillIn(LanguageDataBase::getText("noteTVLive"), title);
    // Made before the toast to learn the width of the text, and used again below as the link's
    // caption.
    Label* measure = Label::create(text, Quorvan::MainFontFile, kEventFontSize * scale);
    if (!measure)
        return;
    // At a scale of 1 a text 120.6 wide gives a frame of 155: the caption starts at 22 and ends
    // near 143.
    const float width = float(int(35 * scale + measure->getContentSize().width));
    const Size window = windowSize();
    FrameLabel* toast = addToast(text, skin()[5], Size(width, 80), 0, Vec2(window.width / 2, window.height / 4));
    if (!toast)
        return;
    // The link covers the whole toast and is what the user sees of it.
    const Size size = toast->getContentSize();
    // Takes the toast's size as it is after addToast, since setting the text may have changed it.
    PanelButton* link = PanelButton::createWithBackground("notesLink.png", "notesLink.png", "", size);
    // Without the link the toast still runs and shows its own text, but nothing on it opens the
    // page.
    if (link) {
        link->setAnchorPoint(Vec2::ZERO);
        link->setPosition(0, 0);
        measure->setColor(skin()[5]);
        measure->setAnchorPoint(Vec2(0, 0.5f));
        measure->setPosition(22 * scale, size.height / 2);
        link->addChild(measure, 100);
        const Node* image = link->getNormalImage();
        const float imageWidth = image ? image->getContentSize().width : 0;
        // The position is the image's centre, so half its width is added: at a scale of 1 an image
        // 12 wide is centred at 16 and its left edge lies at 10.
        link->setImagesPosition(Vec2(10 * scale + imageWidth / 2, size.height / 2));
        link->setImageColor(skin()[4]);
        link->setCaptionBgColor(Color4B(skin()[8].r, skin()[8].g, skin()[8].b, 255));
        link->clickCallback = [this, toast](PanelButton*) { openLivePage(toast); };
        toast->addChild(link);
    }
    runToast(toast, seconds);
}

void MessageBoxExW::openLivePage(Node* toast)
{
    const std::string page = ConfigDataBase::getString(kLivePageKey, "");
    if (ApplicationProtocol* application = ApplicationProtocol::getRunning())
        application->openURL(page);
    // The event is recorded even when there is no running application to open the page.
    SessionMgr::getInstance()->addLiveEvent(page);
    endToast(toast);
}

void MessageBoxExW::closeMessage()
{
    if (!m_current)
        return;
    // Stops the timed sequence, whose last step would call endToast and make the box forget a
    // toast shown in the meantime.
    m_current->stopAllActions();
    m_current->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
    // Comes last, because it clears m_current, which the two calls above still use.
    remember(nullptr);
}

void MessageBoxExW::onWindowResized()
{
    if (!m_current)
        return;
    const Size window = windowSize();
    // A window of 801 x 602 gives (400, 150).
    m_current->setPosition(float(int(window.width / 2)), float(int(window.height / 4)));
}
