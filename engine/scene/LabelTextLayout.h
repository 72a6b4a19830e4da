#pragma once

#include "engine/core/Size.h"
#include "engine/core/TextAlignment.h"
#include "engine/core/Vec2.h"

#include <string>
#include <vector>

namespace engine {

class FontAtlas;

// One letter position of a label's text, as the layout leaves it: its
// UTF-16 unit, whether it draws (valid), where it sits relative to the text
// origin (points) and on which line.
struct LetterInfo {
    char16_t utf16Char = 0;
    bool valid = false;
    float positionX = 0;
    float positionY = 0;
    int atlasIndex = 0;
    int lineIndex = 0;
};

// The layout data of a label and the text layout that works on it: every
// letter placed on a line (breaking at newlines and, when a maximum line
// width is set, before a word or character that would pass it), each line
// measured, the text's height and the label's content size worked out, the
// lines and letters offset for the two alignments, and the two overflow
// tests of shrink-to-fit. The label derives from it and supplies its node's
// content size; the layout keeps nothing between calls.
class LabelTextLayout {
public:
    // Units of the token that starts at `start`, at least 1: the layout
    // keeps a token on one line.
    using TokenLength = int (LabelTextLayout::*)(const std::u16string& text, int start, int length) const;

    virtual ~LabelTextLayout() = default;

    // Places every letter; always true.
    bool layoutTextLines(TokenLength tokenLength);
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

    // Fills the record at `letterIndex` (the list grows by one when the
    // index is its length) with a letter of the atlas.
    void recordLetterInfo(const Vec2& point, char16_t utf16Char, int letterIndex, int lineIndex);
    // The same for a unit that draws nothing; its position and line stay.
    void recordPlaceholderInfo(int letterIndex, char16_t utf16Char);

protected:
    // The node's content size, which the layout reads and sets.
    virtual const Size& getContentSize() const = 0;
    virtual void setContentSize(const Size& contentSize) = 0;
    // Brings the font scale up to date before a layout: 1 unless the label
    // draws with a bitmap font made at another size.
    virtual void updateBMFontScale();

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
};

}  // namespace engine
