#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
class Vec2;
} // namespace engine
class LangLabelTTF;
class PopuMenu;

// One row of a popup menu: a caption of a language key, optionally an icon,
// a check mark, a separator line under it and a sub-menu that opens beside
// it. Not a node: its parts are children of the menu, which owns the item.
// Main thread only.
class PopuMenuItem {
public:
    using Callback = std::function<void(PopuMenuItem* item)>;

    enum Type { kPlain = 0, kSubMenu = 1 };

    PopuMenuItem(int type, const std::string& key, int tag, const Callback& callback);
    virtual ~PopuMenuItem() = default;
    PopuMenuItem(const PopuMenuItem&) = delete;
    PopuMenuItem& operator=(const PopuMenuItem&) = delete;

    virtual int getType() const { return m_type; }
    virtual PopuMenu* getSubMenu() const { return m_subMenu; }
    virtual void setSubMenu(PopuMenu* subMenu) { m_subMenu = subMenu; }
    virtual LangLabelTTF* getCaption() const { return m_caption; }
    virtual void setCaption(LangLabelTTF* caption) { m_caption = caption; }
    virtual engine::Sprite* getIcon() const { return m_icon; }
    virtual void setIcon(engine::Sprite* icon) { m_icon = icon; }
    virtual engine::Node* getLine() const { return m_line; }
    virtual void setLine(engine::Node* line) { m_line = line; }
    virtual engine::Sprite* getCheckMark() const { return m_checkMark; }
    virtual void setCheckMark(engine::Sprite* mark) { m_checkMark = mark; }
    virtual int getTag() const { return m_tag; }
    virtual void setTag(int tag) { m_tag = tag; }
    virtual bool isEnabled() const { return m_enabled; }
    virtual bool isTicked() const { return m_ticked; }
    // Off: the check mark takes skin colour 3 instead of white.
    virtual bool isWhiteCheckMark() const { return m_whiteCheckMark; }
    // The key the item is found by; its caption's key may change.
    virtual const std::string& getKey() const { return m_key; }
    // Places the sub-menu at the point of its parent menu, kept inside the
    // window, and shows it.
    virtual void showSubMenuAt(const engine::Vec2& point);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setTicked(bool ticked) { m_ticked = ticked; }
    void setWhiteCheckMark(bool white) { m_whiteCheckMark = white; }
    // The arrow that marks an item with a sub-menu.
    engine::Sprite* getArrow() const { return m_arrow; }
    void setArrow(engine::Sprite* arrow) { m_arrow = arrow; }
    const Callback& getCallback() const { return m_callback; }

    // Caption opaque in skin colour 5, check mark white or colour 3, line
    // colour 7, icon and arrow colour 5.
    void applySkin();

private:
    int m_type;
    PopuMenu* m_subMenu = nullptr;
    LangLabelTTF* m_caption = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Node* m_line = nullptr;
    engine::Sprite* m_checkMark = nullptr;
    engine::Sprite* m_arrow = nullptr;
    int m_tag;
    bool m_enabled = true;
    bool m_ticked = false;
    bool m_whiteCheckMark = true;
    std::string m_key;
    Callback m_callback;
};
