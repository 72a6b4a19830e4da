/*
 * Lays a UTF-16 text out into lines and fills one batch node per font-atlas page with letter
 * quads. alignText drives it: layoutTextLines records a position and line for each letter,
 * computeLineOffsets turns the alignment into shifts, and updateQuads adds those shifts, clips and
 * writes the quads. The steps share m_lettersInfo, m_linesWidth and m_linesOffsetX, so their order
 * matters. Shrinking repeats the line layout at trial sizes before it asks for a smaller font, and
 * letter sprites are matched to the new quads last.
 */
#include "engine/scene/LabelTextLayout.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/SpriteBatchNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

bool startsToken(char16_t unit)
{
    // Each of these units is a token by itself, so a line can break on either side of any CJK
    // character, without a space.
    return unit == u'\n' || StringUtils::isUnicodeSpace(unit) || StringUtils::isCJKUnicode(unit);
}

float contentScaleFactor() { return getDirectorServices()->getContentScaleFactor(); }

}  // namespace

LabelTextLayout::~LabelTextLayout() { dropBatchNodes(); }

// The scale for labels that do not override this. layoutTextLines calls it at the start of each
// pass, so an override can follow a changed font size.
void LabelTextLayout::updateBMFontScale() { m_bmfontScale = 1; }

void LabelTextLayout::dropBatchNodes()
{
    // Nothing may keep writing into an atlas that goes with its batch node.
    for (auto& entry : m_letters)
        entry.second->setTextureAtlas(nullptr);
    if (m_reusedLetter)
        m_reusedLetter->setBatchNode(nullptr);
    for (SpriteBatchNode* batchNode : m_batchNodes)
        batchNode->release();
    // With the list empty, the next alignText makes a batch node for every page again.
    m_batchNodes.clear();
}

// ---------------------------------------------------------------- alignment

bool LabelTextLayout::alignText()
{
    // The result tells the caller whether the layout has settled: false means the font was made
    // smaller and the text must be laid out again.
    if (!m_fontAtlas || m_utf16Text.empty()) {
        setLayoutSize(Size::ZERO);
        return true;
    }

    // Comes before the page loop, so that a page the atlas gains here gets its batch node at once.
    m_fontAtlas->prepareLetterDefinitions(m_utf16Text);
    // Starts after the pages that already have a node. The position in m_batchNodes is the page
    // number, which updateQuads relies on when it looks up textureID.
    for (size_t page = m_batchNodes.size();; ++page) {
        Texture2D* texture = m_fontAtlas->getTexture(int(page));
        if (!texture)
            break;
        SpriteBatchNode* batchNode = SpriteBatchNode::createWithTexture(texture);
        if (!batchNode)
            break;
        m_isOpacityModifyRGB = texture->hasPremultipliedAlpha();
        m_blendFunc = batchNode->getBlendFunc();
        batchNode->setAnchorPoint(Vec2(0, 1));
        batchNode->setPosition(0, 0);
        // The list holds plain pointers, so it needs a reference of its own; dropBatchNodes gives
        // it back.
        batchNode->retain();
        m_batchNodes.push_back(batchNode);
    }
    if (m_batchNodes.empty())
        return true;
    if (m_batchNodes.size() == 1)
        m_batchNodes[0]->reserveCapacity(int(m_utf16Text.size()));

    m_reusedLetter->setBatchNode(m_batchNodes[0]);
    m_lengthOfString = 0;
    m_textDesiredHeight = 0;
    m_linesWidth.clear();
    wrapText();
    computeLineOffsets();

    if (m_overflow == Overflow::SHRINK && getRenderingFontSize() > 0 && overflowsHeight())
        shrinkLabelToContentSize(&LabelTextLayout::overflowsHeight);

    if (!updateQuads(true)) {
        // A smaller font may keep the letter inside: step down and lay the
        // text out again. When the size cannot go lower the letters that
        // stay outside are clipped instead, so the label settles.
        const float fontSize = getRenderingFontSize();
        shrinkLabelToContentSize(&LabelTextLayout::overflowsWidth);
        if (getRenderingFontSize() < fontSize)
            return false;
        updateQuads(false);
    }
    // Must follow updateQuads, which has just given each letter its new atlas index.
    updateLetterSprites();
    updateColor();
    return true;
}

