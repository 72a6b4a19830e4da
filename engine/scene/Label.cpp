/*
 * Shows text either as letter quads cut from a font atlas (TTF, BMFont, char map) or as one sprite
 * whose texture the platform rendered. Setters that affect the layout store their value and mark
 * the content dirty; updateContent then rebuilds the letters or the sprite when a visit or a size
 * query needs them. An atlas is held by one reference, and a font that yields no atlas resets the
 * whole label. Drawing has three routes for letters: commands with the colour in the vertices, a
 * single quad command, or a custom command that sets uniforms and can draw a shadow first.
 */
#include "engine/scene/Label.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FontDefinition.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/CameraCulling.h"
#include "engine/scene/CascadeRecolour.h"
#include "engine/scene/ChildrenVisit.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/SpriteBatchNode.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
// Pixels a letter's drawing may spread past its quad (outline, smoothing).
constexpr float kLetterMargin = 4;
// Added as a child above every letter sprite.
constexpr int kUnderlineZOrder = 100000;

float contentScaleFactor() { return getDirectorServices()->getContentScaleFactor(); }

// Gives the label's reference back through the cache; an atlas the cache
// has already forgotten (it purged everything) is released directly.
void giveBack(FontAtlas* atlas)
{
    if (!FontAtlasCache::releaseFontAtlas(atlas))
        atlas->release();
}

// Both colours' product, rounded as a draw rounds it into the frame.
Color4B modulated(Color4B a, Color4B b)
{
    // Adding 127 before the division rounds to the nearest value: 100 times 2 gives 327 / 255 = 1,
    // where plain integer division would give 0. A factor of 255 returns the other value
    // unchanged, so white alters nothing.
    auto times = [](uint8_t x, uint8_t y) { return uint8_t((x * y + 127) / 255); };
    return Color4B(times(a.r, b.r), times(a.g, b.g), times(a.b, b.b), times(a.a, b.a));
}

Color4B premultiplied(Color4B color, bool opacityModifiesRGB)
{
    // The casts cut the fraction off: 200 at alpha 128 becomes 100, from 100.39. Alpha itself is
    // kept, and without the flag the colour passes through as it came.
    if (opacityModifiesRGB) {
        color.r = uint8_t(color.r * color.a / 255.0f);
        color.g = uint8_t(color.g * color.a / 255.0f);
        color.b = uint8_t(color.b * color.a / 255.0f);
    }
    return color;
}

}  // namespace

// ---------------------------------------------------------------- creation

Label* Label::create()
{
    auto* label = new Label();
    label->autorelease();
    return label;
}

Label* Label::create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    // The font is a TTF only if a file of that name exists; any other string goes on as the name
    // of a system font, so a missing file does not make this call return null.
    FileUtils* files = FileUtils::getInstance();
    if (files && files->isFileExist(font))
        return createWithTTF(text, font, fontSize, dimensions, hAlignment, vAlignment);
    return createWithSystemFont(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new Label(hAlignment, vAlignment);
    return autoreleasedIf(label, label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new Label(hAlignment, vAlignment);
    label->initWithSystemFont(text, font, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment, TextVAlignment)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files || !files->isFileExist(fontFile))
        return false;
    // The font comes first because a failed setTTFConfig resets the label, which would wipe
    // dimensions and text set earlier. A file that exists but yields no atlas therefore still
    // gives a label, empty and back on its defaults.
    if (setTTFConfig(TTFConfig(fontFile, fontSize))) {
        setDimensions(dimensions.width, dimensions.height);
        setString(text);
    }
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                               const Size& dimensions, TextHAlignment, TextVAlignment)
{
    // Nothing is rendered yet: these calls store values and raise dirty flags, and updateContent
    // makes the texture later. That is why this path has no failure to report; a text the platform
    // refuses simply ends with a content size of zero.
    setSystemFontName(font);
    setSystemFontSize(fontSize);
    setDimensions(dimensions.width, dimensions.height);
    setString(text);
    return true;
}

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    reset();
    // reset has just put LEFT and TOP in place, so the alignments asked for are stored after it.
    // The init methods can then leave their own alignment arguments unnamed.
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
}

Label::~Label()
{
    if (m_fontAtlas)
        Node::removeAllChildrenWithCleanup(true);
    m_letters.clear();
    releaseFontAtlas();
    if (m_reusedLetter) {
        m_reusedLetter->release();
        m_reusedLetter = nullptr;
    }
    removeAtlasListeners();
    releaseSystemFontSprites();
}

void Label::reset()
{
    // Also run by the constructor, so the pointers released here need to be null or valid from
    // their initialisers. The layout members are written directly instead of through their
    // setters, whose early returns and dirty flags would get in the way of a plain return to the
    // defaults.
    releaseSystemFontSprites();
    removeAllChildrenWithCleanup(true);
    releaseFontAtlas();
    if (m_reusedLetter) {
        m_reusedLetter->release();
        m_reusedLetter = nullptr;
    }
    m_lettersInfo.clear();
    m_purgedAtlas = nullptr;

    m_currentLabelType = LabelType::STRING_TEXTURE;
    m_currLabelEffect = LabelEffect::NORMAL;
    m_contentDirty = false;
    m_systemFontDirty = false;
    m_numberOfLines = 0;
    m_lengthOfString = 0;
    m_utf16Text.clear();
    m_utf8Text.clear();
    m_fontConfig = TTFConfig();
    m_outlineSize = 0;
    m_bmFontPath.clear();
    m_systemFont = "Helvetica";
    m_systemFontSize = 12;
    m_horizontalKernings.clear();
    m_additionalKerning = 0;
    m_lineHeight = 0;
    m_lineSpacing = 0;
    m_maxLineWidth = 0;
    m_labelDimensions = Size::ZERO;
    m_labelWidth = 0;
    m_labelHeight = 0;
    m_lineBreakWithoutSpaces = false;
    m_hAlignment = TextHAlignment::LEFT;
    m_vAlignment = TextVAlignment::TOP;
    m_effectColorF = Color4F(0, 0, 0, 1);
    m_textColor = Color4B(255, 255, 255, 255);
    m_textColorF = Color4F(1, 1, 1, 1);
    setColor(Color3B::WHITE);
    m_uniformEffectColor = -1;
    m_uniformEffectType = -1;
    m_uniformTextColor = -1;
    m_shadowDirty = false;
    m_shadowEnabled = false;
    m_useDistanceField = false;
    m_useA8Shader = false;
    m_blendFuncDirty = false;
    m_blendFunc = BlendFunc{1, 771};
    m_insideBounds = true;
    m_isOpacityModifyRGB = false;
    m_enableWrap = true;
    m_bmFontSize = -1;
    m_bmfontScale = 1;
    m_overflow = Overflow::NONE;
    m_originalFontSize = 0;
    m_boldEnabled = false;
    m_strikethroughEnabled = false;
    setRotationSkewX(0);
}

void Label::releaseFontAtlas()
{
    dropBatchNodes();
    if (m_fontAtlas) {
        giveBack(m_fontAtlas);
        m_fontAtlas = nullptr;
    }
}

void Label::releaseSystemFontSprites()
{
    if (m_textSprite) {
        m_textSprite->release();
        m_textSprite = nullptr;
    }
    if (m_shadowNode) {
        m_shadowNode->release();
        m_shadowNode = nullptr;
    }
}

// ---------------------------------------------------------------- fonts

bool Label::setTTFConfig(const TTFConfig& config)
{
    // The size asked for is recorded here and not in setTTFConfigInternal, so that shrinking
    // through the latter can be undone by restoreFontSize.
    m_originalFontSize = config.fontSize;
    return setTTFConfigInternal(config);
}

