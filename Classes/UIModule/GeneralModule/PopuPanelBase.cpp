/*
 * Runs the life of a popup: building its panel, showing and hiding it, placing it in the window
 * and deciding which touches, mouse events and Esc releases it takes. initPanel makes the
 * background first, and the title, close button and shadow are optional parts that setContentSize
 * and applySkin handle when present. showPanel and hidePanel are the pair that keeps the shared
 * lists, the dimmer claim, the Esc listener and the main scene's input in step. Those lists hold
 * plain pointers, so the destructor undoes whatever a popup still holds. Links between opener and
 * opened popups are kept on both sides, so either may be destroyed first.
 */
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/KeyListening.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/FadeOut.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Spawn.h"
#include "engine/scene/TextFieldTTF.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kShowSeconds = 0.16f;
constexpr float kHideSeconds = 0.2f;
// The band at the top by which a draggable popup is dragged.
constexpr float kDragBand = 30;
constexpr float kSeeButtonZ = 30;

// Takes out every entry of the popup, not just the first, so a popup that got onto the open stack
// twice by two showPanel calls leaves it with one hide.
void removeAll(std::vector<PopuPanelBase*>& list, PopuPanelBase* popup)
{
    list.erase(std::remove(list.begin(), list.end(), popup), list.end());
}

}  // namespace

std::vector<PopuPanelBase*> PopuPanelBase::s_allPopups;
// Newest first: showPanel inserts at the front, and onKeyReleased lets only the front popup answer
// Esc.
std::vector<PopuPanelBase*> PopuPanelBase::s_openPopups;
bool PopuPanelBase::s_escReleaseSpent = false;
// In the order of showing, newest last, the reverse of the open stack. It holds each popup once,
// whether it is auto-close or not.
std::vector<PopuPanelBase*> PopuPanelBase::s_shownPopups;
int PopuPanelBase::s_defaultTouchPriority = kInitialTouchPriority;

// The touch priority is read from the shared default here, so a later change of the default leaves
// existing popups as they are.
PopuPanelBase::PopuPanelBase() : m_touchPriority(s_defaultTouchPriority)
{
    s_allPopups.push_back(this);
    setShowType(kPop);
    setClickEventsWanted(true);
}

PopuPanelBase::~PopuPanelBase()
{
    auto it = std::find(s_allPopups.begin(), s_allPopups.end(), this);
    if (it != s_allPopups.end())
        s_allPopups.erase(it);
    removeAll(s_openPopups, this);
    // Takes this popup out of its opener's list, so the opener's own destructor does not later
    // reach for a destroyed popup.
    setOpener(nullptr);
    // What this popup opened cannot answer it any more: it closes with it.
    // Each unlinks itself first, so the walk is over a copy.
    const std::vector<PopuPanelBase*> opened = std::move(m_opened);
    m_opened.clear();
    for (PopuPanelBase* popup : opened) {
        // The link is cleared directly, not through setOpener, since the list it would edit has
        // already been emptied. It must be null before the opened popup is destroyed, or that
        // popup's destructor would reach back into this one.
        popup->m_opener = nullptr;
        bool inside = false;
        // Climbs from the opened popup towards the root to see whether this popup is an ancestor.
        // The Node base is still intact at this point, so the parent links can be followed.
        for (Node* up = popup->getParent(); up != nullptr && !inside; up = up->getParent())
            inside = up == this;
        popup->onOpenerGone(inside);
    }
    // Taken away while shown: neither the dimmer nor the main scene's keys
    // must stay as it left them.
    setDimmed(false);
    leaveShown();
    stopKeyListening(this, m_keyboardListener);
}

PopuPanelBase* PopuPanelBase::create(const Color3B& colour, const Size& size, bool framed)
{
    auto* popup = new PopuPanelBase();
    return autoreleasedIf(popup, popup->initPanel(colour, size, framed));
}

