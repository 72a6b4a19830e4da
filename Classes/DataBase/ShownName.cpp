#include "Classes/DataBase/ShownName.h"

#include "Classes/DataBase/LanguageDataBase.h"

namespace {

// The store names its fixed type and groups with these keys' texts in the
// language in force when the list was read.
const char* const kStoreKeys[] = {"history_favorite", "stock_history", "stock_favorite"};

} // namespace

std::string ShownName::of(const std::string& listName)
{
    if (listName.empty())
        return listName;
    for (const char* key : kStoreKeys) {
        for (int language : {LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
            if (LanguageDataBase::getTextByIndex(key, language) == listName)
                return LanguageDataBase::getTextOr(key, listName);
        }
    }
    return LanguageDataBase::getTextOr("listName_" + listName, listName);
}
