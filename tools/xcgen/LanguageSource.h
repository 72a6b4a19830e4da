#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One key of the language table.
struct LanguageRow {
    std::string key;
    std::string type; // shown after the text in tooltips; mostly empty
    std::string chinese;
    std::string english;
};

// The language source (res/database/language.tsv): one row per key, four
// fields separated by one tab each: key, type, Chinese text, English text.
// In the texts "\t", "\n" and "\\" stand for a tab, a line feed and a
// backslash. False with `error` ("line N: ...") for a row without exactly
// four fields, an empty key, a key given twice, a missing Chinese or English
// text, an unknown escape or text that is not UTF-8.
bool parseLanguageSource(const std::string& text, std::vector<LanguageRow>& rows, std::string& error);

// language.xc: per row key, type, Chinese and English text.
bool writeLanguageRecords(const std::vector<LanguageRow>& rows, std::vector<uint8_t>& bytes, std::string& error);
