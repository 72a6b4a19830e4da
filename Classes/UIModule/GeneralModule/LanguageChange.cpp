/*
 * Runs a language switch in dependency order: the index is stored before labels read their texts,
 * and labels are refreshed before buttons lay themselves out.
 */
#include "Classes/UIModule/GeneralModule/LanguageChange.h"

#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/LanguageNode.h"

void changeLanguage(int index)
{
    LanguageDataBase::setCurLanguage(index);
    LangLabelTTF::updateAllLangLabels();
    LangLabelButton::updateAllLangButtons();
    LanguageNode::updateAllLanguageNodes();
    postCustomEventToAllViews("setLanguage");
}
