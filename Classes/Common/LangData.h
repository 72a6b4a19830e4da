#pragma once

#include <string>
#include <vector>

// One entry of the language table: its key, a type text the table does not
// read, and its text in each language (index 0 Chinese, 1 English).
class LangData {
public:
    LangData() = default;
    LangData(std::string key, std::string type, std::vector<std::string> texts);
    virtual ~LangData() = default;

    const std::string& getKey() const { return m_key; }
    const std::string& getType() const { return m_type; }
    // The text in the language of that index; "null" outside the texts.
    const std::string& getTextByIndex(int index) const;
    // The text in the current language (Quorvan::CurrentLanguage).
    const std::string& getText() const;

    // What a missing text reads as.
    static const std::string& nullText();

private:
    std::string m_key;
    std::string m_type;
    std::vector<std::string> m_texts;
};
