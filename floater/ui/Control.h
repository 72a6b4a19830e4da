#pragma once

#include "floater/ui/KitTypes.h"

#include <cstdint>
#include <string>

namespace floater::kit {

class Container;
class PaintManager;

// The base of the kit's controls: a named box of a layout with its colours,
// picture and text. The kit places it (setPos) within its parent and hands
// it pointer and timer events (doEvent). Main thread only.
class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // The layout tag of the control's kind ("Control", "Label", ...).
    virtual std::string getClass() const { return "Control"; }
    // One attribute of a layout element; lengths are multiplied by the factor.
    virtual void setAttribute(const std::string& name, const std::string& value, float factor);

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::wstring& getText() const { return m_text; }
    void setText(const std::wstring& text) { m_text = text; }
    uint32_t getTextColor() const { return m_textColor; }
    void setTextColor(uint32_t color) { m_textColor = color; }
    unsigned getTextStyle() const { return m_textStyle; }
    void setTextStyle(unsigned style) { m_textStyle = style; }
    int getFont() const { return m_font; }
    uint32_t getBkColor() const { return m_bkColor; }
    void setBkColor(uint32_t color) { m_bkColor = color; }
    const KitImage& getBkImage() const { return m_bkImage; }
    void setBkImage(const std::string& image) { m_bkImage = KitImage{image, {}, 0, false}; }
    const std::wstring& getUserData() const { return m_userData; }
    void setUserData(const std::wstring& data) { m_userData = data; }
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isMouseEnabled() const { return m_mouseEnabled; }
    // A fixed length of 0 leaves the length to the parent's layout.
    int getFixedWidth() const { return m_fixedWidth; }
    int getFixedHeight() const { return m_fixedHeight; }
    void setFixedWidth(int width) { m_fixedWidth = width; }
    // In pixels at DPI factor 1: the kit multiplies it by the window's factor.
    void setFixedHeight(int height);
    const KitRect& getPadding() const { return m_padding; }
    // Placed at a position of its own within the parent instead of in its flow.
    bool isFloat() const { return m_float; }
    const KitRect& getFloatPos() const { return m_floatPos; }

    Container* getParent() const { return m_parent; }
    void setParent(Container* parent) { m_parent = parent; }
    PaintManager* getManager() const { return m_manager; }
    virtual void setManager(PaintManager* manager) { m_manager = manager; }

    const KitRect& getPos() const { return m_pos; }
    // Places the control (and what it holds) in the rectangle.
    virtual void setPos(const KitRect& pos) { m_pos = pos; }
    // This control when it has the name, else the first held one that has it.
    virtual Control* findControl(const std::string& name);
    // The innermost visible control at the point.
    virtual Control* findControlAt(KitPoint point);

    // Pointer and timer events: the base reports a timer as "timer" and
    // hands the rest to the parent.
    virtual void doEvent(const KitEvent& event);

protected:
    std::string m_name;
    std::wstring m_text;
    uint32_t m_textColor = 0xFF000000;
    unsigned m_textStyle = kTextVCenter | kTextSingleLine;
    int m_font = -1;
    uint32_t m_bkColor = 0;
    KitImage m_bkImage;
    std::wstring m_userData;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    KitRect m_padding;
    bool m_float = false;
    KitRect m_floatPos;
    KitRect m_pos;
    Container* m_parent = nullptr;
    PaintManager* m_manager = nullptr;
};

}  // namespace floater::kit
