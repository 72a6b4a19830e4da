#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of an uncompressed 32-bit BMP file (rows bottom-up, blue, green,
// red, alpha) of straight-alpha RGBA pixels given from the top row down. An
// opaque picture keeps 255 in every fourth byte. Empty when the sizes do not
// match the pixels or the file would pass 4 GiB.
std::vector<uint8_t> encodeBmp(int width, int height, const std::vector<uint8_t>& rgba);

// Writes the bytes to the file; false when it cannot.
bool writeBmpFile(const std::string& path, const std::vector<uint8_t>& bytes);
