#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {

// One character of a bitmap font: its rectangle in the image and how it is
// placed and advanced (pixels).
struct BMFontDef {
    unsigned int charID = 0;
    Rect rect;
    short xOffset = 0;
    short yOffset = 0;
    short xAdvance = 0;
};

// Margins around the glyphs as the font tool wrote them; not used for
// layout.
struct BMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A bitmap-font description (the BMFont text or binary form) parsed once
// and shared through a process-wide cache by file name: characters,
// kerning, line height, declared size and the page image. Lines and blocks
// that do not make sense are skipped with a log line; the rest of the file
// is still read. Main thread only.
class BMFontConfiguration : public Ref {
public:
    // The cached configuration of the file, else a new one that is cached;
    // null when the file cannot be parsed.
    static BMFontConfiguration* loadFile(const std::string& fntFile);
    // A new configuration, autoreleased; null when the file is missing,
    // empty, or starts with a zero byte.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Releases every cached configuration.
    static void removeCache();

    // The key under which the kerning of a pair is kept.
    static uint32_t kerningKey(unsigned int first, unsigned int second) { return first << 16 | (second & 0xFFFF); }

    const std::unordered_map<unsigned int, BMFontDef>& getFontDefDictionary() const { return m_fontDefDictionary; }
    const std::unordered_map<uint32_t, int>& getKerningDictionary() const { return m_kerningDictionary; }
    const std::set<unsigned int>& getCharacterSet() const { return m_characterSet; }
    int getCommonHeight() const { return m_commonHeight; }
    const BMFontPadding& getPadding() const { return m_padding; }
    // The full path of the page image; empty when the file names none.
    const std::string& getAtlasName() const { return m_atlasName; }
    int getFontSize() const { return m_fontSize; }

private:
    BMFontConfiguration() = default;

    bool initWithFNTfile(const std::string& fntFile);
    void parseTextFile(const std::string& data, const std::string& fntFile);
    void parseBinaryFile(const std::string& data, const std::string& fntFile);
    void parseInfoLine(const std::string& line);
    void parseCommonLine(const std::string& line);
    void parseImageFileName(const std::string& line, const std::string& fntFile);
    void parseCharacterLine(const std::string& line, const std::string& fntFile);
    void parseKerningLine(const std::string& line, const std::string& fntFile);
    void setImageFileName(const std::string& name, const std::string& fntFile);
    void addCharacter(const BMFontDef& definition);

    std::unordered_map<unsigned int, BMFontDef> m_fontDefDictionary;
    int m_commonHeight = 0;
    BMFontPadding m_padding;
    std::string m_atlasName;
    std::unordered_map<uint32_t, int> m_kerningDictionary;
    std::set<unsigned int> m_characterSet;
    int m_fontSize = 0;
};

}  // namespace engine
