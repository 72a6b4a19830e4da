#pragma once

#include "engine/core/Value.h"
#include "engine/core/Vector.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Label;
}

namespace engine::ui {

class RichElementText;

// Rich elements laid out in rows: one unbounded row per line break, or
// wrapped into the widget's width by word or by character. The content comes
// from elements pushed one by one or from a small XML mark-up. Links are the
// renderers of elements with an address: a press and release on one opens the
// address. The text does not swallow touches.
class RichText : public Widget {
public:
    enum WrapMode {
        WRAP_PER_WORD = 0,
        WRAP_PER_CHAR = 1,
    };

    using OpenUrlHandler = std::function<void(const std::string& url)>;

    // Keys of the defaults and of the mark-up's tag attributes.
    static const std::string KEY_VERTICAL_SPACE;
    static const std::string KEY_WRAP_MODE;
    static const std::string KEY_FONT_COLOR_STRING;
    static const std::string KEY_FONT_SIZE;
    static const std::string KEY_FONT_SMALL;
    static const std::string KEY_FONT_BIG;
    static const std::string KEY_FONT_FACE;
    static const std::string KEY_TEXT_BOLD;
    static const std::string KEY_TEXT_ITALIC;
    static const std::string KEY_TEXT_LINE;
    static const std::string VALUE_TEXT_LINE_NONE;
    static const std::string VALUE_TEXT_LINE_DEL;
    static const std::string VALUE_TEXT_LINE_UNDER;
    static const std::string KEY_TEXT_STYLE;
    static const std::string VALUE_TEXT_STYLE_NONE;
    static const std::string VALUE_TEXT_STYLE_OUTLINE;
    static const std::string VALUE_TEXT_STYLE_SHADOW;
    static const std::string VALUE_TEXT_STYLE_GLOW;
    static const std::string KEY_TEXT_OUTLINE_COLOR;
    static const std::string KEY_TEXT_OUTLINE_SIZE;
    static const std::string KEY_TEXT_SHADOW_COLOR;
    static const std::string KEY_TEXT_SHADOW_OFFSET_WIDTH;
    static const std::string KEY_TEXT_SHADOW_OFFSET_HEIGHT;
    static const std::string KEY_TEXT_SHADOW_BLUR_RADIUS;
    static const std::string KEY_TEXT_GLOW_COLOR;
    static const std::string KEY_URL;
    static const std::string KEY_ANCHOR_FONT_COLOR_STRING;
    static const std::string KEY_ANCHOR_TEXT_BOLD;
    static const std::string KEY_ANCHOR_TEXT_ITALIC;
    static const std::string KEY_ANCHOR_TEXT_LINE;
    static const std::string KEY_ANCHOR_TEXT_STYLE;
    static const std::string KEY_ANCHOR_TEXT_OUTLINE_COLOR;
    static const std::string KEY_ANCHOR_TEXT_OUTLINE_SIZE;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_COLOR;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT;
    static const std::string KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS;
    static const std::string KEY_ANCHOR_TEXT_GLOW_COLOR;

    static RichText* create();
    // A rich text made with initWithXML; null when that fails.
    static RichText* createWithXML(const std::string& xml, const ValueMap& defaults = ValueMap(),
                                   const OpenUrlHandler& handleOpenUrl = nullptr);

    // Reads the mark-up inside a font element made from the defaults. False
    // when the widget cannot start or the mark-up does not parse.
    bool initWithXML(const std::string& xml, const ValueMap& defaults = ValueMap(),
                     const OpenUrlHandler& handleOpenUrl = nullptr);
    // Reads the mark-up, inside a font element made from the defaults, into
    // elements after those there are. False when it does not parse (the
    // elements read before the fault stay).
    bool appendXML(const std::string& xml);

    virtual float getTextHeight() const { return m_textHeight; }
    virtual void setTextHeight(float height) { m_textHeight = height; }
    virtual float getLineSpacing() const { return m_lineSpacing; }
    // Extra height of every row after the first; takes effect at the next
    // formatting.
    virtual void setLineSpacing(float spacing) { m_lineSpacing = spacing; }

    void pushBackElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return m_richElements; }

    // Lays the elements out again when they changed; runs before every draw.
    virtual void formatText();

    // Takes the known keys present in the map; the others keep their values.
    void setDefaults(const ValueMap& defaults);
    const ValueMap& getDefaults() const { return m_defaults; }
    std::string getFontColor() const;
    float getFontSize() const;
    std::string getFontFace() const;
    Color3B getAnchorFontColor3B() const;
    bool isAnchorTextBoldEnabled() const;
    bool isAnchorTextItalicEnabled() const;
    bool isAnchorTextUnderlineEnabled() const;
    bool isAnchorTextDelEnabled() const;
    bool isAnchorTextOutlineEnabled() const;
    Color3B getAnchorTextOutlineColor3B() const;
    int getAnchorTextOutlineSize() const;
    bool isAnchorTextShadowEnabled() const;
    Color3B getAnchorTextShadowColor3B() const;
    Size getAnchorTextShadowOffset() const;
    int getAnchorTextShadowBlurRadius() const;
    bool isAnchorTextGlowEnabled() const;
    Color3B getAnchorTextGlowColor3B() const;

    // Opens a link's address through the handler, else the application's
    // opener (which opens web addresses only). True when it was handed over
    // and accepted.
    bool openUrl(const std::string& url);
    void setOpenUrlHandler(const OpenUrlHandler& handler) { m_handleOpenUrl = handler; }

    // "#rgb", "#rrggbb" or "#rrggbbaa" (alpha dropped); anything else white.
    static Color3B color3BWithString(const std::string& text);

    std::string getDescription() const override { return "RichText"; }
    bool init() override;
    void setTouchEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    RichText();
    ~RichText() override;

    void adaptRenderers() override { formatText(); }

    // The content and whether it changed since the last formatting; the
    // application's rich text edits and marks them itself.
    bool m_formatTextDirty = true;
    Vector<RichElement*> m_richElements;

private:
    struct Link {
        Node* renderer;  // not retained: a protected child while the layout lasts
        std::string url;
    };

    // Wrapping layout.
    void addNewLine();
    void pushToContainer(Node* node);
    void handleTextRenderer(const RichElementText& element, const std::string& text);
    void handleImageRenderer(const std::string& filePath, int width, int height, const std::string& url);
    void handleCustomRenderer(Node* node);
    // Where the text is cut to fit the room left in the row, in characters.
    int findSplitPositionForWord(Label* label, const std::u32string& text) const;
    int findSplitPositionForChar(Label* label, const std::u32string& text) const;
    void formatRenderers();
    void addLink(Node* renderer, const std::string& url);
    bool linkContains(const Link& link, Touch* touch) const;

    float m_textHeight = 0;
    float m_lineSpacing = 0;
    std::vector<Vector<Node*>> m_elementRenders;
    float m_leftSpaceWidth = 0;
    ValueMap m_defaults;
    OpenUrlHandler m_handleOpenUrl;
    std::vector<Link> m_links;
    // Index into m_links of the link under the current touch, or -1.
    int m_pressedLink = -1;
};

}  // namespace engine::ui
