/*
 * Stores pushed ranking data and announces each change by a custom event. Every setter writes the
 * store before it posts, so a listener that reads the store sees the new data.
 */
#include "Classes/DataBase/SortListData.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"

namespace {

// To the listeners of every window, the main one first; nothing without a
// Director.
void post(const char* name, void* data)
{
    if (engine::DirectorServices* director = engine::getDirectorServices())
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, name, data);
}

} // namespace

SortListData* SortListData::getInstance()
{
    static SortListData* instance = new SortListData();
    return instance;
}

void SortListData::setSortIdList(const SortIdList& list)
{
    sortAll[list.id] = list.all;
    sortFirst[list.id] = list.first;
    sortSecond[list.id] = list.second;
    // Listeners get a pointer to this local copy, not to the caller's list. It is gone once the
    // setter returns, so they must copy what they keep.
    SortIdList posted = list;
    post("onParseSortIdList", &posted);
}

void SortListData::setSortTypes(const std::unordered_map<uint16_t, std::string>& types)
{
    sortTypes = types;
    post("onParseSortTypeList", nullptr);
}

void SortListData::setDayLine(const std::string& code, const std::vector<uint8_t>& values)
{
    dayLines[code] = values;
    std::string posted = code;
    post("onParseStockDayLine", &posted);
}
