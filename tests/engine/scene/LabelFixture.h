#pragma once

// Label tests: a Director with a GL context (atlas pages, programs) and
// the in-memory font "mem/blocks.ttf", registered as a virtual file so that
// Label::create takes it for a TrueType file. Labels live in the frame's
// pool and are freed before the font caches are purged.

#include "engine/scene/FontGLFixture.h"

#include "engine/core/FileUtils.h"
#include "engine/renderer/GLProgramStateCache.h"
#include "engine/scene/Label.h"

#include <string>

// Every glyph is a block filling the em (s x s pixels at size s, advance s,
// line height s): the letters and digits, the space (advance only), '|',
// the bullet, the euro sign and the CJK characters of "中文".
inline TinyFontSpec labelBlockSpec()
{
    TinyFontSpec spec;
    spec.ascender = 1000;
    spec.descender = 0;
    auto block = [&spec](uint32_t code) { spec.glyphs.push_back({code, 0, 0, 1000, 1000, 1000}); };
    for (char16_t c = u'0'; c <= u'9'; ++c)
        block(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        block(c);
    for (char16_t c = u'a'; c <= u'z'; ++c)
        block(c);
    for (uint32_t code : {uint32_t('|'), 0x2022u, 0x20ACu, 0x4E2Du, 0x6587u})
        block(code);
    spec.glyphs.push_back({u' ', 0, 0, 0, 0, 1000});
    return spec;
}

constexpr const char* kBlockFont = "mem/blocks.ttf";

class LabelTest : public FontGLTest {
protected:
    void SetUp() override
    {
        FontGLTest::SetUp();
        registerFont(kBlockFont, labelBlockSpec());
        engine::FileUtils::addVirtualFile(kBlockFont);
    }

    void TearDown() override
    {
        clearFrame();
        engine::GLProgramStateCache::destroyInstance();
        FontGLTest::TearDown();
    }

    static engine::Label* blockLabel(const std::string& text, float size = 10,
                                     const engine::Size& dimensions = engine::Size::ZERO)
    {
        return engine::Label::createWithTTF(text, kBlockFont, size, dimensions);
    }
};