bool Label::setTTFConfigInternal(TTFConfig config)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(config);
    if (!atlas) {
        reset();
        return false;
    }
    // The type is set first because setFontAtlas looks at it: for a TTF it leaves the effect and
    // the shader program alone, and both are settled below once the outline is known.
    m_currentLabelType = LabelType::TTF;
    setFontAtlas(atlas, config.distanceFieldEnabled, true);
    m_fontConfig = config;
    if (m_fontConfig.outlineSize > 0) {
        // An outline and a distance field do not go together.
        m_fontConfig.distanceFieldEnabled = false;
        m_useDistanceField = false;
        m_useA8Shader = false;
        m_currLabelEffect = LabelEffect::OUTLINE;
    } else {
        m_currLabelEffect = LabelEffect::NORMAL;
    }
    updateShaderProgram();
    // The flags of a config only switch effects on. One enabled by an earlier config or call stays
    // until disableEffect takes it away, and the bold kerning is not added twice, since enableBold
    // returns early.
    if (config.italics)
        enableItalics();
    if (config.bold)
        enableBold();
    if (config.underline)
        enableUnderline();
    if (config.strikethrough)
        enableStrikethrough();
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset, float fontSize)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasFNT(bmfontFilePath, imageOffset);
    if (!atlas) {
        reset();
        return false;
    }
    // Without a usable size the file's own is taken, in label units: a file made at 32 with a
    // scale factor of 2 gives 16. A font that is not a FontFNT gives 0.
    if (fontSize <= kEpsilon) {
        const auto* font = dynamic_cast<const FontFNT*>(atlas->getFont());
        fontSize = font ? float(font->getOriginalFontSize()) / contentScaleFactor() : 0;
    }
    m_bmFontSize = fontSize;
    m_originalFontSize = fontSize;
    m_bmFontPath = bmfontFilePath;
    m_currentLabelType = LabelType::BMFONT;
    setFontAtlas(atlas);
    // The same file at another size keeps its atlas but not its letters.
    m_contentDirty = true;
    ChangeMark::mark();
    return true;
}

bool Label::useCharMapAtlas(FontAtlas* atlas)
{
    if (!atlas) {
        reset();
        return false;
    }
    m_currentLabelType = LabelType::CHARMAP;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMap(const std::string& plistFile)
{
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMap(plistFile));
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMap(texture, itemWidth, itemHeight, startCharMap));
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap)
{
    return useCharMapAtlas(FontAtlasCache::getFontAtlasCharMap(charMapFile, itemWidth, itemHeight, startCharMap));
}

void Label::setFontAtlas(FontAtlas* atlas, bool distanceFieldEnabled, bool useA8Shader)
{
    // The reference that comes with the atlas passes to the label. A real atlas also cancels a
    // pending system font change, which would otherwise make updateContent throw this atlas away.
    // If the atlas is the one already held, the method stops early and the shader flags passed in
    // are not stored.
    if (atlas)
        m_systemFontDirty = false;
    if (atlas == m_fontAtlas) {
        // The label holds one reference, not two.
        if (atlas)
            giveBack(atlas);
        return;
    }
    releaseFontAtlas();
    m_purgedAtlas = nullptr;
    m_fontAtlas = atlas;
    if (!m_reusedLetter) {
        m_reusedLetter = Sprite::create();
        m_reusedLetter->retain();
        m_reusedLetter->setOpacityModifyRGB(m_isOpacityModifyRGB);
        m_reusedLetter->setAnchorPoint(Vec2(0, 1));
        if (Texture2D* texture = m_reusedLetter->getTexture())
            texture->setAliasTexParameters();
    }
    if (m_fontAtlas) {
        m_lineHeight = m_fontAtlas->getLineHeight();
        m_contentDirty = true;
        ChangeMark::mark();
    }
    m_useDistanceField = distanceFieldEnabled;
    m_useA8Shader = useA8Shader;
    if (m_currentLabelType != LabelType::TTF) {
        m_currLabelEffect = LabelEffect::NORMAL;
        updateShaderProgram();
    }
}

void Label::setFontSize(float fontSize) { scaleFontSizeDown(fontSize); }

void Label::setSystemFontName(const std::string& font)
{
    if (font == m_systemFont)
        return;
    m_systemFont = font;
    m_currentLabelType = LabelType::STRING_TEXTURE;
    m_systemFontDirty = true;
    ChangeMark::mark();
}

void Label::setSystemFontSize(float fontSize)
{
    if (fontSize == m_systemFontSize)
        return;
    m_systemFontSize = fontSize;
    m_originalFontSize = fontSize;
    m_currentLabelType = LabelType::STRING_TEXTURE;
    m_systemFontDirty = true;
    ChangeMark::mark();
}

void Label::setFontDefinition(const FontDefinition& textDefinition)
{
    setSystemFontName(textDefinition.fontName);
    setSystemFontSize(textDefinition.fontSize);
    setAlignment(textDefinition.alignment, textDefinition.vertAlignment);
    setDimensions(textDefinition.dimensions.width, textDefinition.dimensions.height);
    setTextColor(Color4B::fromColor3B(textDefinition.fontFillColor, textDefinition.fontAlpha));
    // Strokes are not drawn on this platform.
    m_outlineSize = 0;
    if (textDefinition.shadow.shadowEnabled) {
        enableShadow(Color4B(0, 0, 0, uint8_t(255 * textDefinition.shadow.shadowOpacity)),
                     textDefinition.shadow.shadowOffset, int(textDefinition.shadow.shadowBlur));
    }
}

void Label::updateBMFontScale()
{
    const auto* font = m_fontAtlas ? dynamic_cast<const FontFNT*>(m_fontAtlas->getFont()) : nullptr;
    // The ratio of the wanted pixel size to the size the file was made at: 24 at a scale factor of
    // 2 over a file size of 32 gives 1.5. Everything else gets 1, which leaves lengths multiplied
    // by it unchanged, as in getLineHeight.
    if (m_currentLabelType == LabelType::BMFONT && font && font->getOriginalFontSize() > 0)
        m_bmfontScale = m_bmFontSize * contentScaleFactor() / float(font->getOriginalFontSize());
    else
        m_bmfontScale = 1;
}

float Label::getRenderingFontSize() const
{
    switch (m_currentLabelType) {
    case LabelType::BMFONT:
        return m_bmFontSize;
    case LabelType::TTF:
        return m_fontConfig.fontSize;
    case LabelType::STRING_TEXTURE:
        return m_systemFontSize;
    case LabelType::CHARMAP:
        return getLineHeight();
    }
    return 0;
}

void Label::scaleFontSizeDown(float fontSize)
{
    bool updateNow = true;
    switch (m_currentLabelType) {
    case LabelType::TTF: {
        TTFConfig config = m_fontConfig;
        config.fontSize = fontSize;
        setTTFConfigInternal(config);
        break;
    }
    case LabelType::BMFONT:
        // Zero would scale the letters away and is replaced by 0.1; the layout is then left to a
        // later updateContent instead of being run here.
        if (std::fabs(fontSize) < kEpsilon) {
            fontSize = 0.1f;
            updateNow = false;
        }
        m_bmFontSize = fontSize;
        break;
    case LabelType::STRING_TEXTURE:
        setSystemFontSize(fontSize);
        break;
    case LabelType::CHARMAP:
        break;
    }
    if (updateNow)
        updateContent();
}

void Label::rescaleWithOriginalFontSize()
{
    // Differences under one unit are left alone: with an original size of 24, text drawn at 23.5
    // stays and text drawn at 20 goes back to 24. A size already above the original is not
    // reduced.
    if (m_originalFontSize - getRenderingFontSize() >= 1)
        scaleFontSizeDown(m_originalFontSize);
}

