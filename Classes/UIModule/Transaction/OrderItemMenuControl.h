#pragma once

#include "engine/core/Size.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class PanelButton;
class ScrollViewItem;

// The action menu an order list shows as an extra row under the row the
// user picked: a row of colour buttons, each an icon and a language-key
// label, split by thin lines. The menu remembers the key of the record it
// was opened for, never a pointer into a store, so a rebuilt store list
// cannot leave it pointing at a freed record. Main thread only.
class OrderItemMenuControl {
public:
    using MenuCallback = std::function<void(engine::Node* button)>;

    // The tag of button i is i + 1; a button's icon is its child tag 2.
    static constexpr int kIconTag = 2;
    static constexpr int kLabelTag = 3;
    // The menu's bottom line (as the rows' separator).
    static constexpr int kBottomLineTag = 2002;
    // The label keys: the menu kind, then the button's index.
    static constexpr const char* kLabelKeyFormat = "Phone_Transaction_Menu_%d_%d";

    virtual ~OrderItemMenuControl();

    // When the menu sits on the row: the row's cells are shown again and the
    // menu goes.
    virtual void detachMenu(ScrollViewItem* row);
    // No menu row any more; the menu leaves the row that carries it.
    virtual void clearSelection();
    // Closes the menu from anywhere: no selected record, no menu, the list
    // shown again.
    virtual void refreshOwner() = 0;
    // Act only with exactly one entry per button (and a menu built).
    virtual void setItemNames(const std::vector<std::string>& names);
    virtual void setItemIcons(const std::vector<std::string>& icons);
    virtual int getMenuIndex() const { return m_menuIndex; }
    virtual void setMenuIndex(int index) { m_menuIndex = index; }
    virtual bool isMenuActive() const { return m_menuActive; }
    virtual void setMenuActive(bool active) { m_menuActive = active; }
    // Hides the row's cells and puts a new menu of item-count buttons over
    // it, each pressing into the callback.
    virtual void buildMenu(ScrollViewItem* row, const engine::Size& rowSize, const MenuCallback& callback);
    virtual void applyMenuSkin();
    virtual void setItemsEnabled(bool enabled);

    int getItemCount() const { return m_itemCount; }
    void setItemCount(int count) { m_itemCount = count; }
    int getMenuKind() const { return m_menuKind; }
    void setMenuKind(int kind) { m_menuKind = kind; }
    engine::Node* getMenuNode() const { return m_menuNode; }
    // The record the menu was opened for; empty when none.
    const std::string& getSelectedKey() const { return m_selectedKey; }
    void setSelectedKey(const std::string& key) { m_selectedKey = key; }
    // The buttons of the menu, left to right (empty without a menu).
    std::vector<PanelButton*> getMenuButtons() const;

protected:
    // A button callback that hands the pressed button on to the callback.
    static std::function<void(PanelButton*)> pressInto(const MenuCallback& callback);
    // The icon and the label of the button centred together.
    void centreIconAndLabel(PanelButton* button) const;
    // The menu node leaves its row, whose cells are shown again.
    void removeMenuNode();

    int m_menuIndex = -1;
    bool m_menuActive = false;
    int m_itemCount = 3;
    // Retained: the row that carries it may go first.
    engine::Node* m_menuNode = nullptr;
    std::vector<engine::Sprite*> m_separators;
    std::vector<std::string> m_icons;
    int m_menuKind = 2;
    int m_itemWidth = 0;
    int m_menuHeight = 0;
    std::string m_selectedKey;
};
