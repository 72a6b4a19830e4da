/*
 * Joins a hue ring and a saturation-brightness square into one colour picker. Both parts report to
 * handlers here, which store the new component in m_hsv, derive the node's colour from it and pass
 * the event on to the picker's own listeners. In the other direction setColor() turns a colour
 * into m_hsv and moves both parts. It needs a successful init(), as the update methods use the two
 * parts unchecked.
 */
#include "engine/extension/ControlColourPicker.h"

#include "engine/extension/ControlHuePicker.h"
#include "engine/extension/ControlSaturationBrightnessPicker.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>

namespace engine::extension {

namespace {

// The batch holds the panel, the ring, the square's three layers and two
// knobs, with room to spare.
constexpr int BATCH_CAPACITY = 29;
// From the panel's corner, in points at picker scale 1.
constexpr float HUE_SHIFT = 8.0f;
// The square starts 20 points further in than the ring on both axes, at picker scale 1.
constexpr float SQUARE_SHIFT = 28.0f;

}  // namespace

ControlColourPicker* ControlColourPicker::create()
{
    auto* picker = new ControlColourPicker();
    return autoreleasedIf(picker, picker->init());
}

ControlColourPicker::~ControlColourPicker()
{
    // The type is spelled out because nullptr gives the template nothing to deduce it from.
    replaceRetained<ControlSaturationBrightnessPicker>(m_colourPicker, nullptr);
    replaceRetained<ControlHuePicker>(m_huePicker, nullptr);
    replaceRetained<Sprite>(m_background, nullptr);
}

bool ControlColourPicker::init()
{
    if (!Control::init())
        return false;

    SpriteFrame* ringFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("huePickerBackground.png");
    if (!ringFrame)
        return false;
    // A batch draws from a single texture, so the panel and the parts of both pickers must be in
    // the same one as the ring's picture.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(ringFrame->getTexture(), BATCH_CAPACITY);
    if (!batch)
        return false;
    addChild(batch);

    m_hsv = HSV();
    Sprite* background =
        ControlUtils::addSpriteToTarget("menuColourPanelBackground.png", batch, Vec2::ZERO, Vec2(0.5f, 0.5f));
    if (!background)
        return false;
    setBackground(background);

    const float k = ControlHuePicker::getPickerScale();
    const Size& panel = m_background->getContentSize();
    // The position is taken as the panel's centre. For a panel of 200 x 200 points at (0, 0) the
    // corner is (-100, -100); at picker scale 1 the ring is then placed at (-92, -92) and the
    // square at (-72, -72).
    const Vec2 corner(m_background->getPositionX() - panel.width / 2, m_background->getPositionY() - panel.height / 2);
    setHuePicker(ControlHuePicker::create(batch, Vec2(corner.x + HUE_SHIFT * k, corner.y + HUE_SHIFT * k)));
    setColourPicker(ControlSaturationBrightnessPicker::create(
        batch, Vec2(corner.x + SQUARE_SHIFT * k, corner.y + SQUARE_SHIFT * k)));
    // A part that could not be made has been stored as null by its setter, so both are tested
    // before their first use.
    if (!m_huePicker || !m_colourPicker)
        return false;

    m_huePicker->addTargetWithActionForControlEvents(
        this, controlHandler(&ControlColourPicker::hueSliderValueChanged), EVENT_VALUE_CHANGED);
    m_colourPicker->addTargetWithActionForControlEvents(
        this, controlHandler(&ControlColourPicker::colourSliderValueChanged), EVENT_VALUE_CHANGED);

    updateHueAndControlPicker();
    // The ring's listener comes after the square's, so it hears touches
    // first: the square's circle reaches into the ring.
    addChild(m_colourPicker);
    addChild(m_huePicker);
    setContentSize(m_background->getContentSize());
    return true;
}

void ControlColourPicker::setColourPicker(ControlSaturationBrightnessPicker* picker)
{
    replaceRetained(m_colourPicker, picker);
}

void ControlColourPicker::setHuePicker(ControlHuePicker* picker)
{
    replaceRetained(m_huePicker, picker);
}

void ControlColourPicker::setBackground(Sprite* background)
{
    replaceRetained(m_background, background);
}

void ControlColourPicker::setColor(const Color3B& colour)
{
    // The base version just sets the node's colour; the knobs follow below, from the components
    // computed here. Channels are scaled to 0 to 1 first, so 51 becomes 0.2.
    Node::setColor(colour);
    m_hsv = ControlUtils::hsvFromRgb(colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    // Black and greys have no hue: their knob goes to hue 0.
    if (std::isnan(m_hsv.h) || m_hsv.h < 0)
        m_hsv.h = 0;
    updateHueAndControlPicker();
}

void ControlColourPicker::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    // Control::init() already calls this method, before either part exists, hence the null checks.
    if (m_huePicker)
        m_huePicker->setEnabled(enabled);
    if (m_colourPicker)
        m_colourPicker->setEnabled(enabled);
}

void ControlColourPicker::hueSliderValueChanged(Ref* sender, int /*controlEvent*/)
{
    m_hsv.h = static_cast<ControlHuePicker*>(sender)->getHue();
    // Node::setColor() is called directly because this class's setColor() would recompute m_hsv
    // from the rounded colour. With saturation 0 the colour is a grey, and the hue just chosen
    // would fall back to 0.
    Node::setColor(ControlUtils::colourFromRgb(ControlUtils::rgbFromHsv(m_hsv.h, m_hsv.s, m_hsv.v)));
    // Listeners run before the square is given the new hue, but they already see the new node
    // colour.
    sendActionsForControlEvents(EVENT_VALUE_CHANGED);
    updateControlPicker();
}

void ControlColourPicker::colourSliderValueChanged(Ref* sender, int /*controlEvent*/)
{
    auto* square = static_cast<ControlSaturationBrightnessPicker*>(sender);
    // The hue stays as it was, so neither the ring nor the square's tint is updated from here.
    m_hsv.s = square->getSaturation();
    m_hsv.v = square->getBrightness();
    Node::setColor(ControlUtils::colourFromRgb(ControlUtils::rgbFromHsv(m_hsv.h, m_hsv.s, m_hsv.v)));
    sendActionsForControlEvents(EVENT_VALUE_CHANGED);
}

void ControlColourPicker::updateControlPicker()
{
    m_huePicker->setHue(float(m_hsv.h));
    m_colourPicker->updateWithHSV(m_hsv);
}

void ControlColourPicker::updateHueAndControlPicker()
{
    updateControlPicker();
    // Moving the square's knob is the one step beyond updateControlPicker(). A turn of the ring
    // leaves it out, since saturation and brightness have not changed.
    m_colourPicker->updateDraggerWithHSV(m_hsv);
}

}  // namespace engine::extension
