#pragma once

#include <string>
#include <vector>

// One key of the language table: its type text (shown after the text in
// tooltips, not interpreted here) and one text per language, index 0 Chinese
// and 1 English.
class LangData {
public:
    virtual ~LangData() = default;

    std::string type;
    std::string key;
    std::vector<std::string> texts;

    // The text in the current language, "null" when the entry has none.
    std::string getText() const;
    // The text at the language index, "null" outside the entry's texts.
    std::string getTextByIndex(int index) const;
};
