/*
 * Builds a row of action buttons over a list row, hiding the row's cells while the menu stands
 * there and showing them again when it goes. buildMenu replaces any earlier menu, and
 * removeMenuNode is the common way out for buildMenu, detachMenu and clearSelection. The buttons
 * are found again by tag under the menu node, while the separators are kept as plain pointers to
 * its children, so that list must be emptied whenever the menu goes. Names, icons and skin colours
 * can be changed on a standing menu.
 */
#include "Classes/UIModule/Transaction/OrderItemMenuControl.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/OrderScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr int kButtonSkinColour = 8;
// The buttons' images are see-through, so their icons and captions stand
// on the row's own colour: they take the panels' text colour, which reads
// on it (the main scene's colour would all but vanish there).
constexpr int kIconSkinColour = 5;
constexpr int kLineSkinColour = 11;
constexpr int kRowSkinColour = 7;
constexpr float kLabelFontSize = 14;
// The separators leave this much of the menu's height free, top and bottom
// together.
constexpr float kSeparatorInset = 28;
constexpr float kLineInset = 10;

std::string labelKey(int kind, int index)
{
    char key[64];
    std::snprintf(key, sizeof key, OrderItemMenuControl::kLabelKeyFormat, kind, index);
    return key;
}

}  // namespace

// Gives up only the reference taken in buildMenu; a row that still carries the menu keeps its own.
OrderItemMenuControl::~OrderItemMenuControl()
{
    if (m_menuNode != nullptr)
        m_menuNode->release();
}

// The callback is captured by value, so the buttons do not depend on the caller's copy; an empty
// one makes a press do nothing.
std::function<void(PanelButton*)> OrderItemMenuControl::pressInto(const MenuCallback& callback)
{
    return [callback](PanelButton* pressed) {
        if (callback)
            callback(pressed);
    };
}

// Looks for tags 1 to m_itemCount, so the result runs left to right whatever the child order. A
// button that could not be made is left out, which makes the list shorter than the item count.
std::vector<PanelButton*> OrderItemMenuControl::getMenuButtons() const
{
    std::vector<PanelButton*> buttons;
    if (m_menuNode == nullptr)
        return buttons;
    for (int i = 0; i < m_itemCount; ++i)
        if (auto* button = dynamic_cast<PanelButton*>(m_menuNode->getChildByTag(i + 1)))
            buttons.push_back(button);
    return buttons;
}

void OrderItemMenuControl::removeMenuNode()
{
    if (m_menuNode == nullptr)
        return;
    // The parent has to be read before the menu is taken off it, as it is the only way to the
    // cells that must show again. A menu whose row has already gone is just released.
    if (Node* row = m_menuNode->getParent()) {
        if (Node* cells = row->getChildByTag(OrderScrollView::kCellContainerTag))
            cells->setVisible(true);
        m_menuNode->removeFromParent();
    }
    m_menuNode->release();
    m_menuNode = nullptr;
}

void OrderItemMenuControl::detachMenu(ScrollViewItem* row)
{
    // A menu on another row stays, so a list can call this for a row without knowing which one
    // carries the menu.
    if (m_menuNode == nullptr || row == nullptr || m_menuNode->getParent() != row)
        return;
    removeMenuNode();
    m_separators.clear();
    setItemsEnabled(false);
}

// The index is reset even without a menu. The selected key and the active flag keep their values,
// and a menu that has no parent stays held until the next buildMenu or the destructor.
void OrderItemMenuControl::clearSelection()
{
    m_menuIndex = -1;
    if (m_menuNode != nullptr && m_menuNode->getParent() != nullptr) {
        m_separators.clear();
        removeMenuNode();
        setItemsEnabled(false);
    }
}

