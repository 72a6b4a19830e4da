#pragma once

#include <string>
#include <vector>

// One key of the language table: its type text (shown after the text in
// tooltips, not interpreted here) and one text per language, index 0 Chinese
// and 1 English.
class LangData {
public:
    LangData() = default;
    LangData(std::string key, std::string type, std::vector<std::string> texts);
    virtual ~LangData() = default;

    const std::string& getKey() const { return m_key; }
    const std::string& getType() const { return m_type; }
    // The text at the language index, "null" outside the entry's texts.
    const std::string& getTextByIndex(int index) const;
    // The text in the current language.
    const std::string& getText() const;

    // What a missing text reads as.
    static const std::string& nullText();

private:
    std::string m_key;
    std::string m_type;
    std::vector<std::string> m_texts;
};
