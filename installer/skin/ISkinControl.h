#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class CImageEx;
class SkinFont;
class SkinWindow;

// What every skinned control shares: the layout builder makes a control for
// an element, asks it for its window, hands it the element's attributes and
// child elements, and the dialog places it at its anchored rectangle.
class ISkinControl {
public:
    ISkinControl();
    virtual ~ISkinControl();
    ISkinControl(const ISkinControl&) = delete;
    ISkinControl& operator=(const ISkinControl&) = delete;

    // One attribute of the element. The base handles "text", "id", "show",
    // "enable", "pos", "trans" and the colours, and ignores everything while
    // the control has no window.
    virtual void setAttribute(const std::string& name, const std::string& value);
    // One child element of the control's element; the base reads none.
    virtual void parseChildElement(const tinyxml2::XMLElement* element);
    // Makes the control's window as a child of the parent; the base makes
    // none and answers true.
    virtual bool createControlWindow(SkinWindow* parent);

    // Copies the parent's background under the control's rectangle to the
    // target at (0, 0), when the control is transparent.
    void drawParentBackground(SkinWindow* window, cairo_t* target);

    SkinPos pos() const { return SkinPos{anchor, 0, x, y, width, height}; }

    // The dialog's background surface, given to transparent controls.
    cairo_surface_t* parentBackground = nullptr;
    CImageEx* scrollImage = nullptr;
    SkinFont* font = nullptr;
    SkinColor fontDefaultColor = 0x808080;
    SkinColor fontNormalColor = 0x000000;
    SkinColor fontSelColor = 0xFFFFFF;
    SkinColor fontDisColor = 0x808080;
    SkinColor fontReadOnlyColor = 0x000000;
    SkinColor bkColor = 0xFFFFFF;
    bool trans = false;
    // Owned by the control; null until createControlWindow made one.
    std::unique_ptr<SkinWindow> window;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int anchor = 0;
};
