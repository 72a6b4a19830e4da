/*
 * A text button in two forms: a bare caption with an optional indicator bar, or a caption over a
 * frame that appears on hover or selection. Both share initCaption, and m_sizeMode records the
 * form for later relayouts. Mouse events and setChecked lead to showHoverLook or showNormalLook,
 * and a checked button holds the hover look until it is unchecked. A press is recorded in
 * onTouchBegan and becomes a click in onTouchEnded. Each button enters itself in a shared set,
 * through which updateAllLangButtons reaches them all.
 */
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/Event.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <unordered_set>

using namespace engine;

namespace {

constexpr int kFrameZ = 0;
constexpr int kCaptionZ = 1;
constexpr int kIndicatorZ = 9;
const Color3B kIndicatorBlue(107, 157, 233);

// Holds plain pointers without retaining them, so it keeps no button alive; the constructor and
// destructor keep it in step with the existing buttons.
std::unordered_set<LangLabelButton*>& liveButtons()
{
    static std::unordered_set<LangLabelButton*> buttons;
    return buttons;
}

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

Sprite* makeBar(float width)
{
    Sprite* bar = Sprite::create();
    bar->setTextureRect(Rect(0, 0, width, scaled(2)));
    // Anchored at the middle of its lower edge, so a new width spreads equally to both sides of
    // the bar's position.
    bar->setAnchorPoint(Vec2(0.5f, 0));
    return bar;
}

// Settles the reference that came from new: a failed button gives it up at once, a good one passes
// it to the autorelease pool.
template <typename Init>
LangLabelButton* made(LangLabelButton* button, Init init)
{
    if (!init(button)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

}  // namespace

LangLabelButton::LangLabelButton() : m_indicatorGap(int(scaled(10)))
{
    setScrollEventsWanted(false);
    liveButtons().insert(this);
    setMouseEnabled(true);
    setTouchEnabled(true);
}

LangLabelButton::~LangLabelButton()
{
    liveButtons().erase(this);
}

LangLabelButton* LangLabelButton::create(const std::string& keyOrText, float fontSize, bool indicator,
                                         bool isLangKey)
{
    return made(new LangLabelButton(), [&](LangLabelButton* button) {
        return button->initCaptionOnly(keyOrText, fontSize, indicator, isLangKey);
    });
}

LangLabelButton* LangLabelButton::createSimple(const std::string& keyOrText, bool indicator, bool isLangKey)
{
    return create(keyOrText, scaled(14), indicator, isLangKey);
}

LangLabelButton* LangLabelButton::createWithImages(const std::string& keyOrText, const std::string& /*normalName*/,
                                                   const std::string& /*selectedName*/,
                                                   const std::string& /*disabledName*/, bool isLangKey,
                                                   float fontSize)
{
    return made(new LangLabelButton(), [&](LangLabelButton* button) {
        return button->initWithFrame(keyOrText, fontSize, isLangKey);
    });
}

bool LangLabelButton::initCaption(const std::string& keyOrText, float fontSize, bool isLangKey)
{
    if (!Node::init())
        return false;
    m_isLangKey = isLangKey;
    Label* caption = nullptr;
    // Sets one of the two caption pointers and leaves the other alone. getCaption picks whichever
    // is set, and the other methods use its result without a null check, so they need a successful
    // init.
    if (isLangKey) {
        m_langCaption = LangLabelTTF::create(keyOrText, Quorvan::MainFontFile, fontSize);
        caption = m_langCaption;
    } else {
        m_plainCaption = Label::create(keyOrText, Quorvan::MainFontFile, fontSize, Size::ZERO, TextHAlignment::LEFT,
                                       TextVAlignment::TOP);
        caption = m_plainCaption;
    }
    if (!caption)
        return false;
    addChild(caption, kCaptionZ);
    caption->setColor(m_captionColour);
    return true;
}

bool LangLabelButton::initCaptionOnly(const std::string& keyOrText, float fontSize, bool indicator, bool isLangKey)
{
    m_sizeMode = 0;
    if (!initCaption(keyOrText, fontSize, isLangKey))
        return false;
    Label* caption = getCaption();
    // The caption starts at the node's corner and the node takes its size, so the button is
    // exactly as large as its text.
    caption->setAnchorPoint(Vec2::ZERO);
    const Size captionSize = caption->getContentSize();
    setContentSize(captionSize);
    setTouchEnabled(true);
    if (indicator) {
        m_indicatorEnabled = true;
        m_indicator = makeBar(indicatorBarWidth(scaled(10)));
        m_indicator->setColor(m_indicatorColour);
        // The negative y hangs the bar below the button's own box: at scale 1 the gap is 10 and
        // the bar covers -10 to -8.
        m_indicator->setPosition(captionSize.width / 2, float(-m_indicatorGap));
        m_indicator->setVisible(m_indicatorShown);
        addChild(m_indicator);
    }
    return true;
}

bool LangLabelButton::initWithFrame(const std::string& keyOrText, float fontSize, bool isLangKey)
{
    m_sizeMode = 1;
    if (!initCaption(keyOrText, fontSize, isLangKey))
        return false;
    Label* caption = getCaption();
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size captionSize = caption->getContentSize();
    // At scale 1 a caption of 40 x 20 gets a frame of 100 x 30.
    const Size size(captionSize.width + scaled(60), captionSize.height + scaled(10));
    m_frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (!m_frame)
        return false;
    m_frame->setPreferredSize(size);
    m_frame->setVisible(false);
    m_frame->setAnchorPoint(Vec2::ZERO);
    addChild(m_frame, kFrameZ);
    setContentSize(size);
    // Has to follow setContentSize, because the middle is worked out from the node's size.
    centreCaption();
    setTouchEnabled(true);
    return true;
}

Label* LangLabelButton::getCaption() const
{
    if (m_langCaption)
        return m_langCaption;
    return m_plainCaption;
}

// A width given through setIndicatorWidth wins; 0 means the caption's width plus the extra, so a
// caption of 40 with 10 extra gives 50.
float LangLabelButton::indicatorBarWidth(float extra) const
{
    if (m_indicatorWidth != 0)
        return float(m_indicatorWidth);
    return getCaption()->getContentSize().width + extra;
}

void LangLabelButton::centreCaption()
{
    const Size& size = getContentSize();
    // Cut to whole numbers, so the text does not sit between two units: a size of 101 x 31 puts it
    // at 50, 15.
    getCaption()->setPosition(float(int(size.width / 2)), float(int(size.height / 2)));
}

// Members are read after the callback, so the button must outlive it. onTouchEnded holds a
// reference for this; another caller has to do so itself if the callback may remove the button.
void LangLabelButton::performClick()
{
    if (clickCallback)
        clickCallback(this);
    if (m_tipsMode != 0 && m_tipsNode)
        m_tipsNode->hideTips();
}

void LangLabelButton::setLangKey(const std::string& key)
{
    if (!m_langCaption)
        return;
    m_langCaption->setLangKey(key, true);
    setContentSize(m_langCaption->getContentSize());
}

void LangLabelButton::setPlainText(const std::string& text)
{
    Label* caption = getCaption();
    caption->setString(text);
    setContentSize(caption->getContentSize());
}

void LangLabelButton::setTipsText(const std::string& text)
{
    m_tipsText = text;
    // onMouseEnter prefers an entry to the plain text, so an old entry would hide the new text.
    m_tipsEntry = nullptr;
    m_tipsNode = WidgetNeighbours::mainTips();
}

void LangLabelButton::setTextColor(const Color3B& normal, const Color3B& hover)
{
    m_captionColour = normal;
    m_captionHoverColour = hover;
    // Paints the normal colour even on a checked button, which shows its hover colour again only
    // at the next showHoverLook.
    getCaption()->setColor(normal);
}

void LangLabelButton::setCaptionColorBoth(const Color3B& colour)
{
    // The colour is not stored, so the next change of look paints over it.
    getCaption()->setColor(colour);
}

void LangLabelButton::setCaptionColor(const Color3B& colour)
{
    // Tints the frame and leaves the caption as it is; a button without a frame ignores the call.
    if (m_frame)
        m_frame->setColor(colour);
}

void LangLabelButton::setCaptionTextStyle(float fontSize)
{
    Label* caption = getCaption();
    // A caption that fell back to a system font has no TrueType
    // configuration to copy.
    if (caption->getLabelType() != Label::LabelType::TTF) {
        caption->setSystemFontSize(fontSize);
        return;
    }
    // Starting from the current configuration keeps the font file and the other settings; only the
    // size changes.
    TTFConfig config = caption->getTTFConfig();
    config.fontSize = fontSize;
    caption->setTTFConfig(config);
}

void LangLabelButton::setBackgroundShown(bool shown)
{
    if (shown == m_backgroundShown || !m_frame)
        return;
    // Remembered apart from the frame's visibility, because hovering shows the frame too and
    // showNormalLook must know what to return to.
    m_backgroundShown = shown;
    m_frame->setVisible(shown);
}

void LangLabelButton::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    // Stored before the look changes: showNormalLook returns early while the button is checked, so
    // unchecking would otherwise leave the hover look.
    m_checked = checked;
    if (checked)
        showHoverLook();
    else
        showNormalLook();
}

void LangLabelButton::setSelectedState(bool selected)
{
    setBackgroundShown(selected);
    setChecked(selected);
}

void LangLabelButton::setButtonSize(const Size& size)
{
    if (!m_frame)
        return;
    // Keeps relayout from fitting the frame to the caption again after a language change.
    m_fixedSize = true;
    m_frame->setPreferredSize(size);
    setContentSize(size);
    centreCaption();
}

void LangLabelButton::setFixedSize(const Size& size, float x)
{
    if (!m_frame)
        return;
    m_fixedSize = true;
    m_frame->setPreferredSize(size);
    setContentSize(size);
    Label* caption = getCaption();
    // Anchored at its left edge, so x is where the text begins and a longer text grows to the
    // right.
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setPosition(x, size.height / 2);
}

void LangLabelButton::enableIndicator(bool enable)
{
    // The bar is made on the first enabling only. Disabling hides it but keeps it, and enabling it
    // again changes just the flag; showIndicator or the next change of look makes it visible.
    if (enable && !m_indicator) {
        m_indicator = makeBar(indicatorBarWidth(0));
        m_indicator->setColor(kIndicatorBlue);
        m_indicator->setPosition(getContentSize().width / 2, 0);
        m_indicator->setVisible(m_indicatorShown);
        addChild(m_indicator, kIndicatorZ);
    } else if (!enable && m_indicator) {
        m_indicator->setVisible(false);
    }
    m_indicatorEnabled = enable;
}

void LangLabelButton::showIndicator()
{
    // Kept even when there is no bar yet, so that one made later by enableIndicator starts out
    // visible.
    m_indicatorShown = true;
    if (!m_indicator)
        return;
    m_indicator->setVisible(m_indicatorEnabled);
    m_indicator->setColor(m_checked ? m_indicatorHoverColour : m_indicatorColour);
}

void LangLabelButton::setIndicatorColors(const Color3B& normal, const Color3B& hover)
{
    m_indicatorColour = normal;
    m_indicatorHoverColour = hover;
    if (m_indicator)
        m_indicator->setColor(m_checked ? hover : normal);
}

void LangLabelButton::setSelectedColor(const Color3B& colour)
{
    // With both colours equal, hovering and checking no longer change the bar's colour.
    m_indicatorColour = colour;
    m_indicatorHoverColour = colour;
    if (m_indicator)
        m_indicator->setColor(colour);
}

void LangLabelButton::setIndicatorWidth(int width)
{
    // Stored in any case, but only an enabled bar is resized at once.
    m_indicatorWidth = width;
    if (m_indicatorEnabled && m_indicator)
        m_indicator->setTextureRect(Rect(0, 0, indicatorBarWidth(scaled(10)), scaled(2)));
}

void LangLabelButton::showHoverLook()
{
    getCaption()->setColor(m_captionHoverColour);
    if (m_indicatorEnabled && m_indicator) {
        m_indicator->setColor(m_indicatorHoverColour);
        // Hovering shows the bar even if showIndicator was never called; showNormalLook then goes
        // back to the remembered state.
        m_indicator->setVisible(true);
    }
    if (m_frame) {
        m_frame->setVisible(true);
        setContentSize(m_frame->getContentSize());
    }
}

void LangLabelButton::showNormalLook()
{
    // Keeps a checked button highlighted when the mouse leaves it.
    if (m_checked)
        return;
    getCaption()->setColor(m_captionColour);
    if (m_indicatorEnabled && m_indicator) {
        m_indicator->setColor(m_indicatorColour);
        m_indicator->setVisible(m_indicatorShown);
    }
    if (m_frame) {
        m_frame->setVisible(m_backgroundShown);
        if (m_backgroundShown)
            setContentSize(m_frame->getContentSize());
    }
}

void LangLabelButton::onMouseEnter()
{
    m_pressed = true;
    showHoverLook();
    // Comes before hoverCallback, which runs on entering and on leaving alike, so the hovered
    // state is already current when the owner hears of it.
    setHovered(true);
    if (hoverCallback)
        hoverCallback(this);
    // An entry is asked for its text at each showing, whereas a plain tip repeats the stored
    // string.
    if (m_tipsMode != 0 && m_tipsNode)
        m_tipsNode->showTips(this, m_tipsEntry ? m_tipsEntry->getText() : m_tipsText, m_tipsMode);
}

void LangLabelButton::onMouseLeave()
{
    showNormalLook();
    setHovered(false);
    if (hoverCallback)
        hoverCallback(this);
    if (m_tipsMode != 0 && m_tipsNode)
        m_tipsNode->hideTips();
}

void LangLabelButton::onMouseMove(EventMouse* event)
{
    // A node can be visible itself while a parent is hidden, so the ancestors are checked as well.
    if (isTouchListening() && isVisible() && isAncestorsVisible())
        hoverWithin(m_hitArea, event, true);
}

bool LangLabelButton::onTouchBegan(Touch* touch, Event* /*event*/)
{
    m_pressed = pressWithin(m_hitArea, touch, m_touchBeganPoint);
    return m_pressed;
}

void LangLabelButton::onTouchEnded(Touch* touch, Event* event)
{
    // Only the left button clicks.
    const bool left = event->getMouseButton() == EventMouse::kButtonLeft;
    const Vec2 point = touch->getLocation();
    // Needs a press that began on the button and a release that is still on it: dragging off
    // before letting go cancels the click.
    const bool click = left && m_pressed && hitTest(int(point.x), int(point.y));
    // Cleared before the callback runs, so the finished press cannot count again if the callback
    // leads back here.
    m_pressed = false;
    if (click) {
        // The click callback may remove the button from its owner.
        retain();
        performClick();
        release();
    }
}

// Only measures the caption and fits the button to it. Plain captions do not follow the language
// and are skipped, as are frames of a fixed size.
void LangLabelButton::relayout()
{
    if (!m_langCaption)
        return;
    const Size captionSize = m_langCaption->getContentSize();
    if (m_sizeMode == 0) {
        setContentSize(captionSize);
        if (m_indicatorEnabled && m_indicator) {
            m_indicator->setTextureRect(Rect(0, 0, indicatorBarWidth(scaled(10)), scaled(2)));
            m_indicator->setPosition(captionSize.width / 2, float(-m_indicatorGap));
        }
    } else if (m_sizeMode == 1 && !m_fixedSize) {
        const Size size(captionSize.width + scaled(20), captionSize.height + scaled(10));
        m_frame->setPreferredSize(size);
        setContentSize(size);
        centreCaption();
    }
}

void LangLabelButton::updateAllLangButtons()
{
    // The set must not change during this loop, so relayout may neither create nor destroy a
    // button. The captions need their new text beforehand, as only sizes are updated here.
    for (LangLabelButton* button : liveButtons())
        button->relayout();
}
