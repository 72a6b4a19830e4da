/*
 * Packs glyphs into texture pages and remembers where each character lies.
 * prepareLetterDefinitions picks out the characters not yet known, draws them row by row into a
 * page image in memory and uploads the rows it touched. When a page is full, openNextPage uploads
 * it, clears the image and starts another. The image and the cursor (m_currentPageOrigX,
 * m_currentPageOrigY and the row height) belong to m_currentPage alone; the pixels of earlier
 * pages live only in their textures.
 */
#include "engine/scene/FontAtlas.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/FontFreeType.h"

#include <iconv.h>

#include <algorithm>

namespace engine {

const char* const FontAtlas::CMD_PURGE_FONTATLAS = "__cc_PURGE_FONTATLAS";
const char* const FontAtlas::CMD_RESET_FONTATLAS = "__cc_RESET_FONTATLAS";

namespace {

// Characters in the GB2312 (code page 936) form that faces with a GB2312
// character map know them by: the bytes of a character read as one
// big-endian number.
class CodePage936 {
public:
    // If the converter cannot be opened, code() answers 0 for every character.
    CodePage936() : m_converter(iconv_open("CP936", "UTF-16LE")) {}
    ~CodePage936()
    {
        if (m_converter != iconv_t(-1))
            iconv_close(m_converter);
    }
    CodePage936(const CodePage936&) = delete;
    CodePage936& operator=(const CodePage936&) = delete;

    // 0 when the character has no GB2312 form.
    unsigned int code(char16_t character) const
    {
        if (m_converter == iconv_t(-1))
            return 0;
        // Low byte first, as UTF-16LE demands: U+4E2D goes in as 2D 4E, comes out as D6 D0 and is
        // returned as 0xD6D0.
        char in[2] = {char(character & 0xFF), char(character >> 8)};
        unsigned char out[4] = {};
        char* inPointer = in;
        char* outPointer = reinterpret_cast<char*>(out);
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        // Puts the converter back in its initial state, so that an earlier failed conversion has
        // no effect on this one.
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_converter, &inPointer, &inLeft, &outPointer, &outLeft) == size_t(-1) || inLeft != 0)
            return 0;
        const size_t length = sizeof out - outLeft;
        if (length == 1)
            return out[0];
        if (length == 2)
            return unsigned(out[0]) << 8 | out[1];
        return 0;
    }

private:
    iconv_t m_converter;
};

float contentScaleFactor() { return getDirectorServices()->getContentScaleFactor(); }

}  // namespace

// Only a FreeType font gets its metrics and a first page here; for other fonts the constructor
// stops after retaining the font.
FontAtlas::FontAtlas(Font& theFont) : m_font(&theFont)
{
    m_font->retain();
    m_fontFreeType = dynamic_cast<FontFreeType*>(m_font);
    if (!m_fontFreeType)
        return;
    m_lineHeight = float(m_font->getFontMaxHeight());
    m_fontAscender = m_fontFreeType->getFontAscender();
    // Room for the distance field on both sides of a glyph.
    m_letterPadding = m_fontFreeType->isDistanceFieldEnabled() ? 2 * FontFreeType::DistanceMapSpread : 0;
    const float outline = m_fontFreeType->getOutlineSize();
    if (outline > 0) {
        // An outlined glyph takes two bytes a pixel, which makes makePage choose AI88 over A8. The
        // line grows by the outline above and below.
        m_pixelBytes = 2;
        m_lineHeight += 2 * outline;
    }
    m_currentPageData.assign(size_t(CacheTextureWidth * CacheTextureHeight * m_pixelBytes), 0);
    if (Texture2D* page = makePage(false)) {
        addTexture(page, 0);
        // addTexture has taken its own reference, so the map is left as the page's owner.
        page->release();
    }
}

FontAtlas::~FontAtlas()
{
    m_font->release();
    for (auto& page : m_atlasTextures)
        page.second->release();
}

