#include "Classes/DataBase/LangData.h"

#include "Classes/DataBase/LanguageDataBase.h"

std::string LangData::getText() const { return getTextByIndex(LanguageDataBase::getCurLanguage()); }

std::string LangData::getTextByIndex(int index) const
{
    if (index < 0 || size_t(index) >= texts.size())
        return "null";
    return texts[size_t(index)];
}