bool LabelTextLayout::wrapText()
{
    // Without a maximum width no line ever wraps, so measuring words would be wasted and single
    // letters do.
    const bool byWord = m_maxLineWidth > 0 && !m_lineBreakWithoutSpaces;
    return layoutTextLines(byWord ? &LabelTextLayout::wordTokenLength : &LabelTextLayout::charTokenLength);
}

// ---------------------------------------------------------------- lines

bool LabelTextLayout::layoutTextLines(TokenLength tokenLength)
{
    const int length = int(m_utf16Text.size());
    m_lengthOfString = length;
    m_linesWidth.clear();
    // Must run before m_bmfontScale is read, or this pass would use the scale of the previous one.
    updateBMFontScale();
    const float scale = m_bmfontScale;
    const float contentScale = contentScaleFactor();
    // In font pixels, so the spacing, given in points, is scaled up: line height 40, spacing 3 and
    // content scale 2 give 46.
    const float lineAdvance = m_lineHeight * scale + m_lineSpacing * contentScale;

    // Pens in font pixels, widths and positions in points.
    int lineIndex = 0;
    float nextTokenX = 0;
    float nextTokenY = 0;
    float longestLine = 0;
    float letterRight = 0;
    float highestY = 0;
    float lowestY = 0;
    // Cleared by a backspace and set again by the next letter drawn. In "a\bbc" the letters b and
    // c both start from the pen that a left behind.
    bool nextChangeSize = true;
    LetterDefinition letterDef;

    auto breakLine = [&] {
        // letterRight covers only the tokens already accepted, so the width leaves out a token
        // that is about to move to the next line.
        m_linesWidth.push_back(letterRight);
        letterRight = 0;
        ++lineIndex;
        nextTokenX = 0;
        nextTokenY -= lineAdvance;
    };

    for (int index = 0; index < length;) {
        const char16_t unit = m_utf16Text[size_t(index)];
        if (unit == u'\n') {
            breakLine();
            recordPlaceholderInfo(index, unit);
            ++index;
            continue;
        }

        // Never past the text, never nothing: every round moves on.
        const int tokenLen = std::clamp((this->*tokenLength)(m_utf16Text, index, length), 1, length - index);
        // Works on copies until the whole token fits. If it does not, the line's own values are
        // untouched and the token is tried again.
        float tokenHighestY = highestY;
        float tokenLowestY = lowestY;
        float tokenRight = letterRight;
        float nextLetterX = nextTokenX;
        bool brokeLine = false;
        for (int letterIndex = index; letterIndex < index + tokenLen; ++letterIndex) {
            const char16_t letter = m_utf16Text[size_t(letterIndex)];
            if (letter == u'\r') {
                recordPlaceholderInfo(letterIndex, letter);
                continue;
            }
            if (letter == u'\b') {
                nextChangeSize = false;
                recordPlaceholderInfo(letterIndex, letter);
                continue;
            }
            if (!m_fontAtlas || !m_fontAtlas->getLetterDefinitionForChar(letter, letterDef)) {
                recordPlaceholderInfo(letterIndex, letter);
                continue;
            }
            const float letterX = (nextLetterX + letterDef.offsetX * scale) / contentScale;
            // Only a line that already holds a token breaks, so a token
            // wider than the line still makes progress on a line of its own.
            if (m_enableWrap && m_maxLineWidth > 0 && nextTokenX > 0 &&
                letterX + letterDef.width * scale > m_maxLineWidth && nextChangeSize) {
                // The whole token moves down. At width 100 with the pen at 80, letters 9 wide and
                // 10 apart end at 89, 99 and 109, so the third one sends all of them to the next
                // line.
                breakLine();
                brokeLine = true;
                break;
            }
            // The top edge of the glyph, in points. The first line starts at 0 and later ones go
            // negative; m_letterOffsetY lifts them into the label afterwards.
            const float letterY = (nextTokenY - letterDef.offsetY * scale) / contentScale;
            recordLetterInfo(letterX, letterY, letter, letterIndex, lineIndex);
            if (nextChangeSize) {
                // The kerning stored for the next letter is added to the pen now, since it changes
                // the gap between this letter and that one.
                if (!m_horizontalKernings.empty() && letterIndex < length - 1 &&
                    size_t(letterIndex) + 1 < m_horizontalKernings.size())
                    nextLetterX += float(m_horizontalKernings[size_t(letterIndex) + 1]);
                nextLetterX += float(letterDef.xAdvance) * scale + m_additionalKerning;
                tokenRight = nextLetterX / contentScale;
            }
            // A letter after a backspace neither moves the pen nor breaks.
            nextChangeSize = true;
            tokenHighestY = std::max(tokenHighestY, letterY);
            tokenLowestY = std::min(tokenLowestY, letterY - letterDef.height * scale);
        }
        // The index has not moved, so the same token is laid out again and overwrites its records.
        // The pen is now at 0, which rules out a second break.
        if (brokeLine)
            continue;
        nextTokenX = nextLetterX;
        letterRight = tokenRight;
        highestY = std::max(highestY, tokenHighestY);
        lowestY = std::min(lowestY, tokenLowestY);
        longestLine = std::max(longestLine, letterRight);
        index += tokenLen;
    }

    // The last line has no break to record it. A text ending in a newline thus gets a final line
    // of width 0.
    m_linesWidth.push_back(letterRight);
    m_numberOfLines = lineIndex + 1;
    // Spacing counts only between lines: 3 lines of height 40 at content scale 2 with spacing 3
    // need 60 + 6 = 66 points.
    m_textDesiredHeight = float(m_numberOfLines) * m_lineHeight * scale / contentScale;
    if (m_numberOfLines > 1)
        m_textDesiredHeight += float(m_numberOfLines - 1) * m_lineSpacing;

    // A fixed dimension wins over the measured one, which is how the text can come to overflow its
    // label.
    setLayoutSize(Size(m_labelWidth > 0 ? m_labelWidth : longestLine,
                       m_labelHeight > 0 ? m_labelHeight : m_textDesiredHeight));

    // These bounds are where updateQuads cuts letters off, widened for glyphs that reach beyond
    // their line. With content height 50 and a highest top of 3 the upper bound is 53; with a text
    // height of 66 and a lowest bottom of -70 the lower one is -4.
    const float contentHeight = getLayoutSize().height;
    m_tailoredTopY = contentHeight + (highestY > 0 ? highestY : 0);
    m_tailoredBottomY = lowestY < -m_textDesiredHeight ? m_textDesiredHeight + lowestY : 0;
    return true;
}

