#pragma once

#include "engine/core/Ref.h"

#include <unordered_map>

namespace engine {

// Where one character's glyph lies in an atlas page and how it is placed:
// texture position and size in points, offsets and advance in pixels.
struct LetterDefinition {
    float U = 0;
    float V = 0;
    float width = 0;
    float height = 0;
    float offsetX = 0;
    float offsetY = 0;
    int textureID = 0;
    bool validDefinition = false;
    int xAdvance = 0;
};

// The glyphs of one font at one size, by UTF-16 unit. For now it holds the
// letter definitions that text layout reads; the glyph pages and the font
// they come from belong here too.
class FontAtlas : public Ref {
public:
    FontAtlas() = default;

    // Stores (replaces) the definition of a character.
    void addLetterDefinition(char16_t utf16Char, const LetterDefinition& letterDefinition);
    // False, with `letterDefinition` untouched, when the character has no
    // definition; otherwise copies it out and answers its valid flag.
    bool getLetterDefinitionForChar(char16_t utf16Char, LetterDefinition& letterDefinition) const;

private:
    std::unordered_map<char16_t, LetterDefinition> m_letterDefinitions;
};

}  // namespace engine
