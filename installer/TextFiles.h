#pragma once

#include <string>
#include <vector>

namespace installer {

// Writes the UTF-8 text as UTF-16 little-endian code units, without a
// byte-order mark or a terminating zero, replacing the file whole.
bool writeTextFile(const std::string& path, const std::string& text);

// Reads such a file back as UTF-8; empty when it cannot be read. At most
// the first kTextFileLimit bytes are taken.
std::string readTextFile(const std::string& path);
constexpr size_t kTextFileLimit = 1 << 20;

// The pieces between the separators, empty pieces left out.
std::vector<std::string> splitString(const std::string& text, char separator);

}  // namespace installer
