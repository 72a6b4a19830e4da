/*
 * Turns the attributes of a layout element into control state: text, id, visibility and enabling
 * go straight to the window, while position, transparency and colours stay in fields. The window
 * therefore has to exist before the first attribute arrives, or that attribute is lost. A
 * transparent control gets its see-through look by copying the piece of the parent's background
 * surface that lies under it.
 */
#include "installer/skin/ISkinControl.h"

#include "installer/skin/CSkinResourceManager.h"
#include "installer/skin/SkinWindow.h"

#include <cstdlib>

ISkinControl::ISkinControl() : font(CSkinResourceManager::getInstance().defaultFont()) {}

ISkinControl::~ISkinControl() { CSkinResourceManager::getInstance().releaseImage(scrollImage); }

void ISkinControl::setAttribute(const std::string& name, const std::string& value)
{
    if (!window)
        return;
    if (name == "text") {
        window->setText(value);
    } else if (name == "id") {
        window->setId(std::atoi(value.c_str()));
    } else if (name == "show") {
        // Only the exact text "true" shows the window; "True" or "1" hides it.
        window->setVisible(value == "true");
    } else if (name == "enable") {
        window->setEnabled(value == "true");
    } else if (name == "pos") {
        // This fills the fields only; the window itself is not moved here.
        const SkinPos read = readSkinPos(value);
        anchor = read.anchor;
        x = read.x;
        y = read.y;
        width = read.width;
        height = read.height;
    } else if (name == "trans") {
        trans = value == "true";
    } else if (name == "fontdefaultcolor") {
        fontDefaultColor = readSkinColor(value);
    } else if (name == "fontnormalcolor") {
        fontNormalColor = readSkinColor(value);
    } else if (name == "fontselcolor") {
        fontSelColor = readSkinColor(value);
    } else if (name == "fontdiscolor") {
        fontDisColor = readSkinColor(value);
    } else if (name == "fontreadonlycolor") {
        fontReadOnlyColor = readSkinColor(value);
    } else if (name == "bkcolor") {
        bkColor = readSkinColor(value);
    }
}

void ISkinControl::parseChildElement(const tinyxml2::XMLElement*) {}

bool ISkinControl::createControlWindow(SkinWindow*) { return true; }

void ISkinControl::drawParentBackground(SkinWindow* control, cairo_t* target)
{
    if (control == nullptr || !trans || parentBackground == nullptr || target == nullptr)
        return;
    const SkinRect rect = control->rect();
    cairo_save(target);
    cairo_rectangle(target, 0, 0, width, height);
    cairo_clip(target);
    // SOURCE replaces the target's pixels, alpha included, instead of blending over what is there.
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    // A control at (30, 40) puts the surface at (-30, -40), so the background's pixel (30, 40)
    // lands on the control's origin.
    cairo_set_source_surface(target, parentBackground, -rect.left, -rect.top);
    cairo_paint(target);
    cairo_restore(target);
}
