/*
 * Builds a horizontal list whose pages are clickable pictures, sized from the values that init
 * stores. init must have run before addPage, which reads the page width, the view's height and the
 * fallback callback. addPage puts together the page, its button and its picture, and only then
 * adds the page to the list. applySkin goes over the finished pages again to give them the current
 * colour.
 */
#include "Classes/UIModule/Setting/SettingSubScrollView.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kButtonInset = 80;
constexpr float kButtonHeight = 40;
constexpr int kButtonZOrder = 10;
constexpr int kIconZOrder = 1;

}  // namespace

SettingSubScrollView* SettingSubScrollView::create(const Size& viewSize, float pageWidth,
                                                   const ButtonCallback& callback)
{
    auto* view = new SettingSubScrollView();
    return autoreleasedIf(view, view->init(viewSize, pageWidth, callback));
}

bool SettingSubScrollView::init(const Size& viewSize, float pageWidth, const ButtonCallback& callback)
{
    if (!initWithViewSize(viewSize, unsigned(viewSize.height)))
        return false;
    m_pageWidth = pageWidth;
    m_callback = callback;
    setDirection(Direction::HORIZONTAL);
    setItemSize(Size(pageWidth, viewSize.height));
    return true;
}

ScrollViewItem* SettingSubScrollView::addPage(const std::string& image, const ButtonCallback& callback, int tag)
{
    const float s = Quorvan::UIScale;
    const float height = getViewSize().height;
    ScrollViewItem* page =
        ScrollViewItem::createWithColor(Size(m_pageWidth, height), SkinDataBase::getCurColor(6));
    if (page == nullptr)
        return nullptr;
    page->setColor(SkinDataBase::getCurColor(7));
    page->setOpacity(0);
    page->setAnchorPoint(Vec2(0.5f, 0.5f));
    page->setText(image);
    // The count is read before addItem, so this is the page's own index: 0 for the first page.
    page->setUserValue(int(getItems().size()));
    page->setItemType(kPageItemType);
    PanelButton* button = PanelButton::createColorFrame(SkinDataBase::getCurColor(2), SkinDataBase::getCurColor(2),
                                                        Size(m_pageWidth - kButtonInset * s, kButtonHeight * s));
    Sprite* icon = Sprite::createWithSpriteFrameName(image);
    if (button == nullptr || icon == nullptr)
        return nullptr;
    button->setImageOpacity(0);
    button->setHoverDisabled(true);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(m_pageWidth / 2, height / 2);
    button->setName(kButtonName);
    button->setTag(tag);
    // A callback given for this page wins; an empty one falls back to that of the list.
    button->clickCallback = callback ? callback : m_callback;
    page->addChild(button, kButtonZOrder);
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(0, height / 2);
    icon->setName(kIconName);
    // Scaled by width alone: a picture 1200 wide on a page of 600 is halved in both directions.
    // The test avoids dividing by a width of zero.
    if (icon->getContentSize().width > 0)
        icon->setScale(m_pageWidth / icon->getContentSize().width);
    page->addChild(icon, kIconZOrder);
    addItem(page);
    return page;
}

void SettingSubScrollView::applySkin()
{
    MyScrollView::applySkin();
    // The type picks out the pages made by addPage. Only the colour is set, so their opacity stays
    // as it was.
    for (ScrollViewItem* page : getItems())
        if (page->getItemType() == kPageItemType)
            page->setColor(SkinDataBase::getCurColor(7));
}
