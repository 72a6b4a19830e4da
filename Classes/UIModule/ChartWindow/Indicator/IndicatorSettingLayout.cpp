/*
 * Holds the popup layouts as a constant table and finds one by indicator type. The named line sets
 * stand first because the table copies them while it is built, and objects in one file are
 * initialised from top to bottom. An edit to kCycleAndParameters therefore changes both the MMV
 * and the VR popup, and one to kTwoCycleRows both ROC and TRIX. The lookup returns a pointer into
 * the table, so callers share the same entries. A lookup from another file's static initialiser
 * could run before the table is built.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingLayout.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

#include <algorithm>

namespace {

// One cycle and two parameters, each in its own input, on one colour and
// one width chooser.
const std::vector<SettingLine> kCycleAndParameters = {
    {"cycle", 90, 180, 370, 180, 2, 230, 180, 2},
    {"mmvParameter1", 90, 100, 370, 180, 2, 230, 180, 2},
    {"mmvParameter2", 230, 100, 370, 180, 2, 230, 180, 2},
};

// Two lines of a cycle each, one row apiece.
const std::vector<SettingLine> kTwoCycleRows = {
    {"cycle", 90, 180, 370, 180, 5, 230, 180, 5},
    {"cycle", 90, 100, 370, 100, 4, 230, 100, 4},
};

// Values go by position, so a number left out of a line shifts the ones after it. An entry may
// stop early and the remaining members take their defaults: KDJ ends after its separators and so
// has no labels, readLine -1, no flags and no closing log. To set a later member the earlier ones
// must be filled in, hence the bare {} for the labels. Sharing goes control by control: MACD's
// third line has its own input at (90, 100), but the second line's colour chooser at (370, 180)
// and the first line's width chooser at (230, 260).
const std::vector<IndicatorSettingLayout> kLayouts = {
    {INDICATOR_MA, "maSetting", 360,
     {{"cycle1", 90, 260, 370, 260, 5, 230, 260, 5},
      {"cycle2", 90, 180, 370, 180, 4, 230, 180, 4},
      {"cycle3", 90, 100, 370, 100, 3, 230, 100, 3}},
     {150, 230}, {}, -1, 0, ".. MaSetting"},
    {INDICATOR_MACD, "MacdSetting", 360,
     {{"signalTime", 90, 260, 370, 260, 5, 230, 260, 5},
      {"slowTime", 90, 180, 370, 180, 4, 230, 180, 4},
      {"fastTime", 90, 100, 370, 180, 4, 230, 260, 5}},
     {150, 230}, {}, -1, 0, "delete macd setting panel"},
    {INDICATOR_KDJ, "KDJSetting", 360,
     {{"cycle3", 90, 260, 370, 100, 2, 230, 100, 2},
      {"cycle2", 90, 180, 370, 180, 2, 230, 180, 2},
      {"cycle1", 90, 100, 370, 260, 2, 230, 260, 2}},
     {150, 230}},
    {INDICATOR_BOLL, "bollSetting", 410,
     {{nullptr, 230, 340, 370, 260, 5, 230, 260, 5},
      {nullptr, 230, 340, 370, 180, 4, 230, 180, 4},
      {nullptr, 230, 340, 370, 100, 3, 230, 100, 3}},
     {150, 230, 310},
     {{"topLine", 90, 260}, {"midLine", 90, 180}, {"bottomLine", 90, 100}, {"cycle", 90, 340}}, 0},
    {INDICATOR_CCI, "cciSetting", 280,
     {{"cycle", 90, 180, 370, 180, 2, 230, 180, 2}, {"overBought", 90, 100, 370, 180, 2, 230, 180, 2}},
     {150}},
    {INDICATOR_RSI, "rsiSetting", 420,
     {{"cycle1", 90, 340, 370, 340, 6, 230, 340, 6},
      {"cycle2", 90, 260, 370, 260, 5, 230, 260, 5},
      {"cycle3", 90, 180, 370, 180, 4, 230, 180, 4},
      {"overBought", 90, 100, 370, 340, 6, 230, 340, 6},
      {"overSold", 230, 100, 370, 340, 6, 230, 340, 6}},
     {310, 230, 150, 70}},
    {INDICATOR_RS, "rsSetting", 280,
     {{"cycle1", 90, 180, 370, 180, 5, 230, 180, 5}, {"cycle2", 90, 100, 370, 100, 4, 230, 100, 4}},
     {150, 70}},
    {INDICATOR_MMV, "mmvSetting", 280, kCycleAndParameters, {150}},
    {INDICATOR_SAR, "sarSetting", 200,
     {{"cycle", 90, 110, 230, 110, 5, 230, 180, 5},
      {"cycle", 90, 110, 370, 110, 4, 230, 180, 5},
      {"cycle", 90, 110, 230, 110, 5, 230, 180, 5}},
     {70}, {}, 2, kHiddenWidths},
    {INDICATOR_BBI, "bbiSetting", 360,
     {{"cycle", 90, 260, 370, 260, 5, 230, 260, 5},
      {"mmvParameter1", 90, 100, 370, 180, 4, 230, 180, 4},
      {"mmvParameter2", 230, 100, 370, 180, 4, 230, 260, 5},
      {"mmvParameter3", 370, 100, 370, 180, 4, 230, 260, 5}},
     {150}},
    // Line 1 is the bottom row, line 6 the top one.
    {INDICATOR_PBX, "pbxSetting", 480,
     {{"cycle6", 90, 95, 370, 95, 1, 230, 95, 1},
      {"cycle5", 90, 157, 370, 157, 1, 230, 157, 1},
      {"cycle4", 90, 219, 370, 219, 1, 230, 219, 1},
      {"cycle3", 90, 281, 370, 281, 1, 230, 281, 1},
      {"cycle2", 90, 343, 370, 343, 1, 230, 343, 1},
      {"cycle1", 90, 405, 370, 405, 1, 230, 405, 1}},
     {382, 320, 258, 196, 134}, {}, -1, kWholeRows, ".. pbxSetting"},
    {INDICATOR_OBV, "obvSetting", 200, {{"cycle", 90, 115, 230, 115, 2, 90, 115, 2}}, {75}, {}, -1,
     kHiddenCycleInput | kWholeRows},
    // The indicator reads lines 2 and 3 and keeps line 1 at 1.
    {INDICATOR_ABV, "abvSetting", 360,
     {{"cycle1", 90, 180, 370, 260, 5, 230, 260, 5},
      {"cycle2", 90, 100, 370, 180, 4, 230, 180, 4},
      {"cycle1", 90, 180, 370, 100, 3, 230, 100, 3}},
     {150, 230}, {}, 2},
    {INDICATOR_DKX, "dkxSetting", 280,
     {{"cycle", 90, 180, 370, 180, 5, 230, 180, 5}, {"cycle", 90, 180, 370, 100, 4, 230, 100, 4}}, {}, {}, 0},
    {INDICATOR_DMA, "dmaSetting", 360,
     {{"dmaShortDay", 90, 260, 370, 260, 5, 230, 260, 5},
      {"dmaLongDay", 90, 180, 370, 100, 3, 230, 100, 3},
      {"amaDay", 90, 100, 370, 100, 3, 230, 260, 5}},
     {150}},
    // The indicator reads N from line 1 and M from line 2.
    {INDICATOR_DMI, "dmiSetting", 420,
     {{"cycle", 90, 340, 370, 340, 6, 230, 340, 6},
      {"cycle", 90, 180, 370, 260, 5, 230, 260, 5},
      {"cycle", 90, 340, 370, 180, 4, 230, 180, 4},
      {"cycle", 90, 340, 370, 100, 3, 230, 100, 3}},
     {230}, {}, 0},
    {INDICATOR_ASI, "asiSetting", 280,
     {{"mmvParameter1", 90, 180, 370, 180, 5, 230, 180, 5}, {"mmvParameter2", 90, 100, 370, 100, 4, 230, 100, 4}},
     {150}},
    {INDICATOR_ROC, "rocSetting", 280, kTwoCycleRows, {150}},
    {INDICATOR_TRIX, "trixSetting", 280, kTwoCycleRows, {150}},
    {INDICATOR_SI, "siSetting", 200, {{"cycle", 90, 115, 230, 115, 4, 90, 115, 4}}, {75}, {}, -1, kHiddenCycleInput},
    {INDICATOR_VR, "vrSetting", 280, kCycleAndParameters, {150}},
    {INDICATOR_WMA, "wmaSetting", 420,
     {{"cycle", 90, 340, 370, 340, 6, 230, 340, 6},
      {"cycle", 90, 340, 370, 260, 5, 230, 260, 5},
      {"cycle", 90, 340, 370, 180, 4, 230, 180, 4},
      {"cycle", 90, 340, 370, 100, 3, 230, 100, 3}},
     {70}, {}, 0},
    {INDICATOR_OSMA, "osmaSetting", 200,
     {{"signalTime", 370, 110, 370, 260, 5, 230, 260, 5},
      {"slowTime", 230, 110, 370, 180, 4, 230, 180, 4},
      {"fastTime", 90, 110, 370, 180, 4, 230, 260, 5}},
     {70}, {}, -1, kHiddenColours | kHiddenWidths, "delete macd setting panel"},
    {INDICATOR_EXPMA, "expmaSetting", 420,
     {{"cycle1", 90, 340, 370, 340, 6, 230, 340, 6},
      {"cycle2", 90, 260, 370, 260, 5, 230, 260, 5},
      {"cycle3", 90, 180, 370, 180, 4, 230, 180, 4},
      {"cycle4", 90, 100, 370, 100, 3, 230, 100, 3}},
     {310, 230, 150, 70}, {}, -1, kLeadingZeros},
    {INDICATOR_DKBY, "dkbySetting", 360,
     {{"cycleMult", 90, 260, 370, 260, 5, 230, 260, 5},
      {"cycleSpace", 90, 180, 370, 180, 4, 230, 180, 4},
      {"weightParam", 90, 100, 370, 180, 4, 230, 260, 5}},
     {150, 230}, {}, -1, kCyclesChecked},
    {INDICATOR_RAIL, "railSetting", 360,
     {{"cycle", 90, 260, 370, 260, 5, 230, 260, 5},
      {"cycle", 90, 260, 370, 180, 4, 230, 180, 4},
      {"cycle", 90, 260, 370, 100, 3, 230, 100, 3}},
     {70}, {}, 0, kWidthsForced},
    {INDICATOR_SMMA, "smmaSetting", 420,
     {{"mmvParameter1", 90, 340, 370, 340, 6, 230, 340, 6},
      {"mmvParameter2", 90, 260, 370, 260, 5, 230, 260, 5},
      {"mmvParameter3", 90, 180, 370, 180, 4, 230, 180, 4},
      {"mmvParameter4", 90, 100, 370, 340, 6, 230, 340, 6}},
     {70}},
    {INDICATOR_TIMESHARING, "timeSharingSetting", 200, {{"cycle", 90, 115, 370, 115, 4, 230, 115, 4}}, {75}},
};

}  // namespace

// The entry belongs to the table, so a caller must not delete it. The pointer stays good until the
// program ends, because a const vector neither grows nor moves its elements. In the result
// readLine counts from 0: ABV's 2 means its third line, which shares the input at (90, 180) with
// the first.
const IndicatorSettingLayout* findIndicatorSettingLayout(int type)
{
    // The search stops at the first match, so KDJ, the third entry, is found after three
    // comparisons. The order of the entries is free, but a second entry with the same type would
    // never be reached. An unknown type costs one pass over the table.
    const auto found = std::find_if(kLayouts.begin(), kLayouts.end(),
                                    [type](const IndicatorSettingLayout& layout) { return layout.type == type; });
    // The end() test has to come before the dereference, since end() refers to no element. Taking
    // the address of the element returns the stored entry itself, without copying its vectors.
    return found != kLayouts.end() ? &*found : nullptr;
}
