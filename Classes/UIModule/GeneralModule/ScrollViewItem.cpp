/*
 * Gives a list's row its reactions to the pointer. The list decides which row is meant and calls
 * the enter, leave, press, click and long-press methods; the row shows the effect and runs its
 * callbacks. Hover and selection share one highlight sprite, hidden until needed, and a selected
 * row keeps it when the pointer leaves. Timed effects run as tagged actions, so that a later event
 * can stop them.
 */
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/window/GLView.h"

using namespace engine;

namespace {

constexpr float kHoverHoldSeconds = 1.0f;
constexpr float kPressSeconds = 0.05f;
constexpr float kPressScale = 1.05f;

}  // namespace

ScrollViewItem* ScrollViewItem::create(const Size& size)
{
    auto* row = new ScrollViewItem();
    if (!autoreleasedIf(row, row->initWithSize(size, SkinDataBase::getCurColor(kRowSkinSlot))))
        return nullptr;
    // Only rows made here follow the skin: applySkin repaints their background, while rows from
    // the other two factories keep their own colour or image.
    row->m_skinBackground = true;
    return row;
}

ScrollViewItem* ScrollViewItem::createWithColor(const Size& size, const Color3B& colour)
{
    auto* row = new ScrollViewItem();
    return autoreleasedIf(row, row->initWithSize(size, colour));
}

ScrollViewItem* ScrollViewItem::createWithImage(const std::string& frameName)
{
    auto* row = new ScrollViewItem();
    return autoreleasedIf(row, row->initWithSpriteFrameName(frameName));
}

bool ScrollViewItem::initWithSize(const Size& size, const Color3B& colour)
{
    if (!Sprite::init())
        return false;
    setTextureRect(Rect(0, 0, size.width, size.height));
    setColor(colour);
    return true;
}

// The rectangle's origin becomes the sprite's position, so the result depends on its anchor. A
// highlight that fills the row is fitted to the row again at the next size change.
void ScrollViewItem::setHighlightSize(const Rect& rect)
{
    if (!m_highlight)
        return;
    m_highlight->setTextureRect(Rect(0, 0, rect.size.width, rect.size.height));
    m_highlight->setPosition(rect.origin);
}

// ---------------------------------------------------------------- hover

void ScrollViewItem::onMouseEnter()
{
    m_hovered = true;
    // Rows without hover highlighting still run the callbacks and the hold timer below.
    if (m_hoverHighlight && m_highlight && !m_highlight->isVisible())
        m_highlight->setVisible(true);
    if (m_hoverEnterCallback)
        m_hoverEnterCallback(this);
    if (m_hoverHoldCallback && m_hoverEnabled && !miniWindowOpen()) {
        // A repeated enter restarts the one-second hold, so two timers never run side by side.
        stopActionByTag(kHoverHoldActionTag);
        Action* hold = Sequence::createWithTwoActions(DelayTime::create(kHoverHoldSeconds),
                                                      CallFunc::create([this] { checkHoverHold(); }));
        hold->setTag(kHoverHoldActionTag);
        runAction(hold);
    }
}

// Checks the cursor again when the second is over, because the row can scroll away under a pointer
// that does not move. If the pointer is no longer on the row, or the mini window has opened, the
// hover ends instead of running the hold callback.
void ScrollViewItem::checkHoverHold()
{
    GLView* view = GLView::getCurrentGLView();
    const Vec2 cursor = view ? view->getLastCursorPosition() : Vec2(-1, -1);
    if (!hitTest(int(cursor.x), int(cursor.y)) || miniWindowOpen()) {
        onMouseLeave();
        return;
    }
    // A copy: the callback may replace the row's callbacks.
    const Callback callback = m_hoverHoldCallback;
    if (callback)
        callback(this);
}

bool ScrollViewItem::miniWindowOpen() const
{
    return SettingData::getInstance()->miniWindowOpen.get();
}

void ScrollViewItem::onMouseLeave()
{
    m_hovered = false;
    // A selected row keeps its highlight, as selection uses the same sprite.
    if (m_highlight && !m_selected)
        m_highlight->setVisible(false);
    stopActionByTag(kHoverHoldActionTag);
    if (m_hoverLeaveCallback)
        m_hoverLeaveCallback(this);
}

void ScrollViewItem::setHoverEnabled(bool on)
{
    m_hoverEnabled = on;
    if (!on)
        stopActionByTag(kHoverHoldActionTag);
}

// ---------------------------------------------------------------- sizes

void ScrollViewItem::setContentSize(const Size& size)
{
    // The base call comes first, because fitHighlight reads the new size back from the row.
    Sprite::setContentSize(size);
    fitHighlight();
}

void ScrollViewItem::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    fitHighlight();
}

