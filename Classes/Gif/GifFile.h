#pragma once

#include <cstdio>
#include <string>

// Whether the file starts with "GIF87a", "GIF89a" or "GIFVER"; the file's
// position is the same afterwards. A null file is no GIF.
bool isGifFile(std::FILE* file);

// The file opened for reading bytes; null when it cannot be opened.
std::FILE* openBinaryFile(const std::string& path);