bool PopuPanelBase::initPanel(const Color3B& colour, const Size& size, bool framed)
{
    if (!Node::init())
        return false;
    const float scale = Quorvan::UIScale;
    m_bgColour = colour;
    m_framed = framed;
    if (framed) {
        m_background = Scale9Sprite::createWithSpriteFrameName("panelBg1Rect.png");
        if (!m_background)
            return false;
        // With setContentSize adding 10 to each dimension, this offset of -5 makes the frame reach
        // 5 points past every edge. At an interface scale of 1 a 200 by 100 popup gets a 210 by
        // 110 frame at (-5, -5).
        m_background->setPosition(-5 * scale, -5 * scale);
    } else {
        m_background = Scale9Sprite::create();
        if (!m_background)
            return false;
    }
    m_background->setColor(colour);
    m_background->setAnchorPoint(Vec2::ZERO);
    addChild(m_background);
    // Comes after the background is made, because the override below is what gives the background
    // its size.
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Last, so that a subclass registering its listeners finds the background, size and anchor
    // already set.
    addEventListeners();
    return true;
}

// Lays the parts out again for the new size. Each part is tested for null because initPanel calls
// this before a title, close button or shadow can exist. The title line and label are placed for a
// title band 30 points high: in a popup 300 high at scale 1 the line goes to 270 and the label to
// 285.
void PopuPanelBase::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    if (m_background) {
        if (m_framed) {
            m_background->setContentSize(Size(w + 10 * scale, h + 10 * scale));
        } else {
            m_background->setContentSize(size);
            m_background->setTextureRect(Rect(0, 0, w, h));
        }
    }
    if (m_titleLine)
        m_titleLine->setPosition(0, h - 30 * scale);
    if (m_titleLabel)
        m_titleLabel->setPosition(15 * scale, h - 15 * scale);
    if (m_closeButton)
        m_closeButton->setPosition(w - 25 * scale, h - 15 * scale);
    // Only the size changes here; the shadow's offset of -2 points set in addShadowFrame holds for
    // any popup size.
    if (m_shadowFrame)
        m_shadowFrame->setContentSize(Size(w + 4 * scale, h + 4 * scale));
}

PanelButton* PopuPanelBase::addCloseButton(const std::function<void(PanelButton*)>& callback, int tag)
{
    const float scale = Quorvan::UIScale;
    PanelButton* button = PanelButton::create("close.png", "close_sel.png");
    if (!button)
        return nullptr;
    button->clickCallback = callback;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float w = std::floor(getContentSize().width);
    const float h = std::floor(getContentSize().height);
    button->setPosition(w - 20 * scale, h - 15 * scale);
    button->setImageColor(SkinDataBase::getInstance()->getCurSkinColor()[5]);
    m_closeButton = button;
    // Registered here so that showPanel and hidePanel switch the button's input together with the
    // popup's.
    m_childButtons.push_back(button);
    addChild(button);
    return button;
}

LangLabelTTF* PopuPanelBase::addTitle(const Size& titleSize, const std::string& key, bool withLine, float fontSize)
{
    const float scale = Quorvan::UIScale;
    const float h = getContentSize().height;
    if (withLine) {
        Sprite* line = Sprite::create();
        line->setTextureRect(Rect(0, 0, titleSize.width, 1 * scale));
        // The line hangs down from the lower edge of the title band. With a popup 300 high and a
        // band of 30, its top edge is at 270, and the label below is centred in the band at 285.
        line->setAnchorPoint(Vec2(0, 1));
        line->setPosition(0, h - titleSize.height);
        line->setColor(Color3B(100, 100, 100));
        line->setOpacity(110);
        addChild(line);
        m_titleLine = line;
    }
    if (!key.empty()) {
        LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, fontSize);
        if (label) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(15 * scale, h - titleSize.height / 2);
            addChild(label);
            m_titleLabel = label;
        }
    }
    // With an empty key, or when the label cannot be made, this is the label from an earlier call,
    // or null if there was none.
    return m_titleLabel;
}

