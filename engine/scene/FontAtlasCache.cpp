/*
 * Hands out shared font atlases by building a text key from the options that tell one atlas from
 * another, looking it up in s_atlasMap, and creating font and atlas only on a miss. A hit goes
 * through retainCached, which adds a reference; a miss goes through storeAtlasOf, which passes on
 * the reference the new atlas was created with. Either way the caller owes exactly one
 * releaseFontAtlas. The map holds plain pointers, so an entry has to leave it before its atlas
 * dies.
 */
#include "engine/scene/FontAtlasCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vec2.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontCharMap.h"
#include "engine/scene/FontFNT.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/TTFConfig.h"

#include <unordered_map>

namespace engine {

namespace {

// The atlases in use by key; the map holds no reference of its own.
std::unordered_map<std::string, FontAtlas*> s_atlasMap;

// The cached atlas of the key with one more reference, else null.
FontAtlas* retainCached(const std::string& key)
{
    auto it = s_atlasMap.find(key);
    if (it == s_atlasMap.end())
        return nullptr;
    it->second->retain();
    return it->second;
}

// The font's atlas stored under the key; null when there is none.
FontAtlas* storeAtlasOf(Font* font, const std::string& key)
{
    if (!font)
        return nullptr;
    FontAtlas* atlas = font->createFontAtlas();
    // Only a finished atlas is stored, so a failed request leaves no entry and the next one tries
    // again. No retain here: the atlas's creation reference is the caller's.
    if (atlas)
        s_atlasMap[key] = atlas;
    return atlas;
}

}  // namespace

FontAtlas* FontAtlasCache::getFontAtlasTTF(const TTFConfig& config)
{
    const std::string fileName = FileUtils::getInstance()->getNewFilename(config.fontFilePath);
    // With an outline the distance field is off for key and font alike: a request with both set
    // gets the same atlas as one with the outline only.
    const bool useDistanceField = config.distanceFieldEnabled && config.outlineSize <= 0;
    // Size 24, no outline and file "a.ttf" give "24.00 0 a.ttf", or "df 24.00 0 a.ttf" with the
    // distance field. Sizes that agree to two decimals share an atlas.
    const std::string key = (useDistanceField ? "df " : "") +
                            StringUtils::format("%.2f %d %s", double(config.fontSize), config.outlineSize,
                                                fileName.c_str());
    if (FontAtlas* atlas = retainCached(key))
        return atlas;
    FontFreeType* font = FontFreeType::create(fileName, config.fontSize, config.glyphs, config.customGlyphs,
                                              useDistanceField, config.outlineSize);
    if (!font)
        return nullptr;
    FontAtlas* atlas = storeAtlasOf(font, key);
    // Without an atlas nothing took the font over.
    if (!atlas)
        font->release();
    return atlas;
}

FontAtlas* FontAtlasCache::getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset)
{
    const std::string fileName = FileUtils::getInstance()->getNewFilename(fontFileName);
    // The offset is keyed in pixels, as passed in; FontFNT::create converts it to points.
    const std::string key =
        StringUtils::format("%.2f %.2f %s", double(imageOffset.x), double(imageOffset.y), fileName.c_str());
    if (FontAtlas* atlas = retainCached(key))
        return atlas;
    return storeAtlasOf(FontFNT::create(fileName, imageOffset), key);
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& plistFile)
{
    if (FontAtlas* atlas = retainCached(plistFile))
        return atlas;
    return storeAtlasOf(FontCharMap::create(plistFile), plistFile);
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                               int startCharMap)
{
    const std::string key =
        StringUtils::format("%d %d %d %s", itemWidth, itemHeight, startCharMap, charMapFile.c_str());
    if (FontAtlas* atlas = retainCached(key))
        return atlas;
    return storeAtlasOf(FontCharMap::create(charMapFile, itemWidth, itemHeight, startCharMap), key);
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    if (!texture)
        return nullptr;
    // GL name 7 with 16 x 16 cells from character 32 gives "name:7_16_16_32".
    const std::string key =
        StringUtils::format("name:%u_%d_%d_%d", texture->getName(), itemWidth, itemHeight, startCharMap);
    if (FontAtlas* atlas = retainCached(key))
        return atlas;
    return storeAtlasOf(FontCharMap::create(texture, itemWidth, itemHeight, startCharMap), key);
}

bool FontAtlasCache::releaseFontAtlas(FontAtlas* atlas)
{
    if (!atlas)
        return false;
    for (auto it = s_atlasMap.begin(); it != s_atlasMap.end(); ++it) {
        if (it->second != atlas)
            continue;
        // At a count of 1 the release below deletes the atlas, so its entry goes first; the
        // iterator is not used again after the erase.
        if (atlas->getReferenceCount() == 1)
            s_atlasMap.erase(it);
        atlas->release();
        return true;
    }
    return false;
}

void FontAtlasCache::purgeCachedData()
{
    // Purging announces to labels, which may release and fetch atlases and so change s_atlasMap;
    // the loop therefore walks a copy.
    const auto atlases = s_atlasMap;
    for (const auto& entry : atlases)
        entry.second->purgeTexturesAtlas();
    s_atlasMap.clear();
}

void FontAtlasCache::setAliasTexParametersForAll()
{
    // Nothing is remembered for atlases created later; only those cached now are changed.
    for (const auto& entry : s_atlasMap)
        entry.second->setAliasTexParameters();
}

void FontAtlasCache::setAntiAliasTexParametersForAll()
{
    for (const auto& entry : s_atlasMap)
        entry.second->setAntiAliasTexParameters();
}

}  // namespace engine
