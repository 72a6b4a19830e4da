#pragma once

#include "engine/core/Color3B.h"
#include "engine/core/SAXDelegator.h"
#include "engine/core/Size.h"
#include "engine/core/Value.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {

class RichElement;
class RichText;

// Turns the events of a rich text's mark-up into its elements: tags push
// styles (font, bold, links and the rest) on a stack, texts become text
// elements in the style on top, images and line breaks become elements of
// their own.
class MyXMLVisitor : public SAXDelegator {
public:
    // A tag's attributes give the keys it sets and, for some tags, an element.
    using VisitEnterHandler = std::function<std::pair<ValueMap, RichElement*>(const ValueMap& tagAttrValueMap)>;

    // Registers the built-in tags (again) and fills the given rich text.
    explicit MyXMLVisitor(RichText* richText);

    // Enters a tag into the table shared by all rich texts; isFontElement:
    // the tag pushes a style until it ends.
    static void setTagDescription(const std::string& tag, bool isFontElement, const VisitEnterHandler& handler);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, size_t len) override;

private:
    enum Line { LINE_NONE = 0, LINE_UNDER = 1, LINE_DEL = 2 };
    enum Effect { EFFECT_NONE = 0, EFFECT_OUTLINE = 1, EFFECT_SHADOW = 2, EFFECT_GLOW = 3 };

    struct Attributes {
        std::string face;
        std::string url;
        float fontSize = -1;
        Color3B color;
        bool hasColor = false;
        bool bold = false;
        bool italics = false;
        int line = LINE_NONE;
        int effect = EFFECT_NONE;
        Color3B outlineColor;
        int outlineSize = -1;
        Color3B shadowColor;
        Size shadowOffset;
        int shadowBlurRadius = 0;
        Color3B glowColor;
    };

    Attributes attributesFromKeys(const ValueMap& keys) const;
    Color3B getColor() const;
    float getFontSize() const;
    std::string getFace() const;
    std::string getURL() const;
    bool getBold() const;
    bool getItalics() const;
    bool hasLine(int line) const;
    // The top-most style with the effect, or null.
    const Attributes* getEffect(int effect) const;

    RichText* m_richText;
    std::vector<Attributes> m_fontElements;
};

}  // namespace engine::ui