int LabelTextLayout::charTokenLength(const std::u16string&, int, int) const { return 1; }

// Counts the units from start that must stay on one line. The word ends before the next space,
// newline or CJK unit, before a unit the font lacks, or where it would outgrow a whole line.
int LabelTextLayout::wordTokenLength(const std::u16string& text, int start, int length) const
{
    if (startsToken(text[size_t(start)]))
        return 1;
    const float scale = m_bmfontScale;
    const float contentScale = contentScaleFactor();
    int len = 1;
    // The first unit's own advance is not counted.
    int nextLetterX = 0;
    LetterDefinition letterDef;
    for (int index = start + 1; index < length; ++index) {
        const char16_t unit = text[size_t(index)];
        if (!m_fontAtlas || !m_fontAtlas->getLetterDefinitionForChar(unit, letterDef))
            return len;
        // Cuts a word that is wider than a line. Because the first advance is missing from the
        // pen, one letter less is returned: at width 45, with letters 9 wide and 10 apart, the
        // sixth letter is the first to fail at 49, len is 5, and the 4 returned letters end at 39.
        if (m_maxLineWidth > 0 &&
            (letterDef.offsetX * scale + float(nextLetterX)) / contentScale + letterDef.width * scale > m_maxLineWidth &&
            !StringUtils::isUnicodeSpace(unit) && len >= 2)
            return len - 1;
        nextLetterX = int(float(letterDef.xAdvance) * scale + m_additionalKerning + float(nextLetterX));
        if (startsToken(unit))
            return len;
        ++len;
    }
    return len;
}

