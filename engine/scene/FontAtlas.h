#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;
class FontFreeType;
class Texture2D;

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

// The glyphs of one font at one size: letter definitions by UTF-16 unit and
// the texture pages they point into. A TrueType atlas fills its 512 x 512
// pages on demand, row by row, opening a page when one is full and
// uploading only the rows it touched; a bitmap-font or character-map atlas
// is built once around the font's single image.
class FontAtlas : public Ref {
public:
    static constexpr int CacheTextureWidth = 512;
    static constexpr int CacheTextureHeight = 512;
    // Announced to every window, with the atlas as data, when a TrueType
    // atlas has dropped its pages: labels give it back, then fetch it anew.
    static const char* const CMD_PURGE_FONTATLAS;
    static const char* const CMD_RESET_FONTATLAS;

    // Retains the font. A TrueType font gets its first page at once (A8, or
    // AI88 holding outline and glyph when the font has an outline).
    explicit FontAtlas(Font& theFont);
    ~FontAtlas() override;

    // Stores (replaces) the definition of a character.
    void addLetterDefinition(char16_t utf16Char, const LetterDefinition& letterDefinition);
    // False, with `letterDefinition` untouched, when the character has no
    // definition; otherwise copies it out and answers its valid flag.
    bool getLetterDefinitionForChar(char16_t utf16Char, LetterDefinition& letterDefinition) const;
    // Every definition, for a label that shrinks its text: it scales them for
    // a while and then puts the saved ones back.
    const std::unordered_map<char16_t, LetterDefinition>& getLetterDefinitions() const { return m_letterDefinitions; }
    void setLetterDefinitions(const std::unordered_map<char16_t, LetterDefinition>& definitions)
    {
        m_letterDefinitions = definitions;
    }
    // Renders the characters of the text that have no definition yet into
    // the pages; false when none is new or the atlas has no TrueType font.
    bool prepareLetterDefinitions(const std::u16string& utf16Text);

    // The page is retained.
    void addTexture(Texture2D* texture, int slot);
    // Null when there is no such page.
    Texture2D* getTexture(int slot) const;
    size_t getTextureCount() const { return m_atlasTextures.size(); }

    float getLineHeight() const { return m_lineHeight; }
    void setLineHeight(float lineHeight) { m_lineHeight = lineHeight; }
    Font* getFont() const { return m_font; }

    // Sizes and offsets times the factor; advances are truncated.
    void scaleFontLetterDefinition(float scaleFactor);

    // Nearest-pixel (alias) or linear filtering of every page, and of the
    // pages opened later.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    // TrueType atlases only: drops every page and definition, then announces
    // the purge and the reset. Labels that give the atlas back during the
    // purge may delete it: nothing of it is touched after the announcement.
    void purgeTexturesAtlas();

private:
    void reset();
    // The new characters of the text and the codes the font knows them by.
    void findNewCharacters(const std::u16string& utf16Text,
                           std::unordered_map<char16_t, unsigned int>& charCodeMap) const;
    // Uploads the rows from `startY` to the current row's bottom.
    void updateTextureContent(int startY);
    // Uploads what is left of the page and opens the next one.
    void openNextPage(int startY);
    // A page from the zeroed buffer; null when GL refuses it. The first
    // page keeps the texture's default filtering, later ones follow the
    // atlas's.
    Texture2D* makePage(bool followFiltering);

    std::unordered_map<int, Texture2D*> m_atlasTextures;
    std::unordered_map<char16_t, LetterDefinition> m_letterDefinitions;
    float m_lineHeight = 0;
    Font* m_font = nullptr;
    FontFreeType* m_fontFreeType = nullptr;

    int m_currentPage = 0;
    // The CPU copy of the page being filled.
    std::vector<unsigned char> m_currentPageData;
    int m_pixelBytes = 1;
    int m_currentPageOrigX = 0;
    int m_currentPageOrigY = 0;
    int m_letterPadding = 0;
    int m_letterEdgeExtend = 2;
    int m_fontAscender = 0;
    bool m_antialiasEnabled = true;
    // The tallest cell of the current row.
    int m_currentPageLineHeight = 0;
};

}  // namespace engine
