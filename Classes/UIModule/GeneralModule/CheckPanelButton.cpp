/*
 * Draws a switch as a knob on a track and flips it on a left click. The checked state lives in the
 * hover lock inherited from PanelButton: setChecked writes it and recolours the track, while the
 * knob moves separately, at once through placeKnob or gradually in toggle. A click runs from
 * onTouchEnded through toggle to the click callback, which therefore already finds the new state.
 */
#include "Classes/UIModule/GeneralModule/CheckPanelButton.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "engine/core/Event.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A switched-on track in the skin's selection colour: colour 4 is the
// background the switches stand on, where an on track vanished.
constexpr int kCheckedSkinSlot = 0;
constexpr int kUncheckedSkinSlot = 3;

}  // namespace

CheckPanelButton* CheckPanelButton::create(int /*unused*/, const Callback& clickCallback)
{
    auto* button = new CheckPanelButton();
    return autoreleasedIf(button, button->initCheck(clickCallback));
}

bool CheckPanelButton::initCheck(const Callback& clickCallback)
{
    Sprite* track = Sprite::createWithSpriteFrameName("checkBtnBox2.png");
    Sprite* knob = Sprite::createWithSpriteFrameName("checkBtnDot2.png");
    if (!track || !knob)
        return false;
    setTrack(track);
    setKnob(knob);
    this->clickCallback = clickCallback;
    const Size& trackSize = track->getContentSize();
    const Size& knobSize = knob->getContentSize();
    // Casting to int keeps the knob on whole points. A 40 by 21 track with a 16 by 16 knob gives
    // margin 2 (from 2.5) and middle 10, so the knob's centre is at x = 2 + 8 = 10 when off and 40
    // - 2 - 8 = 30 when on.
    const float margin = float(int((trackSize.height - knobSize.height) * 0.5f));
    const float middle = float(int(trackSize.height * 0.5f));
    m_knobOff = Vec2(margin + knobSize.width / 2, middle);
    m_knobOn = Vec2(trackSize.width - margin - knobSize.width / 2, middle);
    track->setAnchorPoint(Vec2::ZERO);
    addChild(track, 1);
    // As a child of the track, the knob takes both end positions in the track's coordinates.
    track->addChild(knob, 1);
    knob->setPosition(m_knobOff);
    setContentSize(trackSize);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTouchEnabled(true);
    updateCheck();
    return true;
}

void CheckPanelButton::setChecked(bool checked, bool placeKnobNow)
{
    m_hoverLocked = checked;
    updateCheck();
    if (placeKnobNow)
        placeKnob();
}

void CheckPanelButton::updateCheck()
{
    if (!m_track)
        return;
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (isChecked())
        m_track->setColor(skin[kCheckedSkinSlot]);
    else
        m_track->setColor(m_ownColourSet ? m_ownColour : skin[kUncheckedSkinSlot]);
}

void CheckPanelButton::setOwnColor(const Color3B& colour)
{
    // Nothing clears this flag again, so from here on the unchecked track ignores the skin.
    m_ownColourSet = true;
    m_ownColour = colour;
    updateCheck();
}

Node* CheckPanelButton::getNormalImage() const
{
    return m_track;
}

Node* CheckPanelButton::getSelectedImage() const
{
    return m_knob;
}

void CheckPanelButton::placeKnob()
{
    if (!m_knob)
        return;
    // A slide still running would carry the knob away from the position set next.
    m_knob->stopAllActions();
    m_knob->setPosition(isChecked() ? m_knobOn : m_knobOff);
}

void CheckPanelButton::toggle()
{
    const bool wasChecked = isChecked();
    // Passing false leaves the knob alone, since it has yet to slide to the new end.
    setChecked(!wasChecked, false);
    if (m_knob) {
        m_knob->stopAllActions();
        // A click during a slide restarts from the full end, not from where the knob happens to
        // be.
        m_knob->setPosition(wasChecked ? m_knobOn : m_knobOff);
        m_knob->runAction(MoveTo::create(kSlideSeconds, wasChecked ? m_knobOff : m_knobOn));
    }
    performClick();
}

void CheckPanelButton::setEventsEnabled(bool enable)
{
    PanelButton::setEventsEnabled(enable);
    placeKnob();
}

void CheckPanelButton::onMouseEnter()
{
    m_pressed = true;
    setHovered(true);
    if (hoverCallback)
        hoverCallback(this);
    showCaptionFrame();
}

void CheckPanelButton::onMouseLeave()
{
    // While checked, the caption frame is left as it is on leaving.
    if (!isChecked() && m_captionFrame) {
        if (isCaptionShown())
            showCaptionFrame();
        else
            m_captionFrame->setVisible(false);
    }
    setHovered(false);
    if (hoverCallback)
        hoverCallback(this);
}

void CheckPanelButton::onMouseMove(EventMouse* event)
{
    // The switch follows the pointer only while it listens for touches.
    if (!isTouchListening() || !isVisible() || !isAncestorsVisible())
        return;
    hoverAtPointer(event, true);
}

void CheckPanelButton::onTouchEnded(Touch* touch, Event* event)
{
    // Only the left button switches.
    if (event->getMouseButton() != EventMouse::kButtonLeft)
        return;
    // The click callback may release the switch, and m_pressed is still written after it.
    retain();
    const Vec2 point = touch->getLocation();
    if (m_pressed && hitTest(int(point.x), int(point.y)))
        toggle();
    m_pressed = false;
    release();
}
