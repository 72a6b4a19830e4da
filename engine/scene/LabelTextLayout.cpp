#include "engine/scene/LabelTextLayout.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/FontAtlas.h"

#include <algorithm>

namespace engine {

namespace {

bool startsToken(char16_t unit)
{
    return unit == u'\n' || StringUtils::isUnicodeSpace(unit) || StringUtils::isCJKUnicode(unit);
}

}  // namespace

void LabelTextLayout::updateBMFontScale() { m_bmfontScale = 1; }

bool LabelTextLayout::layoutTextLines(TokenLength tokenLength)
{
    const int length = int(m_utf16Text.size());
    m_lengthOfString = length;
    m_linesWidth.clear();
    updateBMFontScale();
    const float scale = m_bmfontScale;
    const float contentScale = getDirectorServices()->getContentScaleFactor();
    const float lineAdvance = m_lineHeight * scale + m_lineSpacing * contentScale;

    // Pens in font pixels, widths and positions in points.
    int lineIndex = 0;
    float nextTokenX = 0;
    float nextTokenY = 0;
    float longestLine = 0;
    float letterRight = 0;
    float highestY = 0;
    float lowestY = 0;
    bool nextChangeSize = true;
    LetterDefinition letterDef;

    auto breakLine = [&] {
        m_linesWidth.push_back(letterRight);
        letterRight = 0;
        ++lineIndex;
        nextTokenX = 0;
        nextTokenY -= lineAdvance;
    };

    for (int index = 0; index < length;) {
        const char16_t unit = m_utf16Text[index];
        if (unit == u'\n') {
            breakLine();
            recordPlaceholderInfo(index, unit);
            ++index;
            continue;
        }

        const int tokenLen = (this->*tokenLength)(m_utf16Text, index, length);
        float tokenHighestY = highestY;
        float tokenLowestY = lowestY;
        float tokenRight = letterRight;
        float nextLetterX = nextTokenX;
        bool brokeLine = false;
        for (int letterIndex = index; letterIndex < index + tokenLen; ++letterIndex) {
            const char16_t letter = m_utf16Text[letterIndex];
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
            if (m_enableWrap && m_maxLineWidth > 0 && nextTokenX > 0 &&
                letterX + letterDef.width * scale > m_maxLineWidth && nextChangeSize) {
                // The whole token starts again on a new line.
                breakLine();
                brokeLine = true;
                break;
            }
            const Vec2 position(letterX, (nextTokenY - letterDef.offsetY * scale) / contentScale);
            recordLetterInfo(position, letter, letterIndex, lineIndex);
            if (nextChangeSize) {
                if (!m_horizontalKernings.empty() && letterIndex < length - 1)
                    nextLetterX += float(m_horizontalKernings[size_t(letterIndex) + 1]);
                nextLetterX += float(letterDef.xAdvance) * scale + m_additionalKerning;
                tokenRight = nextLetterX / contentScale;
            }
            // A letter after a backspace neither moves the pen nor breaks.
            nextChangeSize = true;
            tokenHighestY = std::max(tokenHighestY, position.y);
            tokenLowestY = std::min(tokenLowestY, position.y - letterDef.height * scale);
        }
        if (brokeLine)
            continue;
        nextTokenX = nextLetterX;
        letterRight = tokenRight;
        highestY = std::max(highestY, tokenHighestY);
        lowestY = std::min(lowestY, tokenLowestY);
        longestLine = std::max(longestLine, letterRight);
        index += tokenLen;
    }

    m_linesWidth.push_back(letterRight);
    m_numberOfLines = lineIndex + 1;
    m_textDesiredHeight = float(m_numberOfLines) * m_lineHeight * scale / contentScale;
    if (m_numberOfLines > 1)
        m_textDesiredHeight += float(m_numberOfLines - 1) * m_lineSpacing;

    setContentSize(Size(m_labelWidth > 0 ? m_labelWidth : longestLine,
                        m_labelHeight > 0 ? m_labelHeight : m_textDesiredHeight));

    const float contentHeight = getContentSize().height;
    m_tailoredTopY = contentHeight + (highestY > 0 ? highestY : 0);
    m_tailoredBottomY = lowestY < -m_textDesiredHeight ? m_textDesiredHeight + lowestY : 0;
    return true;
}

int LabelTextLayout::charTokenLength(const std::u16string&, int, int) const { return 1; }

int LabelTextLayout::wordTokenLength(const std::u16string& text, int start, int length) const
{
    if (startsToken(text[start]))
        return 1;
    const float scale = m_bmfontScale;
    const float contentScale = getDirectorServices()->getContentScaleFactor();
    int len = 1;
    // The first unit's own advance is not counted.
    int nextLetterX = 0;
    LetterDefinition letterDef;
    for (int index = start + 1; index < length; ++index) {
        const char16_t unit = text[index];
        if (!m_fontAtlas || !m_fontAtlas->getLetterDefinitionForChar(unit, letterDef))
            return len;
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
    m_linesOffsetX.clear();
    const Size& contentSize = getContentSize();
    switch (m_hAlignment) {
    case TextHAlignment::LEFT:
        m_linesOffsetX.assign(size_t(m_numberOfLines), 0.0f);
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

bool LabelTextLayout::overflowsHeight() const { return m_textDesiredHeight > getContentSize().height; }

bool LabelTextLayout::overflowsWidth() const
{
    if (m_labelWidth <= 0 || !m_fontAtlas)
        return false;
    const float contentWidth = getContentSize().width;
    LetterDefinition letterDef;
    for (int i = 0; i < m_lengthOfString && size_t(i) < m_lettersInfo.size(); ++i) {
        const LetterInfo& info = m_lettersInfo[size_t(i)];
        if (!info.valid || !m_fontAtlas->getLetterDefinitionForChar(info.utf16Char, letterDef))
            continue;
        const float centreX = letterDef.width * 0.5f * m_bmfontScale + info.positionX;
        if (centreX <= contentWidth)
            continue;
        if (!m_enableWrap)
            return true;
        if (size_t(info.lineIndex) < m_linesWidth.size() && m_linesWidth[size_t(info.lineIndex)] > contentWidth)
            return true;
    }
    return false;
}

void LabelTextLayout::recordLetterInfo(const Vec2& point, char16_t utf16Char, int letterIndex, int lineIndex)
{
    if (size_t(letterIndex) == m_lettersInfo.size())
        m_lettersInfo.emplace_back();
    LetterInfo& info = m_lettersInfo[size_t(letterIndex)];
    LetterDefinition letterDef;
    info.utf16Char = utf16Char;
    info.lineIndex = lineIndex;
    info.valid = m_fontAtlas && m_fontAtlas->getLetterDefinitionForChar(utf16Char, letterDef);
    info.positionX = point.x;
    info.positionY = point.y;
}

void LabelTextLayout::recordPlaceholderInfo(int letterIndex, char16_t utf16Char)
{
    if (size_t(letterIndex) == m_lettersInfo.size())
        m_lettersInfo.emplace_back();
    LetterInfo& info = m_lettersInfo[size_t(letterIndex)];
    info.utf16Char = utf16Char;
    info.valid = false;
}

}  // namespace engine
