#include "engine/scene/FontAtlas.h"

namespace engine {

void FontAtlas::addLetterDefinition(char16_t utf16Char, const LetterDefinition& letterDefinition)
{
    m_letterDefinitions[utf16Char] = letterDefinition;
}

bool FontAtlas::getLetterDefinitionForChar(char16_t utf16Char, LetterDefinition& letterDefinition) const
{
    auto it = m_letterDefinitions.find(utf16Char);
    if (it == m_letterDefinitions.end())
        return false;
    letterDefinition = it->second;
    return letterDefinition.validDefinition;
}

}  // namespace engine
