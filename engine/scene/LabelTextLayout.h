#pragma once

#include "engine/core/Rect.h"
#include "engine/core/TextAlignment.h"
#include "engine/renderer/BlendFunc.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontAtlas;
class LabelLetter;
class Sprite;
class SpriteBatchNode;

// One letter position of a label's text, as the layout leaves it: its
// UTF-16 unit, whether it draws (valid), where it sits relative to the text
// origin (points), where its quad went in its page's batch node (-1: none)
// and on which line.
struct LetterInfo {
    char16_t utf16Char = 0;
    bool valid = false;
    float positionX = 0;
    float positionY = 0;
    int atlasIndex = -1;
    int lineIndex = 0;
};

// How a label with a font atlas turns its UTF-16 text into letter quads: the
// atlas renders the letters it lacks, the text is broken into lines (at
// newlines and, with a maximum line width, before a word or letter that
// would pass it), the lines are aligned, a text that overflows a fixed size
// is clipped or shrunk, and one reused sprite stamps every letter's quad
// into the batch node of its atlas page. The letter sprites handed out one
// by one follow the new layout. The label derives from it and supplies its
// node's content size, its colour and its font sizes.
class LabelTextLayout {
public:
    // How the label draws its text: letters of a TrueType, bitmap-font or
    // character-map atlas, or one texture rendered by the system's fonts.
    enum class LabelType {
        TTF = 0,
        BMFONT = 1,
        CHARMAP = 2,
        STRING_TEXTURE = 3,
    };
    // What happens to a text larger than a fixed size: nothing, clipped,
    // the font size stepped down until it fits, or the height follows the
    // text.
    enum class Overflow {
        NONE = 0,
        CLAMP = 1,
        SHRINK = 2,
        RESIZE_HEIGHT = 3,
    };

    // Units of the token that starts at `start`, at least 1: the layout
    // keeps a token on one line.
    using TokenLength = int (LabelTextLayout::*)(const std::u16string& text, int start, int length) const;
    // A test the shrinking repeats after every step.
    using OverflowTest = bool (LabelTextLayout::*)() const;

    LabelTextLayout() = default;
    LabelTextLayout(const LabelTextLayout&) = delete;
    LabelTextLayout& operator=(const LabelTextLayout&) = delete;
    virtual ~LabelTextLayout();

    // Lays the text out into the batch nodes. False only when a shrinking
    // label had to step its font size down: it is laid out again at the
    // next update.
    virtual bool alignText();

    // Places every letter; always true.
    bool layoutTextLines(TokenLength tokenLength);
    // By word with a maximum line width, unless lines may break anywhere.
    bool wrapText();
    // Every unit is a token: lines may break between any two.
    int charTokenLength(const std::u16string& text, int start, int length) const;
    // A word, or a CJK, space or newline unit by itself; a word that alone
    // is wider than the maximum line width is cut where it passes it.
    int wordTokenLength(const std::u16string& text, int start, int length) const;
    // The horizontal offset of each line and the vertical offset of the
    // letters, from the two alignments.
    void computeLineOffsets();
    // The text is taller than the content.
    bool overflowsHeight() const;
    // A drawn letter's centre lies beyond a fixed content width.
    bool overflowsWidth() const;
    // Steps the font size down by whole points while the test holds, then
    // applies the first size that passes.
    void shrinkLabelToContentSize(OverflowTest test);

    // Fills the record at `letterIndex` (the list grows to cover it) with a
    // letter of the atlas.
    void recordLetterInfo(float x, float y, char16_t utf16Char, int letterIndex, int lineIndex);
    // The same for a unit that draws nothing; its position and line stay.
    void recordPlaceholderInfo(int letterIndex, char16_t utf16Char);

protected:
    // The node's content size, which the layout reads and sets without the
    // label's own update.
    virtual const Size& getLayoutSize() const = 0;
    virtual void setLayoutSize(const Size& size) = 0;
    // Brings the font scale up to date before a layout: 1 unless the label
    // draws with a bitmap font made at another size.
    virtual void updateBMFontScale();
    // The size the font draws at, and the change to another that shrinking
    // applies (the content is then laid out again).
    virtual float getRenderingFontSize() const = 0;
    virtual void scaleFontSizeDown(float fontSize) = 0;
    // Writes the label's colour into every quad.
    virtual void updateColor() = 0;
    // Takes a letter sprite off the label (the map has forgotten it).
    virtual void removeLetterSprite(LabelLetter* letter) = 0;

    // Empties the batch nodes (the letter sprites and the reused letter
    // let go of their atlases).
    void dropBatchNodes();
    // Stamps the quads of the letters. With `allowFailure` a shrinking
    // label fails on a letter that a smaller font would keep inside; else
    // such a letter is clipped like the clamp overflow.
    bool updateQuads(bool allowFailure);
    // Points the letter sprites at their new places; drops those beyond
    // the text.
    void updateLetterSprites();
    // The scale of letter quads and sprites.
    float letterScale() const;
    // Whether the letter, centred at x on the line, lies outside the width.
    bool isHorizontallyClipped(float centreX, int lineIndex) const;

    LabelType m_currentLabelType = LabelType::STRING_TEXTURE;
    Overflow m_overflow = Overflow::NONE;

    // Read by the layout.
    std::u16string m_utf16Text;
    FontAtlas* m_fontAtlas = nullptr;
    float m_maxLineWidth = 0;
    float m_lineHeight = 0;
    float m_lineSpacing = 0;
    float m_additionalKerning = 0;
    // One entry per unit of the text, or none.
    std::vector<int> m_horizontalKernings;
    bool m_enableWrap = true;
    bool m_lineBreakWithoutSpaces = false;
    // Below 0: not a bitmap-font label.
    float m_bmFontSize = -1;
    float m_bmfontScale = 1;
    // Above 0: the label's fixed size; otherwise the text gives it.
    float m_labelWidth = 0;
    float m_labelHeight = 0;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;

    // Written by the layout.
    int m_lengthOfString = 0;
    // Only grows; records at and beyond the string length are stale.
    std::vector<LetterInfo> m_lettersInfo;
    std::vector<float> m_linesWidth;
    int m_numberOfLines = 0;
    float m_textDesiredHeight = 0;
    std::vector<float> m_linesOffsetX;
    float m_letterOffsetY = 0;
    float m_tailoredTopY = 0;
    float m_tailoredBottomY = 0;

    // One per atlas page, owned.
    std::vector<SpriteBatchNode*> m_batchNodes;
    // Stamps every quad; owned, made with the first atlas.
    Sprite* m_reusedLetter = nullptr;
    Rect m_reusedRect;
    // Taken from the pages' textures.
    bool m_isOpacityModifyRGB = false;
    BlendFunc m_blendFunc{1, 771};
    // The sprites of single letters by index; children of the label.
    std::unordered_map<int, LabelLetter*> m_letters;
};

}  // namespace engine
