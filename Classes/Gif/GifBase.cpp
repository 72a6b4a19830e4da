/*
 * Feeds an animated sprite with time and textures. The engine's seconds become whole milliseconds
 * for the subclass's updateGif, and createTexture turns a composed canvas into a texture by way of
 * a temporary image.
 */
#include "Classes/Gif/GifBase.h"

#include "Classes/Gif/Bitmap.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

void GifBase::update(float delta)
{
    Sprite::update(delta);
    if (delta > 1)
        return;
    // The fraction of a millisecond is cut off: a delta of 0.0167 moves the animation on by 16.
    updateGif(uint32_t(delta * 1000));
}

std::string GifBase::getGifFrameName(int /*frameIndex*/) { return m_name; }

engine::Texture2D* GifBase::createTexture(const Bitmap* canvas, int frameIndex, bool useCache)
{
    const std::string key = getGifFrameName(frameIndex);
    engine::TextureCache* cache = engine::getDirectorServices()->getTextureCache();
    if (useCache && cache) {
        // The cache is asked before the canvas is checked, so a cached frame is returned even when
        // the canvas is null.
        if (engine::Texture2D* cached = cache->getTextureForKey(key))
            return cached;
    }
    if (!canvas || !canvas->isValid() || frameIndex == -1)
        return nullptr;

    auto* image = new engine::Image();
    const ptrdiff_t bytes = ptrdiff_t(canvas->getSize()) * 4;
    engine::Texture2D* texture = nullptr;
    if (image->initWithRawData(reinterpret_cast<const unsigned char*>(canvas->pixels()), bytes, canvas->width(),
                               canvas->height(), 8, false)) {
        texture = new engine::Texture2D();
        if (texture->initWithImage(image)) {
            texture->setAntiAliasTexParameters();
        } else {
            // A texture that failed to take the image is released here, so the caller gets null
            // and has nothing to free.
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    return texture;
}