void PopuPanelBase::addShadowFrame()
{
    if (m_framed)
        return;
    const float scale = Quorvan::UIScale;
    Scale9Sprite* shadow = Scale9Sprite::createWithSpriteFrameName("panelBg1.png");
    if (!shadow)
        return;
    shadow->setContentSize(Size(getContentSize().width + 4 * scale, getContentSize().height + 4 * scale));
    shadow->setAnchorPoint(Vec2::ZERO);
    shadow->setPosition(-2 * scale, -2 * scale);
    shadow->setOpacity(200);
    shadow->setColor(SkinDataBase::getInstance()->getCurSkinColor()[7]);
    addChild(shadow, -1);
    m_shadowFrame = shadow;
}

void PopuPanelBase::tintBackground(const Color3B& colour)
{
    if (m_background)
        m_background->setColor(colour);
}

// Returns null without a button or a parent. The button starts with tag 1, the state in which the
// text is masked. The click handler keeps plain pointers to this popup and to the owner field, so
// both must outlive the button. It is not put among the child buttons, so a caller that wants its
// input to follow the popup's registers it with addChildButton.
PanelButton* PopuPanelBase::addSeeButton(const Vec2& position, Node* parent, TextFieldTTF* owner)
{
    const float scale = Quorvan::UIScale;
    PanelButton* button = PanelButton::createWithBackground("icon_no_see_sel.png", "icon_no_see_sel.png",
                                                            "whiteFrame.png", Size(60 * scale, 50 * scale));
    if (!button || !parent)
        return nullptr;
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(button, int(kSeeButtonZ));
    button->setName("seeBtn");
    button->setImagePositionRatio(0.5f, 0.5f);
    button->setTextOpacity(0);
    button->setPosition(position);
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    button->setNormalImageColor(skin[12]);
    button->setSelectedImageColor(skin[13]);
    button->setTag(1);
    button->clickCallback = [this, owner](PanelButton* sender) { onSeeButton(owner, sender); };
    return button;
}

void PopuPanelBase::onSeeButton(TextFieldTTF* owner, PanelButton* button)
{
    if (!owner || !button)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // The tag holds the state. From tag 1 the remainder is 1: the text is unmasked and the tag
    // becomes 2. From tag 2 the remainder is 0: the text is masked again and the tag returns to 1.
    const int shown = button->getTag() % 2;
    const char* image = shown ? "icon_see_sel.png" : "icon_no_see_sel.png";
    button->setNormalImage(image);
    button->setSelectedImage(image);
    owner->setSecureTextEntry(!shown);
    button->setTag(shown + 1);
}

void PopuPanelBase::setShowType(int type)
{
    m_showType = type;
    setCascadeOpacityEnabled(type == kDrop);
}

void PopuPanelBase::setBaseScale(float scale)
{
    if (scale == m_baseScale)
        return;
    m_baseScale = scale;
    setScale(scale);
}

// Only ever shrinks. An 800 by 600 popup in a room of 400 by 450 gives ratios 0.5 and 0.75, so the
// base scale becomes 0.5. A room dimension of zero or less is ignored and counts as ratio 1. The
// unscaled content size is used, so repeated calls do not compound.
void PopuPanelBase::fitInside(const Size& room)
{
    const Size& size = getContentSize();
    const float fx = size.width > room.width && room.width > 0 ? room.width / size.width : 1.0f;
    const float fy = size.height > room.height && room.height > 0 ? room.height / size.height : 1.0f;
    setBaseScale(std::min(fx, fy));
}

void PopuPanelBase::setButtonsEnabled(bool enabled)
{
    for (EventBaseNode* button : m_childButtons)
        button->setEventsEnabled(enabled);
}

