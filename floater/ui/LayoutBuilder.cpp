/*
 * Turns layout XML into control trees. parse keeps the document, and each create walks it again,
 * so one layout can serve several managers. For a "Window" root, readWindow first fills the
 * manager's window description, then the first child that is a control becomes the tree. build
 * works recursively: it makes a control from the tag, gives it its manager, then its attributes,
 * then its children.
 */
#include "floater/ui/LayoutBuilder.h"

#include "floater/ui/ButtonUI.h"
#include "floater/ui/Container.h"
#include "floater/ui/KitAttributes.h"
#include "floater/ui/LabelUI.h"
#include "floater/ui/ListUI.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/SliderUI.h"

#include <cstdlib>
#include <cstring>

namespace floater::kit {

namespace {

// Tags that create passes over while it looks for the tree's root. An "Image" element is only
// passed over; readWindow takes nothing from it.
bool isWindowPart(const char* tag)
{
    return std::strcmp(tag, "Font") == 0 || std::strcmp(tag, "Default") == 0 || std::strcmp(tag, "Image") == 0;
}

// Null for an unknown tag is what makes build ask the factory. Known tags are tried first, so a
// factory cannot replace one of them. The caller owns the new control.
Control* makeKnown(const std::string& tag)
{
    if (tag == "Control")
        return new Control();
    if (tag == "Label" || tag == "Text")
        return new LabelUI();
    if (tag == "Button")
        return new ButtonUI();
    if (tag == "Container")
        return new Container(Container::Flow::Stack);
    if (tag == "VerticalLayout")
        return new Container(Container::Flow::Vertical);
    if (tag == "HorizontalLayout")
        return new Container(Container::Flow::Horizontal);
    if (tag == "List")
        return new ListUI();
    if (tag == "ListContainerElement")
        return new ListContainerElement();
    if (tag == "Slider")
        return new SliderUI();
    return nullptr;
}

// The value of name="..." inside an attribute list such as a "Default"
// element's value.
std::string listValue(const std::string& list, const std::string& name)
{
    // The equals sign and the quote belong to the search, so a name has to end where the match
    // ends. Looking for image in bkimage="a" image="b" first hits index 2, after a k, and goes on
    // to index 12, which follows a blank; the result is b.
    const std::string lead = name + "=\"";
    size_t start = list.find(lead);
    // A match must start the list or follow a blank.
    while (start != std::string::npos && start > 0 && list[start - 1] != ' ')
        start = list.find(lead, start + 1);
    if (start == std::string::npos)
        return {};
    const size_t from = start + lead.size();
    const size_t end = list.find('"', from);
    // A value without its closing quote runs to the end of the list.
    return list.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

bool LayoutBuilder::parse(const std::string& xml)
{
    m_doc.Clear();
    if (m_doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        // Emptied after a failure, so that isParsed stays false and create returns null instead of
        // building from part of a layout.
        m_doc.Clear();
        return false;
    }
    return isParsed();
}

Control* LayoutBuilder::create(PaintManager* manager, ControlFactory* factory) const
{
    const tinyxml2::XMLElement* root = m_doc.RootElement();
    if (!root || !manager)
        return nullptr;
    if (std::strcmp(root->Name(), "Window") != 0)
        return build(root, manager, factory);
    // Has to come before build: a list takes its scroll bar pictures from the manager's defaults,
    // which readWindow sets.
    readWindow(root, manager);
    // Only the first child that is no window part is built. If it cannot be made the result is
    // null; later siblings are not tried.
    for (const tinyxml2::XMLElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
        if (!isWindowPart(child->Name()))
            return build(child, manager, factory);
    return nullptr;
}

void LayoutBuilder::readWindow(const tinyxml2::XMLElement* window, PaintManager* manager) const
{
    const float factor = manager->getDpiFactor();
    WindowInfo& info = manager->windowInfo();
    // Start from an empty description, because create may run again for the same manager and the
    // fonts below are appended.
    info = WindowInfo{};
    for (const tinyxml2::XMLAttribute* a = window->FirstAttribute(); a; a = a->Next()) {
        const std::string name = a->Name();
        if (name == "size")
            info.size = parseKitSize(a->Value(), factor);
        else if (name == "mininfo")
            info.minInfo = parseKitSize(a->Value(), factor);
        else if (name == "maxinfo")
            info.maxInfo = parseKitSize(a->Value(), factor);
        else if (name == "caption")
            info.caption = parseKitRect(a->Value(), factor);
        else if (name == "sizebox")
            info.sizeBox = parseKitRect(a->Value(), factor);
        else if (name == "roundcorner")
            info.roundCorner = parseKitSize(a->Value(), factor);
    }
    // Fonts keep their document order in the list. A missing size reads as 0 and a missing flag as
    // false.
    for (const tinyxml2::XMLElement* e = window->FirstChildElement("Font"); e; e = e->NextSiblingElement("Font")) {
        KitFont font;
        font.face = e->Attribute("name") ? e->Attribute("name") : "";
        font.size = scaleKit(e->IntAttribute("size"), factor);
        font.bold = e->BoolAttribute("bold");
        font.isDefault = e->BoolAttribute("default");
        info.fonts.push_back(font);
    }
    for (const tinyxml2::XMLElement* e = window->FirstChildElement("Default"); e;
         e = e->NextSiblingElement("Default")) {
        const char* name = e->Attribute("name");
        const char* value = e->Attribute("value");
        if (!name || !value || std::strcmp(name, "VScrollBar") != 0)
            continue;
        // The element's value is itself an attribute list. The four names fill the pictures by
        // position, the last one being the track; a name that is not in the list gives an empty
        // string.
        manager->setDefaultScrollBarImages({listValue(value, "thumbnormalimage"), listValue(value, "thumbhotimage"),
                                            listValue(value, "thumbpushedimage"), listValue(value, "bknormalimage")});
    }
}

// Null when neither the kit nor the factory makes the tag; the element's children are then left
// out with it.
Control* LayoutBuilder::build(const tinyxml2::XMLElement* element, PaintManager* manager,
                              ControlFactory* factory) const
{
    const std::string tag = element->Name();
    Control* control = makeKnown(tag);
    if (!control && factory)
        control = factory->createControl(tag);
    if (!control)
        return nullptr;
    // The manager comes before the attributes: with vscrollbar="true" a list fetches its default
    // pictures from the manager while the attribute is being set.
    control->setManager(manager);
    const float factor = manager->getDpiFactor();
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        control->setAttribute(a->Name(), a->Value(), factor);
    auto* container = dynamic_cast<Container*>(control);
    if (!container)
        return control;
    // Each child is complete, with its own subtree, before it is added. One that the container
    // refuses has no owner and is deleted here. Child elements of a control that is no container
    // are ignored.
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        Control* item = build(child, manager, factory);
        if (item && !container->add(item))
            delete item;
    }
    return control;
}

}  // namespace floater::kit