void Label::restoreFontSize()
{
    switch (m_currentLabelType) {
    case LabelType::TTF: {
        TTFConfig config = m_fontConfig;
        config.fontSize = m_originalFontSize;
        setTTFConfigInternal(config);
        break;
    }
    case LabelType::BMFONT:
        m_bmFontSize = m_originalFontSize;
        break;
    case LabelType::STRING_TEXTURE:
        setSystemFontSize(m_originalFontSize);
        break;
    case LabelType::CHARMAP:
        break;
    }
}

// ---------------------------------------------------------------- text and layout

void Label::setString(const std::string& text)
{
    if (text == m_utf8Text)
        return;
    m_utf8Text = text;
    std::u16string utf16;
    if (StringUtils::UTF8ToUTF16(m_utf8Text, utf16))
        m_utf16Text = utf16;
    m_contentDirty = true;
    // A label that can be redrawn by itself tries that first. drawTextAlone does the layout and
    // answers true when the change needed nothing else; in the other cases the scene is marked as
    // changed.
    if (!isRecolouredAlone() || !drawTextAlone())
        ChangeMark::mark();
}

bool Label::drawTextAlone()
{
    // Lays the new text out at once and refills the quad commands of the last draw in place, so no
    // whole frame is needed. That works only while the commands, the pages they cover and the
    // label's size stay the same. Replacing one text by another of equal size can pass; one that
    // grows the label or needs a further page cannot. An underline or a pending system font rules
    // it out from the start, being drawn by other means.
    const std::vector<QuadCommand*> drawn = drawnPageCommands();
    if (drawn.empty() || m_underlineNode != nullptr || m_systemFontDirty)
        return false;
    // As the last layout left it: the label's own would lay the text out.
    const Size size = Node::getContentSize();
    {
        // The letters are laid out through a sprite in no scene.
        ChangeMark::Aside aside;
        updateContent();
    }
    // A new size, a new page or a layout left for later is a change of the
    // scene, drawn by a whole frame.
    if (isContentDirty() || !getContentSize().equals(size) || drawnPageCommands() != drawn)
        return false;
    // Order matters: the layout has written new quads, they are brought to the label's colour, and
    // only then are the commands set up again over them, with the transform, flags and view that
    // drawLettersInBatch kept from the last draw.
    ChangeMark::Recolouring recolouring(isRecolouredForEver());
    refreshLetterColor();
    for (QuadCommand* command : initPageCommands())
        ChangeMark::markRecoloured(command);
    return true;
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == m_hAlignment && vAlignment == m_vAlignment)
        return;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_contentDirty = true;
    ChangeMark::mark();
}

void Label::setLineHeight(float height) { setLayoutValue(m_lineHeight, height); }

float Label::getLineHeight() const { return m_textSprite ? 0 : m_lineHeight * m_bmfontScale; }

void Label::setLineSpacing(float height) { setLayoutValue(m_lineSpacing, height); }

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    setLayoutValue(m_lineBreakWithoutSpaces, breakWithoutSpace);
}

void Label::setAdditionalKerning(float space)
{
    // Kerning is applied between atlas letters. makeFontDefinition passes none on to the platform
    // for a system font, so the value is not stored for one.
    if (m_currentLabelType != LabelType::STRING_TEXTURE)
        setLayoutValue(m_additionalKerning, space);
}

void Label::setDimensions(float width, float height)
{
    if (m_overflow == Overflow::RESIZE_HEIGHT)
        height = 0;
    if (width == m_labelWidth && height == m_labelHeight)
        return;
    m_labelWidth = width;
    m_labelHeight = height;
    m_labelDimensions = Size(width, height);
    m_maxLineWidth = width;
    m_contentDirty = true;
    ChangeMark::mark();
    // A text shrunk for the old box starts again from the size asked for, since the new box may
    // have room for more.
    if (m_overflow == Overflow::SHRINK && m_originalFontSize > 0)
        restoreFontSize();
}

void Label::setOverflow(Overflow overflow)
{
    if (overflow == m_overflow)
        return;
    // Shrinking works by changing the font size, and scaleFontSizeDown can do nothing for a char
    // map, so the request is dropped.
    if (m_currentLabelType == LabelType::CHARMAP && overflow == Overflow::SHRINK)
        return;
    if (overflow == Overflow::RESIZE_HEIGHT) {
        // Both calls come before m_overflow changes: enableWrap returns at once when RESIZE_HEIGHT
        // is already in force, so after the assignment wrapping could no longer be switched on.
        setDimensions(m_labelDimensions.width, 0);
        enableWrap(true);
    }
    m_overflow = overflow;
    rescaleWithOriginalFontSize();
    m_contentDirty = true;
    ChangeMark::mark();
}

void Label::enableWrap(bool enable)
{
    if (enable == m_enableWrap || m_overflow == Overflow::RESIZE_HEIGHT)
        return;
    m_enableWrap = enable;
    rescaleWithOriginalFontSize();
    m_contentDirty = true;
    ChangeMark::mark();
}

void Label::setTextColor(const Color4B& color)
{
    if (color != m_textColor)
        ChangeMark::mark();
    // A system font has the text colour rendered into its texture, so a new colour means a new
    // texture. TTF letters get it at draw time, from a uniform or from their vertices, and need no
    // layout.
    if (m_currentLabelType == LabelType::STRING_TEXTURE && color != m_textColor)
        m_contentDirty = true;
    m_textColor = color;
    m_textColorF = Color4F::fromColor4B(color);
}

void Label::setBlendFunc(const BlendFunc& blendFunc)
{
    m_blendFunc = blendFunc;
    // Stays set after the first call, so that sprites createSpriteForSystemFont and
    // createShadowSpriteForSystemFont make later receive this function too; before that they keep
    // the one they are created with.
    m_blendFuncDirty = true;
    ChangeMark::mark();
    if (m_textSprite)
        m_textSprite->setBlendFunc(blendFunc);
    if (m_shadowNode)
        m_shadowNode->setBlendFunc(blendFunc);
}

// ---------------------------------------------------------------- content

void Label::updateContent()
{
    if (m_systemFontDirty) {
        releaseFontAtlas();
        m_systemFontDirty = false;
    }
    releaseSystemFontSprites();

    bool updateFinished = true;
    if (m_fontAtlas) {
        std::u16string utf16;
        if (StringUtils::UTF8ToUTF16(m_utf8Text, utf16))
            m_utf16Text = utf16;
        m_horizontalKernings.clear();
        if (Font* font = m_fontAtlas->getFont())
            m_horizontalKernings = font->getHorizontalKerningForTextUTF16(m_utf16Text);
        updateFinished = alignText();
    } else {
        const FontDefinition definition = makeFontDefinition();
        createSpriteForSystemFont(definition);
        if (m_shadowEnabled)
            createShadowSpriteForSystemFont(definition);
    }
    updateUnderline();
    // If alignText reports that it is not finished the flag stays up, and the next visit or size
    // query lays out again.
    if (updateFinished)
        m_contentDirty = false;
}

FontDefinition Label::makeFontDefinition() const
{
    FontDefinition definition;
    definition.fontName = m_systemFont;
    definition.fontSize = m_systemFontSize;
    definition.alignment = m_hAlignment;
    definition.vertAlignment = m_vAlignment;
    definition.dimensions = Size(m_labelWidth, m_labelHeight);
    definition.fontFillColor = Color3B(m_textColor.r, m_textColor.g, m_textColor.b);
    definition.fontAlpha = m_textColor.a;
    definition.shadow.shadowEnabled = false;
    definition.stroke.strokeEnabled = false;
    definition.enableWrap = m_enableWrap;
    definition.overflow = int(m_overflow);
    return definition;
}

