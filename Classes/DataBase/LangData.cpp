/*
 * Holds the texts of one key and answers an index without a text with a shared placeholder.
 */
#include "Classes/DataBase/LangData.h"

#include "Classes/DataBase/LanguageDataBase.h"

LangData::LangData(std::string key, std::string type, std::vector<std::string> texts)
    : m_key(std::move(key)), m_type(std::move(type)), m_texts(std::move(texts))
{
}

const std::string& LangData::nullText()
{
    // One object for all callers, so they can recognise a missing text by its address, even when a
    // real text reads "null".
    static const std::string text = "null";
    return text;
}

const std::string& LangData::getTextByIndex(int index) const
{
    if (index < 0 || size_t(index) >= m_texts.size())
        return nullText();
    return m_texts[size_t(index)];
}

const std::string& LangData::getText() const
{
    return getTextByIndex(LanguageDataBase::getCurLanguage());
}
