#pragma once

#include <cstddef>
#include <string>

namespace os {

// Converts text between two named encodings ("gb2312", "utf-8", "UTF-16LE"
// and the others the system knows). False, with `output` empty, when an
// encoding is unknown or the input is not valid in its encoding (a sequence
// cut short at the end included).
bool convertEncoding(const char* from, const char* to, const char* input, size_t length, std::string& output);

}  // namespace os