void Label::createSpriteForSystemFont(const FontDefinition& definition)
{
    m_currentLabelType = LabelType::STRING_TEXTURE;
    auto* texture = new Texture2D();
    // An empty text, or one the platform cannot render, shows nothing.
    if (!texture->initWithString(m_utf8Text.c_str(), definition)) {
        texture->release();
        Node::setContentSize(Size::ZERO);
        return;
    }
    m_textSprite = Sprite::createWithTexture(texture);
    texture->release();
    // The sprite is not added as a child, so the label holds it itself and hands on what a child
    // would get from the tree, such as colour and opacity. setGlobalZOrder, setCameraMask and the
    // displayed colour and opacity updates repeat this for a sprite that exists.
    m_textSprite->retain();
    m_textSprite->setGLView(m_glView);
    m_textSprite->setCameraMask(getCameraMask());
    m_textSprite->setGlobalZOrder(getGlobalZOrder());
    m_textSprite->setAnchorPoint(Vec2::ZERO);
    Node::setContentSize(m_textSprite->getContentSize());
    if (m_blendFuncDirty)
        m_textSprite->setBlendFunc(m_blendFunc);
    m_textSprite->updateDisplayedColor(m_displayedColor);
    m_textSprite->updateDisplayedOpacity(m_displayedOpacity);
}

void Label::createShadowSpriteForSystemFont(const FontDefinition& definition)
{
    if (!m_textSprite)
        return;
    // If the shadow looks exactly like the text, both sprites can show one texture. Otherwise the
    // text is rendered a second time in the shadow's colour and opacity, as the colour is part of
    // the pixels.
    if (!definition.stroke.strokeEnabled && definition.fontFillColor == m_shadowColor3B &&
        definition.fontAlpha == m_shadowOpacity) {
        m_shadowNode = Sprite::createWithTexture(m_textSprite->getTexture());
    } else {
        FontDefinition shadowDefinition = definition;
        shadowDefinition.fontFillColor = m_shadowColor3B;
        shadowDefinition.fontAlpha = m_shadowOpacity;
        shadowDefinition.stroke.strokeColor = m_shadowColor3B;
        shadowDefinition.stroke.strokeAlpha = m_shadowOpacity;
        auto* texture = new Texture2D();
        if (!texture->initWithString(m_utf8Text.c_str(), shadowDefinition)) {
            texture->release();
            return;
        }
        m_shadowNode = Sprite::createWithTexture(texture);
        texture->release();
    }
    m_shadowNode->retain();
    m_shadowNode->setGLView(m_glView);
    if (m_blendFuncDirty)
        m_shadowNode->setBlendFunc(m_blendFunc);
    m_shadowNode->setCameraMask(getCameraMask());
    m_shadowNode->setGlobalZOrder(getGlobalZOrder());
    m_shadowNode->setAnchorPoint(Vec2::ZERO);
    // Relative to the label's own space: drawSelf visits the shadow with the label's transform, so
    // an offset of (2, -2) rotates and scales along with the text.
    m_shadowNode->setPosition(m_shadowOffset.width, m_shadowOffset.height);
    m_shadowNode->updateDisplayedColor(m_displayedColor);
    m_shadowNode->updateDisplayedOpacity(m_displayedOpacity);
}

void Label::updateUnderline()
{
    if (!m_underlineNode)
        return;
    m_underlineNode->clear();
    if (m_numberOfLines > 0 && m_fontAtlas) {
        // Lines share the height equally and are counted from the top, while y runs upwards. Two
        // lines over a height of 60 get 30 each and a stroke 5 wide; the first is underlined at y
        // = 30 and the second at 0, or struck through at 45 and 15.
        const float charHeight = m_textDesiredHeight / float(m_numberOfLines);
        m_underlineNode->setLineWidth(charHeight / 6);
        const Color4F color = Color4F::fromColor3B(m_displayedColor, m_displayedOpacity / 255.0f);
        for (int i = 0; i < m_numberOfLines && size_t(i) < m_linesWidth.size() && size_t(i) < m_linesOffsetX.size();
             ++i) {
            const float offsetX = m_linesOffsetX[size_t(i)];
            float y = float(m_numberOfLines - i - 1) * charHeight;
            if (m_strikethroughEnabled)
                y += charHeight / 2;
            m_underlineNode->drawLine(Vec2(offsetX, y), Vec2(offsetX + m_linesWidth[size_t(i)], y), color);
        }
    } else if (m_textSprite) {
        const Size& size = m_textSprite->getContentSize();
        m_underlineNode->setLineWidth(size.height / 6);
        const float y = m_strikethroughEnabled ? size.height / 2 : 0;
        const Color4F color = Color4F::fromColor3B(m_textSprite->getDisplayedColor(),
                                                   m_textSprite->getDisplayedOpacity() / 255.0f);
        m_underlineNode->drawLine(Vec2(0, y), Vec2(size.width, y), color);
    }
}

int Label::getStringNumLines()
{
    if (isContentDirty())
        updateContent();
    // Wrapping done by the platform is unknown here, so the lines of a system font text are
    // counted by newlines alone: two letters, each followed by a newline, make 2 lines. For atlas
    // text the layout has already counted.
    if (m_currentLabelType == LabelType::STRING_TEXTURE) {
        int lines = 0;
        if (!m_utf8Text.empty()) {
            lines = 1;
            // A newline at the very end starts no line of its own.
            for (size_t i = 0; i + 1 < m_utf8Text.size(); ++i) {
                if (m_utf8Text[i] == '\n')
                    ++lines;
            }
        }
        m_numberOfLines = lines;
    }
    return m_numberOfLines;
}

int Label::getStringLength()
{
    m_lengthOfString = int(m_utf16Text.length());
    return m_lengthOfString;
}

const Size& Label::getContentSize() const
{
    // A const query may run the whole layout and replace sprites, which is why the const is cast
    // away. Code that wants the size from the last layout, as drawTextAlone does, must call
    // Node::getContentSize instead.
    if (isContentDirty())
        const_cast<Label*>(this)->updateContent();
    return m_contentSize;
}

Rect Label::getBoundingBox() const
{
    if (isContentDirty())
        const_cast<Label*>(this)->updateContent();
    return Node::getBoundingBox();
}

