/*
 * Builds the three statistics labels from a built-in digits picture that goes through the texture
 * cache under one fixed key. create() serves both the first build and a rebuild: it carries the
 * old texts over, drops the labels and the cached texture, then decodes the picture again. Each
 * label is held by one reference, which clear() gives back.
 */
#include "engine/director/StatsLabels.h"

#include "engine/core/Color3B.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/director/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LabelAtlas.h"

namespace engine {

const char* const StatsLabels::TextureKey = "/cc_fps_images";

namespace {

// The built-in digits image, decoded into the cache as RGBA4444.
Texture2D* digitsTexture(TextureCache* cache)
{
    const unsigned char* data = nullptr;
    size_t length = 0;
    Director::getFpsImageData(&data, &length);
    const Texture2D::PixelFormat format = Texture2D::getDefaultAlphaPixelFormat();
    // The default format is static state, so it is put back below whether or not the decoding
    // succeeds.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageData(data, ptrdiff_t(length)))
        texture = cache->addImageObject(image, StatsLabels::TextureKey);
    image->release();
    Texture2D::setDefaultAlphaPixelFormat(format);
    return texture;
}

LabelAtlas* makeLabel(const std::string& text, Texture2D* texture, float contentScaleFactor)
{
    LabelAtlas* label = LabelAtlas::create();
    label->setIgnoreContentScaleFactor(true);
    if (!label->initWithString(text, texture, 6, 12, '.'))
        return nullptr;
    // With a factor of 2 the scale is 0.5, so a 6 by 12 character is drawn 3 by 6.
    label->setScale(1 / contentScaleFactor);
    label->setColor(Color3B(20, 200, 20));
    label->retain();
    return label;
}

}  // namespace

void StatsLabels::create(float contentScaleFactor)
{
    TextureCache* cache = TextureCache::getInstance();
    std::string texts[3] = {"00.0", "000", "00000"};
    if (m_fps || m_calls || m_vertices) {
        LabelAtlas* labels[3] = {m_fps, m_calls, m_vertices};
        for (int i = 0; i < 3; ++i) {
            // Read before clear(), which may free the label.
            if (labels[i])
                texts[i] = labels[i]->getString();
        }
        clear();
        if (cache)
            cache->removeTextureForKey(TextureKey);
        FileUtils::getInstance()->purgeCachedEntries();
    }
    Texture2D* texture = cache ? digitsTexture(cache) : nullptr;
    // Without a cache or a texture all three labels are left null, after a rebuild too.
    if (!texture)
        return;
    m_fps = makeLabel(texts[0], texture, contentScaleFactor);
    m_calls = makeLabel(texts[1], texture, contentScaleFactor);
    m_vertices = makeLabel(texts[2], texture, contentScaleFactor);
}

void StatsLabels::clear()
{
    for (LabelAtlas** label : {&m_fps, &m_calls, &m_vertices}) {
        if (*label)
            (*label)->release();
        *label = nullptr;
    }
}

}  // namespace engine
