#pragma once

#include <string>

// Appends the pinyin reading of a UTF-8 text to out: ASCII bytes unchanged,
// each Chinese character of the GB2312 code page as its syllable (or only its
// first letter with initialsOnly), symbols and punctuation of that code page
// as nothing. Characters of the GB2312 level-2 area read as "zuo". A text that
// cannot be converted to GB2312 appends nothing. False when the converted text
// ends in half a character; what was appended before it stays.
bool GbkToPinyin(const std::string& text, std::string& out, bool initialsOnly);