// The list does not own its buttons, so this must run before the button is destroyed; otherwise
// the next show or hide would call into a dead one.
void PopuPanelBase::removeChildButton(EventBaseNode* button)
{
    m_childButtons.erase(std::remove(m_childButtons.begin(), m_childButtons.end(), button), m_childButtons.end());
}

// Keeps both ends of the link in step: the popup leaves the old opener's list before it joins the
// new one's. Naming the same opener again adds no second entry, and a popup cannot open itself.
void PopuPanelBase::setOpener(PopuPanelBase* opener)
{
    if (opener == m_opener || opener == this)
        return;
    if (m_opener != nullptr)
        removeAll(m_opener->m_opened, this);
    m_opener = opener;
    if (opener != nullptr)
        opener->m_opened.push_back(this);
}

// The callbacks are dropped before hidePanel, which would otherwise run the close callback toward
// an opener that is being destroyed.
void PopuPanelBase::onOpenerGone(bool insideOpener)
{
    m_closeCallback = nullptr;
    m_touchEndedCallback = nullptr;
    // Inside the opener it is destroyed with it in a moment, and its own
    // destructor lets go of what it held while shown.
    if (insideOpener)
        return;
    hidePanel();
    if (getParent() != nullptr)
        runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void PopuPanelBase::setDimmed(bool dimmed)
{
    // One claim per popup: showing it again does not stack a second dimmer
    // that one hide would leave behind, and hiding it again does not take
    // away another popup's.
    if (dimmed) {
        if (m_dimmerClaimed || !m_maskShown || !WidgetNeighbours::world())
            return;
        m_dimmerClaimed = true;
        m_dimmerInMainWindow = m_inMainWindow;
        // One below the popup, so a popup at z-order 10 gets its dimmer at 9. The window and
        // z-order are remembered with the claim, so the release reaches the same dimmer even if
        // either has changed on the popup since.
        m_dimmerZ = getLocalZOrder() - 1;
    } else if (!m_dimmerClaimed) {
        return;
    } else {
        m_dimmerClaimed = false;
    }
    if (!m_dimmerInMainWindow) {
        if (WidgetMiniWindow* mini = WidgetNeighbours::miniWindow())
            mini->setDimmed(dimmed);
    } else if (WidgetPopupLayer* layer = WidgetNeighbours::popupLayer()) {
        layer->setDimmer(dimmed, m_dimmerZ);
    }
}

void PopuPanelBase::showPanel()
{
    setVisible(true);
    setEventsEnabled(true);
    setKeyboardEnabled(true);
    if (m_autoClose)
        s_openPopups.insert(s_openPopups.begin(), this);
    playShowAction();
    setButtonsEnabled(true);
    // Entered once however often the popup is shown, so the single erase in leaveShown is enough.
    if (std::find(s_shownPopups.begin(), s_shownPopups.end(), this) == s_shownPopups.end())
        s_shownPopups.push_back(this);
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setSceneInputEnabled(false);
}

// Releases everything showPanel took. The close callback runs last, when the popup is already off
// both lists and the main scene's input has been settled, so a callback may show another popup
// without this call undoing it.
void PopuPanelBase::hidePanel()
{
    setDimmed(false);
    if (m_hideAnimated)
        playHideAction();
    else
        setVisible(false);
    setEventsEnabled(false);
    setKeyboardEnabled(false);
    setButtonsEnabled(false);
    removeAll(s_openPopups, this);
    leaveShown();
    WidgetWorld* world = WidgetNeighbours::world();
    // The arrow is put back only while this popup is the hovered node, so hiding it does not
    // change a cursor that another node has set.
    if (m_draggable && world && EventBaseNode::getHoveredNode() == this)
        world->setCursor(kArrowCursor, this);
    if (m_closeCallback)
        m_closeCallback();
}

void PopuPanelBase::playShowAction()
{
    const float scale = Quorvan::UIScale;
    setScale(m_baseScale);
    // Before the test for animation, so a popup shown without one is dimmed under as well.
    setDimmed(true);
    if (!m_showAnimated)
        return;
    switch (m_showType) {
    case kPop: {
        // Grows from 0.35 below the base scale: from 0.65 to 1 for a base of 1. The tag lets a new
        // show stop only the earlier growth and leave the popup's other actions running.
        float from = m_baseScale - 0.35f;
        if (from < 0)
            from = 0.35f;
        setScale(from);
        stopActionByTag(kScaleActionTag);
        Action* grow = ScaleTo::create(kShowSeconds, m_baseScale);
        grow->setTag(kScaleActionTag);
        runAction(grow);
        break;
    }
    case kDrop: {
        stopAllActions();
        // The resting place is where the popup stands now. At scale 1 a popup at (200, 300) starts
        // at (200, 330) with nine tenths of its height, then moves and stretches back together.
        const Vec2 old = getPosition();
        setPosition(old.x, old.y + 30 * scale);
        setScaleY(0.9f * m_baseScale);
        setOpacity(255);
        runAction(Spawn::create(MoveTo::create(kShowSeconds, old), ScaleTo::create(kShowSeconds, m_baseScale)));
        break;
    }
    case kRise:
        // Also cancels the delayed onHideActionEnd of a hide still in progress, which would
        // otherwise make the popup invisible just after it was shown again.
        stopAllActions();
        m_savedPosition = getPosition();
        setPosition(m_savedPosition.x, m_savedPosition.y - 30 * scale);
        setOpacity(0);
        runAction(Spawn::create(MoveTo::create(kShowSeconds, m_savedPosition), FadeIn::create(kShowSeconds)));
        break;
    case kSlide:
        stopAllActions();
        m_savedPosition = getPosition();
        // Starts one popup width to the left: a popup 240 wide resting at x 300 begins at x 60.
        setPosition(m_savedPosition.x - getContentSize().width, m_savedPosition.y);
        runAction(MoveTo::create(kShowSeconds, m_savedPosition));
        break;
    default:
        break;
    }
}

void PopuPanelBase::playHideAction()
{
    const float scale = Quorvan::UIScale;
    switch (m_showType) {
    case kRise:
        stopAllActions();
        runAction(Spawn::create(MoveTo::create(kHideSeconds, Vec2(m_savedPosition.x, m_savedPosition.y - 30 * scale)),
                                FadeOut::create(kHideSeconds)));
        // Runs beside the movement and fade with the same duration, so the popup turns invisible
        // as they end.
        runAction(Sequence::create(DelayTime::create(kHideSeconds), CallFunc::create([this] { onHideActionEnd(); })));
        break;
    case kSlide:
        stopAllActions();
        runAction(MoveTo::create(kHideSeconds, Vec2(getPositionX() - getContentSize().width, getPositionY())));
        break;
    default:
        break;
    }
}

void PopuPanelBase::onHideActionEnd()
{
    setVisible(false);
    // Back from 30 points below to the resting place. The next rise reads its target from the
    // current position, so without this each showing would settle lower than the last.
    setPosition(m_savedPosition);
}

void PopuPanelBase::closeOpenPopups(Touch* touch, bool inMainWindow)
{
    for (PopuPanelBase* popup : s_openPopups) {
        if (popup->isAutoClose() && popup->isVisible() && popup->isInMainWindow() == inMainWindow &&
            !popup->hitTestTouch(touch)) {
            popup->hidePanel();
            // Must leave the loop here: hidePanel takes the popup out of the list being walked,
            // which makes the loop's iterator invalid.
            return;
        }
    }
}

// Walks from the newest shown popup to the oldest. If A closes on an outside press and B is on the
// open stack, showing A then B gives null, because B is met first; showing B then A gives A.
// Popups of neither kind, and invisible ones, are passed over.
PopuPanelBase* PopuPanelBase::getOutsideClosingOnTop()
{
    for (auto shown = s_shownPopups.rbegin(); shown != s_shownPopups.rend(); ++shown) {
        PopuPanelBase* popup = *shown;
        if (std::find(s_openPopups.begin(), s_openPopups.end(), popup) != s_openPopups.end())
            return nullptr;
        if (popup->m_closeOnOutside && popup->isVisible() && popup->isAncestorsVisible())
            return popup;
    }
    return nullptr;
}

// The popup must survive its own close callback, since an action is started on it afterwards. The
// short delay puts the removal off until after the touch handler that called this has returned.
void PopuPanelBase::dismissAsOutside()
{
    hidePanel();
    runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create()));
}