void ScrollViewItem::fitHighlight()
{
    // Highlights with a rectangle or image of their own keep their size when the row changes.
    if (!m_highlightFillsRow || !m_highlight)
        return;
    const Size& size = getContentSize();
    m_highlight->setTextureRect(Rect(0, 0, size.width, size.height));
    m_highlight->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_highlight->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// ---------------------------------------------------------------- clicks and the press effect

bool ScrollViewItem::performClick()
{
    // The result tells whether a callback ran; false means that the row is not clickable or has
    // none.
    if (!m_clickable || !m_clickCallback)
        return false;
    const Callback callback = m_clickCallback;
    callback(this);
    return true;
}

void ScrollViewItem::performLongPress()
{
    if (!m_clickable || !m_longPressCallback)
        return;
    const Callback callback = m_longPressCallback;
    callback(this);
}

void ScrollViewItem::showPressEffect()
{
    m_pressEffectOn = true;
    if (!m_pressEffectEnabled)
        return;
    // Stopping the running effect keeps quick presses from stacking up.
    stopActionByTag(kPressEffectActionTag);
    Action* effect = nullptr;
    // Type 1 fades the row in, and clearHover sets its opacity back to 0, so such rows are
    // transparent at rest. Any other type grows the row to 1.05 and back to 1 in 0.1 seconds.
    if (m_pressEffectType == 1)
        effect = FadeIn::create(kPressSeconds);
    else
        effect = Sequence::createWithTwoActions(ScaleTo::create(kPressSeconds, kPressScale),
                                                ScaleTo::create(kPressSeconds, 1.0f));
    effect->setTag(kPressEffectActionTag);
    runAction(effect);
}

void ScrollViewItem::clearHover()
{
    m_pressEffectOn = false;
    if (!m_pressEffectEnabled)
        return;
    stopActionByTag(kPressEffectActionTag);
    if (m_pressEffectType == 1)
        setOpacity(0);
}

// ---------------------------------------------------------------- highlight

Sprite* ScrollViewItem::setHighlightColor(const Color3B& colour)
{
    // The first setter called decides the sprite's shape. On a later call only the colour changes,
    // and whether the highlight follows the row's size stays as it was.
    if (m_highlight) {
        m_highlight->setColor(colour);
        return m_highlight;
    }
    const Size& size = getContentSize();
    m_highlight = Sprite::create();
    m_highlight->setTextureRect(Rect(0, 0, size.width, size.height));
    m_highlight->setColor(colour);
    m_highlight->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_highlight->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_highlight->setVisible(false);
    addChild(m_highlight, 0);
    m_highlightFillsRow = true;
    return m_highlight;
}

Sprite* ScrollViewItem::setHighlightRect(const Color3B& colour, const Rect& rect)
{
    if (m_highlight) {
        m_highlight->setColor(colour);
        return m_highlight;
    }
    m_highlight = Sprite::create();
    m_highlight->setTextureRect(Rect(0, 0, rect.size.width, rect.size.height));
    m_highlight->setColor(colour);
    // Anchored at its lower left corner, so the rectangle's origin is its place in the row.
    m_highlight->setAnchorPoint(Vec2::ZERO);
    m_highlight->setPosition(rect.origin);
    m_highlight->setVisible(false);
    addChild(m_highlight, 0);
    m_highlightFillsRow = false;
    return m_highlight;
}

Sprite* ScrollViewItem::setHighlightImage(const std::string& frameName, const Size& size)
{
    const Size& rowSize = getContentSize();
    // An existing highlight is only resized and centred again; frameName is not used then.
    if (m_highlight) {
        m_highlight->setContentSize(size);
        m_highlight->setPosition(rowSize.width * 0.5f, rowSize.height * 0.5f);
        return m_highlight;
    }
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName(frameName);
    // Without the frame the row stays without a highlight, and callers must expect null.
    if (!frame)
        return nullptr;
    frame->setPreferredSize(size);
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(rowSize.width * 0.5f, rowSize.height * 0.5f);
    frame->setVisible(false);
    frame->setName(kHighlightImageName);
    frame->setColor(SkinDataBase::getCurColor(kHighlightSkinSlot));
    addChild(frame, 0);
    m_highlight = frame;
    return m_highlight;
}

Sprite* ScrollViewItem::useSkinHighlight()
{
    // Marks the highlight for applySkin, which otherwise leaves its colour alone.
    m_skinHighlight = true;
    return setHighlightColor(SkinDataBase::getCurColor(kHighlightSkinSlot));
}

void ScrollViewItem::setSelectedHighlight(bool shown, uint8_t opacity)
{
    // Both values are kept even without a highlight sprite, and setHighlightTransparent passes
    // them in again.
    m_selected = shown;
    m_selectedOpacity = opacity;
    if (!m_highlight)
        return;
    m_highlight->setVisible(shown);
    m_highlight->setOpacity(m_highlightTransparent ? 0 : opacity);
}

void ScrollViewItem::setHighlightTransparent(bool on)
{
    m_highlightTransparent = on;
    // Applies the stored selection again: a highlight at opacity 255 goes to 0 while still
    // counting as shown, and returns to 255 when this is turned off.
    setSelectedHighlight(m_selected, m_selectedOpacity);
}

// ---------------------------------------------------------------- underline and children

Sprite* ScrollViewItem::setUnderline(bool shown)
{
    m_underlineShown = shown;
    if (!m_underline) {
        const float scale = Quorvan::UIScale;
        const Size& size = getContentSize();
        m_underline = Sprite::create();
        m_underline->setAnchorPoint(Vec2(0.5f, 0));
        m_underline->setColor(SkinDataBase::getCurColor(kUnderlineSkinSlot));
        m_underline->setTextureRect(Rect(0, 0, size.width - 20 * scale, 2 * scale));
        m_underline->setPosition(size.width * 0.5f, 2 * scale);
        addChild(m_underline);
    }
    m_underline->setVisible(shown);
    return m_underline;
}

void ScrollViewItem::setUnderlineColor(const Color3B& colour)
{
    if (m_underline)
        m_underline->setColor(colour);
}

void ScrollViewItem::setChildVisible(int tag, bool visible)
{
    if (Node* child = getChildByTag(tag))
        child->setVisible(visible);
}

void ScrollViewItem::applySkin()
{
    if (m_skinBackground)
        setColor(SkinDataBase::getCurColor(kRowSkinSlot));
    // A highlight whose colour the caller chose is not touched.
    if (m_skinHighlight && m_highlight)
        m_highlight->setColor(SkinDataBase::getCurColor(kHighlightReskinSlot));
}
