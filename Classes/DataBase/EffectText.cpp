#include "Classes/DataBase/EffectText.h"

#include "Classes/DataBase/LanguageDataBase.h"

int getEffectText(const std::string& text)
{
    if (text == LanguageDataBase::getText("forDefault"))
        return 2;
    const char* const keys[] = {"forMore", "forLess", "forNull"};
    for (int index = 0; index < 3; ++index) {
        if (text == LanguageDataBase::getText(keys[index]))
            return index;
    }
    return -1;
}
