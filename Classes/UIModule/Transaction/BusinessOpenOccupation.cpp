/*
 * Builds a panel with one row for each numbered occupation in the language table.
 */
#include "Classes/UIModule/Transaction/BusinessOpenOccupation.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"

#include <string>

BusinessOpenOccupation* BusinessOpenOccupation::create(const engine::Color3B& colour, const engine::Size& size,
                                                       const RowCallback& callback)
{
    auto* panel = new BusinessOpenOccupation();
    return engine::autoreleasedIf(panel, panel->init(colour, size, callback));
}

void BusinessOpenOccupation::buildList()
{
    // The keys run from 0 up to the first the table does not hold.
    for (int i = 0;; ++i) {
        // An unknown key can end the list in two ways, as null or as the default entry; without
        // the second test, a table answering with its default would keep this loop running
        // forever.
        const LangData* entry = LanguageDataBase::getLangData("Occupation_title_" + std::to_string(i), true);
        if (entry == nullptr || entry->getKey() == LanguageDataBase::kDefaultKey)
            break;
        addRow(entry->getText(), false, entry->getTextByIndex(0));
    }
}
