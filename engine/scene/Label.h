#pragma once

#include "engine/core/Color4B.h"
#include "engine/core/Color4F.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/scene/BlendProtocol.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/LabelTextLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/TTFConfig.h"

#include <string>
#include <vector>

namespace engine {

class DrawNode;
class EventCustom;
class EventListenerCustom;
class GLProgram;
class Sprite;
class Texture2D;
struct FontDefinition;

// Effects a label draws, and the ones that can be switched off again.
enum class LabelEffect {
    NORMAL = 0,
    OUTLINE = 1,
    SHADOW = 2,
    GLOW = 3,
    ITALICS = 4,
    BOLD = 5,
    UNDERLINE = 6,
    STRIKETHROUGH = 7,
    ALL = 8,
};

// The text node: every visible text of the program. A label draws its text
// from the letters of a font atlas (a TrueType font, a bitmap font or a
// character map; one quad per letter in a batch node per atlas page, laid
// out by LabelTextLayout) or, with a system font, as one texture the
// platform renders. It wraps, aligns, clips or shrinks its text, draws
// outline, shadow, glow, bold, italics, underline and strike-through, and
// hands out a sprite per letter on demand. Layout happens only when a
// setter changed something, at the next visit or query. Main thread only.
class Label : public Node, public LabelProtocol, public BlendProtocol, public LabelTextLayout {
public:
    // An empty system-font label.
    static Label* create();
    // A TrueType label when the font names an existing file (or one
    // registered as a virtual file), else a system-font label of that name.
    static Label* create(const std::string& text, const std::string& font, float fontSize,
                         const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                         TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file does not exist.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    // False when the file does not exist. A font that cannot be loaded
    // leaves an empty system-font label and still answers true.
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    // Fonts. A font that cannot be had resets the label to an empty
    // system-font label and answers false. The config's size is the size
    // the label comes back to when shrinking no longer needs a smaller one.
    virtual bool setTTFConfig(const TTFConfig& config);
    virtual const TTFConfig& getTTFConfig() const { return m_fontConfig; }
    // A size of 0 takes the size the file declares.
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO,
                                   float fontSize = 0);
    const std::string& getBMFontFilePath() const { return m_bmFontPath; }
    // A grid of items from a property list, a texture or an image file.
    virtual bool setCharMap(const std::string& plistFile);
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    // Draws at another size whatever the kind of font; the size that
    // shrinking comes back to stays.
    virtual void setFontSize(float fontSize);
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return m_systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return m_systemFontSize; }
    // The system-font texture is rendered again.
    virtual void requestSystemFontRefresh() { m_systemFontDirty = true; }
    // Font, size, alignments, dimensions, colour and shadow of a system-font
    // text.
    virtual void setFontDefinition(const FontDefinition& textDefinition);
    // Takes over one reference of the atlas (null drops the one held).
    virtual void setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled = false, bool useA8Shader = false);
    FontAtlas* getFontAtlas() const { return m_fontAtlas; }
    LabelType getLabelType() const { return m_currentLabelType; }

    // Text and layout; each marks the content for a new layout only when
    // the value changes.
    void setString(const std::string& text) override;
    const std::string& getString() const override { return m_utf8Text; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setLineHeight(float height);
    // Of a label with letters; 0 for a system-font label.
    float getLineHeight() const;
    void setLineSpacing(float height);
    float getLineSpacing() const { return m_lineSpacing; }
    // Lines break between any two letters, not only between words.
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    // Ignored for system-font labels.
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return m_additionalKerning; }
    // A width above 0 wraps the lines at it; a height above 0 fixes it.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_labelDimensions; }
    // A character-map label refuses the shrink overflow.
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return m_overflow; }
    // Ignored with the resize-height overflow.
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return m_enableWrap; }
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return m_blendFunc; }

    // Queries; each lays the text out first when something changed.
    int getStringNumLines();
    // UTF-16 units.
    int getStringLength();
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    // The sprite of the letter at a UTF-16 index, made on first request and
    // kept as a child; null for a system-font label and for an index that
    // draws nothing.
    virtual Sprite* getLetter(int letterIndex);
    // Adds each letter sprite's width and 1, from the first letter on, and
    // stops after the letter that passes the maximum width.
    virtual float measureLettersWidth(float maxWidth);

    // Effects.
    virtual void enableShadow(const Color4B& shadowColor = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    // A TrueType label's atlas gets an outline of that many pixels.
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    // TrueType labels only; their font switches to a distance field.
    virtual void enableGlow(const Color4B& glowColor);
    void enableItalics();
    void enableBold();
    void enableUnderline();
    void enableStrikethrough();
    virtual void disableEffect(LabelEffect effect);
    virtual void disableEffect() { disableEffect(LabelEffect::ALL); }
    bool isShadowEnabled() const { return m_shadowEnabled; }
    LabelEffect getLabelEffectType() const { return m_currLabelEffect; }

    // Lays the text out again now.
    virtual void updateContent();
    virtual void updateShaderProgram();

    std::string getDescription() const override;
    void setGlobalZOrder(float globalZOrder) override;
    using Node::removeChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Hears the font-atlas purge and reset of its window.
    void onEnter() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override { return m_isOpacityModifyRGB; }
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;
    void updateColor() override;
    // Plain TrueType text its last visit drew, and children that take its
    // opacity drawing so too: a fade recolours its letters' quads in place.
    bool drawsRecolouredAlone() const override;
    // Plain TrueType text without children or underline: its page commands
    // take a new transform.
    bool turnsAlone() const override;
    void writeTurn(const Mat4& transform) override;

protected:
    Label(TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    // Every field back to an empty system-font label.
    void reset();
    // Applies the config without changing the size shrinking comes back to.
    bool setTTFConfigInternal(TTFConfig config);
    // Takes away every letter sprite without cleaning it up; they are made
    // again on request.
    void removeLetterSprites();
    bool isContentDirty() const { return m_contentDirty || m_systemFontDirty; }

    // LabelTextLayout.
    const Size& getLayoutSize() const override { return m_contentSize; }
    void setLayoutSize(const Size& size) override { Node::setContentSize(size); }
    void updateBMFontScale() override;
    float getRenderingFontSize() const override;
    void scaleFontSizeDown(float fontSize) override;
    void removeLetterSprite(LabelLetter* letter) override;

private:
    // Takes a value that shapes the layout; only a real change marks the
    // letters for laying out again.
    template <typename T>
    void setLayoutValue(T& field, const T& value)
    {
        if (assignIfChanged(field, value))
            m_contentDirty = true;
    }
    // Draws from the character map's atlas; without one, the label is reset.
    bool useCharMapAtlas(FontAtlas* atlas);
    void rescaleWithOriginalFontSize();
    void restoreFontSize();
    FontDefinition makeFontDefinition() const;
    void createSpriteForSystemFont(const FontDefinition& definition);
    void createShadowSpriteForSystemFont(const FontDefinition& definition);
    void updateUnderline();
    void releaseFontAtlas();
    void releaseSystemFontSprites();
    void setProgramForPage0(const char* programName);
    void drawSelf(bool visibleByCamera, Renderer* renderer, uint32_t flags);
    // Plain TrueType text (no outline, glow, shadow or distance field, no
    // letter sprites, the label's own program) carries its text colour in
    // its vertex colours and is drawn through the renderer's batch, so that
    // consecutive such labels of one atlas page share a draw call. Other
    // labels multiply the text colour in their program.
    bool drawsColourInVertices() const;
    // The colour of every letter's vertices.
    Color4B letterColor() const;
    // The pages the last visit queued a command for, when the letters
    // carry their colour in their vertices: the commands a recolouring
    // changes.
    std::vector<QuadCommand*> drawnPageCommands();
    // The page commands made again for the letters as they now are, with
    // the model-view of the last visit; those of the pages with letters.
    std::vector<QuadCommand*> initPageCommands();
    // A new text of a label recoloured alone, laid out at once: when its
    // letters stay on the pages the last visit drew, at the same size, the
    // page commands change in place and the window draws them again over
    // its last frame (a clock's digits), with no visit of the scene. False
    // when the change needs a whole frame.
    bool drawTextAlone();
    // Brings the quads to letterColor when the text colour, an effect or the
    // letter sprites changed it since they were coloured.
    void refreshLetterColor();
    void drawLettersInBatch(Renderer* renderer, const Mat4& transform, uint32_t flags, GLView* view);
    void onDraw(GLView* view, const Mat4& transform);
    void onDrawShadow(GLView* view, GLProgram* program, const Color4F& shadowColor);
    void drawAllQuads();
    void onPurgeFontAtlas(EventCustom* event);
    void onResetFontAtlas(EventCustom* event);
    void removeAtlasListeners();

    bool m_contentDirty = false;
    std::string m_utf8Text;
    std::string m_bmFontPath;
    TTFConfig m_fontConfig;
    // The stroke size asked of a label without a TrueType outline.
    float m_outlineSize = 0;
    bool m_systemFontDirty = false;
    std::string m_systemFont = "Helvetica";
    float m_systemFontSize = 12;
    // A system-font label's text and shadow; owned, not children.
    Sprite* m_textSprite = nullptr;
    Sprite* m_shadowNode = nullptr;
    Size m_labelDimensions;

    LabelEffect m_currLabelEffect = LabelEffect::NORMAL;
    Color4F m_effectColorF{0, 0, 0, 1};
    Color4B m_textColor{255, 255, 255, 255};
    Color4F m_textColorF{1, 1, 1, 1};

    QuadCommand m_quadCommand;
    // One per atlas page while the letters are drawn through the batch.
    std::vector<QuadCommand> m_pageCommands;
    // What the last visit drew the page commands with.
    Mat4 m_pagesTransform;
    uint32_t m_pagesFlags = 0;
    GLView* m_pagesView = nullptr;
    CustomCommand m_customCommand;
    Mat4 m_shadowTransform;
    int m_uniformEffectColor = -1;
    int m_uniformEffectType = -1;
    int m_uniformTextColor = -1;
    bool m_useDistanceField = false;
    bool m_useA8Shader = false;
    bool m_shadowDirty = false;
    bool m_shadowEnabled = false;
    Size m_shadowOffset;
    Color4F m_shadowColor4F;
    Color3B m_shadowColor3B;
    uint8_t m_shadowOpacity = 0;
    bool m_blendFuncDirty = false;
    bool m_insideBounds = true;

    // Retained by the label as well as by the dispatcher.
    EventListenerCustom* m_purgeTextureListener = nullptr;
    EventListenerCustom* m_resetTextureListener = nullptr;
    // The atlas given back during a purge, until its reset arrives; only
    // compared, never used.
    const FontAtlas* m_purgedAtlas = nullptr;

    // The size shrinking and new dimensions come back to.
    float m_originalFontSize = 0;
    bool m_boldEnabled = false;
    // A child while the text is underlined.
    DrawNode* m_underlineNode = nullptr;
    bool m_strikethroughEnabled = false;
};

}  // namespace engine
