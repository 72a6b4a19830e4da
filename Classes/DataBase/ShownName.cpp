#include "Classes/DataBase/ShownName.h"

#include "Classes/DataBase/LanguageDataBase.h"

std::string ShownName::of(const std::string& listName)
{
    if (listName.empty())
        return listName;
    return LanguageDataBase::getTextOr("listName_" + listName, listName);
}
