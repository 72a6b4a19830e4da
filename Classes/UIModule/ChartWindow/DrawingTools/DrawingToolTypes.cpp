#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include <array>

namespace {

std::array<DrawingToolTypes::Maker, DrawingToolTypes::kLastType + 1>& makers()
{
    static std::array<DrawingToolTypes::Maker, DrawingToolTypes::kLastType + 1> table;
    return table;
}

}  // namespace

void DrawingToolTypes::setMaker(int type, Maker maker)
{
    if (type >= kFirstType && type <= kLastType)
        makers()[size_t(type)] = std::move(maker);
}

DrawingBase* DrawingToolTypes::make(int type)
{
    if (type < kFirstType || type > kLastType || !makers()[size_t(type)])
        return nullptr;
    return makers()[size_t(type)]();
}
