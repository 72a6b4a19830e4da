#pragma once

// Fonts for the font tests: the tiny in-memory fonts whose metrics are
// known exactly, and what the tests read back from the engine.

#include "engine/scene/FontAtlas.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/TinyFont.h"

#include <gtest/gtest.h>

#include <string>

// 'A' is a 10 x 14 pixel block 2 pixels right of the pen at 20 pixels, 'V'
// 10 x 10 from the pen, the space draws nothing; A-V kern by -2 pixels and
// V-A by -1 at that size.
inline TinyFontSpec latinSpec()
{
    TinyFontSpec spec;
    spec.glyphs = {
        {u'A', 100, 0, 600, 700, 700},
        {u'V', 0, 0, 500, 500, 600},
        {u' ', 0, 0, 0, 0, 250},
    };
    spec.kerning = {{u'A', u'V', -100}, {u'V', u'A', -50}};
    return spec;
}

// Glyphs as a face with a GB2312 character map knows them: U+4E2D is
// 0xD6D0 there, with an advance of 20 pixels at 20.
inline TinyFontSpec gb2312Spec()
{
    TinyFontSpec spec;
    spec.cmapEncoding = 3;
    spec.glyphs = {
        {0x41, 100, 0, 600, 700, 700},
        {0xD6D0, 0, 0, 900, 800, 1000},
    };
    return spec;
}

// Square blocks filling the em (100 x 100 pixels at 100) for every letter
// and digit: enough glyphs to fill rows and pages.
inline TinyFontSpec blockSpec()
{
    TinyFontSpec spec;
    spec.ascender = 1000;
    spec.descender = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        spec.glyphs.push_back({c, 0, 0, 1000, 1000, 1000});
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        spec.glyphs.push_back({c, 0, 0, 1000, 1000, 1000});
    return spec;
}

// Registers the described font under the name (once per FreeType start).
inline std::string registerFont(const std::string& name, const TinyFontSpec& spec)
{
    const std::string bytes = makeTinyFont(spec);
    engine::FontFreeType::addFontData(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return name;
}

// Whether the atlas has a definition of the character, valid or not.
inline bool hasDefinition(const engine::FontAtlas& atlas, char16_t c, engine::LetterDefinition* out = nullptr)
{
    engine::LetterDefinition letter;
    letter.xAdvance = -12345;
    atlas.getLetterDefinitionForChar(c, letter);
    if (out)
        *out = letter;
    return letter.xAdvance != -12345;
}

// Standard error of the block, for the log lines it must write.
class LogCapture {
public:
    LogCapture() { ::testing::internal::CaptureStderr(); }
    std::string text() { return ::testing::internal::GetCapturedStderr(); }
};

// The system's fonts that setup installs.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
