/*
 * Holds two tables of functions indexed by type id, one creating fresh tools and one rebuilding
 * tools from stored records. Tool classes fill them through the setters, where a later call
 * replaces the earlier entry. The make functions return null for an id out of range or an empty
 * slot.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"

#include <array>

namespace {

// Slot 0 is never filled, so an id serves directly as its index: 31 slots for ids 1 to 30.
template <class Function>
using TypeTable = std::array<Function, DrawingToolTypes::kLastType + 1>;

TypeTable<DrawingToolTypes::Maker>& makers()
{
    static TypeTable<DrawingToolTypes::Maker> table;
    return table;
}

TypeTable<DrawingToolTypes::RecordMaker>& recordMakers()
{
    static TypeTable<DrawingToolTypes::RecordMaker> table;
    return table;
}

bool isToolType(int type)
{
    return type >= DrawingToolTypes::kFirstType && type <= DrawingToolTypes::kLastType;
}

}  // namespace

void DrawingToolTypes::setMaker(int type, Maker maker)
{
    if (isToolType(type))
        makers()[size_t(type)] = std::move(maker);
}

DrawingBase* DrawingToolTypes::make(int type)
{
    if (!isToolType(type) || !makers()[size_t(type)])
        return nullptr;
    return makers()[size_t(type)]();
}

void DrawingToolTypes::setRecordMaker(int type, RecordMaker maker)
{
    if (isToolType(type))
        recordMakers()[size_t(type)] = std::move(maker);
}

DrawingBase* DrawingToolTypes::makeFromRecord(DrawingKLine& view, const DrawingToolRecord& record)
{
    if (!isToolType(record.type) || !recordMakers()[size_t(record.type)])
        return nullptr;
    return recordMakers()[size_t(record.type)](view, record);
}
