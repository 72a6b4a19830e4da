/*
 * Looks up the fixed facts of an indicator type by its id in a constant table. The result points
 * into that table, so it stays valid for the whole run and callers must not free it.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

namespace {

constexpr bool kOverlay = true;
constexpr bool kSubPane = false;

// Row order matters: the row of id n must stand at position n - 1, because the lookup goes by
// position and does not compare the type field. A new type goes at the end, together with a higher
// INDICATOR_TYPE_COUNT.
constexpr IndicatorTypeInfo kTypes[INDICATOR_TYPE_COUNT] = {
    {INDICATOR_MA, "MA", kOverlay, 3, 0},
    {INDICATOR_TRADING, "TRADING", kSubPane, 0, 3},
    {INDICATOR_MACD, "MACD", kSubPane, 3, 3},
    {INDICATOR_KDJ, "KDJ", kSubPane, 3, 3},
    {INDICATOR_BOLL, "BOLL", kOverlay, 3, 0},
    {INDICATOR_CCI, "CCI", kSubPane, 2, 2},
    {INDICATOR_RSI, "RSI", kSubPane, 5, 2},
    {INDICATOR_RS, "RS", kSubPane, 2, 2},
    {INDICATOR_MMV, "MMV", kOverlay, 3, 0},
    {INDICATOR_SAR, "SAR", kOverlay, 3, 0},
    {INDICATOR_BBI, "BBI", kSubPane, 4, 2},
    {INDICATOR_PBX, "PBX", kOverlay, 6, 0},
    {INDICATOR_OBV, "OBV", kSubPane, 1, 3},
    {INDICATOR_ABV, "ABV", kSubPane, 3, 3},
    {INDICATOR_DKX, "DKX", kSubPane, 2, 2},
    {INDICATOR_DMA, "DMA", kSubPane, 3, 3},
    {INDICATOR_DMI, "DMI", kSubPane, 4, 3},
    {INDICATOR_ASI, "ASI", kSubPane, 2, 3},
    {INDICATOR_ROC, "ROC", kSubPane, 2, 3},
    {INDICATOR_TRIX, "TRIX", kSubPane, 2, 3},
    {INDICATOR_SI, "SI", kSubPane, 1, 3},
    {INDICATOR_VR, "VR", kSubPane, 3, 2},
    {INDICATOR_WMA, "WMA", kOverlay, 4, 0},
    {INDICATOR_OSMA, "OSMA", kSubPane, 3, 3},
    {INDICATOR_EXPMA, "EXPMA", kOverlay, 4, 0},
    {INDICATOR_TCPOINT, "TCPOINT", kOverlay, 6, 0},
    {INDICATOR_DKBY, "DKBY", kSubPane, 3, 2},
    {INDICATOR_RAIL, "RAIL", kOverlay, 3, 0},
    {INDICATOR_SMMA, "SMMA", kOverlay, 4, 0},
    {INDICATOR_TIMESHARING, "TIMESHARING", kOverlay, 1, 0},
};

}  // namespace

const IndicatorTypeInfo* findIndicatorType(int type)
{
    // Id 1 gives kTypes[0] and id 30 gives kTypes[29]; 0 and 31 would fall outside the table.
    if (type < 1 || type > INDICATOR_TYPE_COUNT)
        return nullptr;
    return &kTypes[type - 1];
}
