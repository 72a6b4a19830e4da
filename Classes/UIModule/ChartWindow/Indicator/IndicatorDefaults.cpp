/*
 * Holds a table from indicator type to the palette index and cycle of each line, and turns a row
 * of it into line settings. The technical-analysis levels read their row through the same lookup.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDefaults.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

#include <map>
#include <utility>

namespace {

// (palette index, cycle) of each line.
using Lines = std::vector<std::pair<int, int>>;

// The order within a row is the line order: MACD's second line has palette index 5 and cycle 26.
// The cycle need not be a period; CCI's second line holds the level 100. The map is built during
// static initialisation, so static objects in other source files must not ask for defaults from
// their constructors.
const std::map<int, Lines> kDefaults = {
    {INDICATOR_MA, {{1, 5}, {8, 10}, {4, 20}}},
    {INDICATOR_MACD, {{0, 12}, {5, 26}, {5, 9}}},
    {INDICATOR_KDJ, {{1, 9}, {8, 3}, {2, 3}}},
    {INDICATOR_BOLL, {{0, 20}, {5, 20}, {6, 20}}},
    {INDICATOR_CCI, {{4, 14}, {4, 100}}},
    {INDICATOR_RSI, {{4, 6}, {1, 14}, {5, 24}, {4, 70}, {4, 30}}},
    {INDICATOR_RS, {{2, 5}, {3, 14}}},
    {INDICATOR_MMV, {{4, 55}, {4, 22}, {4, 20}}},
    {INDICATOR_SAR, {{8, 10}, {5, 10}, {8, 10}}},
    {INDICATOR_BBI, {{2, 24}, {5, 12}, {5, 6}, {5, 3}}},
    {INDICATOR_PBX, {{1, 4}, {2, 6}, {3, 9}, {4, 13}, {5, 18}, {6, 24}}},
    {INDICATOR_OBV, {{2, 1}}},
    {INDICATOR_ABV, {{2, 1}, {5, 26}, {4, 12}}},
    {INDICATOR_DKX, {{2, 10}, {4, 10}}},
    {INDICATOR_DMA, {{5, 12}, {2, 50}, {2, 14}}},
    {INDICATOR_DMI, {{2, 6}, {4, 6}, {3, 14}, {5, 14}}},
    {INDICATOR_ASI, {{2, 26}, {3, 10}}},
    {INDICATOR_ROC, {{0, 12}, {5, 6}}},
    {INDICATOR_TRIX, {{5, 12}, {2, 20}}},
    {INDICATOR_SI, {{6, 1}}},
    {INDICATOR_VR, {{8, 26}, {8, 100}, {8, 200}}},
    {INDICATOR_WMA, {{2, 14}, {3, 14}, {6, 14}, {8, 14}}},
    {INDICATOR_OSMA, {{0, 12}, {4, 26}, {5, 9}}},
    {INDICATOR_EXPMA, {{2, 5}, {4, 10}, {8, 20}, {3, 60}}},
    {INDICATOR_TCPOINT, {{3, 4}, {3, 6}, {5, 9}, {5, 13}, {8, 18}, {8, 24}}},
    {INDICATOR_DKBY, {{0, 13}, {4, 21}, {4, 8}}},
    {INDICATOR_RAIL, {{7, 28}, {3, 28}, {8, 28}}},
    {INDICATOR_SMMA, {{11, 13}, {8, 8}, {3, 5}, {11, 3}}},
    {INDICATOR_TIMESHARING, {{5, 5}}},
};

}  // namespace

void getIndicatorDefaultSettings(int type, std::vector<IndicatorLineSetting>& settings)
{
    // Cleared ahead of the lookup, so that an unknown type does not leave the caller's old lines
    // behind.
    settings.clear();
    const auto found = kDefaults.find(type);
    if (found == kDefaults.end())
        return;
    // DKX, for example, yields two settings, made from (2, 10) and then (4, 10).
    for (const auto& [colorIndex, cycle] : found->second)
        settings.emplace_back(colorIndex, cycle);
}

void getTCPointDefaultSettings(std::vector<IndicatorLineSetting>& settings)
{
    getIndicatorDefaultSettings(INDICATOR_TCPOINT, settings);
}