void PopuPanelBase::leaveShown()
{
    auto found = std::find(s_shownPopups.begin(), s_shownPopups.end(), this);
    // A popup that is not in the list changes nothing, so a second hide, or destroying a popup
    // that was never shown, cannot switch the main scene's input back on.
    if (found == s_shownPopups.end())
        return;
    s_shownPopups.erase(found);
    // Another popup that still shows keeps the keys from the charts.
    WidgetWorld* world = WidgetNeighbours::world();
    if (world && s_shownPopups.empty())
        world->setSceneInputEnabled(true);
}

// Goes by the window recorded with each claim, not by the popup's present setting, which may have
// changed while the dimmer is up.
bool PopuPanelBase::isMainWindowDimmed()
{
    return std::any_of(s_allPopups.begin(), s_allPopups.end(),
                       [](const PopuPanelBase* popup) { return popup->m_dimmerClaimed && popup->m_dimmerInMainWindow; });
}

// Compares addresses only and never reads through the pointer, so it can be asked about a popup
// that has been destroyed.
bool PopuPanelBase::isPopupGone(const void* popup)
{
    return std::find(s_allPopups.begin(), s_allPopups.end(), popup) == s_allPopups.end();
}

PopuPanelBase* PopuPanelBase::popupOf(Node* node)
{
    for (; node != nullptr; node = node->getParent())
        if (auto* popup = dynamic_cast<PopuPanelBase*>(node))
            return popup;
    return nullptr;
}

