/*
 * Tells a GIF by its first six bytes and opens files for binary reading.
 */
#include "Classes/Gif/GifFile.h"

#include <cstring>

bool isGifFile(std::FILE* file)
{
    if (!file)
        return false;
    const long position = std::ftell(file);
    char signature[6];
    const size_t read = std::fread(signature, 1, sizeof signature, file);
    // The seek back comes before the length check, so a file too short to match is also left where
    // it stood.
    std::fseek(file, position, SEEK_SET);
    if (read != sizeof signature)
        return false;
    return std::memcmp(signature, "GIFVER", 6) == 0 || std::memcmp(signature, "GIF87a", 6) == 0 ||
           std::memcmp(signature, "GIF89a", 6) == 0;
}

std::FILE* openBinaryFile(const std::string& path) { return std::fopen(path.c_str(), "rb"); }
