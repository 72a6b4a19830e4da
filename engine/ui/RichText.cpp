/*
 * Turns a list of text, image and line break elements into rows of labels and sprites, and opens
 * links when they are tapped. Elements come from direct calls or from XML, which is parsed with
 * the defaults map supplying the font. Adding one only marks the layout dirty; formatText later
 * rebuilds everything, wrapping the rows when the size is fixed, and formatRenderers positions the
 * result. Links are recorded while the rows are built, and the touch methods refer to them by
 * index, so each rebuild also drops the pressed link.
 */
#include "engine/ui/RichText.h"

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/SAXParser.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Touch.h"
#include "engine/director/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/MyXMLVisitor.h"
#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementText.h"

#include <algorithm>
#include <charconv>

namespace engine::ui {

// Keys and values for the defaults map. setDefaults takes only the keys listed in kDefaultKeys and
// ignores others, such as KEY_TEXT_BOLD.
const std::string RichText::KEY_VERTICAL_SPACE("KEY_VERTICAL_SPACE");
const std::string RichText::KEY_WRAP_MODE("KEY_WRAP_MODE");
const std::string RichText::KEY_FONT_COLOR_STRING("KEY_FONT_COLOR_STRING");
const std::string RichText::KEY_FONT_SIZE("KEY_FONT_SIZE");
const std::string RichText::KEY_FONT_SMALL("KEY_FONT_SMALL");
const std::string RichText::KEY_FONT_BIG("KEY_FONT_BIG");
const std::string RichText::KEY_FONT_FACE("KEY_FONT_FACE");
const std::string RichText::KEY_TEXT_BOLD("KEY_TEXT_BOLD");
const std::string RichText::KEY_TEXT_ITALIC("KEY_TEXT_ITALIC");
const std::string RichText::KEY_TEXT_LINE("KEY_TEXT_LINE");
const std::string RichText::VALUE_TEXT_LINE_NONE("VALUE_TEXT_LINE_NONE");
const std::string RichText::VALUE_TEXT_LINE_DEL("VALUE_TEXT_LINE_DEL");
const std::string RichText::VALUE_TEXT_LINE_UNDER("VALUE_TEXT_LINE_UNDER");
const std::string RichText::KEY_TEXT_STYLE("KEY_TEXT_STYLE");
const std::string RichText::VALUE_TEXT_STYLE_NONE("VALUE_TEXT_STYLE_NONE");
const std::string RichText::VALUE_TEXT_STYLE_OUTLINE("VALUE_TEXT_STYLE_OUTLINE");
const std::string RichText::VALUE_TEXT_STYLE_SHADOW("VALUE_TEXT_STYLE_SHADOW");
const std::string RichText::VALUE_TEXT_STYLE_GLOW("VALUE_TEXT_STYLE_GLOW");
const std::string RichText::KEY_TEXT_OUTLINE_COLOR("KEY_TEXT_OUTLINE_COLOR");
const std::string RichText::KEY_TEXT_OUTLINE_SIZE("KEY_TEXT_OUTLINE_SIZE");
const std::string RichText::KEY_TEXT_SHADOW_COLOR("KEY_TEXT_SHADOW_COLOR");
const std::string RichText::KEY_TEXT_SHADOW_OFFSET_WIDTH("KEY_TEXT_SHADOW_OFFSET_WIDTH");
const std::string RichText::KEY_TEXT_SHADOW_OFFSET_HEIGHT("KEY_TEXT_SHADOW_OFFSET_HEIGHT");
const std::string RichText::KEY_TEXT_SHADOW_BLUR_RADIUS("KEY_TEXT_SHADOW_BLUR_RADIUS");
const std::string RichText::KEY_TEXT_GLOW_COLOR("KEY_TEXT_GLOW_COLOR");
const std::string RichText::KEY_URL("KEY_URL");
// The ANCHOR keys back the getters for the look of links.
const std::string RichText::KEY_ANCHOR_FONT_COLOR_STRING("KEY_ANCHOR_FONT_COLOR_STRING");
const std::string RichText::KEY_ANCHOR_TEXT_BOLD("KEY_ANCHOR_TEXT_BOLD");
const std::string RichText::KEY_ANCHOR_TEXT_ITALIC("KEY_ANCHOR_TEXT_ITALIC");
const std::string RichText::KEY_ANCHOR_TEXT_LINE("KEY_ANCHOR_TEXT_LINE");
const std::string RichText::KEY_ANCHOR_TEXT_STYLE("KEY_ANCHOR_TEXT_STYLE");
const std::string RichText::KEY_ANCHOR_TEXT_OUTLINE_COLOR("KEY_ANCHOR_TEXT_OUTLINE_COLOR");
const std::string RichText::KEY_ANCHOR_TEXT_OUTLINE_SIZE("KEY_ANCHOR_TEXT_OUTLINE_SIZE");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_COLOR("KEY_ANCHOR_TEXT_SHADOW_COLOR");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH("KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT("KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT");
const std::string RichText::KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS("KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS");
const std::string RichText::KEY_ANCHOR_TEXT_GLOW_COLOR("KEY_ANCHOR_TEXT_GLOW_COLOR");

namespace {

// A press that travels farther than this (GL units) opens no link.
const float kLinkMoveLimit = 100;

// The type a default is stored as, whatever type the caller's value had.
enum class KeyType { FLOAT, INT, TEXT, BOOL };

// The defaults that setDefaults takes, in the order it takes them.
const std::pair<const std::string*, KeyType> kDefaultKeys[] = {
    {&RichText::KEY_VERTICAL_SPACE, KeyType::FLOAT},
    {&RichText::KEY_WRAP_MODE, KeyType::INT},
    {&RichText::KEY_FONT_COLOR_STRING, KeyType::TEXT},
    {&RichText::KEY_FONT_SIZE, KeyType::FLOAT},
    {&RichText::KEY_FONT_FACE, KeyType::TEXT},
    {&RichText::KEY_ANCHOR_FONT_COLOR_STRING, KeyType::TEXT},
    {&RichText::KEY_ANCHOR_TEXT_BOLD, KeyType::BOOL},
    {&RichText::KEY_ANCHOR_TEXT_ITALIC, KeyType::BOOL},
    {&RichText::KEY_ANCHOR_TEXT_LINE, KeyType::TEXT},
    {&RichText::KEY_ANCHOR_TEXT_STYLE, KeyType::TEXT},
    {&RichText::KEY_ANCHOR_TEXT_OUTLINE_COLOR, KeyType::TEXT},
    {&RichText::KEY_ANCHOR_TEXT_OUTLINE_SIZE, KeyType::INT},
    {&RichText::KEY_ANCHOR_TEXT_SHADOW_COLOR, KeyType::TEXT},
    {&RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH, KeyType::FLOAT},
    {&RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT, KeyType::FLOAT},
    {&RichText::KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS, KeyType::INT},
    {&RichText::KEY_ANCHOR_TEXT_GLOW_COLOR, KeyType::TEXT},
};

Value converted(const Value& value, KeyType type)
{
    switch (type) {
    case KeyType::FLOAT:
        return Value(value.asFloat());
    case KeyType::INT:
        return Value(value.asInt());
    case KeyType::TEXT:
        return Value(value.asString());
    case KeyType::BOOL:
        return Value(value.asBool());
    }
    // Reached only by a number outside the enum; the value then passes through unconverted.
    return value;
}

// The hexadecimal value of the digits, or -1 when one is not a digit.
int hexValue(const std::string& text, size_t start, size_t count)
{
    // The caller must keep start + count within the text. The digits "1f" give 1 * 16 + 15 = 31.
    int value = 0;
    for (size_t i = start; i < start + count; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The range check must come before the cast, which keeps only 16 bits: U+10020 would turn into
// U+0020, a plain space.
bool isSpace(char32_t c) { return c <= 0xFFFF && StringUtils::isUnicodeSpace(char16_t(c)); }

std::string toUtf8(const std::u32string& text)
{
    std::string result;
    StringUtils::UTF32ToUTF8(text, result);
    return result;
}

// The shortest decimal form of the number ("12", "12.5").
std::string shortestNumber(float number)
{
    // to_chars ignores the locale, so the decimal sign stays a point, and it writes no terminator,
    // so the string is built from the end pointer. A float's shortest form fits well within 32
    // characters.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), number);
    return std::string(buffer, result.ptr);
}

Label* makeLabel(const std::string& text, const RichElementText& element)
{
    return Label::create(text, element.getFontName(), element.getFontSize(), Size::ZERO, TextHAlignment::LEFT,
                         TextVAlignment::TOP);
}

Color4B opaque(const Color3B& color) { return Color4B(color.r, color.g, color.b, 255); }

// The element's looks on its label; the link is recorded apart.
void applyLooks(Label* label, const RichElementText& element)
{
    // The flags are tested one by one, so styles add up.
    const uint32_t flags = element.getFlags();
    if (flags & RichElementText::ITALICS_FLAG)
        label->enableItalics();
    if (flags & RichElementText::BOLD_FLAG)
        label->enableBold();
    if (flags & RichElementText::UNDERLINE_FLAG)
        label->enableUnderline();
    if (flags & RichElementText::STRIKETHROUGH_FLAG)
        label->enableStrikethrough();
}

void applyEffects(Label* label, const RichElementText& element)
{
    // Each effect takes its settings from the element only when its flag is set, so unused
    // settings have no influence.
    const uint32_t flags = element.getFlags();
    if (flags & RichElementText::OUTLINE_FLAG)
        label->enableOutline(opaque(element.getOutlineColor()), element.getOutlineSize());
    if (flags & RichElementText::SHADOW_FLAG)
        label->enableShadow(opaque(element.getShadowColor()), element.getShadowOffset(),
                            element.getShadowBlurRadius());
    if (flags & RichElementText::GLOW_FLAG)
        label->enableGlow(opaque(element.getGlowColor()));
}

bool isLink(const RichElementText& element)
{
    // A flag without an address, or an address without the flag, makes no link.
    return (element.getFlags() & RichElementText::URL_FLAG) && !element.getUrl().empty();
}

// A sprite of the picture file, else of the sprite frame of that name.
Sprite* makeSprite(const std::string& filePath)
{
    if (Sprite* sprite = Sprite::create(filePath))
        return sprite;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(filePath))
        return Sprite::createWithSpriteFrame(frame);
    return nullptr;
}

// Sizes the sprite to the given width and height (-1: its own).
void sizeSprite(Sprite* sprite, int width, int height)
{
    if (width == -1 && height == -1)
        return;
    const Size natural = sprite->getContentSize();
    // A width or height left at -1 keeps the natural one, so the proportions may change. The
    // checks against 0 avoid a division by zero.
    if (width != -1 && natural.width > 0)
        sprite->setScaleX(width / natural.width);
    if (height != -1 && natural.height > 0)
        sprite->setScaleY(height / natural.height);
    // The row layout measures content sizes, so the scale is moved into the content size and then
    // reset. A 100 by 50 picture with width 200 gets scale 2, then size 200 by 50 at scale 1.
    sprite->setContentSize(Size(natural.width * sprite->getScaleX(), natural.height * sprite->getScaleY()));
    sprite->setScale(1.0f, 1.0f);
}

}  // namespace

RichText::RichText()
{
    // Only these keys start with a value. The remaining link settings, such as the outline size,
    // are absent until setDefaults supplies them, and their getters fall back to fixed values.
    m_defaults[KEY_VERTICAL_SPACE] = Value(0.0f);
    m_defaults[KEY_WRAP_MODE] = Value(int(WRAP_PER_WORD));
    m_defaults[KEY_FONT_COLOR_STRING] = Value("#ffffff");
    m_defaults[KEY_FONT_SIZE] = Value(12.0f);
    m_defaults[KEY_FONT_FACE] = Value("Verdana");
    m_defaults[KEY_ANCHOR_FONT_COLOR_STRING] = Value("#0000FF");
    m_defaults[KEY_ANCHOR_TEXT_BOLD] = Value(false);
    m_defaults[KEY_ANCHOR_TEXT_ITALIC] = Value(false);
    m_defaults[KEY_ANCHOR_TEXT_LINE] = Value(VALUE_TEXT_LINE_NONE);
    m_defaults[KEY_ANCHOR_TEXT_STYLE] = Value(VALUE_TEXT_STYLE_NONE);
}

RichText::~RichText() = default;

RichText* RichText::create()
{
    auto* text = new (std::nothrow) RichText();
    if (!text)
        return nullptr;
    return autoreleasedIf(text, text->init());
}

RichText* RichText::createWithXML(const std::string& xml, const ValueMap& defaults,
                                  const OpenUrlHandler& handleOpenUrl)
{
    auto* text = new (std::nothrow) RichText();
    if (!text)
        return nullptr;
    return autoreleasedIf(text, text->initWithXML(xml, defaults, handleOpenUrl));
}

bool RichText::init() { return Widget::init(); }

bool RichText::initWithXML(const std::string& xml, const ValueMap& defaults, const OpenUrlHandler& handleOpenUrl)
{
    if (!Widget::init())
        return false;
    // Must come before appendXML, which writes the default font, size and colour into the text it
    // parses.
    setDefaults(defaults);
    m_handleOpenUrl = handleOpenUrl;
    return appendXML(xml);
}

bool RichText::appendXML(const std::string& xml)
{
    // The enclosing font element supplies the defaults and gives the XML a single root, so a
    // fragment with several top-level pieces still parses.
    std::string text = "<font face=\"" + getFontFace() + "\" size=\"" + shortestNumber(getFontSize()) +
                       "\" color=\"" + getFontColor() + "\">" + xml + "</font>";
    MyXMLVisitor visitor(this);
    SAXParser parser;
    parser.setDelegator(&visitor);
    // The parser gets a writable pointer into the local string, which lives until the call
    // returns.
    return parser.parseIntrusive(text.data(), text.size());
}

void RichText::setDefaults(const ValueMap& defaults)
{
    // Keys missing from the argument keep their current value, so repeated calls add up.
    // Converting here means the stored value has the listed type whatever the caller passed.
    for (const auto& [key, type] : kDefaultKeys) {
        auto found = defaults.find(*key);
        if (found != defaults.end())
            m_defaults[*key] = converted(found->second, type);
    }
}

namespace {

// Looks a key up without inserting it, unlike the map's operator[], so const getters can use it.
// The pointer refers into the map and must not outlive the entry.
const Value* lookUp(const ValueMap& map, const std::string& key)
{
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// Whether the map holds the text under the key.
bool holdsText(const ValueMap& map, const std::string& key, const std::string& text)
{
    const Value* value = lookUp(map, key);
    return value && value->asString() == text;
}

// The colour of the string under the key; black without one.
Color3B colourOrBlack(const ValueMap& map, const std::string& key)
{
    const Value* value = lookUp(map, key);
    return value ? RichText::color3BWithString(value->asString()) : Color3B::BLACK;
}

}  // namespace

std::string RichText::getFontColor() const
{
    // The fallbacks in these font getters repeat the values that the constructor stores.
    const Value* value = lookUp(m_defaults, KEY_FONT_COLOR_STRING);
    return value ? value->asString() : "#ffffff";
}

float RichText::getFontSize() const
{
    const Value* value = lookUp(m_defaults, KEY_FONT_SIZE);
    return value ? value->asFloat() : 12.0f;
}

std::string RichText::getFontFace() const
{
    const Value* value = lookUp(m_defaults, KEY_FONT_FACE);
    return value ? value->asString() : "Verdana";
}

Color3B RichText::getAnchorFontColor3B() const
{
    const Value* value = lookUp(m_defaults, KEY_ANCHOR_FONT_COLOR_STRING);
    return color3BWithString(value ? value->asString() : "#0000FF");
}

bool RichText::isAnchorTextBoldEnabled() const
{
    // A missing entry counts as false.
    const Value* value = lookUp(m_defaults, KEY_ANCHOR_TEXT_BOLD);
    return value && value->asBool();
}

bool RichText::isAnchorTextItalicEnabled() const
{
    const Value* value = lookUp(m_defaults, KEY_ANCHOR_TEXT_ITALIC);
    return value && value->asBool();
}

bool RichText::isAnchorTextUnderlineEnabled() const
{
    // One entry holds the line setting, so underline and strikethrough exclude each other for
    // default links.
    return holdsText(m_defaults, KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_UNDER);
}

bool RichText::isAnchorTextDelEnabled() const
{
    return holdsText(m_defaults, KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_DEL);
}

bool RichText::isAnchorTextOutlineEnabled() const
{
    // Outline, shadow and glow likewise share one entry, so at most one of the three is on.
    return holdsText(m_defaults, KEY_ANCHOR_TEXT_STYLE, VALUE_TEXT_STYLE_OUTLINE);
}

Color3B RichText::getAnchorTextOutlineColor3B() const
{
    return colourOrBlack(m_defaults, KEY_ANCHOR_TEXT_OUTLINE_COLOR);
}

int RichText::getAnchorTextOutlineSize() const
{
    const Value* value = lookUp(m_defaults, KEY_ANCHOR_TEXT_OUTLINE_SIZE);
    // Without an entry the size is -1, the same as the default in RichElementText::create.
    return value ? value->asInt() : -1;
}

bool RichText::isAnchorTextShadowEnabled() const
{
    return holdsText(m_defaults, KEY_ANCHOR_TEXT_STYLE, VALUE_TEXT_STYLE_SHADOW);
}

Color3B RichText::getAnchorTextShadowColor3B() const
{
    return colourOrBlack(m_defaults, KEY_ANCHOR_TEXT_SHADOW_COLOR);
}

Size RichText::getAnchorTextShadowOffset() const
{
    const Value* width = lookUp(m_defaults, KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH);
    const Value* height = lookUp(m_defaults, KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT);
    // Width and height fall back separately, so setting just one leaves the other at 2 or -2.
    return Size(width ? width->asFloat() : 2.0f, height ? height->asFloat() : -2.0f);
}

int RichText::getAnchorTextShadowBlurRadius() const
{
    const Value* value = lookUp(m_defaults, KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS);
    return value ? value->asInt() : 0;
}

bool RichText::isAnchorTextGlowEnabled() const
{
    return holdsText(m_defaults, KEY_ANCHOR_TEXT_STYLE, VALUE_TEXT_STYLE_GLOW);
}

Color3B RichText::getAnchorTextGlowColor3B() const
{
    return colourOrBlack(m_defaults, KEY_ANCHOR_TEXT_GLOW_COLOR);
}

// Reads colours of 4, 7 or 9 characters; another length or a bad digit gives white. "#f80" has one
// digit per channel and becomes (15 * 17, 8 * 17, 0) = (255, 136, 0), while "#ff8000" becomes
// (255, 128, 0).
Color3B RichText::color3BWithString(const std::string& text)
{
    // Each channel has one digit (times 17) or two; a fourth channel (alpha)
    // is read and dropped. The first character is skipped whatever it is.
    size_t digits;
    switch (text.size()) {
    case 4:
        digits = 1;
        break;
    case 7:
    case 9:
        digits = 2;
        break;
    default:
        return Color3B::WHITE;
    }
    const size_t channels = text.size() == 9 ? 4 : 3;
    int values[4] = {};
    for (size_t i = 0; i < channels; ++i) {
        // The alpha digits are checked as well, so a bad one there also turns the whole colour
        // white.
        values[i] = hexValue(text, 1 + i * digits, digits);
        if (values[i] < 0)
            return Color3B::WHITE;
    }
    // 17 maps the single digits 0 to 15 evenly onto 0 to 255.
    const int scale = digits == 1 ? 17 : 1;
    return Color3B(uint8_t(values[0] * scale), uint8_t(values[1] * scale), uint8_t(values[2] * scale));
}

void RichText::pushBackElement(RichElement* element)
{
    if (!element)
        return;
    m_richElements.pushBack(element);
    // Nothing is laid out here, so many elements can be added at the cost of one rebuild.
    m_formatTextDirty = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore)
{
    if (ignore == m_ignoreSize)
        return;
    // The two modes build different rows, wrapped or not, so a switch needs a full rebuild.
    m_formatTextDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::setTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled)
        return;
    Widget::setTouchEnabled(enabled);
    // Touches that start on a link still reach the listeners below.
    if (enabled && m_touchListener)
        m_touchListener->setSwallowTouches(false);
}

bool RichText::openUrl(const std::string& url)
{
    // A handler takes the place of the platform's way of opening, and its call counts as success.
    // Without a handler or an application the result is false.
    if (m_handleOpenUrl) {
        m_handleOpenUrl(url);
        return true;
    }
    Application* application = Application::getInstance();
    return application && application->openURL(url);
}

void RichText::addLink(Node* renderer, const std::string& url)
{
    // formatText turns touches off before it builds, so a text takes touches only once it holds a
    // link.
    setTouchEnabled(true);
    m_links.push_back(Link{renderer, url});
}

bool RichText::linkContains(const Link& link, Touch* touch) const
{
    // The touch is converted to the renderer's own space, where its box starts at (0, 0), so the
    // position and scale of the node and its parents are accounted for.
    const Size& size = link.renderer->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(link.renderer->convertTouchToNodeSpace(touch));
}

bool RichText::onTouchBegan(Touch* touch, Event* /*event*/)
{
    // Cleared before the checks, so a refused touch leaves no link pressed from an earlier one.
    m_hitted = false;
    m_pressedLink = -1;
    if (!isVisible() || !isEnabled() || !isAncestorsEnabled() || !isAncestorsVisible())
        return false;
    m_touchBeganPosition = touch->getLocation();
    for (size_t i = 0; i < m_links.size(); ++i) {
        // The first link that contains the touch wins, in the order the links were added.
        if (linkContains(m_links[i], touch)) {
            m_pressedLink = int(i);
            break;
        }
    }
    // Refusing a touch that hits no link leaves it to other listeners, so plain text does not
    // react.
    if (m_pressedLink < 0)
        return false;
    m_hitted = true;
    setHighlighted(true);
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void RichText::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (m_pressedLink < 0)
        return;
    m_touchMovePosition = touch->getLocation();
    // Once the press is dropped, moving back onto the link does not restore it. The limit itself
    // still counts: from (0, 0) to (60, 80) is exactly 100 and keeps the link.
    if (!linkContains(m_links[size_t(m_pressedLink)], touch) ||
        m_touchBeganPosition.distance(m_touchMovePosition) > kLinkMoveLimit)
        m_pressedLink = -1;
    setHighlighted(false);
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void RichText::onTouchEnded(Touch* touch, Event* /*event*/)
{
    m_touchEndPosition = touch->getLocation();
    if (m_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // A callback may remove the text; it stays alive until the link is opened.
    retain();
    // Read before the highlight is cleared, as it chooses between the release and the cancel
    // event. The link itself depends on m_pressedLink instead.
    const bool highlighted = m_highlight;
    setHighlighted(false);
    if (highlighted)
        releaseUpEvent();
    else
        cancelUpEvent();
    // The callbacks above may have rebuilt the text and shortened the list, so the index is
    // checked again.
    if (m_pressedLink >= 0 && size_t(m_pressedLink) < m_links.size()) {
        // Copied because opening the link may run a handler that rebuilds the text and clears
        // m_links, which would destroy the URL during the call.
        const Link link = m_links[size_t(m_pressedLink)];
        m_pressedLink = -1;
        if (linkContains(link, touch))
            openUrl(link.url);
    }
    release();
}

void RichText::addNewLine()
{
    // A new row has the full fixed width to spend; the text and image handlers subtract from it as
    // they add nodes.
    m_leftSpaceWidth = m_customSize.width;
    m_elementRenders.emplace_back();
}

void RichText::pushToContainer(Node* node)
{
    // Without a row the node is dropped, which is why formatText opens one before it handles the
    // elements.
    if (m_elementRenders.empty())
        return;
    m_elementRenders.back().pushBack(node);
}

void RichText::formatText()
{
    if (!m_formatTextDirty)
        return;
    // The old nodes, rows and links go together, since the links refer to the old nodes and the
    // pressed index refers to the old links.
    removeAllProtectedChildren();
    m_elementRenders.clear();
    m_links.clear();
    m_pressedLink = -1;
    // Off until addLink finds something to tap.
    setTouchEnabled(false);

    addNewLine();
    for (RichElement* element : m_richElements) {
        switch (element->getType()) {
        case RichElement::Type::TEXT: {
            const auto& text = static_cast<const RichElementText&>(*element);
            // With a fixed size the text is wrapped; otherwise each element becomes one label and
            // only line breaks start a row.
            if (!m_ignoreSize) {
                handleTextRenderer(text, text.getText());
                break;
            }
            Label* label = makeLabel(text.getText(), text);
            if (!label)
                break;
            applyLooks(label, text);
            if (isLink(text))
                addLink(label, text.getUrl());
            applyEffects(label, text);
            label->setColor(text.getColor());
            label->setOpacity(text.getOpacity());
            pushToContainer(label);
            break;
        }
        case RichElement::Type::IMAGE: {
            const auto& image = static_cast<const RichElementImage&>(*element);
            if (!m_ignoreSize) {
                handleImageRenderer(image.getFilePath(), image.getWidth(), image.getHeight(), image.getUrl());
                break;
            }
            Sprite* sprite = makeSprite(image.getFilePath());
            // A picture found neither as a file nor as a sprite frame is left out, and the row
            // goes on without it.
            if (!sprite)
                break;
            sizeSprite(sprite, image.getWidth(), image.getHeight());
            if (!image.getUrl().empty())
                addLink(sprite, image.getUrl());
            sprite->setColor(image.getColor());
            sprite->setOpacity(image.getOpacity());
            pushToContainer(sprite);
            break;
        }
        case RichElement::Type::NEWLINE:
            // Two breaks in a row leave an empty row, whose height is 0 in formatRenderers.
            addNewLine();
            break;
        case RichElement::Type::CUSTOM:
            // No element of this kind carries a node.
            break;
        }
    }
    formatRenderers();
    // Cleared last, so a dirty mark set while the nodes are being placed is dropped as well.
    m_formatTextDirty = false;
}

void RichText::handleCustomRenderer(Node* node)
{
    const float width = node->getContentSize().width;
    // The width is taken off first and the sign tells whether the node fits; exactly 0 left still
    // does. With rows of 200 and 50 left, a node of 80 gives -30 and opens a new row, where 120
    // remain.
    m_leftSpaceWidth -= width;
    if (m_leftSpaceWidth < 0) {
        addNewLine();
        pushToContainer(node);
        // addNewLine has reset the space, so the width must be taken off again. A node wider than
        // a whole row leaves it negative, and the next node then starts another row.
        m_leftSpaceWidth -= width;
    } else {
        pushToContainer(node);
    }
}

void RichText::handleImageRenderer(const std::string& filePath, int width, int height, const std::string& url)
{
    Sprite* sprite = makeSprite(filePath);
    if (!sprite)
        return;
    sizeSprite(sprite, width, height);
    sprite->setScale(1.0f, 1.0f);
    // The sprite needs its final size by now, because the choice of row depends on its width.
    handleCustomRenderer(sprite);
    if (!url.empty())
        addLink(sprite, url);
}

void RichText::handleTextRenderer(const RichElementText& element, const std::string& text)
{
    // Each turn of the loop measures what remains as a single label. If that fits, it is added and
    // the work ends; if not, the part that fits closes the row and the rest goes round again.
    std::string remaining = text;
    for (;;) {
        Label* label = makeLabel(remaining, element);
        if (!label)
            return;
        // Applied before the width is read, since styles such as bold can change it.
        applyLooks(label, element);
        applyEffects(label, element);
        // A row start is special: moving the text to a fresh row would gain no room there.
        const bool rowStart = m_elementRenders.empty() || m_elementRenders.back().empty();
        m_leftSpaceWidth -= label->getContentSize().width;
        std::u32string characters;
        const bool legal = StringUtils::UTF8ToUTF32(remaining, characters);
        // What fits, and what cannot be cut at the start of a row, stays whole.
        if (m_leftSpaceWidth >= 0 || (rowStart && (!legal || characters.empty()))) {
            label->setColor(element.getColor());
            label->setOpacity(element.getOpacity());
            pushToContainer(label);
            if (isLink(element))
                addLink(label, element.getUrl());
            return;
        }

        const int wrapMode = m_defaults[KEY_WRAP_MODE].asInt();
        // The split is the number of characters that stay on this row; 0 sends the whole text to
        // the next one. Both finders rely on the label's width having already been taken off the
        // space left.
        int split = wrapMode == WRAP_PER_WORD ? findSplitPositionForWord(label, characters)
                                              : findSplitPositionForChar(label, characters);
        // A row narrower than the first character still takes one: the text
        // always moves on.
        if (split == 0 && rowStart)
            split = 1;
        // The cap keeps a forced split of 1 within the text.
        const size_t leftLength = std::min(size_t(split), characters.size());
        // One space at the break is swallowed so that the next row does not begin with it: "hello
        // world" split at 5 gives "hello" and "world". Further spaces stay.
        size_t rightStart = leftLength;
        if (rightStart < characters.size() && isSpace(characters[rightStart]))
            ++rightStart;

        if (leftLength > 0) {
            // A new label is needed, because the finders may have changed the string of the
            // measured one.
            Label* left = makeLabel(toUtf8(characters.substr(0, leftLength)), element);
            if (left) {
                left->setColor(element.getColor());
                left->setOpacity(element.getOpacity());
                pushToContainer(left);
                applyLooks(left, element);
                if (isLink(element))
                    addLink(left, element.getUrl());
                applyEffects(left, element);
            }
        }
        // Opened even when nothing remains, so whatever follows a split text begins on a fresh
        // row.
        addNewLine();
        if (rightStart >= characters.size())
            return;
        remaining = toUtf8(characters.substr(rightStart));
    }
}

int RichText::findSplitPositionForWord(Label* label, const std::u32string& text) const
{
    // Adding the width back gives the space there was before this label: -30 left after a label of
    // 130 means room for 100. It must be read before the label's string changes below.
    const float room = m_leftSpaceWidth + label->getContentSize().width;
    const bool rowStart = m_elementRenders.empty() || m_elementRenders.back().empty();
    const int length = int(text.size());
    // A single word is not cut: it moves to the next row, or stays whole and overflows when it
    // already starts one.
    if (std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit))
        return rowStart ? length : 0;

    // Breaks come before characters that are no letters or digits. At the
    // start of a row a break before the first character would cut nothing.
    int lastTried = -1;
    // Going from the end finds the longest part that fits. In "ab cd ef" the breaks are at 5 and
    // 2, so "ab cd" is tried before "ab". Characters outside ASCII count as breaks too, so text in
    // other scripts can be cut before any of them.
    for (int i = length - 1; i >= (rowStart ? 1 : 0); --i) {
        if (isAsciiLetterOrDigit(text[size_t(i)]))
            continue;
        lastTried = i;
        label->setString(toUtf8(text.substr(0, size_t(i))));
        if (label->getContentSize().width <= room)
            return i;
    }
    if (!rowStart)
        return 0;
    // Nothing fitted at the start of a row. The earliest break gives the smallest overflow;
    // without a break the whole text stays.
    return lastTried >= 0 ? lastTried : length;
}

int RichText::findSplitPositionForChar(Label* label, const std::u32string& text) const
{
    const float width = label->getContentSize().width;
    const int count = int(text.size());
    // Also keeps the division below from dividing by zero.
    if (width <= 0 || count == 0)
        return 0;
    // The share of the label that sticks out of the row. With a width of 200 and -50 left it is
    // 0.25, and the room is 150.
    const float overstep = -m_leftSpaceWidth / width;
    const float room = m_leftSpaceWidth + width;
    // Measures the first k characters by putting them into the label, so the label's text is lost.
    auto measure = [&](int k) {
        label->setString(toUtf8(text.substr(0, size_t(std::clamp(k, 0, count)))));
        return label->getContentSize().width;
    };

    // The first guess assumes characters of equal width: 10 characters with 0.25 outside give
    // int(7.5) = 7. The clamp handles a row that is already overfull, where the guess would be
    // negative.
    int k = std::clamp(int((1 - overstep) * count), 0, count);
    float measured = measure(k);
    // Widths differ in practice, so the guess is corrected one character at a time, first down
    // until the part fits.
    if (room < measured) {
        while (k > 0) {
            --k;
            measured = measure(k);
            if (measured <= room)
                break;
        }
    }
    // Then up, while one more character still fits. After a walk down this stops at once, as the
    // next length was already too wide.
    if (measured < room) {
        while (k < count) {
            if (measure(k + 1) > room)
                break;
            ++k;
        }
    }
    // This is 0 when not even one character fits; the caller turns that into 1 at the start of a
    // row.
    return k;
}

void RichText::formatRenderers()
{
    if (m_ignoreSize) {
        float y = 0;
        float totalWidth = 0;
        for (Vector<Node*>& row : m_elementRenders) {
            float x = 0;
            float rowHeight = 0;
            for (Node* node : row) {
                // With the anchor at the lower left corner, x and y are the node's own corner and
                // the widths can simply be added up.
                node->setAnchorPoint(Vec2::ZERO);
                node->setPosition(Vec2(x, y));
                addProtectedChild(node, 1);
                const Size& size = node->getContentSize();
                totalWidth += size.width;
                x += size.width;
                rowHeight = std::max(rowHeight, size.height);
            }
            y -= rowHeight;
        }
        // The qualified call goes straight to ProtectedNode and bypasses overrides in the classes
        // derived from it.
        ProtectedNode::setContentSize(Size(totalWidth, -y));
    } else {
        std::vector<float> rowHeights;
        m_textHeight = 0;
        for (size_t i = 0; i < m_elementRenders.size(); ++i) {
            float rowHeight = 0;
            // Line spacing counts only below the first row. An empty row keeps height 0, spacing
            // included.
            for (Node* node : m_elementRenders[i])
                rowHeight = std::max(rowHeight, node->getContentSize().height + (i > 0 ? m_lineSpacing : 0));
            rowHeights.push_back(rowHeight);
            m_textHeight += rowHeight;
        }
        const float verticalSpace = m_defaults[KEY_VERTICAL_SPACE].asFloat();
        // Rows are stacked from the top of the fixed area downwards, and those that do not fit end
        // up below 0.
        float y = m_customSize.height;
        for (size_t i = 0; i < m_elementRenders.size(); ++i) {
            // The vertical space is also left above the first row. At height 100 with space 2,
            // line spacing 4 and two rows of 20, the row heights are 20 and 24, so y is 78 and
            // then 52; m_textHeight is 44, without the vertical space.
            y -= verticalSpace + rowHeights[i];
            float x = 0;
            for (Node* node : m_elementRenders[i]) {
                node->setAnchorPoint(Vec2::ZERO);
                node->setPosition(Vec2(x, y));
                addProtectedChild(node, 1);
                x += node->getContentSize().width;
            }
        }
    }
    // The nodes are protected children by now, so the rows have served their purpose and the next
    // rebuild starts empty.
    m_elementRenders.clear();

    // Sets the size the widget reports: the measured one when it follows its content, else the
    // size the caller fixed.
    if (m_ignoreSize) {
        const Size size = getVirtualRendererSize();
        m_textHeight = size.height;
        setContentSize(size);
    } else {
        setContentSize(m_customSize);
    }
    updateContentSizeWithTextureSize(getContentSize());
}

}  // namespace engine::ui
