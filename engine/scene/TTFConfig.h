#pragma once

#include <string>

namespace engine {

// The characters a TrueType font atlas renders as soon as it is made:
// none (each on demand), the printable ASCII set, that set with the Latin-1
// letters, or a text of the caller's.
enum class GlyphCollection {
    DYNAMIC = 0,
    NEHE = 1,
    ASCII = 2,
    CUSTOM = 3,
};

// What a TrueType label asks of its font: file, size in points, preset
// glyphs, distance field or outline, and the style flags the label applies
// itself.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    // UTF-8, read only with the custom collection; not owned.
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    // Pixels; 0 draws no outline.
    int outlineSize = 0;
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig() = default;
    TTFConfig(const std::string& filePath, float size = 12, GlyphCollection glyphCollection = GlyphCollection::DYNAMIC,
              const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0,
              bool useItalics = false, bool useBold = false, bool useUnderline = false,
              bool useStrikethrough = false)
        : fontFilePath(filePath), fontSize(size), glyphs(glyphCollection), customGlyphs(customGlyphCollection),
          distanceFieldEnabled(useDistanceField), outlineSize(outline), italics(useItalics), bold(useBold),
          underline(useUnderline), strikethrough(useStrikethrough)
    {
    }
};

}  // namespace engine
