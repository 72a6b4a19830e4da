#pragma once

// Sprite tests: a Director with a real GL context (textures and programs),
// fresh sprite-frame and animation caches in every test, and textures made
// from pixels given row by row from the top.

#include "engine/renderer/TextureFixture.h"

#include "engine/renderer/GLProgramStateCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdint>
#include <string>
#include <vector>

// An opaque colour as 0xRRGGBB.
using Rgb = uint32_t;

// A texture of the pixels (row 0 is the top row), nearest filtering,
// autoreleased.
inline engine::Texture2D* textureOf(int width, int height, const std::vector<Rgb>& pixels)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * 4);
    for (Rgb pixel : pixels) {
        bytes.push_back(uint8_t(pixel >> 16));
        bytes.push_back(uint8_t(pixel >> 8));
        bytes.push_back(uint8_t(pixel));
        bytes.push_back(255);
    }
    auto* texture = new engine::Texture2D();
    EXPECT_TRUE(texture->initWithData(bytes.data(), ptrdiff_t(bytes.size()), engine::Texture2D::PixelFormat::RGBA8888,
                                      width, height, engine::Size(float(width), float(height))));
    texture->setAliasTexParameters();
    texture->autorelease();
    return texture;
}

// A texture of one colour.
inline engine::Texture2D* plainTexture(int width, int height, Rgb colour = 0xFFFFFF)
{
    return textureOf(width, height, std::vector<Rgb>(size_t(width * height), colour));
}

// Tears down what sprites leave behind: the caches they fill and the
// program states they take.
inline void releaseSpriteCaches()
{
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::GLProgramStateCache::destroyInstance();
}

class SpriteTest : public TextureTest {
protected:
    void TearDown() override
    {
        clearFrame();
        releaseSpriteCaches();
        TextureTest::TearDown();
    }
};

// A sheet description (property list) from frame entries made with frame().
inline std::string sheet(const std::string& frames, int format = 2, const std::string& size = "")
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>frames</key><dict>" +
                       frames + "</dict><key>metadata</key><dict><key>format</key><integer>" +
                       std::to_string(format) + "</integer>";
    if (!size.empty())
        text += "<key>size</key><string>" + size + "</string>";
    return text + "</dict></dict></plist>";
}

// One frame entry: its name and the keys with their values as property-list
// elements.
inline std::string frame(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string text = "<key>" + name + "</key><dict>";
    for (const auto& [key, value] : keys)
        text += "<key>" + key + "</key>" + value;
    return text + "</dict>";
}

inline std::string text(const std::string& value) { return "<string>" + value + "</string>"; }

// A format-3 frame of the upper-left half of an 8 x 8 square at the sheet's
// origin, one triangle; `changes` replace its keys or add to them, and an
// empty value leaves a key out.
inline std::string polygonFrame(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& changes = {})
{
    std::vector<std::pair<std::string, std::string>> keys = {{"spriteOffset", text("{0,0}")},
                                                             {"spriteSize", text("{8,8}")},
                                                             {"spriteSourceSize", text("{8,8}")},
                                                             {"textureRect", text("{{0,0},{8,8}}")},
                                                             {"textureRotated", "<false/>"},
                                                             {"vertices", text("0 0 8 0 0 8")},
                                                             {"verticesUV", text("0 0 8 0 0 8")},
                                                             {"triangles", text("0 1 2")}};
    for (const auto& [key, value] : changes) {
        bool replaced = false;
        for (auto& entry : keys) {
            if (entry.first == key) {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            keys.emplace_back(key, value);
    }
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& entry : keys) {
        if (!entry.second.empty())
            kept.push_back(entry);
    }
    return frame(name, kept);
}

// A format-2 frame.
inline std::string frame2(const std::string& name, const std::string& rect, bool rotated = false,
                          const std::string& offset = "{0,0}", const std::string& sourceSize = "")
{
    std::string source = sourceSize;
    if (source.empty()) {
        // The rectangle's own size: "{{x,y},{w,h}}" ends in "{w,h}}".
        source = rect.substr(rect.rfind('{'));
        source.pop_back();
    }
    return frame(name, {{"frame", text(rect)},
                        {"offset", text(offset)},
                        {"rotated", rotated ? "<true/>" : "<false/>"},
                        {"sourceColorRect", text(rect)},
                        {"sourceSize", text(source)}});
}
