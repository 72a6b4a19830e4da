/*
 * Fills a rich text from mark-up events by combining a shared table of tag handlers with a
 * per-visitor stack of partial styles. A start tag looks up its handler, which turns attributes
 * into keys and possibly an element; for font tags the keys become one stack entry, which the
 * matching end tag removes. An entry holds just what its own tag set, so the getters search the
 * whole stack and fall back to defaults when no entry answers. Text events read the getters and
 * append text elements, so events must arrive in document order with properly nested tags.
 */
#include "engine/ui/MyXMLVisitor.h"

#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementNewLine.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"

#include <unordered_map>

namespace engine::ui {

namespace {

// What the table keeps per tag. The flag decides both the push in startElement and the pop in
// endElement, so it must hold the same value at both ends of an open tag or the stack loses its
// balance.
struct TagBehavior {
    bool isFontElement = false;
    MyXMLVisitor::VisitEnterHandler handleVisitEnter;
};

// Shared by every rich text; filled when a visitor is made.
std::unordered_map<std::string, TagBehavior>& tagTable()
{
    // Built on the first call, so tags can be registered even while other static objects are still
    // being initialised.
    static std::unordered_map<std::string, TagBehavior> table;
    return table;
}

// Used when no entry on the stack sets a size; it is also the base from which an outermost small
// or big tag scales.
const float kDefaultFontSize = 12;
const char* const kDefaultFace = "fonts/Marker Felt.ttf";
// The styles that a visitor starts with.
const size_t kInitialStyles = 20;

// Guards the at() lookups in attributesFromKeys, since at() throws on a missing key.
bool has(const ValueMap& map, const std::string& key) { return map.find(key) != map.end(); }

// An attribute of a tag and the key its value goes under.
struct AttributeKey {
    const char* attribute;
    // A reference, not a copy: the string it names must outlive the styleKeys call that reads it.
    const std::string& key;
};

// The keys of a tag: the text style unless empty, and each attribute that is
// present under its key.
std::pair<ValueMap, RichElement*> styleKeys(const ValueMap& attributes, const std::string& style,
                                            std::initializer_list<AttributeKey> copied)
{
    ValueMap keys;
    if (!style.empty())
        keys[RichText::KEY_TEXT_STYLE] = Value(style);
    // Attributes outside the list are dropped and absent ones leave no key, which later lets the
    // value of an enclosing tag show through.
    for (const AttributeKey& entry : copied) {
        auto it = attributes.find(entry.attribute);
        if (it != attributes.end())
            keys[entry.key] = it->second;
    }
    // The null element tells startElement that the tag only changes style and adds nothing to the
    // rich text.
    return {keys, nullptr};
}

std::pair<ValueMap, RichElement*> setKey(const std::string& key, const Value& value)
{
    ValueMap keys;
    keys[key] = value;
    return {keys, nullptr};
}

// Gives an image element without any keys. A missing or empty src, or a failed create, yields a
// null element, and the tag then adds nothing.
std::pair<ValueMap, RichElement*> imageTag(const ValueMap& attributes)
{
    auto src = attributes.find("src");
    if (src == attributes.end() || src->second.asString().empty())
        return {ValueMap(), nullptr};
    RichElementImage* image = RichElementImage::create(0, Color3B::WHITE, 255, src->second.asString());
    if (!image)
        return {ValueMap(), nullptr};
    // A negative height or width is ignored, so the element keeps the size it has by itself; zero
    // is passed on.
    auto height = attributes.find("height");
    if (height != attributes.end() && height->second.asInt() >= 0)
        image->setHeight(height->second.asInt());
    auto width = attributes.find("width");
    if (width != attributes.end() && width->second.asInt() >= 0)
        image->setWidth(width->second.asInt());
    return {ValueMap(), image};
}

}  // namespace

// The stack starts with blank entries that set nothing, so the getters pass over them to the
// defaults. Because the built-in tags are entered again here, a custom handler under a built-in
// name lasts only until the next visitor is constructed.
MyXMLVisitor::MyXMLVisitor(RichText* richText) : m_richText(richText), m_fontElements(kInitialStyles)
{
    setTagDescription("font", true, [](const ValueMap& attributes) {
        return styleKeys(attributes, "",
                         {{"size", RichText::KEY_FONT_SIZE},
                          {"color", RichText::KEY_FONT_COLOR_STRING},
                          {"face", RichText::KEY_FONT_FACE}});
    });
    setTagDescription("b", true, [](const ValueMap&) { return setKey(RichText::KEY_TEXT_BOLD, Value(true)); });
    setTagDescription("i", true, [](const ValueMap&) { return setKey(RichText::KEY_TEXT_ITALIC, Value(true)); });
    setTagDescription("del", true, [](const ValueMap&) {
        return setKey(RichText::KEY_TEXT_LINE, Value(RichText::VALUE_TEXT_LINE_DEL));
    });
    setTagDescription("u", true, [](const ValueMap&) {
        return setKey(RichText::KEY_TEXT_LINE, Value(RichText::VALUE_TEXT_LINE_UNDER));
    });
    setTagDescription("small", true, [](const ValueMap&) { return setKey(RichText::KEY_FONT_SMALL, Value(true)); });
    setTagDescription("big", true, [](const ValueMap&) { return setKey(RichText::KEY_FONT_BIG, Value(true)); });
    // Not a font element: it pushes no style, so its end tag pops none.
    setTagDescription("img", false, imageTag);
    setTagDescription("a", true, [](const ValueMap& attributes) {
        return styleKeys(attributes, "", {{"href", RichText::KEY_URL}});
    });
    setTagDescription("br", false, [](const ValueMap&) {
        return std::pair<ValueMap, RichElement*>(ValueMap(),
                                                 RichElementNewLine::create(0, Color3B::WHITE, 255));
    });
    setTagDescription("outline", true, [](const ValueMap& attributes) {
        return styleKeys(attributes, RichText::VALUE_TEXT_STYLE_OUTLINE,
                         {{"color", RichText::KEY_TEXT_OUTLINE_COLOR}, {"size", RichText::KEY_TEXT_OUTLINE_SIZE}});
    });
    setTagDescription("shadow", true, [](const ValueMap& attributes) {
        return styleKeys(attributes, RichText::VALUE_TEXT_STYLE_SHADOW,
                         {{"color", RichText::KEY_TEXT_SHADOW_COLOR},
                          {"offsetWidth", RichText::KEY_TEXT_SHADOW_OFFSET_WIDTH},
                          {"offsetHeight", RichText::KEY_TEXT_SHADOW_OFFSET_HEIGHT},
                          {"blurRadius", RichText::KEY_TEXT_SHADOW_BLUR_RADIUS}});
    });
    setTagDescription("glow", true, [](const ValueMap& attributes) {
        return styleKeys(attributes, RichText::VALUE_TEXT_STYLE_GLOW, {{"color", RichText::KEY_TEXT_GLOW_COLOR}});
    });
}

void MyXMLVisitor::setTagDescription(const std::string& tag, bool isFontElement, const VisitEnterHandler& handler)
{
    // Inserts or overwrites, so the last registration of a name wins. The handler must be
    // callable, as startElement invokes it without a check.
    tagTable()[tag] = TagBehavior{isFontElement, handler};
}

// Builds one stack entry from a tag's keys. It runs before the entry is pushed, so getFontSize()
// here still answers for the enclosing tags. Fields without a key keep the values that mean "not
// set".
MyXMLVisitor::Attributes MyXMLVisitor::attributesFromKeys(const ValueMap& keys) const
{
    Attributes style;
    if (has(keys, RichText::KEY_FONT_SIZE))
        style.fontSize = keys.at(RichText::KEY_FONT_SIZE).asFloat();
    // Relative to the enclosing size: at 12 this gives 9.6, and a second small inside it 7.68. Big
    // multiplies by 1.25, so big inside small returns to about 12. If one tag sets several of
    // these keys, big overrides small, and small overrides an explicit size.
    if (has(keys, RichText::KEY_FONT_SMALL))
        style.fontSize = getFontSize() * 0.8f;
    if (has(keys, RichText::KEY_FONT_BIG))
        style.fontSize = getFontSize() * 1.25f;
    if (has(keys, RichText::KEY_FONT_COLOR_STRING)) {
        style.color = RichText::color3BWithString(keys.at(RichText::KEY_FONT_COLOR_STRING).asString());
        // A separate flag is needed because no colour value is set aside to mean "not set".
        style.hasColor = true;
    }
    if (has(keys, RichText::KEY_FONT_FACE))
        style.face = keys.at(RichText::KEY_FONT_FACE).asString();
    if (has(keys, RichText::KEY_TEXT_BOLD))
        style.bold = true;
    if (has(keys, RichText::KEY_TEXT_ITALIC))
        style.italics = true;
    if (has(keys, RichText::KEY_TEXT_LINE)) {
        const std::string line = keys.at(RichText::KEY_TEXT_LINE).asString();
        if (line == RichText::VALUE_TEXT_LINE_DEL)
            style.line = LINE_DEL;
        else if (line == RichText::VALUE_TEXT_LINE_UNDER)
            style.line = LINE_UNDER;
    }
    // A link takes its look from the rich text's anchor settings. This comes after the font keys,
    // so the anchor colour replaces a colour string given by the same tag.
    if (has(keys, RichText::KEY_URL)) {
        style.url = keys.at(RichText::KEY_URL).asString();
        style.color = m_richText->getAnchorFontColor3B();
        style.hasColor = true;
        if (m_richText->isAnchorTextBoldEnabled())
            style.bold = true;
        if (m_richText->isAnchorTextItalicEnabled())
            style.italics = true;
        if (m_richText->isAnchorTextUnderlineEnabled())
            style.line = LINE_UNDER;
        // An entry holds a single line value, so strikethrough replaces underline when both anchor
        // settings are on.
        if (m_richText->isAnchorTextDelEnabled())
            style.line = LINE_DEL;
        // An entry also holds a single effect, so the first enabled setting wins: outline, then
        // shadow, then glow.
        if (m_richText->isAnchorTextOutlineEnabled()) {
            style.effect = EFFECT_OUTLINE;
            style.outlineColor = m_richText->getAnchorTextOutlineColor3B();
            style.outlineSize = m_richText->getAnchorTextOutlineSize();
        } else if (m_richText->isAnchorTextShadowEnabled()) {
            style.effect = EFFECT_SHADOW;
            style.shadowColor = m_richText->getAnchorTextShadowColor3B();
            style.shadowOffset = m_richText->getAnchorTextShadowOffset();
            style.shadowBlurRadius = m_richText->getAnchorTextShadowBlurRadius();
        } else if (m_richText->isAnchorTextGlowEnabled()) {
            style.effect = EFFECT_GLOW;
            style.glowColor = m_richText->getAnchorTextGlowColor3B();
        }
    }
    // Comes after the link block so that an effect named by the tag itself replaces the one from
    // the anchor settings.
    if (has(keys, RichText::KEY_TEXT_STYLE)) {
        const std::string effect = keys.at(RichText::KEY_TEXT_STYLE).asString();
        if (effect == RichText::VALUE_TEXT_STYLE_OUTLINE) {
            style.effect = EFFECT_OUTLINE;
            if (has(keys, RichText::KEY_TEXT_OUTLINE_COLOR))
                style.outlineColor = RichText::color3BWithString(keys.at(RichText::KEY_TEXT_OUTLINE_COLOR).asString());
            if (has(keys, RichText::KEY_TEXT_OUTLINE_SIZE))
                style.outlineSize = keys.at(RichText::KEY_TEXT_OUTLINE_SIZE).asInt();
        } else if (effect == RichText::VALUE_TEXT_STYLE_SHADOW) {
            style.effect = EFFECT_SHADOW;
            if (has(keys, RichText::KEY_TEXT_SHADOW_COLOR))
                style.shadowColor = RichText::color3BWithString(keys.at(RichText::KEY_TEXT_SHADOW_COLOR).asString());
            // The offset is taken only when both parts are present; with just one of them the
            // default offset stays.
            if (has(keys, RichText::KEY_TEXT_SHADOW_OFFSET_WIDTH) && has(keys, RichText::KEY_TEXT_SHADOW_OFFSET_HEIGHT))
                style.shadowOffset = Size(keys.at(RichText::KEY_TEXT_SHADOW_OFFSET_WIDTH).asFloat(),
                                          keys.at(RichText::KEY_TEXT_SHADOW_OFFSET_HEIGHT).asFloat());
            if (has(keys, RichText::KEY_TEXT_SHADOW_BLUR_RADIUS))
                style.shadowBlurRadius = keys.at(RichText::KEY_TEXT_SHADOW_BLUR_RADIUS).asInt();
        } else if (effect == RichText::VALUE_TEXT_STYLE_GLOW) {
            style.effect = EFFECT_GLOW;
            if (has(keys, RichText::KEY_TEXT_GLOW_COLOR))
                style.glowColor = RichText::color3BWithString(keys.at(RichText::KEY_TEXT_GLOW_COLOR).asString());
        }
    }
    return style;
}

void MyXMLVisitor::startElement(void* /*ctx*/, const char* name, const char** atts)
{
    // Unregistered tags are skipped, but the text inside them still reaches textHandler and is
    // shown in the surrounding style.
    auto found = tagTable().find(name);
    if (found == tagTable().end())
        return;
    // The handler may be replaced by a visitor made inside it.
    const TagBehavior behavior = found->second;

    ValueMap attributes;
    // The array alternates names and values and ends with a null name; a null array counts as no
    // attributes.
    for (const char** pair = atts; pair && pair[0]; pair += 2) {
        if (pair[1])
            attributes[pair[0]] = Value(pair[1]);
    }
    auto [keys, element] = behavior.handleVisitEnter(attributes);
    // Pushed even when the handler gave no keys, because endElement pops for this tag regardless.
    // Pushing before the element is coloured below also lets a font tag's own style apply to an
    // element it creates.
    if (behavior.isFontElement)
        m_fontElements.push_back(attributesFromKeys(keys));
    if (!element)
        return;
    // The type check must precede the cast, since setUrl is called through the image class. An
    // image inside a link thus takes on the link's URL.
    if (element->equalType(RichElement::Type::IMAGE)) {
        auto* image = static_cast<RichElementImage*>(element);
        image->setColor(getColor());
        image->setUrl(getURL());
    } else if (element->equalType(RichElement::Type::NEWLINE)) {
        element->setColor(getColor());
    }
    m_richText->pushBackElement(element);
}

void MyXMLVisitor::endElement(void* /*ctx*/, const char* name)
{
    // Removes the top entry without checking which tag pushed it, so it relies on end tags
    // arriving in reverse order of their start tags.
    auto found = tagTable().find(name);
    if (found != tagTable().end() && found->second.isFontElement && !m_fontElements.empty())
        m_fontElements.pop_back();
}

void MyXMLVisitor::textHandler(void* /*ctx*/, const char* s, size_t len)
{
    // The length bounds the text, so no terminating null is expected. Each call appends an element
    // of its own.
    const std::string text(s, len);
    const std::string url = getURL();
    uint32_t flags = 0;
    if (getItalics())
        flags |= RichElementText::ITALICS_FLAG;
    if (getBold())
        flags |= RichElementText::BOLD_FLAG;
    if (hasLine(LINE_UNDER))
        flags |= RichElementText::UNDERLINE_FLAG;
    if (hasLine(LINE_DEL))
        flags |= RichElementText::STRIKETHROUGH_FLAG;
    if (!url.empty())
        flags |= RichElementText::URL_FLAG;

    // Gathers the effects from possibly different stack entries, so a shadow tag inside an outline
    // tag gives text with both. Effects not found keep their defaults, such as an outline size of
    // -1, and their flag stays clear.
    Attributes effects;
    if (const Attributes* outline = getEffect(EFFECT_OUTLINE)) {
        flags |= RichElementText::OUTLINE_FLAG;
        effects.outlineColor = outline->outlineColor;
        effects.outlineSize = outline->outlineSize;
    }
    if (const Attributes* shadow = getEffect(EFFECT_SHADOW)) {
        flags |= RichElementText::SHADOW_FLAG;
        effects.shadowColor = shadow->shadowColor;
        effects.shadowOffset = shadow->shadowOffset;
        effects.shadowBlurRadius = shadow->shadowBlurRadius;
    }
    if (const Attributes* glow = getEffect(EFFECT_GLOW)) {
        flags |= RichElementText::GLOW_FLAG;
        effects.glowColor = glow->glowColor;
    }
    RichElementText* element = RichElementText::create(
        0, getColor(), 255, text, getFace(), getFontSize(), flags, url, effects.outlineColor, effects.outlineSize,
        effects.shadowColor, effects.shadowOffset, effects.shadowBlurRadius, effects.glowColor);
    if (element)
        m_richText->pushBackElement(element);
}

// Searches from the innermost entry outwards, as the getters for size, face and URL also do: a
// font tag that sets only a size keeps the colour of the tag around it.
Color3B MyXMLVisitor::getColor() const
{
    for (auto it = m_fontElements.rbegin(); it != m_fontElements.rend(); ++it) {
        if (it->hasColor)
            return it->color;
    }
    return Color3B::WHITE;
}

float MyXMLVisitor::getFontSize() const
{
    for (auto it = m_fontElements.rbegin(); it != m_fontElements.rend(); ++it) {
        // -1 marks an entry that sets no size.
        if (it->fontSize != -1)
            return it->fontSize;
    }
    return kDefaultFontSize;
}

std::string MyXMLVisitor::getFace() const
{
    for (auto it = m_fontElements.rbegin(); it != m_fontElements.rend(); ++it) {
        if (!it->face.empty())
            return it->face;
    }
    return kDefaultFace;
}

std::string MyXMLVisitor::getURL() const
{
    for (auto it = m_fontElements.rbegin(); it != m_fontElements.rend(); ++it) {
        if (!it->url.empty())
            return it->url;
    }
    return "";
}

// One bold entry anywhere is enough, so the search order does not matter and an inner tag cannot
// switch bold off. Italics work alike.
bool MyXMLVisitor::getBold() const
{
    for (const Attributes& style : m_fontElements) {
        if (style.bold)
            return true;
    }
    return false;
}

bool MyXMLVisitor::getItalics() const
{
    for (const Attributes& style : m_fontElements) {
        if (style.italics)
            return true;
    }
    return false;
}

// Looks for one kind of line through the whole stack instead of taking the innermost, so nested u
// and del tags give text both lines.
bool MyXMLVisitor::hasLine(int line) const
{
    for (const Attributes& style : m_fontElements) {
        if (style.line == line)
            return true;
    }
    return false;
}

// The pointer leads into the stack's own storage, so it holds only until the next push or pop.
const MyXMLVisitor::Attributes* MyXMLVisitor::getEffect(int effect) const
{
    for (auto it = m_fontElements.rbegin(); it != m_fontElements.rend(); ++it) {
        if (it->effect == effect)
            return &*it;
    }
    return nullptr;
}

}  // namespace engine::ui
