#pragma once

#include "Classes/UIModule/GeneralModule/EventBaseNode.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scale9Sprite;
} // namespace engine
class PopuMenuItem;

// The application's context and drop-down menu: a column of equal rows, each
// with an optional icon, a caption of a language key, an optional check mark
// and separator line, and sub-menus that open beside their row while the
// pointer rests on it. A menu is built once, shown at a point kept inside the
// window and hidden by a click on an item, a press outside it or its owner;
// closing an item closes the whole chain of menus from the top. Main thread
// only.
class PopuMenu : public EventBaseNode, public SkinNode {
public:
    using HideCallback = std::function<void(PopuMenu* menu)>;

    // The fade that hides a menu.
    static constexpr int kFadeActionTag = 54268;

    // Rows of the item size (the menu's width and one row's height).
    // Autoreleased; null when it cannot be made.
    static PopuMenu* create(const engine::Size& itemSize);

    virtual bool initMenu(const engine::Size& itemSize);
    // Visible with input on, every sub-menu closed, no row highlighted.
    virtual void showMenu();
    // Input off, sub-menus closed; animated: faded out in 0.25 s.
    virtual void hideMenu(bool animated);
    // Hides the top menu of the chain (and with it every sub-menu).
    virtual void hideAll();
    // Hides the top-level menu shown last, with its sub-menus; false when no
    // menu shows (Esc closes a menu before anything else).
    static bool closeOpenMenu();
    virtual bool hitTestTouch(engine::Touch* touch);
    virtual const engine::Size& getItemSize() const { return m_itemSize; }
    // The highlighted row, -1 for none.
    virtual int getHoverIndex() const { return m_hoverIndex; }
    // The menu whose item opens this one; null for a top-level menu.
    virtual PopuMenu* getParentMenu() const { return m_parentMenu; }
    virtual void setParentMenu(PopuMenu* menu) { m_parentMenu = menu; }
    // Run at the end of every hideMenu.
    virtual const HideCallback& getHideCallback() const { return m_hideCallback; }
    virtual void setHideCallback(const HideCallback& callback) { m_hideCallback = callback; }

    // A row of the icon's sprite frame (none for an empty name) and the
    // key's caption.
    PopuMenuItem* addItem(const std::string& iconName, const std::string& key,
                          const std::function<void(PopuMenuItem*)>& callback, int tag);
    // A row that opens the sub-menu (nothing without one), which becomes a
    // child of this menu named after the key.
    PopuMenuItem* addSubMenu(const std::string& iconName, const std::string& key, PopuMenu* subMenu);
    // A separator along the bottom of the last row.
    void addLine();
    // The item of the key, the last one when several share it; null for
    // none.
    PopuMenuItem* findItem(const std::string& key) const;
    void setItemEnabled(const std::string& key, bool enabled);
    void setItemChecked(const std::string& key, bool checked);
    // The item's caption shows the text of a new key; the item keeps its
    // own.
    void setItemText(const std::string& key, const std::string& newKey);
    // A child node of the name (the sub-menus).
    engine::Node* getItemByName(const std::string& name) const;
    // Where the menu goes for the point (world space) so that it stays in
    // the main window: a top-level menu left of the point when it would pass
    // the right edge; a sub-menu on the other side of its parent.
    engine::Vec2 clampToWindow(const engine::Vec2& point) const;

    const std::vector<PopuMenuItem*>& getItems() const { return m_items; }
    engine::Scale9Sprite* getBackground() const { return m_background; }
    engine::Scale9Sprite* getHighlight() const { return m_highlight; }

    // The background follows the size.
    void setContentSize(const engine::Size& size) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onMouseMove(engine::EventMouse* event) override;
    bool onMouseMoveAt(float x, float y) override;
    void applySkin() override;

protected:
    PopuMenu() = default;
    ~PopuMenu() override;

    // Rows left out of the height by subclasses that hide items.
    void setHiddenRows(int rows) { m_hiddenRows = rows; }
    int getHiddenRows() const { return m_hiddenRows; }

private:
    PopuMenuItem* appendItem(PopuMenuItem* item, const std::string& iconName);
    void layoutItems();
    // The row under the node-space point, counted from the top; may lie
    // outside the list.
    int rowAt(const engine::Vec2& nodePoint) const;
    // Where a row's sub-menu opens, in this menu's space.
    engine::Vec2 subMenuPoint(int row) const;
    void activate(int row);

    engine::Size m_itemSize;
    int m_hoverIndex = -1;
    PopuMenu* m_parentMenu = nullptr;
    HideCallback m_hideCallback;
    engine::Scale9Sprite* m_background = nullptr;
    engine::Scale9Sprite* m_highlight = nullptr;
    std::vector<PopuMenuItem*> m_items;
    int m_hiddenRows = 0;

    // The shown top-level menus, the last shown at the back.
    static std::vector<PopuMenu*> s_openMenus;
    // Takes the menu off the shown ones; when none is left, the pointer's
    // last place is forgotten, so that the next menu's first move counts
    // even at that place.
    static void forgetOpenMenu(PopuMenu* menu);
};