// The page image keeps its size and is only zeroed. No page exists afterwards until
// prepareLetterDefinitions makes one for new characters.
void FontAtlas::reset()
{
    for (auto& page : m_atlasTextures)
        page.second->release();
    m_atlasTextures.clear();
    m_currentPage = 0;
    m_currentPageOrigX = 0;
    m_currentPageOrigY = 0;
    m_currentPageLineHeight = 0;
    m_letterDefinitions.clear();
    std::fill(m_currentPageData.begin(), m_currentPageData.end(), 0);
}

// The page starts with whatever m_currentPageData holds, so a blank page needs the image cleared
// first. The caller owns the reference returned; null means the texture could not be made.
Texture2D* FontAtlas::makePage(bool followFiltering)
{
    auto* page = new Texture2D();
    if (followFiltering && !m_antialiasEnabled)
        page->setAliasTexParameters();
    const auto format = m_pixelBytes == 2 ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8;
    if (!page->initWithData(m_currentPageData.data(), ptrdiff_t(m_currentPageData.size()), format,
                            CacheTextureWidth, CacheTextureHeight, Size(CacheTextureWidth, CacheTextureHeight))) {
        log("font atlas: page %d could not be made", m_currentPage);
        page->release();
        return nullptr;
    }
    return page;
}

void FontAtlas::addLetterDefinition(char16_t utf16Char, const LetterDefinition& letterDefinition)
{
    m_letterDefinitions[utf16Char] = letterDefinition;
}

// A character that is known but has no glyph gives false, although letterDefinition is written all
// the same.
bool FontAtlas::getLetterDefinitionForChar(char16_t utf16Char, LetterDefinition& letterDefinition) const
{
    auto it = m_letterDefinitions.find(utf16Char);
    if (it == m_letterDefinitions.end())
        return false;
    letterDefinition = it->second;
    return letterDefinition.validDefinition;
}

// Needs a FreeType font, which prepareLetterDefinitions checks first. A character repeated in the
// text may enter newChars twice, but emplace keeps a single entry.
void FontAtlas::findNewCharacters(const std::u16string& utf16Text,
                                  std::unordered_map<char16_t, unsigned int>& charCodeMap) const
{
    std::u16string newChars;
    if (m_letterDefinitions.empty()) {
        newChars = utf16Text;
    } else {
        for (char16_t c : utf16Text) {
            // Invalid definitions count as known too, so a glyph that failed once is not tried
            // again for each text.
            if (m_letterDefinitions.find(c) == m_letterDefinitions.end())
                newChars += c;
        }
    }
    if (newChars.empty())
        return;

    switch (m_fontFreeType->getEncoding()) {
    case FontFreeType::Encoding::UNICODE:
        for (char16_t c : newChars)
            charCodeMap.emplace(c, c);
        break;
    case FontFreeType::Encoding::GB2312: {
        const CodePage936 codePage;
        for (char16_t c : newChars) {
            if (c < 256) {
                charCodeMap.emplace(c, c);
            } else if (const unsigned int code = codePage.code(c)) {
                // Characters without a code stay out of the map, so they get no definition and are
                // looked up again with the next text.
                charCodeMap.emplace(c, code);
            }
        }
        break;
    }
    case FontFreeType::Encoding::OTHER:
        break;
    }
}

