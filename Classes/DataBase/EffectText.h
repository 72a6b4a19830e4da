#pragma once

#include <string>

// The effect of an economic release named in either language's words: 0 for
// the text of "forMore", 1 for "forLess", 2 for "forNull" or the neutral
// "forDefault", -1 for any other text.
int getEffectText(const std::string& text);
