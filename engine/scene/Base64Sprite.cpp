/*
 * Makes a sprite by way of the texture cache: a hit on the key goes straight to the sprite, a miss
 * decodes the text into an image and hands that to the cache first.
 */
#include "engine/scene/Base64Sprite.h"

#include "engine/core/Base64.h"
#include "engine/core/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>

namespace engine {
namespace utils {

Sprite* createSpriteFromBase64Cached(const std::string& base64String, const std::string& key)
{
    TextureCache* cache = TextureCache::getInstance();
    if (!cache)
        return nullptr;
    // The key alone decides a hit and the text is not compared, so different pictures need
    // different keys.
    Texture2D* texture = cache->getTextureForKey(key);
    if (!texture) {
        unsigned char* decoded = nullptr;
        const unsigned int length =
            base64Decode(reinterpret_cast<const unsigned char*>(base64String.data()),
                         static_cast<unsigned int>(base64String.size()), &decoded);
        auto* image = new Image();
        const bool isPicture = decoded && length > 0 && image->initWithImageData(decoded, ptrdiff_t(length));
        // Reached on success and failure alike; free accepts the null left when nothing was
        // decoded.
        std::free(decoded);
        if (isPicture)
            texture = cache->addImageObject(image, key);
        image->release();
        if (!texture)
            return nullptr;
    }
    return Sprite::createWithTexture(texture);
}

}  // namespace utils
}  // namespace engine
