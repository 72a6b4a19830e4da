#pragma once

#include <string>

namespace engine {

class Sprite;

namespace utils {

// A sprite of a picture given as Base64 text. The texture is cached under
// the key, so that the text is decoded only the first time; null when the
// text is not a picture.
Sprite* createSpriteFromBase64Cached(const std::string& base64String, const std::string& key);

}  // namespace utils
}  // namespace engine
