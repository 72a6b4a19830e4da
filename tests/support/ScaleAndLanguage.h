#pragma once

// Layout cases at interface scales 1 and 2 in both languages, and a guard
// that puts the scale and the language back when the case ends.

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"

struct ScaleAndLanguage {
    float scale;
    int language;
};

inline const ScaleAndLanguage kScalesAndLanguages[] = {
    {1, LanguageDataBase::kChinese},
    {1, LanguageDataBase::kEnglish},
    {2, LanguageDataBase::kChinese},
    {2, LanguageDataBase::kEnglish},
};

class ScaleAndLanguageRestore {
public:
    ~ScaleAndLanguageRestore()
    {
        Quorvan::UIScale = 1;
        LanguageDataBase::setCurLanguage(m_language);
    }

private:
    int m_language = LanguageDataBase::getCurLanguage();
};
