#pragma once

#include <string>

namespace engine {
class Sprite;
} // namespace engine

// What the QR-code sign-ins (the program's and the bank account's) share of
// the QR-code service: its configured addresses and its code pictures. Main
// thread only.
namespace QrCodePicture {

// The address under the configuration key, or the service's own address
// followed by the path where the configuration names none.
std::string serviceAddress(const char* key, const char* path);
// The picture of an image data URL ("data:image/png;base64,<PNG>"; the part
// after the first comma, blanks trimmed, is Base64 of the picture) as a
// sprite with hard edges; null when it does not decode. Autoreleased.
engine::Sprite* createSprite(const std::string& imageCode);

} // namespace QrCodePicture