void LabelTextLayout::computeLineOffsets()
{
    // Needs the line widths and the layout size of the latest wrapText. For a label 100 wide, a
    // line of 60 is shifted by 20 when centred and by 40 when aligned right.
    m_linesOffsetX.clear();
    const Size& contentSize = getLayoutSize();
    switch (m_hAlignment) {
    case TextHAlignment::LEFT:
        m_linesOffsetX.assign(m_linesWidth.size(), 0.0f);
        break;
    case TextHAlignment::CENTER:
        for (float lineWidth : m_linesWidth)
            m_linesOffsetX.push_back((contentSize.width - lineWidth) * 0.5f);
        break;
    case TextHAlignment::RIGHT:
        for (float lineWidth : m_linesWidth)
            m_linesOffsetX.push_back(contentSize.width - lineWidth);
        break;
    }
    // Letter positions run downwards from 0, so this is the height of the text's top edge. With
    // content height 100 and text height 60 it is 100, 80 or 60, and the text then ends at 40, 20
    // or 0.
    switch (m_vAlignment) {
    case TextVAlignment::TOP:
        m_letterOffsetY = contentSize.height;
        break;
    case TextVAlignment::CENTER:
        m_letterOffsetY = (m_textDesiredHeight + contentSize.height) * 0.5f;
        break;
    case TextVAlignment::BOTTOM:
        m_letterOffsetY = m_textDesiredHeight;
        break;
    }
}

// ---------------------------------------------------------------- overflow

bool LabelTextLayout::overflowsHeight() const { return m_textDesiredHeight > getLayoutSize().height; }

bool LabelTextLayout::overflowsWidth() const
{
    if (m_labelWidth <= 0 || !m_fontAtlas)
        return false;
    const float contentWidth = getLayoutSize().width;
    LetterDefinition letterDef;
    for (int i = 0; i < m_lengthOfString && size_t(i) < m_lettersInfo.size(); ++i) {
        const LetterInfo& info = m_lettersInfo[size_t(i)];
        if (!info.valid || !m_fontAtlas->getLetterDefinitionForChar(info.utf16Char, letterDef))
            continue;
        // The letter's centre decides, so a letter hanging over the edge by less than half does
        // not count as overflow.
        const float centreX = letterDef.width * 0.5f * m_bmfontScale + info.positionX;
        if (centreX <= contentWidth)
            continue;
        if (!m_enableWrap)
            return true;
        // With wrapping on, a letter counts only when its whole line is wider than the label.
        if (size_t(info.lineIndex) < m_linesWidth.size() && m_linesWidth[size_t(info.lineIndex)] > contentWidth)
            return true;
    }
    return false;
}

void LabelTextLayout::shrinkLabelToContentSize(OverflowTest test)
{
    // Tries sizes one below another until the test passes, measuring with scaled glyph
    // definitions; only the size found at the end reaches scaleFontSizeDown.
    const float fontSize = getRenderingFontSize();
    // Scaling works on the shared atlas; what it held is put back after.
    const auto savedDefinitions = m_fontAtlas->getLetterDefinitions();
    const float savedLineHeight = m_lineHeight;
    int step = 0;
    bool held = false;
    while ((this->*test)()) {
        held = true;
        ++step;
        const float newFontSize = fontSize - float(step);
        // Leaving here also keeps a font size of 0 away from the division below.
        if (newFontSize <= 0)
            break;
        const float scale = newFontSize / fontSize;
        // Each trial starts from the saved definitions, so that scales do not multiply: from size
        // 20 the second trial is 18/20 = 0.9 of the original.
        m_fontAtlas->setLetterDefinitions(savedDefinitions);
        m_fontAtlas->scaleFontLetterDefinition(scale);
        m_lineHeight = savedLineHeight * scale;
        wrapText();
        computeLineOffsets();
    }
    // The trials only measured. Line height and glyphs go back to the real font before a new size
    // is requested.
    m_lineHeight = savedLineHeight;
    m_fontAtlas->setLetterDefinitions(savedDefinitions);

    // Nothing is changed when the text passed the test at its present size.
    if (!held || fontSize - float(step) < 0)
        return;
    float newFontSize = fontSize - float(step);
    // A TrueType or system font cannot be made at 0: a text that never fits
    // keeps the smallest size that was tried.
    if (newFontSize <= 0 && m_currentLabelType != LabelType::BMFONT)
        newFontSize = fontSize - float(step - 1);
    // At size 1 the only trial is 0, which the step above turns back into 1, so no smaller font is
    // requested.
    if (newFontSize < fontSize)
        scaleFontSizeDown(newFontSize);
}

