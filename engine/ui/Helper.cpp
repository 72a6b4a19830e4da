/*
 * Support code for the widgets: it refreshes the layout components of a node's children, fits cap
 * insets to a size, and cuts substrings by character rather than by byte. The refresh obeys one
 * process-wide flag.
 */
#include "engine/ui/Helper.h"

#include "engine/core/StringUtils.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutComponent.h"

namespace engine::ui::Helper {

namespace {

bool s_layoutSystemActive = true;

}  // namespace

void doLayout(Node* node)
{
    if (!s_layoutSystemActive)
        return;
    // A copy: a refresh resizes children, which may add or remove others.
    const Vector<Node*> children = node->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        Node* child = children.at(i);
        auto* component = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::COMPONENT_NAME));
        // A child detached by an earlier refresh in this loop is still in the copy but has no
        // parent, so it is skipped.
        if (component && child->getParent())
            component->refreshLayout();
    }
}

void setLayoutSystemActive(bool active) { s_layoutSystemActive = active; }

bool isLayoutSystemActive() { return s_layoutSystemActive; }

Rect restrictCapInsetRect(const Rect& capInsets, const Size& size)
{
    float x = capInsets.origin.x;
    float y = capInsets.origin.y;
    float width = capInsets.size.width;
    float height = capInsets.size.height;
    // Insets 40 wide on a size 30 wide become x 15 and width 1; an axis that fits passes through
    // unchanged.
    if (size.width < width) {
        x = size.width / 2;
        width = size.width > 0 ? 1 : 0;
    }
    if (size.height < height) {
        y = size.height / 2;
        height = size.height > 0 ? 1 : 0;
    }
    return Rect(x, y, width, height);
}

std::string getSubStringOfUTF8String(const std::string& text, size_t start, size_t length)
{
    std::u32string characters;
    // substr throws for a start past the end, so that is tested first; a start equal to the size
    // gives an empty text.
    if (!StringUtils::UTF8ToUTF32(text, characters) || start > characters.size())
        return "";
    std::string result;
    if (!StringUtils::UTF32ToUTF8(characters.substr(start, length), result))
        return "";
    return result;
}

}  // namespace engine::ui::Helper
