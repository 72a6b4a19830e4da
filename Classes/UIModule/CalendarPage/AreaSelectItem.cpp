/*
 * Draws a selectable button from two background rectangles and a caption, and reports clicks on
 * it. After create, initItem must succeed before the other methods are used, because they reach
 * the caption and backgrounds without checking them. Hovering borrows the selected look through
 * setLook but leaves m_selected alone, so the lasting state can be restored afterwards. A click
 * only calls the handler; the selection changes solely through setSelected.
 */
#include "Classes/UIModule/CalendarPage/AreaSelectItem.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The chosen button's caption in the accent: the scene's dark (slot 4)
// hardly showed on the button's grey.
constexpr int kMarkedCaption = 0;

// The sprite has no image, only a rectangle, so its colour comes from the setColor calls in
// applySkin. The zero anchor lines it up with the button's lower left corner.
Sprite* plainRectangle(const Size& size)
{
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, size.width, size.height));
    sprite->setAnchorPoint(Vec2::ZERO);
    return sprite;
}

}  // namespace

AreaSelectItem* AreaSelectItem::create()
{
    auto* item = new AreaSelectItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool AreaSelectItem::initItem(const Size& size, const std::string& key, int id, float ratio)
{
    m_englishName = LanguageDataBase::getTextByIndex("riliSelect" + std::to_string(id), LanguageDataBase::kEnglish);
    setContentSize(size);
    m_normalBackground = plainRectangle(size);
    addChild(m_normalBackground);
    m_selectedBackground = plainRectangle(size);
    m_selectedBackground->setVisible(false);
    addChild(m_selectedBackground);
    m_caption = LangLabelTTF::create(key, Quorvan::MainFontFile, 14 * Quorvan::UIScale);
    if (m_caption == nullptr)
        return false;
    m_caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The ratio places the caption's centre along the width, 0.5 being the middle; the casts drop
    // fractions of the size.
    m_caption->setPosition(float(int(size.width)) * ratio, float(int(size.height) / 2));
    addChild(m_caption);
    const float captionWidth = m_caption->getContentSize().width;
    // The extra 3 leaves a little air at the sides: a caption of 120 in a width of 100 is scaled
    // by 100 / 123 to about 97.6.
    if (captionWidth >= size.width)
        m_caption->setScaleX(size.width / (captionWidth + 3));
    m_itemId = id;
    applySkin();
    return true;
}

// Shrinks and shifts the caption to stay between `left` and the right edge, with a margin on both
// sides, replacing the scale set by initItem. With a UIScale of 1, a width of 100 and a left of
// 20, the room runs from 24 to 96: a caption of 90 is scaled by 0.8 and centred at 60, while one
// of 40 keeps its size and its centre is held between 44 and 76. With no room at all, nothing
// changes.
void AreaSelectItem::keepCaptionRightOf(float left)
{
    const float margin = 4 * Quorvan::UIScale;
    const float roomLeft = left + margin;
    const float roomRight = getContentSize().width - margin;
    const float room = roomRight - roomLeft;
    const float captionWidth = m_caption->getContentSize().width;
    if (room <= 0 || captionWidth <= 0)
        return;
    const float scaleX = std::min(1.0f, room / captionWidth);
    m_caption->setScaleX(scaleX);
    const float half = captionWidth * scaleX / 2;
    const float centre = std::max(roomLeft + half, std::min(roomRight - half, m_caption->getPositionX()));
    m_caption->setPositionX(float(int(centre)));
}

void AreaSelectItem::setSelected(bool selected)
{
    m_selected = selected;
    setLook(selected);
    m_caption->setColor(SkinDataBase::getCurColor(selected ? kMarkedCaption : 5));
}

void AreaSelectItem::setLook(bool on)
{
    m_normalBackground->setVisible(!on);
    m_selectedBackground->setVisible(on);
    m_caption->setOpacity(255);
    m_caption->setColor(SkinDataBase::getCurColor(on ? kMarkedCaption : 5));
}

bool AreaSelectItem::onHoverEnter(const Vec2& /*location*/)
{
    setLook(true);
    return true;
}

void AreaSelectItem::onHoverLeave(const Vec2& /*location*/)
{
    // A selected button keeps its look when the pointer leaves.
    if (!m_selected)
        setLook(false);
}

bool AreaSelectItem::claimResult(Touch* /*touch*/, Event* /*event*/, bool hit)
{
    return hit;
}

void AreaSelectItem::onTouchEnded(Touch* touch, Event* /*event*/)
{
    const Vec2 end = touch->getLocation();
    // A click must end inside the button with less than kClickSlack of sideways travel from the
    // press; vertical travel is not measured.
    if (!hitTest(int(end.x), int(end.y)) || std::fabs(end.x - getTouchDownPoint().x) >= kClickSlack)
        return;
    if (m_click)
        m_click(this);
}

void AreaSelectItem::applySkin()
{
    m_caption->setColor(SkinDataBase::getCurColor(m_selected ? kMarkedCaption : 5));
    m_normalBackground->setColor(SkinDataBase::getCurColor(8));
    m_selectedBackground->setColor(SkinDataBase::getCurColor(8));
    // Goes by m_selected, so a skin change also ends a look that came from hovering.
    setLook(m_selected);
}