void PopuPanelBase::centerAllInWindow(GLView* view, int width, int height)
{
    // A popup may make or destroy others while it moves: walk a copy and
    // skip the ones that went.
    const std::vector<PopuPanelBase*> popups = s_allPopups;
    for (PopuPanelBase* popup : popups) {
        // The order of the tests matters: the pointer may be used only once it is known to be
        // live.
        if (!isPopupGone(popup) && popup->getGLView() == view)
            popup->centerInWindow(width, height);
    }
}

// The given width and height count only in mini window mode. A 1000 by 725 window at scale 1
// leaves 700 below the caption band, so the popup goes to (500, 350), cut to whole points. That is
// its middle as long as the anchor stays at (0.5, 0.5).
void PopuPanelBase::centerInWindow(int width, int height)
{
    Size size = Director::getInstance()->getWinSizeForView(nullptr);
    if (SettingData::getInstance()->miniWindowOpen.get())
        size = Size(float(width), float(height));
    const float below = size.height - 25 * Quorvan::UIScale;
    fitInside(Size(size.width, below));
    setPosition(float(int(size.width / 2)), float(int(below / 2)));
}

void PopuPanelBase::setPositionInWindow(const Vec2& point)
{
    const float scale = Quorvan::UIScale;
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    // The caption band's buttons are drawn over popups: a popup pushed up to
    // the top stops under the band.
    const float top = window.height - 25 * scale;
    // Inside the margins kept below and under the caption band: larger, the
    // popup is shrunk to fit.
    fitInside(Size(window.width - 10, top - 35 * scale));
    // Read after fitInside, because the bounding box includes the scale just set.
    const Size box = getBoundingBox().size;
    const Vec2& anchor = getAnchorPoint();
    float x = point.x;
    float y = point.y;
    // Takes the popup's edges from its anchor. In a window 1000 by 700 at scale 1, a 200 by 100
    // popup anchored at its centre and asked to stand at (50, 660) would reach x -50 and y 710. It
    // is moved to (105, 625): 5 points from the left edge, with its top at 675, just under the
    // caption band. A popup too low is raised until its bottom is at 35.
    if (point.x - anchor.x * box.width < 0)
        x = anchor.x * box.width + 5;
    else if (point.x + (1 - anchor.x) * box.width > window.width)
        x = window.width - (1 - anchor.x) * box.width - 5;
    if (point.y - anchor.y * box.height < 30 * scale)
        y = anchor.y * box.height + 35 * scale;
    else if (point.y + (1 - anchor.y) * box.height > top)
        y = top - (1 - anchor.y) * box.height;
    setPosition(x, y);
}

