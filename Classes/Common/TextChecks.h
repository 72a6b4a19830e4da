#pragma once

#include <string>

// Checks and rewrites of texts. A check is true only when the whole text
// matches; the checks and the tag rewrites take time and stack linear in the
// text, whatever it holds.

bool IsEmailValid(const std::string& text);
// Mainland China mobile numbers: eleven digits with a known prefix.
bool IsMobileValid(const std::string& text);
// An address of the web: it starts with "http://" or "https://".
bool IsWebAddress(const std::string& text);
// Every match of the pattern replaced in the standard replacement format ($1,
// $&, ...). A pattern that is not a valid expression leaves the text as it
// is and logs a warning.
std::string RegexReplace(const std::string& text, const std::string& pattern, const std::string& replacement);
// Every line-break tag ("<br>", "<BR />", "<br  / >") becomes "\n".
std::string ReplaceLineBreakTags(const std::string& text);
// News text for display: line-break tags become "\n", then every other tag
// is removed; a '<' without a '>' after it stays, with the rest of the text.
std::string ReplaceBrTags(const std::string& text);
