/*
 * Draws one clickable text cell from a background, a selection rectangle and a label above them.
 * m_chosen is the lasting state set by the owner, while m_chosenLook is what is drawn at the
 * moment. setChosen changes both; the hover handlers change only the look, and only on a cell that
 * is not chosen. setChosenLook swaps the two rectangles and has applySkin colour the result.
 */
#include "Classes/UIModule/Calendar/DateShowItem.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;

namespace {

// How far sideways a press may travel and still be a click, in points.
constexpr float kClickSlack = 5;
constexpr uint8_t kBackgroundOpacity = 150;
constexpr int kLabelZ = 2;

Sprite* plainRect(const Size& size)
{
    Sprite* rect = Sprite::create();
    rect->setTextureRect(Rect(0, 0, size.width, size.height));
    rect->setAnchorPoint(Vec2::ZERO);
    return rect;
}

}  // namespace

DateShowItem* DateShowItem::create(const Size& size, const std::string& text, bool today)
{
    auto* cell = new DateShowItem();
    return autoreleasedIf(cell, cell->initWithText(size, text, today));
}

DateShowItem* DateShowItem::createDay(const Size& size, int day, bool today)
{
    auto* cell = new DateShowItem();
    cell->m_value = day;
    return autoreleasedIf(cell, cell->initWithText(size, std::to_string(day), today));
}

DateShowItem::DateShowItem()
{
    setTouchEnabled(true, false);
}

bool DateShowItem::initWithText(const Size& size, const std::string& text, bool today)
{
    if (!init())
        return false;
    setContentSize(size);
    m_background = plainRect(size);
    m_background->setOpacity(kBackgroundOpacity);
    addChild(m_background);
    m_selection = plainRect(size);
    m_selection->setVisible(false);
    addChild(m_selection);
    m_label = Label::create(text, Quorvan::MainFontFile, 14 * Quorvan::UIScale);
    if (m_label == nullptr)
        return false;
    m_label->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_label->setPosition(size.width / 2, size.height / 2);
    addChild(m_label, kLabelZ);
    m_today = today;
    // Colours all three children, so it must come after they have been made.
    applySkin();
    return true;
}

void DateShowItem::setChosen(bool chosen)
{
    m_chosen = chosen;
    setChosenLook(chosen);
}

void DateShowItem::setChosenLook(bool on)
{
    m_chosenLook = on;
    m_background->setVisible(!on);
    m_selection->setVisible(on);
    applySkin();
}

void DateShowItem::setText(const std::string& text)
{
    m_label->setString(text);
}

std::string DateShowItem::getText() const
{
    return m_label->getString();
}

void DateShowItem::setFontSize(float size)
{
    m_label->setFontSize(size);
}

bool DateShowItem::onHoverEnter(const Vec2& /*location*/)
{
    if (!m_chosen)
        setChosenLook(true);
    return true;
}

void DateShowItem::onHoverLeave(const Vec2& /*location*/)
{
    // A chosen cell keeps its look when the pointer leaves; only a look that came from hovering is
    // taken away.
    if (!m_chosen)
        setChosenLook(false);
}

void DateShowItem::onTouchEnded(Touch* touch, Event* /*event*/)
{
    const Vec2 location = touch->getLocation();
    // Only sideways travel is measured; up and down, the hit test alone limits it. A press at x
    // 100 released at 104 is a click, one released at 105 is not.
    if (hitTest(int(location.x), int(location.y)) && std::fabs(getTouchDownPoint().x - location.x) < kClickSlack &&
        m_click)
        m_click(this);
}

void DateShowItem::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    // Chosen or hovered comes before today, and today before the plain colour, so today's cell
    // gives up its own colour while it is chosen or under the pointer.
    m_label->setColor(m_chosenLook || m_chosen ? skin[4] : m_today ? skin[1] : skin[5]);
    m_background->setColor(skin[7]);
    m_selection->setColor(skin[9]);
}
