/*
 * Builds and runs a pop-up menu whose rows are items in a vector, drawn by child nodes of the
 * menu. Adding a row appends its item and lays all rows out again from the top. Mouse moves pick a
 * row, highlight it and open its sub-menu; a press that ends on a row runs the item's callback and
 * then hides the whole chain by way of the parent pointers. Shown top-level menus stand in a
 * static list that closeOpenMenu works through from the back, and all menus share one last pointer
 * position.
 */
#include "Classes/UIModule/PopuPanel/PopuMenu.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/Hide.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kFadeSeconds = 0.25f;
// Slightly longer than the fade, so the menu turns invisible only after its children have faded
// out.
constexpr float kHideDelay = 0.26f;
constexpr uint8_t kBackgroundOpacity = 240;
constexpr uint8_t kDisabledCaption = 70;
constexpr int kSubMenuZ = 1;

// The last pointer position that any menu took: a move to the same point is
// no move.
struct HoverPoint {
    // Tells "no position yet" from a real position that happens to equal the default point.
    bool seen = false;
    Vec2 point;
};
HoverPoint s_lastHover;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

uint8_t captionOpacity(const PopuMenuItem* item)
{
    return item->isEnabled() ? 255 : kDisabledCaption;
}

}  // namespace

PopuMenu* PopuMenu::create(const Size& itemSize)
{
    auto* menu = new PopuMenu();
    return autoreleasedIf(menu, menu->initMenu(itemSize));
}

std::vector<PopuMenu*> PopuMenu::s_openMenus;

void PopuMenu::forgetOpenMenu(PopuMenu* menu)
{
    // Erasing a menu that is not listed changes nothing, so sub-menus and menus hidden twice can
    // come through here too.
    s_openMenus.erase(std::remove(s_openMenus.begin(), s_openMenus.end(), menu), s_openMenus.end());
    if (s_openMenus.empty())
        s_lastHover = {};
}

PopuMenu::~PopuMenu()
{
    // Off the static list before the memory goes, or closeOpenMenu would reach a deleted menu. The
    // items belong to the menu and are deleted with it.
    forgetOpenMenu(this);
    for (PopuMenuItem* item : m_items)
        delete item;
}

bool PopuMenu::initMenu(const Size& itemSize)
{
    if (!Node::init())
        return false;
    m_itemSize = itemSize;
    m_background = Scale9Sprite::createWithSpriteFrameName("popuMenuBg.png");
    m_highlight = Scale9Sprite::createWithSpriteFrameName("popuMenuBg.png");
    if (!m_background || !m_highlight)
        return false;
    m_background->setAnchorPoint(Vec2::ZERO);
    addChild(m_background);
    m_highlight->setContentSize(Size(itemSize.width, itemSize.height - 8 * Quorvan::UIScale));
    m_highlight->setAnchorPoint(Vec2(0, 0.5f));
    m_highlight->setVisible(false);
    m_background->addChild(m_highlight);
    // Set once the background exists, so that the override below sizes it as well.
    setContentSize(itemSize);
    setAnchorPoint(Vec2::ZERO);
    applySkin();
    return true;
}

void PopuMenu::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    // Null until initMenu has made it; a size set before that reaches only the node.
    if (m_background)
        m_background->setContentSize(size);
}

