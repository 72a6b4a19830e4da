/*
 * Turns a point in a square picture into a saturation and a brightness, and such a pair back into
 * a knob position. Touches go through checkSliderPosition, which accepts points within the circle
 * around the square's centre, moves the knob and sends the event; updateDraggerWithHSV reaches the
 * same updateSliderPosition without an event. updateWithHSV changes the tint and leaves the knob
 * alone, so showing a new colour takes both update calls.
 */
#include "engine/extension/ControlSaturationBrightnessPicker.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::extension {

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, const Vec2& position)
{
    auto* picker = new ControlSaturationBrightnessPicker();
    return autoreleasedIf(picker, picker->initWithTargetAndPos(target, position));
}

bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, const Vec2& position)
{
    if (!Control::init())
        return false;
    // The list is evaluated in order, so the knob is added to the target after the pictures it
    // lies on.
    Sprite* sprites[] = {
        ControlUtils::addSpriteToTarget("colourPickerBackground.png", target, position, Vec2::ZERO),
        ControlUtils::addSpriteToTarget("colourPickerOverlay.png", target, position, Vec2::ZERO),
        ControlUtils::addSpriteToTarget("colourPickerShadow.png", target, position, Vec2::ZERO),
        ControlUtils::addSpriteToTarget("colourPicker.png", target, position, Vec2(0.5f, 0.5f)),
    };
    if (std::find(std::begin(sprites), std::end(sprites), nullptr) != std::end(sprites)) {
        // A half-made square leaves nothing behind in the target.
        for (Sprite* sprite : sprites) {
            if (sprite)
                target->removeChild(sprite);
        }
        return false;
    }
    m_background = sprites[0];
    m_overlay = sprites[1];
    m_shadow = sprites[2];
    m_slider = sprites[3];
    m_startPos = position;
    m_boxPos = BOX_POSITION;
    m_boxSize = int(m_background->getContentSize().width / 2);
    return true;
}

void ControlSaturationBrightnessPicker::updateWithHSV(const HSV& hsv)
{
    // The saturation and value of hsv are ignored; a hue of 120 tints the square (0, 255, 0).
    m_background->setColor(ControlUtils::colourFromRgb(ControlUtils::rgbFromHsv(hsv.h, 1, 1)));
}

void ControlSaturationBrightnessPicker::updateDraggerWithHSV(const HSV& hsv)
{
    // Saturation is mirrored: with the start at (0, 0) and a box of 100, s 0.25 and v 0.5 give x =
    // 35 + 75 = 110 and y = 35 + 50 = 85.
    updateSliderPosition(Vec2(float(m_startPos.x + m_boxPos + m_boxSize * (1 - hsv.s)),
                              float(m_startPos.y + m_boxPos + m_boxSize * hsv.v)));
}

Vec2 ControlSaturationBrightnessPicker::squareCentre() const
{
    const Size size = m_background->getBoundingBox().size;
    return Vec2(m_startPos.x + size.width * 0.5f, m_startPos.y + size.height * 0.5f);
}

void ControlSaturationBrightnessPicker::updateSliderPosition(Vec2 location)
{
    const Vec2 centre = squareCentre();
    const float radius = m_background->getBoundingBox().size.width * 0.5f;
    const float dx = location.x - centre.x;
    const float dy = location.y - centre.y;
    // A point outside the circle is pulled along its direction onto the rim: centre (100, 100) and
    // radius 100 turn (300, 100) into (200, 100).
    if (std::sqrt(dx * dx + dy * dy) > radius) {
        const float angle = std::atan2(dy, dx);
        location = Vec2(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    m_slider->setPosition(location);

    // The values come from the point kept inside the box; the knob stays
    // where it was put.
    const float left = m_startPos.x + m_boxPos;
    const float bottom = m_startPos.y + m_boxPos;
    // x stops one point before the right side, so a box of 100 gives saturations from 0.01 to 1; y
    // reaches the top side, and brightness covers 0 to 1.
    const float x = std::min(std::max(location.x, left), left + m_boxSize - 1);
    const float y = std::min(std::max(location.y, bottom), bottom + m_boxSize);
    m_saturation = 1.0f - std::fabs((left - x) / float(m_boxSize));
    m_brightness = std::fabs((bottom - y) / float(m_boxSize));
}

bool ControlSaturationBrightnessPicker::checkSliderPosition(const Vec2& location)
{
    const float radius = m_background->getBoundingBox().size.width * 0.5f;
    if (location.distance(squareCentre()) > radius)
        return false;
    // The values are stored before the event goes out, so a handler reads the new ones.
    updateSliderPosition(location);
    sendActionsForControlEvents(EVENT_VALUE_CHANGED);
    return true;
}

void ControlSaturationBrightnessPicker::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    if (m_slider)
        m_slider->setOpacity(enabled ? 255 : 128);
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isEnabled() || !isVisible())
        return false;
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event* /*event*/)
{
    checkSliderPosition(getTouchLocation(touch));
}

}  // namespace engine::extension