// True means that new characters were handled, not that all of them have a glyph. False also
// covers a text whose characters are all known already.
bool FontAtlas::prepareLetterDefinitions(const std::u16string& utf16Text)
{
    if (!m_fontFreeType)
        return false;
    std::unordered_map<char16_t, unsigned int> charCodeMap;
    findNewCharacters(utf16Text, charCodeMap);
    if (charCodeMap.empty())
        return false;
    // A purged atlas opens its page again when characters come back.
    if (!getTexture(m_currentPage)) {
        if (Texture2D* page = makePage(true)) {
            addTexture(page, m_currentPage);
            page->release();
        }
    }

    const int halfMargin = m_letterPadding / 2;
    const int halfExtend = m_letterEdgeExtend / 2;
    const int cellExtra = m_letterPadding + m_letterEdgeExtend;
    const float contentScale = contentScaleFactor();
    // First row that the final upload must cover. Starting at the current row sends its older
    // glyphs again, together with those added beside them.
    int startY = m_currentPageOrigY;

    // The map has no fixed order, so places on the page do not follow the order of the text.
    for (const auto& entry : charCodeMap) {
        long bitmapWidth = 0;
        long bitmapHeight = 0;
        Rect rect;
        int xAdvance = 0;
        const unsigned char* bitmap =
            m_fontFreeType->getGlyphBitmap(entry.second, bitmapWidth, bitmapHeight, rect, xAdvance);

        LetterDefinition letter;
        letter.xAdvance = xAdvance;
        const float width = rect.size.width + float(cellExtra);
        const float height = rect.size.height + float(cellExtra);
        const int cellHeight = int(bitmapHeight) + cellExtra;
        if (bitmap && bitmapWidth > 0 && bitmapHeight > 0 &&
            (width > CacheTextureWidth || height > CacheTextureHeight || cellHeight > CacheTextureHeight)) {
            log("font atlas: glyph %u is larger than a page; not drawn", entry.second);
            bitmap = nullptr;
            // Without bitmap and advance the letter falls to the else branch below and is stored
            // as invalid.
            letter.xAdvance = 0;
        }
        if (bitmap && bitmapWidth > 0 && bitmapHeight > 0) {
            letter.validDefinition = true;
            letter.width = width;
            letter.height = height;
            // Moves the quad out by one side's margin, so that the glyph and not its padding sits
            // at the pen. With a padding of 6 and an extend of 2, an origin of 1 becomes 1 - (3 +
            // 1) = -3.
            letter.offsetX = rect.origin.x - float(halfMargin + halfExtend);
            letter.offsetY = float(m_fontAscender) + rect.origin.y - float(halfMargin + halfExtend);

            // The row is full: the next one starts below its tallest cell, or on a new page when a
            // whole line no longer fits.
            if (float(m_currentPageOrigX) + width > CacheTextureWidth) {
                m_currentPageOrigY += m_currentPageLineHeight;
                m_currentPageLineHeight = 0;
                m_currentPageOrigX = 0;
                if (float(m_currentPageOrigY) + m_lineHeight + float(cellExtra) >= CacheTextureHeight) {
                    openNextPage(startY);
                    // The new page has had no glyph uploaded, so its upload starts at the top.
                    startY = 0;
                }
            }
            // A glyph taller than the font's lines may not fit below the row.
            if (m_currentPageOrigY + cellHeight > CacheTextureHeight) {
                openNextPage(startY);
                startY = 0;
            }
            m_currentPageLineHeight = std::max(m_currentPageLineHeight, cellHeight);
            m_fontFreeType->renderCharAt(m_currentPageData.data(), m_currentPageOrigX + halfExtend,
                                         m_currentPageOrigY + halfExtend, bitmap, bitmapWidth, bitmapHeight);
            letter.U = float(m_currentPageOrigX);
            letter.V = float(m_currentPageOrigY);
            // Read after the page changes above, so the letter names the page it was really drawn
            // on.
            letter.textureID = m_currentPage;
            // A width of 20 moves the cursor by 21 and leaves a free column; 20.5 also moves it by
            // 21, which still covers the fraction.
            m_currentPageOrigX += int(width) + 1;
            // Only the size and the page position are divided by the content scale; the offsets
            // and the advance are stored as computed.
            letter.width /= contentScale;
            letter.height /= contentScale;
            letter.U /= contentScale;
            letter.V /= contentScale;
        } else {
            // A space: no pixels, but room on the line.
            letter.validDefinition = letter.xAdvance != 0;
            m_currentPageOrigX += 1;
        }
        m_letterDefinitions[entry.first] = letter;
    }
    // Covers just the last page, since openNextPage has uploaded the ones filled on the way.
    updateTextureContent(startY);
    return true;
}

