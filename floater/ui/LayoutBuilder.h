#pragma once

#include <tinyxml2.h>

#include <string>

namespace floater::kit {

class Control;
class PaintManager;

// Makes the controls of the tags that the kit does not know.
class ControlFactory {
public:
    virtual ~ControlFactory() = default;
    // A new control for the tag, or null to leave the element out.
    virtual Control* createControl(const std::string& tag) = 0;
};

// Reads an XML layout once and makes control trees from it as often as
// asked. The root is either a "Window" element, whose attributes and
// "Font" and "Default" elements describe the window and whose first
// control element is the tree, or a control element itself.
class LayoutBuilder {
public:
    // False when the text is no XML or has no root element.
    bool parse(const std::string& xml);
    bool isParsed() const { return m_doc.RootElement() != nullptr; }

    // A new tree for the manager, every length times its DPI factor; the
    // "Window" element also sets the manager's window description. Null when
    // nothing is parsed or the tree's root cannot be made. The caller owns
    // the tree.
    Control* create(PaintManager* manager, ControlFactory* factory = nullptr) const;

private:
    void readWindow(const tinyxml2::XMLElement* window, PaintManager* manager) const;
    Control* build(const tinyxml2::XMLElement* element, PaintManager* manager, ControlFactory* factory) const;

    tinyxml2::XMLDocument m_doc;
};

}  // namespace floater::kit
