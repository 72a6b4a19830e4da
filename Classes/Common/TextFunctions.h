#pragma once

#include "engine/core/Color3B.h"

#include <string>
#include <utility>

// Small text jobs of the panels. Texts are UTF-8 and handled as bytes.

// The text before and after its last '.'; both empty without a '.'.
std::pair<std::string, std::string> SplitExtension(const std::string& text);
// Without leading and trailing ' ' characters.
std::string TrimSpaces(const std::string& text);
// Every byte mapped by the C library's toupper or tolower.
std::string ToUpperString(const std::string& text);
std::string ToLowerString(const std::string& text);
// Whether the characters of the pattern occur in the text in the same order,
// not necessarily next to each other; an empty pattern always does.
bool IsSubsequence(const std::string& text, const std::string& pattern);
// "#RRGGBB" in upper-case hex digits.
std::string ColorToHex(const engine::Color3B& colour);
// printf into one process-wide buffer of 512 characters, returned: each
// call overwrites the text of the one before. Main thread only, for short
// texts shown at once.
const char* formatToStaticBuffer(const char* format, ...) __attribute__((format(printf, 1, 2)));