void FontAtlas::updateTextureContent(int startY)
{
    // Reaches from startY to the bottom of the current row, cut at the page's end. With startY 40,
    // the row at 90 and a row height of 30, that is 80 rows.
    const int rows = std::min(m_currentPageOrigY - startY + m_currentPageLineHeight, CacheTextureHeight - startY);
    Texture2D* page = getTexture(m_currentPage);
    if (rows <= 0 || !page)
        return;
    page->updateWithData(m_currentPageData.data() + size_t(startY * CacheTextureWidth * m_pixelBytes), 0, startY,
                         CacheTextureWidth, rows);
}

// The upload must come before the clearing, which wipes the only copy of these pixels in memory,
// and the clearing before makePage, which uploads the image as it stands.
void FontAtlas::openNextPage(int startY)
{
    if (Texture2D* page = getTexture(m_currentPage)) {
        page->updateWithData(m_currentPageData.data() + size_t(startY * CacheTextureWidth * m_pixelBytes), 0,
                             startY, CacheTextureWidth, CacheTextureHeight - startY);
    }
    m_currentPageOrigX = 0;
    m_currentPageOrigY = 0;
    m_currentPageLineHeight = 0;
    std::fill(m_currentPageData.begin(), m_currentPageData.end(), 0);
    // The number moves on even if the page cannot be made. Its letters then name an empty slot,
    // and a later prepareLetterDefinitions with new characters tries to make the page from the
    // image.
    ++m_currentPage;
    if (Texture2D* next = makePage(true)) {
        addTexture(next, m_currentPage);
        next->release();
    }
}

void FontAtlas::addTexture(Texture2D* texture, int slot)
{
    // Retained before the old texture is released, so that putting a texture into the slot it
    // already holds cannot delete it.
    texture->retain();
    auto it = m_atlasTextures.find(slot);
    if (it != m_atlasTextures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        m_atlasTextures.emplace(slot, texture);
    }
}

Texture2D* FontAtlas::getTexture(int slot) const
{
    auto it = m_atlasTextures.find(slot);
    return it == m_atlasTextures.end() ? nullptr : it->second;
}

// Scales in place, so repeated calls multiply, and letters added later are not affected. U and V
// stay, as the pages do not change.
void FontAtlas::scaleFontLetterDefinition(float scaleFactor)
{
    for (auto& entry : m_letterDefinitions) {
        LetterDefinition& letter = entry.second;
        letter.width *= scaleFactor;
        letter.height *= scaleFactor;
        letter.offsetX *= scaleFactor;
        letter.offsetY *= scaleFactor;
        // Truncated: an advance of 7 scaled by 0.5 becomes 3, and scaling by 2 afterwards gives 6.
        letter.xAdvance = int(float(letter.xAdvance) * scaleFactor);
    }
}

void FontAtlas::setAliasTexParameters()
{
    if (!m_antialiasEnabled)
        return;
    // Kept for makePage too, which gives pages opened later the same filtering.
    m_antialiasEnabled = false;
    for (auto& page : m_atlasTextures)
        page.second->setAliasTexParameters();
}

void FontAtlas::setAntiAliasTexParameters()
{
    if (m_antialiasEnabled)
        return;
    m_antialiasEnabled = true;
    for (auto& page : m_atlasTextures)
        page.second->setAntiAliasTexParameters();
}

void FontAtlas::purgeTexturesAtlas()
{
    // Other fonts keep their letters, because prepareLetterDefinitions could not bring them back.
    if (!m_fontFreeType)
        return;
    // Emptied before the events go out, so listeners find no old pages or letters in the atlas.
    reset();
    // A label that gives the atlas back may delete it during the purge.
    FontAtlas* const atlas = this;
    EventDispatcher* dispatcher = getDirectorServices()->getEventDispatcher();
    dispatcher->dispatchCustomEvent(nullptr, CMD_PURGE_FONTATLAS, atlas);
    dispatcher->dispatchCustomEvent(nullptr, CMD_RESET_FONTATLAS, atlas);
}

}  // namespace engine