Sprite* Label::getLetter(int letterIndex)
{
    // Makes a sprite for one letter on demand and keeps it in m_letters, so asking again returns
    // the same one. System font text has no separate letters and gives null, and so do an index
    // outside the laid out text and a letter the layout marked as not valid.
    if (m_systemFontDirty || m_currentLabelType == LabelType::STRING_TEXTURE)
        return nullptr;
    if (m_contentDirty)
        updateContent();
    if (m_textSprite || !m_fontAtlas || letterIndex < 0 || letterIndex >= m_lengthOfString ||
        size_t(letterIndex) >= m_lettersInfo.size())
        return nullptr;
    const LetterInfo& info = m_lettersInfo[size_t(letterIndex)];
    if (!info.valid)
        return nullptr;
    auto found = m_letters.find(letterIndex);
    if (found != m_letters.end())
        return found->second;

    LetterDefinition letterDef;
    m_fontAtlas->getLetterDefinitionForChar(info.utf16Char, letterDef);
    const size_t page = size_t(std::max(letterDef.textureID, 0));
    LabelLetter* letter = nullptr;
    if (letterDef.width <= 0 || letterDef.height <= 0 || page >= m_batchNodes.size()) {
        letter = LabelLetter::create();
    } else {
        letter = LabelLetter::createWithTexture(m_fontAtlas->getTexture(int(page)),
                                                Rect(letterDef.U, letterDef.V, letterDef.width, letterDef.height));
        if (!letter)
            return nullptr;
        // A clipped letter has no quad to move.
        if (info.atlasIndex >= 0) {
            // From here on the sprite writes to the quad its letter already has in the page's
            // atlas, so moving the sprite moves the letter rather than adding a second one.
            letter->setTextureAtlas(m_batchNodes[page]->getTextureAtlas());
            letter->setAtlasIndex(info.atlasIndex);
        }
        const float lineOffset =
            size_t(info.lineIndex) < m_linesOffsetX.size() ? m_linesOffsetX[size_t(info.lineIndex)] : 0;
        // The layout stores the top left corner, the sprite is placed by its centre: a letter 8
        // wide and 12 high at (10, 40), with a line offset of 3 and a vertical offset of 2, goes
        // to x = 10 + 4 + 3 = 17 and y = 40 - 6 + 2 = 36.
        letter->setPosition(info.positionX + letterDef.width / 2 + lineOffset,
                            info.positionY - letterDef.height / 2 + m_letterOffsetY);
        letter->setOpacity(m_realOpacity);
    }
    addChild(letter);
    m_letters[letterIndex] = letter;
    // The first letter sprite takes the text colour out of the vertices.
    if (m_letters.size() == 1)
        updateColor();
    return letter;
}

// Adds up letter widths plus 1 each and stops as soon as the sum passes maxWidth, so a result
// above maxWidth means the text does not fit. Letters 10 wide against a limit of 20 give 11, then
// 22, and 22 is returned. The widths come from getLetter, so measuring leaves letter sprites
// behind, which removeLetterSprites can take away.
float Label::measureLettersWidth(float maxWidth)
{
    m_lengthOfString = int(m_utf16Text.length());
    if (m_utf16Text.empty())
        return 0;
    float width = 0;
    for (int i = 0; i < int(m_utf16Text.length()); ++i) {
        Sprite* letter = getLetter(i);
        if (!letter)
            break;
        width += letter->getContentSize().width + 1;
        if (width > maxWidth)
            break;
    }
    return width;
}

void Label::removeLetterSprites()
{
    // Node's removeChild is called directly because Label's erases the entry from m_letters, which
    // would invalidate the iterator of this loop.
    for (auto& entry : m_letters)
        Node::removeChild(entry.second, false);
    m_letters.clear();
}

void Label::removeLetterSprite(LabelLetter* letter) { Node::removeChild(letter, true); }

std::string Label::getDescription() const
{
    return StringUtils::format("<Label | Tag = %d, Label = >", m_tag) + m_utf8Text;
}