void OrderItemMenuControl::buildMenu(ScrollViewItem* row, const Size& rowSize, const MenuCallback& callback)
{
    // A count of zero or less must stop here, since the row's width is divided by it below.
    if (row == nullptr || m_itemCount <= 0)
        return;
    const float s = Quorvan::UIScale;
    m_menuHeight = int(rowSize.height);
    // The width is cut to a whole number: a row 1000 wide with 3 items gives buttons of 333,
    // centred at 166.5, 499.5 and 832.5, with separators at 333 and 666 and the last point left
    // over.
    m_itemWidth = int(rowSize.width / float(m_itemCount));
    if (Node* cells = row->getChildByTag(OrderScrollView::kCellContainerTag))
        cells->setVisible(false);
    // A menu on another row (or an earlier one on this row) goes first.
    if (m_menuNode != nullptr) {
        // The parent is compared before the removal, which detaches the menu. Removing it shows
        // its row's cells again, so on the same row they have to be hidden a second time or they
        // would show through the new menu.
        const bool sameRow = m_menuNode->getParent() == row;
        removeMenuNode();
        if (sameRow)
            if (Node* cells = row->getChildByTag(OrderScrollView::kCellContainerTag))
                cells->setVisible(false);
    }
    m_separators.clear();

    Sprite* menu = Sprite::create();
    menu->setAnchorPoint(Vec2(0, 0.5f));
    // This reference is the control's own and is matched by the release in removeMenuNode or the
    // destructor.
    menu->retain();
    m_menuNode = menu;
    const Color3B buttonColour = SkinDataBase::getCurColor(kButtonSkinColour);
    const Size buttonSize = Size(float(m_itemWidth), float(m_menuHeight));
    for (int i = 0; i < m_itemCount; ++i) {
        const Vec2 place(float(i) * float(m_itemWidth) + float(m_itemWidth) / 2, float(m_menuHeight) / 2);
        PanelButton* button = createColorButtonAt(i + 1, place, Vec2(0.5f, 0.5f), buttonSize, buttonColour,
                                                  buttonColour, menu, pressInto(callback));
        if (button == nullptr)
            continue;
        button->setImageOpacity(0);
        // The icons come from the last accepted setItemIcons and carry over to each new menu; a
        // button beyond the end of that list gets only its label.
        if (size_t(i) < m_icons.size()) {
            if (Sprite* icon = Sprite::createWithSpriteFrameName(m_icons[size_t(i)])) {
                icon->setColor(SkinDataBase::getCurColor(kIconSkinColour));
                button->addChild(icon, 10, kIconTag);
            }
        }
        createLangLabelAt(labelKey(m_menuKind, i), kLabelFontSize * s, SkinDataBase::getCurColor(kIconSkinColour),
                          Vec2::ZERO, Vec2(0.5f, 0.5f), kLabelTag, button, 10);
        // Needs the item width and menu height set above, and comes after both children are added
        // because it measures them.
        centreIconAndLabel(button);
    }
    // One line fewer than the buttons, each on the border between two neighbours.
    for (int i = 0; i + 1 < m_itemCount; ++i) {
        Sprite* line = Sprite::create();
        line->setTextureRect(Rect(0, 0, 1 * s, float(m_menuHeight) - kSeparatorInset * s));
        line->setAnchorPoint(Vec2(0.5f, 0.5f));
        line->setPosition(float((i + 1) * m_itemWidth), float(m_menuHeight) / 2);
        line->setColor(SkinDataBase::getCurColor(kLineSkinColour));
        menu->addChild(line);
        m_separators.push_back(line);
    }
    Sprite* bottom = Sprite::create();
    bottom->setTextureRect(Rect(0, 0, rowSize.width - 2 * kLineInset * s, 1 * s));
    bottom->setAnchorPoint(Vec2::ZERO);
    bottom->setPosition(kLineInset * s, 0);
    menu->addChild(bottom, 0, kBottomLineTag);
    menu->setContentSize(rowSize);
    menu->setPosition(0, rowSize.height / 2);
    setItemsEnabled(true);
    row->addChild(menu);
    // Comes after the row has taken the menu, because the skin also colours the row found through
    // the menu's parent; the bottom line gets its colour only here.
    applyMenuSkin();
}

// A missing icon or label counts as width 0, so a lone label stands in the middle. With an item
// width of 300, an icon of 20 and a label of 80, the label's position is 160 and the icon's 100,
// which leaves a gap of 10, half the icon's width, between them.
void OrderItemMenuControl::centreIconAndLabel(PanelButton* button) const
{
    Node* label = button->getChildByTag(kLabelTag);
    Node* icon = button->getChildByTag(kIconTag);
    const float iconWidth = icon != nullptr ? icon->getContentSize().width : 0;
    const float labelWidth = label != nullptr ? label->getContentSize().width : 0;
    const float middle = float(m_itemWidth) / 2;
    const float y = float(m_menuHeight) / 2;
    if (label != nullptr)
        label->setPosition(middle + iconWidth / 2, y);
    if (icon != nullptr)
        icon->setPosition(middle - labelWidth / 2 - iconWidth / 2, y);
}

// The names go to the standing buttons and are not remembered, so they must be set again after
// each buildMenu.
void OrderItemMenuControl::setItemNames(const std::vector<std::string>& names)
{
    const std::vector<PanelButton*> buttons = getMenuButtons();
    if (int(names.size()) != m_itemCount || int(buttons.size()) != m_itemCount)
        return;
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setName(names[i]);
}

void OrderItemMenuControl::setItemIcons(const std::vector<std::string>& icons)
{
    const std::vector<PanelButton*> buttons = getMenuButtons();
    if (int(icons.size()) != m_itemCount || int(buttons.size()) != m_itemCount)
        return;
    // Remembered only once the counts match, so a refused list does not reach the next menu
    // either.
    m_icons = icons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* icon = dynamic_cast<Sprite*>(buttons[i]->getChildByTag(kIconTag));
        if (icon != nullptr) {
            icon->setSpriteFrame(icons[i]);
        } else if ((icon = Sprite::createWithSpriteFrameName(icons[i])) != nullptr) {
            icon->setColor(SkinDataBase::getCurColor(kIconSkinColour));
            buttons[i]->addChild(icon, 10, kIconTag);
        }
        // A new icon can differ in width, which shifts both the icon and the label.
        centreIconAndLabel(buttons[i]);
    }
}

void OrderItemMenuControl::applyMenuSkin()
{
    if (m_menuNode == nullptr)
        return;
    const Color3B& iconColour = SkinDataBase::getCurColor(kIconSkinColour);
    for (PanelButton* button : getMenuButtons()) {
        if (Node* label = button->getChildByTag(kLabelTag))
            label->setColor(iconColour);
        if (Node* icon = button->getChildByTag(kIconTag))
            icon->setColor(iconColour);
    }
    const Color3B& lineColour = SkinDataBase::getCurColor(kLineSkinColour);
    for (Sprite* line : m_separators)
        line->setColor(lineColour);
    if (Node* bottom = m_menuNode->getChildByTag(kBottomLineTag))
        bottom->setColor(lineColour);
    // The row and its highlight are recoloured only while the menu sits on a ScrollViewItem.
    if (auto* row = dynamic_cast<ScrollViewItem*>(m_menuNode->getParent())) {
        row->setColor(SkinDataBase::getCurColor(kRowSkinColour));
        if (Sprite* highlight = row->getHighlightNode())
            highlight->setColor(SkinDataBase::getCurColor(kButtonSkinColour));
    }
}

// Without a menu there are no buttons to find, so the call does nothing.
void OrderItemMenuControl::setItemsEnabled(bool enabled)
{
    for (PanelButton* button : getMenuButtons())
        button->setEventsEnabled(enabled);
}
