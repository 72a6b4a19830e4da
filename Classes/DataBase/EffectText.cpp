#include "Classes/DataBase/EffectText.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"

namespace {

// A push can carry the effect in the other language's words (it was sent
// before a switch, or the calendar does not hold the release), so a text
// of either language names the effect.
bool namesEntry(const std::string& text, const char* key)
{
    const LangData* entry = LanguageDataBase::getLangData(key, false);
    if (entry == nullptr)
        return false;
    for (int language : {LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
        const std::string& words = entry->getTextByIndex(language);
        if (&words != &LangData::nullText() && !words.empty() && words == text)
            return true;
    }
    return false;
}

} // namespace

int getEffectText(const std::string& text)
{
    if (namesEntry(text, "forDefault"))
        return 2;
    const char* const keys[] = {"forMore", "forLess", "forNull"};
    for (int index = 0; index < 3; ++index) {
        if (namesEntry(text, keys[index]))
            return index;
    }
    return -1;
}