bool PopuPanelBase::hitTestTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    return Node::hitTest(int(location.x), int(location.y));
}

// Tests the lower limit only, so a point above the popup would pass too; callers first make sure
// that the point hits the popup. At scale 1 a popup 300 high is dragged by y above 270.
bool PopuPanelBase::inDragBand(const Vec2& nodePoint) const
{
    return nodePoint.y > getContentSize().height - kDragBand * Quorvan::UIScale;
}

bool PopuPanelBase::takesInputAt(float x, float y)
{
    switch (m_swallowMode) {
    case kSwallowNone:
        return false;
    case kSwallowInside:
        return Node::hitTest(int(x), int(y));
    // Covers kSwallowAll and any value outside the enum.
    default:
        return true;
    }
}

// Decides in order: an invisible popup takes nothing, a press outside closes, a press in the top
// band starts a drag, and the rest follows the swallow mode. Auto-close is tested before
// close-on-outside, so a popup with both is only hidden and stays in its parent. A closing press
// is stopped, so it does not go on to what lies under the popup.
bool PopuPanelBase::onTouchBegan(Touch* touch, Event* event)
{
    if (!isVisible() || !isAncestorsVisible())
        return false;
    const bool hit = hitTestTouch(touch);
    if (m_autoClose && !hit) {
        hidePanel();
        event->stopPropagation();
        return true;
    }
    if (m_closeOnOutside && !hit) {
        dismissAsOutside();
        event->stopPropagation();
        return true;
    }
    if (m_draggable && hit) {
        const Vec2 nodePoint = convertToNodeSpace(touch->getLocation());
        if (inDragBand(nodePoint)) {
            m_dragging = true;
            // The vector from the anchor to the grabbed point, which onTouchMoved uses to work out
            // where that point goes.
            m_dragOffset = nodePoint - getAnchorPointInPoints();
            return true;
        }
    }
    const Vec2 location = touch->getLocation();
    return takesInputAt(location.x, location.y);
}

void PopuPanelBase::onTouchMoved(Touch* touch, Event* /*event*/)
{
    Node* parent = getParent();
    if (!m_dragging || !m_draggable || !parent)
        return;
    Vec2 grabbed = getPosition() + touch->getDelta() + m_dragOffset;
    const Size bounds = parent->getContentSize();
    // It is the grabbed point, not the popup's edge, that is held inside the parent. The popup may
    // hang partly outside, but the place it is dragged by stays within reach.
    grabbed.x = std::clamp(grabbed.x, 0.0f, bounds.width);
    grabbed.y = std::clamp(grabbed.y, 0.0f, bounds.height);
    setPosition(grabbed - m_dragOffset);
}

void PopuPanelBase::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
    m_dragging = false;
    if (m_touchEndedCallback)
        m_touchEndedCallback();
}

void PopuPanelBase::onMouseButton(EventMouse* event)
{
    if (isMouseListening() && isVisible() && Node::hitTest(int(event->getCursorX()), int(event->getCursorY())))
        event->stopPropagation();
}