bool LabelTextLayout::isHorizontallyClipped(float centreX, int lineIndex) const
{
    const float contentWidth = getLayoutSize().width;
    // Both sides are checked because a line wider than the label gets a negative shift: 120 wide
    // in a label of 100, aligned right, starts at -20.
    if (centreX <= contentWidth && centreX >= 0)
        return false;
    if (!m_enableWrap)
        return true;
    return size_t(lineIndex) < m_linesWidth.size() && m_linesWidth[size_t(lineIndex)] > contentWidth;
}

// ---------------------------------------------------------------- quads

float LabelTextLayout::letterScale() const
{
    // A bitmap font is drawn from glyphs of one size and scaled here. A bitmap size of practically
    // 0 gives scale 0.
    if (m_currentLabelType == LabelType::BMFONT && m_bmFontSize > 0)
        return m_bmfontScale;
    return std::fabs(m_bmFontSize) < kEpsilon ? 0.0f : 1.0f;
}

bool LabelTextLayout::updateQuads(bool allowFailure)
{
    // All quads are rebuilt from nothing, so a run that stopped halfway with false leaves no
    // remains for the next one.
    for (SpriteBatchNode* batchNode : m_batchNodes)
        batchNode->getTextureAtlas()->removeAllQuads();

    const float scale = letterScale();
    const float contentWidth = getLayoutSize().width;
    LetterDefinition letterDef;
    for (int ctr = 0; ctr < m_lengthOfString && size_t(ctr) < m_lettersInfo.size(); ++ctr) {
        LetterInfo& info = m_lettersInfo[size_t(ctr)];
        // Stays -1 for a letter that gets no quad; updateLetterSprites then detaches its sprite
        // from the atlas.
        info.atlasIndex = -1;
        if (!info.valid || !m_fontAtlas->getLetterDefinitionForChar(info.utf16Char, letterDef))
            continue;
        if (letterDef.textureID < 0 || size_t(letterDef.textureID) >= m_batchNodes.size())
            continue;

        m_reusedRect = Rect(letterDef.U, letterDef.V, letterDef.width, letterDef.height);
        float py = info.positionY + m_letterOffsetY;
        if (m_labelHeight > 0) {
            // Cuts the part above the bound and moves the texture rectangle along with it: bound
            // 50, top 53 and height 10 leave a letter 7 high at 50 that skips its first 3 rows.
            if (py > m_tailoredTopY) {
                const float overHeight = py - m_tailoredTopY;
                m_reusedRect.origin.y += overHeight;
                m_reusedRect.size.height = std::max(0.0f, m_reusedRect.size.height - overHeight);
                py -= overHeight;
            }
            // Keeps only what lies above the lower bound: with the bound at 0, a letter 10 high
            // whose top is at 4 keeps 4. One that starts below the bound gets height 0.
            if (py - letterDef.height * m_bmfontScale < m_tailoredBottomY)
                m_reusedRect.size.height = py < m_tailoredBottomY ? 0 : py - m_tailoredBottomY;
        }

        const float lineOffset =
            size_t(info.lineIndex) < m_linesOffsetX.size() ? m_linesOffsetX[size_t(info.lineIndex)] : 0;
        const float centreX = info.positionX + letterDef.width / 2 * m_bmfontScale + lineOffset;
        if (m_labelWidth > 0 && isHorizontallyClipped(centreX, info.lineIndex)) {
            if (m_overflow == Overflow::CLAMP) {
                m_reusedRect.size.width = 0;
            } else if (m_overflow == Overflow::SHRINK) {
                // Asks for a smaller font only if the label is wider than this letter; otherwise
                // the letter is dropped straight away.
                if (allowFailure && contentWidth > letterDef.width)
                    return false;
                m_reusedRect.size.width = 0;
            }
        }

        // Clipped letters and glyphs without an area get no quad, so they use no room in the
        // atlas.
        if (m_reusedRect.size.width > 0 && m_reusedRect.size.height > 0) {
            m_reusedLetter->setTextureRect(m_reusedRect, false, m_reusedRect.size);
            m_reusedLetter->setPosition(info.positionX + lineOffset, py);
            m_reusedLetter->setScale(scale);
            SpriteBatchNode* batchNode = m_batchNodes[size_t(letterDef.textureID)];
            // Quads are appended page by page, so the index differs from the letter's place in the
            // text: in "a b", with a space that has no area, b is letter 2 but quad 1.
            const int index = batchNode->getTextureAtlas()->getTotalQuads();
            info.atlasIndex = index;
            batchNode->insertQuadFromSprite(m_reusedLetter, index);
        }
    }
    return true;
}

