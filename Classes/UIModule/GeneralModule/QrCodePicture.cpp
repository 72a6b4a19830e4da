#include "Classes/UIModule/GeneralModule/QrCodePicture.h"

#include "Classes/Common/Base64.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "engine/core/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace QrCodePicture {

namespace {

// The QR-code service's own address, where the configuration names none.
constexpr const char* kServiceBase = "https://qr.quorvan.example";

} // namespace

std::string serviceAddress(const char* key, const char* path)
{
    return ConfigDataBase::getString(key, std::string(kServiceBase) + path);
}

Sprite* createSprite(const std::string& imageCode)
{
    const size_t comma = imageCode.find(',');
    const std::string bytes =
        Base64Decode(TrimSpaces(comma == std::string::npos ? imageCode : imageCode.substr(comma + 1)));
    auto* image = new Image();
    auto* texture = new Texture2D();
    const bool made = !bytes.empty() &&
                      image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               ptrdiff_t(bytes.size())) &&
                      texture->initWithImage(image);
    image->release();
    texture->autorelease();
    if (!made)
        return nullptr;
    // Hard edges however large the code is drawn.
    texture->setAliasTexParameters();
    return Sprite::createWithTexture(texture);
}

} // namespace QrCodePicture