// Takes ownership of the item: it is deleted when its caption cannot be made, and otherwise kept
// until the destructor. Each stored item thus has a caption, which the layout and state methods
// use unchecked. A missing icon frame only leaves the row without an icon.
PopuMenuItem* PopuMenu::appendItem(PopuMenuItem* item, const std::string& iconName)
{
    LangLabelTTF* caption = LangLabelTTF::create(item->getKey(), Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (!caption) {
        delete item;
        return nullptr;
    }
    caption->setAnchorPoint(Vec2(0, 0.5f));
    caption->setColor(skin()[5]);
    addChild(caption);
    item->setCaption(caption);
    if (!iconName.empty()) {
        if (Sprite* icon = Sprite::createWithSpriteFrameName(iconName)) {
            icon->setColor(skin()[5]);
            addChild(icon);
            item->setIcon(icon);
        }
    }
    m_items.push_back(item);
    return item;
}

PopuMenuItem* PopuMenu::addItem(const std::string& iconName, const std::string& key,
                                const std::function<void(PopuMenuItem*)>& callback, int tag)
{
    PopuMenuItem* item = appendItem(new PopuMenuItem(PopuMenuItem::kPlain, key, tag, callback), iconName);
    layoutItems();
    return item;
}

PopuMenuItem* PopuMenu::addSubMenu(const std::string& iconName, const std::string& key, PopuMenu* subMenu)
{
    if (!subMenu)
        return nullptr;
    PopuMenuItem* item = appendItem(new PopuMenuItem(PopuMenuItem::kSubMenu, key, 0, nullptr), iconName);
    if (!item)
        return nullptr;
    item->setSubMenu(subMenu);
    // The parent pointer keeps the sub-menu out of the list of open menus and lets hideAll climb
    // to the top.
    subMenu->setParentMenu(this);
    if (Sprite* arrow = Sprite::createWithSpriteFrameName("show.png")) {
        arrow->setRotation(90);
        arrow->setColor(skin()[5]);
        addChild(arrow);
        item->setArrow(arrow);
    }
    // Hidden directly and not by hideMenu, so its hide callback does not run while the menu is
    // being built.
    subMenu->setVisible(false);
    addChild(subMenu, kSubMenuZ, key);
    layoutItems();
    return item;
}

void PopuMenu::addLine()
{
    if (m_items.empty()) {
        APPLOG(applog::LOG_LEVEL_WARN, "menu item number is 0");
        return;
    }
    const float scale = Quorvan::UIScale;
    PopuMenuItem* last = m_items.back();
    LangLabelTTF* caption = last->getCaption();
    Sprite* line = Sprite::create();
    line->setTextureRect(Rect(0, 0, m_itemSize.width, 1 * scale));
    line->setAnchorPoint(Vec2(0, 0.5f));
    line->setColor(skin()[7]);
    // In the caption's space: the caption starts at x 36, so -36 is the menu's left edge. With a
    // row 30 high and a caption 18 high, y is -(30 - 18) / 2 = -6, the bottom of the row.
    line->setPosition(-36 * scale, -(m_itemSize.height - caption->getContentSize().height) / 2);
    caption->addChild(line, 0, "line");
    last->setLine(line);
}

void PopuMenu::layoutItems()
{
    if (m_items.empty())
        return;
    const float scale = Quorvan::UIScale;
    const float rowHeight = m_itemSize.height;
    setContentSize(Size(m_itemSize.width, float(int(m_items.size()) - m_hiddenRows) * rowHeight));
    const float height = getContentSize().height;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // The centre of the row, with y counted up from the bottom: three rows of 30 give a height
        // of 90 and centres at 75, 45 and 15.
        const float y = height - (float(i) + 0.5f) * rowHeight;
        PopuMenuItem* item = m_items[i];
        item->getCaption()->setPosition(36 * scale, y);
        if (item->getArrow())
            item->getArrow()->setPosition(m_itemSize.width - 20 * scale, y);
        if (item->getIcon())
            item->getIcon()->setPosition(18 * scale, y);
    }
}

PopuMenuItem* PopuMenu::findItem(const std::string& key) const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if ((*it)->getKey() == key)
            return *it;
    }
    return nullptr;
}

void PopuMenu::setItemEnabled(const std::string& key, bool enabled)
{
    PopuMenuItem* item = findItem(key);
    if (!item || item->isEnabled() == enabled)
        return;
    item->setEnabled(enabled);
    item->getCaption()->setOpacity(captionOpacity(item));
}

void PopuMenu::setItemChecked(const std::string& key, bool checked)
{
    PopuMenuItem* item = findItem(key);
    if (!item || item->isTicked() == checked)
        return;
    item->setTicked(checked);
    if (!checked) {
        if (item->getCheckMark())
            item->getCheckMark()->setVisible(false);
        return;
    }
    // Made at the first tick and then kept, so later changes only switch its visibility.
    if (!item->getCheckMark()) {
        LangLabelTTF* caption = item->getCaption();
        Sprite* mark = Sprite::createWithSpriteFrameName("btn_check.png");
        if (!mark)
            return;
        // The caption starts at x 36, so -18 puts the mark at x 18, the place of the icon.
        mark->setPosition(-18 * Quorvan::UIScale, caption->getContentSize().height / 2);
        mark->setColor(item->isWhiteCheckMark() ? Color3B::WHITE : skin()[3]);
        caption->addChild(mark);
        item->setCheckMark(mark);
    }
    item->getCheckMark()->setVisible(true);
}

