#pragma once

// The indicator types by id; a chart layout template stores these numbers.
constexpr int INDICATOR_MA = 1;
constexpr int INDICATOR_TRADING = 2;
constexpr int INDICATOR_MACD = 3;
constexpr int INDICATOR_KDJ = 4;
constexpr int INDICATOR_BOLL = 5;
constexpr int INDICATOR_CCI = 6;
constexpr int INDICATOR_RSI = 7;
constexpr int INDICATOR_RS = 8;
constexpr int INDICATOR_MMV = 9;
constexpr int INDICATOR_SAR = 10;
constexpr int INDICATOR_BBI = 11;
constexpr int INDICATOR_PBX = 12;
constexpr int INDICATOR_OBV = 13;
constexpr int INDICATOR_ABV = 14;
constexpr int INDICATOR_DKX = 15;
constexpr int INDICATOR_DMA = 16;
constexpr int INDICATOR_DMI = 17;
constexpr int INDICATOR_ASI = 18;
constexpr int INDICATOR_ROC = 19;
constexpr int INDICATOR_TRIX = 20;
constexpr int INDICATOR_SI = 21;
constexpr int INDICATOR_VR = 22;
constexpr int INDICATOR_WMA = 23;
constexpr int INDICATOR_OSMA = 24;
constexpr int INDICATOR_EXPMA = 25;
constexpr int INDICATOR_TCPOINT = 26;
constexpr int INDICATOR_DKBY = 27;
constexpr int INDICATOR_RAIL = 28;
constexpr int INDICATOR_SMMA = 29;
constexpr int INDICATOR_TIMESHARING = 30;
constexpr int INDICATOR_TYPE_COUNT = 30;

// What a type is: its name, whether it draws over the K-line view, the
// number of line settings it keeps (0: none) and the number of axis labels
// of its own strip (0 for overlays).
struct IndicatorTypeInfo {
    int type;
    const char* name;
    bool overlay;
    int lineCount;
    int levelCount;
};

// Null for an id outside 1 to 30.
const IndicatorTypeInfo* findIndicatorType(int type);