// ---------------------------------------------------------------- effects

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int)
{
    m_shadowEnabled = true;
    m_shadowDirty = true;
    ChangeMark::mark();
    m_shadowOffset = offset;
    m_shadowColor3B = Color3B(shadowColor.r, shadowColor.g, shadowColor.b);
    m_shadowOpacity = shadowColor.a;
    const Color4F newColor = Color4F::fromColor4B(shadowColor);

    // Only a sprite that is up to date gets its shadow changed here; otherwise updateContent makes
    // one later. A new colour needs a new texture, while a new offset just moves the existing
    // sprite. The comparison still uses the old m_shadowColor4F, which is why that is stored
    // afterwards.
    if (!m_systemFontDirty && !m_contentDirty && m_textSprite) {
        if (m_shadowNode) {
            if (newColor != m_shadowColor4F) {
                m_shadowNode->release();
                m_shadowNode = nullptr;
                createShadowSpriteForSystemFont(makeFontDefinition());
            } else {
                m_shadowNode->setPosition(offset.width, offset.height);
            }
        } else {
            createShadowSpriteForSystemFont(makeFontDefinition());
        }
    }
    m_shadowColor4F = newColor;

    // The shadow pass draws through the matrix of its own transform.
    if (m_currentLabelType == LabelType::BMFONT || m_currentLabelType == LabelType::CHARMAP)
        setProgramForPage0(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize)
{
    if (outlineSize <= 0 && m_currLabelEffect != LabelEffect::OUTLINE)
        return;
    const Color4F color = Color4F::fromColor4B(outlineColor);
    if (m_currentLabelType == LabelType::TTF) {
        m_effectColorF = color;
        // The stroke is part of the glyph bitmaps, so another size means another atlas. A new
        // colour alone is just a uniform and keeps the atlas.
        if (outlineSize > 0 && m_fontConfig.outlineSize != outlineSize) {
            TTFConfig config = m_fontConfig;
            config.outlineSize = outlineSize;
            setTTFConfigInternal(config);
        }
    } else if (m_effectColorF != color || m_outlineSize != float(outlineSize)) {
        m_effectColorF = color;
        m_currLabelEffect = LabelEffect::OUTLINE;
        m_contentDirty = true;
        ChangeMark::mark();
    }
    m_outlineSize = float(outlineSize);
}

void Label::enableGlow(const Color4B& glowColor)
{
    if (m_currentLabelType != LabelType::TTF)
        return;
    if (!m_fontConfig.distanceFieldEnabled) {
        // Glow is computed from a distance field, so the atlas is swapped for one that has it. The
        // outline size is cleared because setTTFConfigInternal switches the distance field off for
        // any outlined font.
        TTFConfig config = m_fontConfig;
        config.outlineSize = 0;
        config.distanceFieldEnabled = true;
        setTTFConfigInternal(config);
        m_contentDirty = true;
        ChangeMark::mark();
    }
    // Set after the config change, which puts the effect back to NORMAL.
    m_currLabelEffect = LabelEffect::GLOW;
    m_effectColorF = Color4F::fromColor4B(glowColor);
    updateShaderProgram();
}

void Label::enableItalics() { setRotationSkewX(12); }

void Label::enableBold()
{
    if (m_boldEnabled)
        return;
    // Bold is imitated by drawing the text twice, 0.9 apart: onDraw gives the shadow pass the
    // text's own colour while m_boldEnabled is set, so the white passed here is replaced in that
    // pass. The extra 1 of kerning makes room for the wider letters, and the early return keeps it
    // from being added twice.
    enableShadow(Color4B(255, 255, 255, 255), Size(0.9f, 0), 0);
    setAdditionalKerning(m_additionalKerning + 1);
    m_boldEnabled = true;
}

void Label::enableUnderline()
{
    if (m_underlineNode)
        return;
    m_underlineNode = DrawNode::create(2);
    addChild(m_underlineNode, kUnderlineZOrder);
    m_contentDirty = true;
    ChangeMark::mark();
}

void Label::enableStrikethrough()
{
    if (m_strikethroughEnabled)
        return;
    // Strikethrough has no node of its own: it uses the underline's, and m_strikethroughEnabled
    // raises the line to mid height. A label therefore shows one or the other, not both.
    enableUnderline();
    m_strikethroughEnabled = true;
    m_contentDirty = true;
    ChangeMark::mark();
}

void Label::disableEffect(LabelEffect effect)
{
    switch (effect) {
    case LabelEffect::NORMAL:
        break;
    case LabelEffect::OUTLINE:
        if (m_currLabelEffect == LabelEffect::OUTLINE) {
            if (m_currentLabelType == LabelType::TTF) {
                TTFConfig config = m_fontConfig;
                config.outlineSize = 0;
                setTTFConfigInternal(config);
            }
            m_currLabelEffect = LabelEffect::NORMAL;
            m_contentDirty = true;
            ChangeMark::mark();
        }
        break;
    case LabelEffect::SHADOW:
        if (m_shadowEnabled) {
            m_shadowEnabled = false;
            if (m_shadowNode) {
                m_shadowNode->release();
                m_shadowNode = nullptr;
            }
            updateShaderProgram();
        }
        break;
    case LabelEffect::GLOW:
        if (m_currLabelEffect == LabelEffect::GLOW) {
            m_currLabelEffect = LabelEffect::NORMAL;
            updateShaderProgram();
        }
        break;
    case LabelEffect::ITALICS:
        setRotationSkewX(0);
        break;
    case LabelEffect::BOLD:
        if (m_boldEnabled) {
            m_boldEnabled = false;
            setAdditionalKerning(m_additionalKerning - 1);
            disableEffect(LabelEffect::SHADOW);
        }
        break;
    case LabelEffect::UNDERLINE:
        if (m_underlineNode) {
            DrawNode* underline = m_underlineNode;
            m_underlineNode = nullptr;
            Node::removeChild(underline, true);
        }
        break;
    case LabelEffect::STRIKETHROUGH:
        m_strikethroughEnabled = false;
        disableEffect(LabelEffect::UNDERLINE);
        break;
    case LabelEffect::ALL:
        // OUTLINE has to stand before the last four: for a TTF it goes through
        // setTTFConfigInternal, which switches on again the italics, bold, underline and
        // strikethrough named in the config. Taking those away must come later.
        for (LabelEffect each : {LabelEffect::SHADOW, LabelEffect::GLOW, LabelEffect::OUTLINE, LabelEffect::ITALICS,
                                 LabelEffect::BOLD, LabelEffect::UNDERLINE, LabelEffect::STRIKETHROUGH})
            disableEffect(each);
        break;
    }
}

void Label::setProgramForPage0(const char* programName)
{
    Texture2D* page = m_fontAtlas ? m_fontAtlas->getTexture(0) : nullptr;
    if (GLProgramState* state = GLProgramState::getOrCreateWithGLProgramNameForTexture(programName, page))
        setGLProgramState(state);
}

void Label::updateShaderProgram()
{
    switch (m_currLabelEffect) {
    case LabelEffect::NORMAL:
        // The first match decides: a distance field, then the alpha pages of a TTF, then pages
        // with colour. The NO_MVP program takes vertices that are already transformed, so a label
        // with a shadow, whose letters go through two matrices, needs the other one.
        if (m_useDistanceField)
            setProgramForPage0(GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL);
        else if (m_useA8Shader)
            setProgramForPage0(GLProgram::SHADER_NAME_LABEL_NORMAL);
        else if (m_shadowEnabled)
            setProgramForPage0(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        else
            setProgramForPage0(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        break;
    case LabelEffect::OUTLINE:
        setProgramForPage0(GLProgram::SHADER_NAME_LABEL_OUTLINE);
        if (GLProgram* program = getGLProgram()) {
            m_uniformEffectColor = program->getUniformLocation("u_effectColor");
            m_uniformEffectType = program->getUniformLocation("u_effectType");
        }
        break;
    case LabelEffect::GLOW:
        if (m_useDistanceField) {
            setProgramForPage0(GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW);
            if (GLProgram* program = getGLProgram())
                m_uniformEffectColor = program->getUniformLocation("u_effectColor");
        }
        break;
    default:
        return;
    }
    // Uniform locations hold for one program only and have to be read again after each switch; the
    // outline and glow locations above follow the same rule.
    if (GLProgram* program = getGLProgram())
        m_uniformTextColor = program->getUniformLocation("u_textColor");
}

// ---------------------------------------------------------------- node

void Label::setGlobalZOrder(float globalZOrder)
{
    Node::setGlobalZOrder(globalZOrder);
    if (m_textSprite)
        m_textSprite->setGlobalZOrder(globalZOrder);
    if (m_shadowNode)
        m_shadowNode->setGlobalZOrder(globalZOrder);
}

void Label::setCameraMask(unsigned short mask, bool applyChildren)
{
    Node::setCameraMask(mask, applyChildren);
    if (m_textSprite)
        m_textSprite->setCameraMask(mask, applyChildren);
    if (m_shadowNode)
        m_shadowNode->setCameraMask(mask, applyChildren);
}

void Label::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    for (auto it = m_letters.begin(); it != m_letters.end(); ++it) {
        if (it->second == child) {
            m_letters.erase(it);
            break;
        }
    }
    if (child == m_underlineNode)
        m_underlineNode = nullptr;
    Node::removeChild(child, cleanup);
}

void Label::removeAllChildrenWithCleanup(bool cleanup)
{
    Node::removeAllChildrenWithCleanup(cleanup);
    m_letters.clear();
    m_underlineNode = nullptr;
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    if (m_textSprite)
        m_textSprite->updateDisplayedOpacity(m_displayedOpacity);
    if (m_shadowNode)
        m_shadowNode->updateDisplayedOpacity(m_displayedOpacity);
    for (auto& entry : m_letters)
        entry.second->updateDisplayedOpacity(m_displayedOpacity);
}

void Label::updateDisplayedColor(const Color3B& parentColor)
{
    const Color3B before = m_displayedColor;
    Node::updateDisplayedColor(parentColor);
    if (m_textSprite)
        m_textSprite->updateDisplayedColor(m_displayedColor);
    if (m_shadowNode)
        m_shadowNode->updateDisplayedColor(m_displayedColor);
    for (auto& entry : m_letters)
        entry.second->updateDisplayedColor(m_displayedColor);
    // The underline is drawn in the label's colour.
    if (m_underlineNode && before != m_displayedColor) {
        m_contentDirty = true;
        ChangeMark::mark();
    }
}

void Label::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    if (isOpacityModifyRGB == m_isOpacityModifyRGB)
        return;
    m_isOpacityModifyRGB = isOpacityModifyRGB;
    updateColor();
}

Color4B Label::letterColor() const
{
    // The text colour is multiplied in only in the mode where the vertices carry it. A white label
    // at opacity 128 with RGB modified gives (128, 128, 128, 128); with a text colour of (255, 0,
    // 0, 255) that becomes (128, 0, 0, 128).
    const Color4B color =
        premultiplied(Color4B::fromColor3B(m_displayedColor, m_displayedOpacity), m_isOpacityModifyRGB);
    return drawsColourInVertices() ? modulated(color, m_textColor) : color;
}

void Label::refreshLetterColor()
{
    const Color4B color = letterColor();
    for (SpriteBatchNode* batchNode : m_batchNodes) {
        TextureAtlas* atlas = batchNode->getTextureAtlas();
        if (atlas->getTotalQuads() == 0)
            continue;
        // One corner of one quad answers for all, since updateColor gives every corner on every
        // page the same colour. The loop therefore ends at the first page that has quads.
        if (atlas->getQuads()[0].tl.colors != color) {
            // Whatever changed the colour was counted when it did.
            ChangeMark::Aside aside;
            updateColor();
        }
        return;
    }
}

void Label::updateColor()
{
    if (m_batchNodes.empty())
        return;
    const Color4B color = letterColor();
    for (SpriteBatchNode* batchNode : m_batchNodes) {
        TextureAtlas* atlas = batchNode->getTextureAtlas();
        const int count = atlas->getTotalQuads();
        if (count == 0)
            continue;
        Quad* quads = atlas->getQuads();
        for (int i = 0; i < count; ++i)
            quads[i].tl.colors = quads[i].bl.colors = quads[i].tr.colors = quads[i].br.colors = color;
    }
    for (QuadCommand* command : drawnPageCommands())
        ChangeMark::markRecoloured(command);
}

std::vector<QuadCommand*> Label::drawnPageCommands()
{
    std::vector<QuadCommand*> commands;
    // The commands match the pages only if the last draw saw the same number of them. After a
    // layout that added or dropped pages the sizes differ, and the empty list tells callers there
    // is nothing to update in place. The pointers lead into m_pageCommands and last until it is
    // resized.
    if (!drawsColourInVertices() || m_pageCommands.size() != m_batchNodes.size())
        return commands;
    // The pages drawLettersInBatch queues.
    for (size_t page = 0; page < m_batchNodes.size(); ++page) {
        TextureAtlas* atlas = m_batchNodes[page]->getTextureAtlas();
        if (atlas->getTotalQuads() != 0 && atlas->getTexture())
            commands.push_back(&m_pageCommands[page]);
    }
    return commands;
}

bool Label::drawsRecolouredAlone() const
{
    return drawsColourInVertices() && m_pageCommands.size() == m_batchNodes.size() && !m_pageCommands.empty() &&
           cascadeDrawsRecolouredAlone(*this);
}

bool Label::turnsAlone() const
{
    // Children and the underline have transforms of their own that follow the label's, so changing
    // just the label's commands would leave them behind.
    return drawsRecolouredAlone() && m_children.empty() && m_underlineNode == nullptr;
}

void Label::writeTurn(const Mat4& transform)
{
    // Stands in for a visit: the matrix is stored where visit would have left it and put straight
    // into the commands of the last draw.
    m_modelViewTransform = transform;
    for (QuadCommand* command : drawnPageCommands()) {
        command->setModelView(transform);
        ChangeMark::markRecoloured(command);
    }
}

// ---------------------------------------------------------------- atlas events

void Label::onEnter()
{
    Node::onEnter();
    // Entering a second time must not register twice. The listeners otherwise stay until the
    // destructor; their callbacks hold a bare pointer to this label, so they must not outlive it.
    removeAtlasListeners();
    // A label without a window of its own is in the main window.
    GLView* view = m_glView ? m_glView : m_director->getOpenGLView();
    if (!view)
        return;
    m_purgeTextureListener = EventListenerCustom::create(
        view, FontAtlas::CMD_PURGE_FONTATLAS, [this](EventCustom* event) { onPurgeFontAtlas(event); });
    m_resetTextureListener = EventListenerCustom::create(
        view, FontAtlas::CMD_RESET_FONTATLAS, [this](EventCustom* event) { onResetFontAtlas(event); });
    for (auto [listener, priority] : {std::pair(m_purgeTextureListener, 1), std::pair(m_resetTextureListener, 2)}) {
        listener->retain();
        m_eventDispatcher->addEventListenerWithFixedPriority(view, listener, priority);
    }
}

void Label::removeAtlasListeners()
{
    for (EventListenerCustom** listener : {&m_purgeTextureListener, &m_resetTextureListener}) {
        if (!*listener)
            continue;
        m_eventDispatcher->removeEventListener(*listener);
        (*listener)->release();
        *listener = nullptr;
    }
}

void Label::onPurgeFontAtlas(EventCustom* event)
{
    if (!m_fontAtlas || m_currentLabelType != LabelType::TTF || event->getUserData() != m_fontAtlas)
        return;
    for (auto& entry : m_letters)
        entry.second->setTexture(nullptr);
    // The atlas may go as it is given back; only its address is kept, to
    // know its reset.
    m_purgedAtlas = m_fontAtlas;
    releaseFontAtlas();
}

void Label::onResetFontAtlas(EventCustom* event)
{
    if (!m_purgedAtlas || m_currentLabelType != LabelType::TTF || event->getUserData() != m_purgedAtlas)
        return;
    m_purgedAtlas = nullptr;
    // Asks the cache for an atlas by the stored config; if it has none the label is reset, letters
    // included, and the loops below do nothing.
    setTTFConfigInternal(m_fontConfig);
    // The indices are copied first because getLetter runs the layout, which may change m_letters
    // while a loop over it is under way.
    std::vector<int> indices;
    for (auto& entry : m_letters)
        indices.push_back(entry.first);
    for (int index : indices)
        getLetter(index);
}

// ---------------------------------------------------------------- drawing

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!m_visible || (m_utf8Text.empty() && m_children.empty()))
        return;
    // Layout goes before the flags: it can change the content size, which processParentFlags
    // reports to the shadow step and to the children.
    if (isContentDirty())
        updateContent();

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!m_utf8Text.empty() && m_shadowEnabled &&
        (m_shadowDirty || (flags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY)))) {
        // The shadow's transform is the label's, moved by the offset.
        m_position.x += m_shadowOffset.width;
        m_position.y += m_shadowOffset.height;
        // The node's matrix is rebuilt only when these flags say so, hence they go up before the
        // call and again after the position is put back. Without the second time the shadow's
        // place would pass for the label's own. A label at x = 100 with an offset of 2 gives a
        // shadow matrix for 102 and is then at 100 again.
        m_transformDirty = m_inverseDirty = true;
        m_shadowTransform = transform(parentTransform);
        m_position.x -= m_shadowOffset.width;
        m_position.y -= m_shadowOffset.height;
        m_transformDirty = m_inverseDirty = true;
        m_shadowDirty = false;
    }

    const bool visibleByCamera = isVisitableByCamera();
    if (m_children.empty() && !m_textSprite && !visibleByCamera)
        return;

    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);
    if (m_children.empty()) {
        drawSelf(visibleByCamera, renderer, flags);
    } else {
        sortAllChildren();
        visitChildrenAround(m_children, renderer, m_modelViewTransform, flags,
                            [&] { drawSelf(visibleByCamera, renderer, flags); });
    }
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void Label::drawSelf(bool visibleByCamera, Renderer* renderer, uint32_t flags)
{
    if (m_textSprite) {
        if (m_shadowNode)
            m_shadowNode->visit(renderer, m_modelViewTransform, flags);
        m_textSprite->visit(renderer, m_modelViewTransform, flags);
    } else if (visibleByCamera && !m_utf8Text.empty()) {
        draw(renderer, m_modelViewTransform, flags);
    }
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (m_batchNodes.empty() || m_lengthOfString <= 0)
        return;
    GLView* view = getCurrentGLView();
    if (!isInsideCameraView(m_insideBounds, renderer, view, transform, m_contentSize, flags))
        return;
    // Letter sprites keep colours of their own.
    if (m_currentLabelType == LabelType::TTF && m_letters.empty())
        refreshLetterColor();
    if (drawsColourInVertices()) {
        drawLettersInBatch(renderer, transform, flags, view);
        return;
    }

    if (!m_shadowEnabled &&
        (m_currentLabelType == LabelType::BMFONT || m_currentLabelType == LabelType::CHARMAP)) {
        for (auto& entry : m_letters)
            entry.second->updateTransform();
        TextureAtlas* atlas = m_batchNodes[0]->getTextureAtlas();
        if (atlas->getTotalQuads() == 0 || !m_glProgramState)
            return;
        m_quadCommand.initWithTexture(m_globalZOrder, atlas->getTexture(), m_glProgramState, m_blendFunc,
                                      atlas->getQuads(), atlas->getTotalQuads(), transform, flags, view);
        renderer->addCommand(&m_quadCommand);
    } else {
        m_customCommand.initWithTransform(m_globalZOrder, transform, flags, view);
        // onDraw runs when the renderer reaches the command, after this method has returned, so
        // the transform is captured by value.
        m_customCommand.func = [this, transform](GLView* target) { onDraw(target, transform); };
        // What onDraw would draw, for the frame comparison.
        m_customCommand.describer = [this, transform](FrameRecord& record) {
            // Whatever onDraw reads has to be recorded here too, or a change of it would look like
            // an unchanged frame. The shadow values are added only while the shadow is on, as they
            // have no effect otherwise.
            GLProgram* program = getGLProgram();
            if (!program)
                return;
            program->describe(record);
            record.add(m_blendFunc);
            record.add(transform);
            record.add(m_shadowEnabled);
            if (m_shadowEnabled) {
                record.add(m_boldEnabled);
                record.add(m_shadowColor4F);
                record.add(m_shadowTransform);
            }
            record.add(m_currentLabelType);
            record.add(m_currLabelEffect);
            record.add(m_textColorF);
            record.add(m_effectColorF);
            // The letters' quads as the draw will find them.
            for (Node* child : m_children)
                child->updateTransform();
            for (SpriteBatchNode* batchNode : m_batchNodes) {
                TextureAtlas* atlas = batchNode->getTextureAtlas();
                record.addTexture(atlas->getTexture() != nullptr ? atlas->getTexture()->getName() : 0);
                record.add(atlas->getQuads(), sizeof(*atlas->getQuads()) * size_t(atlas->getTotalQuads()));
                const size_t corners = size_t(std::max(0, atlas->getTotalQuads())) * 4;
                record.touch(transform, atlas->getQuads(), corners, sizeof(Vertex), 3, kLetterMargin);
                if (m_shadowEnabled)
                    record.touch(m_shadowTransform, atlas->getQuads(), corners, sizeof(Vertex), 3, kLetterMargin);
            }
        };
        renderer->addCommand(&m_customCommand);
    }
}