bool PopuPanelBase::onMouseMoveAt(float x, float y)
{
    if (m_draggable) {
        WidgetWorld* world = WidgetNeighbours::world();
        if (Node::hitTest(int(x), int(y)) && inDragBand(convertToNodeSpace(Vec2(x, y)))) {
            if (world)
                world->setCursor(kHandCursor, this);
        } else if (world && EventBaseNode::getHoveredNode() == this) {
            // Off the band the arrow returns only while this popup is the hovered node, so one
            // that is not hovered leaves the cursor alone.
            world->setCursor(kArrowCursor, this);
        }
    }
    return takesInputAt(x, y);
}

bool PopuPanelBase::onScrollAt(int /*scrollX*/, int /*scrollY*/, int x, int y)
{
    return takesInputAt(float(x), float(y));
}

bool PopuPanelBase::onPressAt(float x, float y)
{
    return takesInputAt(x, y);
}

// With Esc disabled nothing changes in either direction. Asking for the present state is ignored
// too, so showing a popup again does not start a second listener.
void PopuPanelBase::setKeyboardEnabled(bool enabled)
{
    if (!m_escEnabled || enabled == m_keyboardEnabled)
        return;
    m_keyboardEnabled = enabled;
    stopKeyListening(this, m_keyboardListener);
    if (enabled)
        m_keyboardListener = startKeyListening(this);
}

void PopuPanelBase::onKeyPressed(EventKeyboard::KeyCode /*key*/, Event* /*event*/) {}

void PopuPanelBase::onKeyReleased(EventKeyboard::KeyCode key, Event* event)
{
    if (s_openPopups.empty() || s_openPopups.front() != this || !m_escEnabled ||
        key != EventKeyboard::KeyCode::KEY_ESCAPE || s_escReleaseSpent)
        return;
    // Stopped before the hide, which brings the next popup to the front of the stack. If the event
    // went on, that popup's listener would find itself in front and close on the same key release.
    event->stopPropagation();
    hidePanel();
}

// Gives way while the open stack has any popup, since the front one there answers Esc first. True
// only claims the key release; hiding the popup is left to the caller.
bool PopuPanelBase::takesEscapeOffStack(EventKeyboard::KeyCode key, Event* event)
{
    if (key != EventKeyboard::KeyCode::KEY_ESCAPE || !isVisible() || s_escReleaseSpent || !s_openPopups.empty())
        return false;
    event->stopPropagation();
    return true;
}

// Recolours the parts that exist from fixed slots of the current skin. The colour kept in
// m_bgColour is not updated, so getBgColor still returns what initPanel or setBgColor stored.
void PopuPanelBase::applySkin()
{
    if (m_fixedColours)
        return;
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (m_background)
        m_background->setColor(skin[7]);
    if (m_shadowFrame)
        m_shadowFrame->setColor(skin[7]);
    if (m_titleLine)
        m_titleLine->setColor(skin[11]);
    if (m_titleLabel)
        m_titleLabel->setColor(skin[10]);
    if (m_closeButton) {
        m_closeButton->setNormalImageColor(skin[12]);
        m_closeButton->setSelectedImageColor(skin[13]);
    }
}

// The frame must not be null. Its position is copied as it is, so the field has to be added to the
// frame's own parent to lie over it, and it is centred there when the frame's anchor is its
// middle. At scale 1 a frame 200 by 40 gets a field 190 by 30.
CCCursorTextField* PopuPanelBase::createFieldOver(const Node* frame, float fontSize)
{
    const float inset = 10 * Quorvan::UIScale;
    const Size frameSize = frame->getContentSize();
    CCCursorTextField* field = CCCursorTextField::create("", Quorvan::MainFontFile, fontSize,
                                                         Size(frameSize.width - inset, frameSize.height - inset));
    if (!field)
        return nullptr;
    field->setPosition(frame->getPosition());
    field->setAnchorPoint(Vec2(0.5f, 0.5f));
    return field;
}