void PopuMenu::setItemText(const std::string& key, const std::string& newKey)
{
    if (PopuMenuItem* item = findItem(key))
        item->getCaption()->setLangKey(newKey, true);
}

Node* PopuMenu::getItemByName(const std::string& name) const
{
    return getChildByName(name);
}

Vec2 PopuMenu::clampToWindow(const Vec2& point) const
{
    const float scale = Quorvan::UIScale;
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    const Size& size = getContentSize();
    Vec2 place = point;
    if (point.x + size.width > window.width) {
        // With a window 1000 wide and a menu of 150, point 900 would end at 1050, so the menu goes
        // to 750. A sub-menu whose parent spans 758 to 908 moves on by -150 + 16 to 616 and ends
        // at 766, overlapping the parent's left edge by 8.
        place.x = point.x - size.width;
        // A sub-menu goes to the other side of its parent.
        if (m_parentMenu)
            place.x += -m_parentMenu->getContentSize().width + 16 * scale;
        if (place.x <= 0)
            place.x = 5 * scale;
    }
    if (point.y + size.height > window.height) {
        place.y = point.y - size.height;
        // A menu too tall for the space below the point as well starts just above the window's
        // bottom edge.
        if (place.y <= 0)
            place.y = 5 * scale;
    }
    return place;
}

void PopuMenu::showMenu()
{
    // A hide still in progress would otherwise finish on the reopened menu: the children would
    // fade to 0 and the delayed Hide would make it invisible.
    stopActionByTag(kFadeActionTag);
    for (Node* child : getChildren()) {
        child->stopActionByTag(kFadeActionTag);
        child->setOpacity(255);
    }
    for (PopuMenuItem* item : m_items) {
        if (item->getSubMenu())
            item->getSubMenu()->hideMenu(false);
        // The loop above made all children opaque, so disabled captions have to be dimmed again
        // after it.
        item->getCaption()->setOpacity(captionOpacity(item));
    }
    m_highlight->setVisible(false);
    m_hoverIndex = -1;
    setVisible(true);
    setEventsEnabled(true);
    m_background->setOpacity(kBackgroundOpacity);
    if (m_parentMenu == nullptr) {
        // Erased first, so that a menu shown twice moves to the back and is listed once.
        s_openMenus.erase(std::remove(s_openMenus.begin(), s_openMenus.end(), this), s_openMenus.end());
        s_openMenus.push_back(this);
    }
}

void PopuMenu::hideMenu(bool animated)
{
    for (PopuMenuItem* item : m_items) {
        // Sub-menus go first, so their hide callbacks run before this menu's own.
        if (item->getSubMenu())
            item->getSubMenu()->hideMenu(true);
    }
    // Input stops at once, even while the menu is still fading.
    setEventsEnabled(false);
    forgetOpenMenu(this);
    if (animated) {
        for (Node* child : getChildren()) {
            Action* fade = FadeTo::create(kFadeSeconds, 0);
            fade->setTag(kFadeActionTag);
            child->runAction(fade);
        }
        Action* hide = Sequence::create(DelayTime::create(kHideDelay), Hide::create());
        hide->setTag(kFadeActionTag);
        runAction(hide);
    } else {
        setVisible(false);
    }
    // Runs as soon as the hide begins: an animated menu is still visible at this point.
    if (m_hideCallback)
        m_hideCallback(this);
}

void PopuMenu::hideAll()
{
    if (m_parentMenu)
        m_parentMenu->hideAll();
    else
        hideMenu(false);
}

bool PopuMenu::closeOpenMenu()
{
    // A menu hidden behind the list's back (its node made invisible) is
    // forgotten, not closed.
    while (!s_openMenus.empty()) {
        PopuMenu* menu = s_openMenus.back();
        if (menu->isVisible()) {
            menu->hideMenu(false);
            return true;
        }
        // Shortens the list on each pass, which ends the loop; the hide callback does not run for
        // such a menu.
        forgetOpenMenu(menu);
    }
    return false;
}

