#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Base64 with the standard alphabet and "=" padding.
std::string Base64Encode(const uint8_t* bytes, size_t count);

// Decodes up to the first "=" or the first character outside the alphabet
// (a line break, a blank, ...) and ignores the rest of the text. A final
// group of 2 or 3 characters gives 1 or 2 bytes; a lone final character
// gives nothing.
std::string Base64Decode(const std::string& text);
