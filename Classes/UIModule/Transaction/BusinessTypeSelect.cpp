/*
 * Fills a selection panel with the contract names held by BusinessManager, each name serving as
 * both the caption and the value of its row.
 */
#include "Classes/UIModule/Transaction/BusinessTypeSelect.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

BusinessTypeSelect* BusinessTypeSelect::create(const engine::Color3B& colour, const engine::Size& size,
                                               const RowCallback& callback)
{
    auto* panel = new BusinessTypeSelect();
    return engine::autoreleasedIf(panel, panel->init(colour, size, callback));
}

void BusinessTypeSelect::buildList()
{
    const BusinessManager* account = BusinessManager::getInstance();
    // The list has no count: a null entry or one with the default key marks its end.
    for (int i = 0;; ++i) {
        const LangData* entry = account->getIcbcTextAt(i);
        if (entry == nullptr || entry->getKey() == LanguageDataBase::kDefaultKey)
            break;
        addRow(entry->getTextByIndex(0), false, entry->getTextByIndex(0));
    }
}