// True when a TTF label needs nothing but quads: colour and opacity are already in the vertices,
// so there is no uniform to set and no second pass. Effects, a shadow, a distance field and letter
// sprites each need more. The last test also excludes a label that was given a program of its own,
// which the shared one must not replace.
bool Label::drawsColourInVertices() const
{
    if (m_currentLabelType != LabelType::TTF || m_currLabelEffect != LabelEffect::NORMAL || m_shadowEnabled ||
        m_useDistanceField || !m_useA8Shader || !m_letters.empty() || !m_glProgramState)
        return false;
    GLProgramCache* cache = GLProgramCache::getInstance();
    return cache != nullptr && getGLProgram() == cache->getGLProgram(GLProgram::SHADER_NAME_LABEL_NORMAL);
}

void Label::drawLettersInBatch(Renderer* renderer, const Mat4& transform, uint32_t flags, GLView* view)
{
    m_pagesTransform = transform;
    m_pagesFlags = flags;
    m_pagesView = view;
    for (QuadCommand* command : initPageCommands())
        renderer->addCommand(command);
}

std::vector<QuadCommand*> Label::initPageCommands()
{
    std::vector<QuadCommand*> commands;
    GLProgramState* state =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP);
    if (!state)
        return commands;
    // Resizing may move the commands, so it comes before any address is taken. A page without
    // quads keeps its slot: with letters on pages 0 and 2 only, the result points at slots 0 and
    // 2, and index and page stay equal.
    m_pageCommands.resize(m_batchNodes.size());
    for (size_t page = 0; page < m_batchNodes.size(); ++page) {
        TextureAtlas* atlas = m_batchNodes[page]->getTextureAtlas();
        if (atlas->getTotalQuads() == 0 || !atlas->getTexture())
            continue;
        m_pageCommands[page].initWithTexture(m_globalZOrder, atlas->getTexture(), state, m_blendFunc,
                                             atlas->getQuads(), atlas->getTotalQuads(), m_pagesTransform,
                                             m_pagesFlags, m_pagesView);
        commands.push_back(&m_pageCommands[page]);
    }
    return commands;
}