bool PopuMenu::hitTestTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    return hitTest(int(location.x), int(location.y));
}

int PopuMenu::rowAt(const Vec2& nodePoint) const
{
    // With three rows of 30, y 75 gives 0.5 and so row 0, while y 95 gives -0.17 and so row -1. A
    // plain cast would round that towards zero and choose row 0.
    return int(std::floor((getContentSize().height - nodePoint.y) / m_itemSize.height));
}

Vec2 PopuMenu::subMenuPoint(int row) const
{
    // Slightly inside the right edge, at the bottom of the row: row 0 of three rows of 30 gives y
    // 90 - 30 = 60.
    return Vec2(m_itemSize.width - 8 * Quorvan::UIScale, getContentSize().height - float(row + 1) * m_itemSize.height);
}

bool PopuMenu::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!hitTestTouch(touch))
        hideMenu(true);
    return true;
}

void PopuMenu::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void PopuMenu::onTouchEnded(Touch* touch, Event* /*event*/)
{
    // A press that slid off the menu chooses nothing.
    if (!hitTestTouch(touch))
        return;
    activate(rowAt(convertToNodeSpace(touch->getLocation())));
}

void PopuMenu::activate(int row)
{
    // rowAt does not limit its result, so the range is checked here.
    if (row < 0 || row >= int(m_items.size()))
        return;
    PopuMenuItem* item = m_items[size_t(row)];
    if (!item->isEnabled())
        return;
    // Choosing such a row only opens its sub-menu; the chain stays open and no callback runs.
    if (item->getSubMenu()) {
        item->showSubMenuAt(subMenuPoint(row));
        return;
    }
    // The callback may rebuild or release the menu.
    retain();
    if (item->getCallback())
        item->getCallback()(item);
    // Comes after the item's callback, so the hide callbacks run once the choice has been handled.
    hideAll();
    release();
}

void PopuMenu::onMouseMove(EventMouse* event)
{
    if (!isMouseListening() || !isVisible() || !isAncestorsVisible())
        return;
    // The result is not used: a shown top-level menu stops the event even when the pointer is off
    // it.
    onMouseMoveAt(event->getCursorX(), event->getCursorY());
    // Nothing under a shown menu sees the pointer.
    if (!m_parentMenu)
        event->stopPropagation();
}

bool PopuMenu::onMouseMoveAt(float x, float y)
{
    // Off the menu, the highlight and the open sub-menu stay as they are, so the pointer can move
    // across into the sub-menu.
    if (!hitTest(int(x), int(y)))
        return false;
    const Vec2 point(x, y);
    // Shared by all menus: where a sub-menu overlaps its parent, the one asked first takes the
    // point and the other keeps its row.
    if (s_lastHover.seen && s_lastHover.point == point)
        return true;
    s_lastHover = {true, point};
    const int row = rowAt(convertToNodeSpace(point));
    if (row < 0 || row >= int(m_items.size()) || row == m_hoverIndex)
        return true;
    // The index is -1 until the first row is taken. The old row's sub-menu closes before the new
    // row's opens.
    if (m_hoverIndex >= 0 && m_hoverIndex < int(m_items.size())) {
        if (PopuMenu* open = m_items[size_t(m_hoverIndex)]->getSubMenu())
            open->hideMenu(false);
    }
    PopuMenuItem* item = m_items[size_t(row)];
    if (item->isEnabled()) {
        m_highlight->setPosition(0, getContentSize().height - (float(row) + 0.5f) * m_itemSize.height);
        m_highlight->setVisible(true);
        if (item->getSubMenu())
            item->showSubMenuAt(subMenuPoint(row));
    } else {
        m_highlight->setVisible(false);
    }
    // Moves for a disabled row too, so that returning to the row before it counts as a change and
    // opens its sub-menu again.
    m_hoverIndex = row;
    return true;
}

void PopuMenu::applySkin()
{
    // Both sprites are used unchecked, so initMenu calls this only after making them; later calls
    // also recolour the items.
    m_background->setColor(skin()[7]);
    m_highlight->setColor(skin()[8]);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        (*it)->applySkin();
}
