#pragma once

#include <string>

namespace engine {

class FontAtlas;
class Texture2D;
struct TTFConfig;
class Vec2;

// The process-wide set of font atlases: every label that asks for the same
// font, size and options shares one atlas. Each request that is answered
// holds one reference, given back through releaseFontAtlas; the cache holds
// none itself and forgets an atlas when its last reference is given back.
// Main thread only.
class FontAtlasCache {
public:
    // Keyed "%.2f %d %s" by size, outline and file ("df " in front with the
    // distance field, which an outline turns off).
    static FontAtlas* getFontAtlasTTF(const TTFConfig& config);
    // Keyed "%.2f %.2f %s" by image offset and file.
    static FontAtlas* getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset);
    // Keyed by the property-list file.
    static FontAtlas* getFontAtlasCharMap(const std::string& plistFile);
    // Keyed "%d %d %d %s" by item size, first character and image file.
    static FontAtlas* getFontAtlasCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                          int startCharMap);
    // Keyed "name:%u_%d_%d_%d" by the texture's GL name, item size and first
    // character.
    static FontAtlas* getFontAtlasCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // Gives one reference back; false for null or an atlas the cache does
    // not know.
    static bool releaseFontAtlas(FontAtlas* atlas);
    // Purges every cached atlas and forgets them all.
    static void purgeCachedData();
    // Nearest-pixel or linear filtering for every cached atlas.
    static void setAliasTexParametersForAll();
    static void setAntiAliasTexParametersForAll();
};

}  // namespace engine
