/*
 * Turns touches on a ring into a hue and places a knob at the matching angle. Both touch handlers
 * call checkSliderPosition, which tests the ring's band; updateSliderPosition then reads the angle
 * around the ring's centre, calls setHue and sends the event. Calling setHue or setHuePercentage
 * directly moves the knob without an event. The distances depend on g_pickerScale, which the
 * pickers share, so set it before a knob is placed.
 */
#include "engine/extension/ControlHuePicker.h"

#include "engine/extension/ControlUtils.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace engine::extension {

namespace {

float g_pickerScale = 1.0f;

constexpr const char* RING_FRAME = "huePickerBackground.png";
constexpr const char* KNOB_FRAME = "colourPicker.png";
// In points at picker scale 1: the knob runs this far inside the ring's
// outer edge, and touches count between the two radii around a point this
// far left of the picker's origin.
constexpr float KNOB_INSET = 10.0f;
constexpr float RING_TEST_SHIFT = 10.0f;
constexpr float RING_INNER = 60.0f;
constexpr float RING_OUTER = 80.0f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float RADIANS_TO_DEGREES = 57.29578f;

}  // namespace

ControlHuePicker* ControlHuePicker::create(Node* target, const Vec2& position)
{
    auto* picker = new ControlHuePicker();
    return autoreleasedIf(picker, picker->initWithTargetAndPos(target, position));
}

ControlHuePicker::~ControlHuePicker()
{
    if (m_background)
        m_background->release();
    if (m_slider)
        m_slider->release();
}

void ControlHuePicker::setPickerScale(float scale)
{
    // Knobs already in place stay where they are; the new scale counts from the next
    // setHuePercentage or touch test.
    g_pickerScale = scale;
}

float ControlHuePicker::getPickerScale()
{
    return g_pickerScale;
}

bool ControlHuePicker::initWithTargetAndPos(Node* target, const Vec2& position)
{
    if (!Control::init())
        return false;
    Sprite* background = ControlUtils::addSpriteToTarget(RING_FRAME, target, position, Vec2::ZERO);
    Sprite* slider = ControlUtils::addSpriteToTarget(KNOB_FRAME, target, position, Vec2(0.5f, 0.5f));
    if (!background || !slider) {
        // A half-made ring leaves nothing behind in the target.
        if (background)
            target->removeChild(background);
        if (slider)
            target->removeChild(slider);
        return false;
    }
    setBackground(background);
    setSlider(slider);
    m_slider->setPosition(position.x, position.y + m_background->getBoundingBox().size.height * 0.5f);
    m_startPos = position;
    m_hue = 0;
    m_huePercentage = 0;
    return true;
}

void ControlHuePicker::setBackground(Sprite* background)
{
    replaceRetained(m_background, background);
}

void ControlHuePicker::setSlider(Sprite* slider)
{
    replaceRetained(m_slider, slider);
}

void ControlHuePicker::setHue(float hue)
{
    m_hue = hue;
    setHuePercentage(hue / 360.0f);
}

Vec2 ControlHuePicker::ringCentre() const
{
    const Size size = m_background->getBoundingBox().size;
    return Vec2(m_startPos.x + size.width * 0.5f, m_startPos.y + size.height * 0.5f);
}

void ControlHuePicker::setHuePercentage(float percentage)
{
    // Both fields are written here so that they agree. Nothing is wrapped: 1.25 stores a hue of
    // 450 and puts the knob where 0.25 does.
    m_huePercentage = percentage;
    m_hue = percentage * 360.0f;
    if (!m_background || !m_slider)
        return;
    const Vec2 centre = ringCentre();
    const float radius = m_background->getBoundingBox().size.width * 0.5f - KNOB_INSET * g_pickerScale;
    // Hue 0 lies at the left of the ring and grows counter-clockwise: 0.25 gives 90 - 180 = -90
    // degrees, the bottom, and 0.5 gives 0, the right.
    const float angle = (percentage * 360.0f - 180.0f) * DEGREES_TO_RADIANS;
    m_slider->setPosition(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

void ControlHuePicker::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    if (m_slider)
        m_slider->setOpacity(enabled ? 255 : 128);
}

bool ControlHuePicker::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isEnabled() || !isVisible())
        return false;
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlHuePicker::onTouchMoved(Touch* touch, Event* /*event*/)
{
    // A finger that leaves the band leaves the knob at its last place; the knob follows again once
    // it is back.
    checkSliderPosition(getTouchLocation(touch));
}

bool ControlHuePicker::checkSliderPosition(const Vec2& location)
{
    const float k = g_pickerScale;
    // At scale 1 the point (60, 0) is 70 from the shifted centre and counts, while (0, 0) is 10
    // away and does not. The radii themselves are outside the band.
    const float distance = std::sqrt(std::pow(location.x + RING_TEST_SHIFT * k, 2.0f) + std::pow(location.y, 2.0f));
    if (RING_INNER * k < distance && distance < RING_OUTER * k) {
        updateSliderPosition(location);
        return true;
    }
    return false;
}

void ControlHuePicker::updateSliderPosition(const Vec2& location)
{
    const Vec2 centre = ringCentre();
    // The reverse of setHuePercentage: atan2 gives -180 to 180, so adding 180 makes 0 to 360, and
    // a touch straight right of the centre reads 180.
    const float angle = std::atan2(location.y - centre.y, location.x - centre.x) * RADIANS_TO_DEGREES + 180.0f;
    setHue(angle);
    sendActionsForControlEvents(EVENT_VALUE_CHANGED);
}

}  // namespace engine::extension