void LabelTextLayout::updateLetterSprites()
{
    const float scale = letterScale();
    LetterDefinition letterDef;
    for (auto it = m_letters.begin(); it != m_letters.end();) {
        const int index = it->first;
        LabelLetter* letter = it->second;
        // The text became shorter than this letter's index. The entry leaves the map first, so the
        // iterator has moved on before removeLetterSprite is called.
        if (index >= m_lengthOfString || size_t(index) >= m_lettersInfo.size()) {
            it = m_letters.erase(it);
            removeLetterSprite(letter);
            continue;
        }
        ++it;
        const LetterInfo& info = m_lettersInfo[size_t(index)];
        // Starts from an empty definition, so a unit the font lacks cannot inherit the size or
        // page of the letter before it.
        letterDef = LetterDefinition();
        m_fontAtlas->getLetterDefinitionForChar(info.utf16Char, letterDef);
        const size_t page = size_t(std::max(letterDef.textureID, 0));
        if (page < m_batchNodes.size()) {
            letter->setTextureAtlas(m_batchNodes[page]->getTextureAtlas());
            letter->setTexture(m_fontAtlas->getTexture(int(page)));
        }
        // A letter without a quad of its own must not write into another's.
        if (letterDef.width <= 0 || letterDef.height <= 0 || info.atlasIndex < 0 || page >= m_batchNodes.size()) {
            letter->setTextureAtlas(nullptr);
        } else {
            // Takes the glyph's full rectangle, not the one updateQuads may have clipped.
            letter->setTextureRect(Rect(letterDef.U, letterDef.V, letterDef.width, letterDef.height), false,
                                   Size(letterDef.width, letterDef.height));
            letter->setAtlasIndex(info.atlasIndex);
        }
        const float lineOffset =
            size_t(info.lineIndex) < m_linesOffsetX.size() ? m_linesOffsetX[size_t(info.lineIndex)] : 0;
        // Places the sprite by the middle of its glyph, while the layout records the top left
        // corner: x 30, width 10 and line shift 20 give 55; y -5, height 12 and offset 100 give
        // 89.
        letter->setPosition(info.positionX + letterDef.width / 2 + lineOffset,
                            info.positionY - letterDef.height / 2 + m_letterOffsetY);
        letter->setScale(scale);
    }
}

// ---------------------------------------------------------------- records

void LabelTextLayout::recordLetterInfo(float x, float y, char16_t utf16Char, int letterIndex, int lineIndex)
{
    // The list grows on demand and is not cut back here, so it may hold records of a longer text.
    // That is why the loops over it stop at m_lengthOfString.
    if (size_t(letterIndex) >= m_lettersInfo.size())
        m_lettersInfo.resize(size_t(letterIndex) + 1);
    LetterInfo& info = m_lettersInfo[size_t(letterIndex)];
    LetterDefinition letterDef;
    info.utf16Char = utf16Char;
    info.lineIndex = lineIndex;
    info.valid = m_fontAtlas && m_fontAtlas->getLetterDefinitionForChar(utf16Char, letterDef);
    info.positionX = x;
    info.positionY = y;
}

// Keeps the list in step with the text for units that draw nothing. The invalid mark makes the
// quad and overflow loops skip the record, whose position and line are left as they were.
void LabelTextLayout::recordPlaceholderInfo(int letterIndex, char16_t utf16Char)
{
    if (size_t(letterIndex) >= m_lettersInfo.size())
        m_lettersInfo.resize(size_t(letterIndex) + 1);
    LetterInfo& info = m_lettersInfo[size_t(letterIndex)];
    info.utf16Char = utf16Char;
    info.valid = false;
}

}  // namespace engine