void Label::drawAllQuads()
{
    for (SpriteBatchNode* batchNode : m_batchNodes)
        batchNode->getTextureAtlas()->drawQuads();
}

void Label::onDraw(GLView* view, const Mat4& transform)
{
    GLProgram* program = getGLProgram();
    if (!program)
        return;
    program->use();
    GL::blendFunc(view, m_blendFunc.src, m_blendFunc.dst);
    if (m_shadowEnabled)
        onDrawShadow(view, program, m_boldEnabled ? m_textColorF : m_shadowColor4F);

    // The shadow pass has left its own matrix in the program, so the label's is set after it.
    program->setUniformsForBuiltins(view, transform);
    for (Node* child : m_children)
        child->updateTransform();
    if (m_currentLabelType == LabelType::TTF) {
        const Color4F& text = m_textColorF;
        const Color4F& effect = m_effectColorF;
        switch (m_currLabelEffect) {
        case LabelEffect::OUTLINE:
            // The outline first, then the letters over it.
            program->setUniformLocationWith1i(m_uniformEffectType, 1);
            program->setUniformLocationWith4f(m_uniformEffectColor, effect.r, effect.g, effect.b, effect.a);
            drawAllQuads();
            // The outline pass is drawn at this point; the letters are left to the drawAllQuads at
            // the end of the method, so type and colour are only prepared here.
            program->setUniformLocationWith1i(m_uniformEffectType, 0);
            program->setUniformLocationWith4f(m_uniformTextColor, text.r, text.g, text.b, text.a);
            break;
        case LabelEffect::GLOW:
            program->setUniformLocationWith4f(m_uniformEffectColor, effect.r, effect.g, effect.b, effect.a);
            program->setUniformLocationWith4f(m_uniformTextColor, text.r, text.g, text.b, text.a);
            break;
        case LabelEffect::NORMAL:
            program->setUniformLocationWith4f(m_uniformTextColor, text.r, text.g, text.b, text.a);
            break;
        default:
            break;
        }
    }
    drawAllQuads();
}

void Label::onDrawShadow(GLView* view, GLProgram* program, const Color4F& shadowColor)
{
    const Color4F& c = shadowColor;
    if (m_currentLabelType == LabelType::TTF) {
        // An outlined font takes the shadow's colour as its effect colour and is drawn with type 2
        // instead of the 1 and 0 of onDraw; other fonts take it as their text colour, and a
        // glowing one as both.
        if (m_currLabelEffect == LabelEffect::OUTLINE) {
            program->setUniformLocationWith1i(m_uniformEffectType, 2);
            program->setUniformLocationWith4f(m_uniformEffectColor, c.r, c.g, c.b, c.a);
        } else {
            program->setUniformLocationWith4f(m_uniformTextColor, c.r, c.g, c.b, c.a);
            if (m_currLabelEffect == LabelEffect::GLOW)
                program->setUniformLocationWith4f(m_uniformEffectColor, c.r, c.g, c.b, c.a);
        }
        program->setUniformsForBuiltins(view, m_shadowTransform);
        for (Node* child : m_children)
            child->updateTransform();
        drawAllQuads();
        return;
    }
    // Letters without a colour uniform take the shadow's colour in their
    // vertices for this pass.
    const Color3B color = m_displayedColor;
    const uint8_t opacity = m_displayedOpacity;
    // Borrows the label's displayed colour: updateColor writes it into the quads, they are drawn
    // at once, and only then are the old values put back and written again. Restoring before
    // drawAllQuads would paint the shadow in the text's colour. The fraction is cut off, so 0.5
    // becomes 127.
    m_displayedOpacity = uint8_t(c.a * 255);
    m_displayedColor = Color3B(uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255));
    updateColor();
    program->setUniformsForBuiltins(view, m_shadowTransform);
    for (Node* child : m_children)
        child->updateTransform();
    drawAllQuads();
    m_displayedOpacity = opacity;
    m_displayedColor = color;
    updateColor();
}

}  // namespace engine
