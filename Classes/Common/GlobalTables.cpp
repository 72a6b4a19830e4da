/*
 * Defines shared tables that are read by position or key, so the order of their entries is part of
 * their meaning. Arrays of literals hold their values from the start, while the map, the set, the
 * vector of widths and the start time are set during static initialisation, so a static object in
 * another file can't count on them being ready. Array lengths belong to the types: a longer table
 * needs its declaration changed as well.
 */
#include "Classes/Common/GlobalTables.h"

#include <ctime>

namespace Quorvan {

const std::array<const char*, 9> DefaultSymbolList = {
    "XAUUSD.GOODS", "XAGUSD.GOODS", "USOIL.GOODS", "EURUSD.FXCM", "UKOIL.GOODS",
    "BTCUSD.RCT", "DXY.NYF", "Au(T+D).ICBCM", "000001.SH",
};
const std::array<const char*, 2> CityImagePair = {"Newyork.png", "Beijing.png"};
// Beijing comes first here but second in CityImagePair, so an index into one table doesn't fit the
// other.
const std::array<const char*, 7> CityImages = {"Beijing.png", "Newyork.png",  "London.png",  "Tokyo.png",
                                               "Sydney.png",  "Singapore.png", "Hongkong.png"};
const std::array<const char*, 7> IcbcContractNames = {
    "Ag(T+D)", "mAu(T+D)", "Au(T+D)", "Au(T+N2)", "Au(T+N1)", "NYAuTN06", "NYAuTN12",
};
const std::array<const char*, 2> TradeChoiceKeys = {"noTrade", "yesTrade"};
const std::array<const char*, 2> GenderKeys = {"Male", "Female"};
const std::array<const char*, 2> HistoryTabKeys = {"HistoricalTransaction2", "HistoricalCommission"};
// Read with the same index as HistoryTabKeys: the first tab has indices 4 and 6, the second 5 and
// 7.
const std::array<std::array<int, 2>, 2> HistoryTabIndices = {{{4, 6}, {5, 7}}};

// Both containers hold plain pointers and own nothing; erasing an entry does not delete its
// object.
std::map<std::string, BaseSettingItem*> SettingItemMap;
std::set<OrderScrollView*> OrderScrollViews;

// ObjectStorageBase and UserDataServiceBase end in a slash, the other web addresses do not, and
// Ipv6HostName has no scheme; code that appends a path has to allow for this.
const char* const ObjectStorageBase = "https://storage.quorvan.example/";
const char* const Ipv6HostName = "ipv6.quorvan.example";
const char* const UpdateHost = "https://update.quorvan.example";
const char* const UserCenterBase = "https://uc.quorvan.example";
const char* const MarketServiceBase = "https://market.quorvan.example";
const char* const UserCenterAppId = "Rb7TqWm3Lk9PzXsd";
const char* const UserDataServiceBase = "http://127.0.0.1:18001/";
const char* const MakerWebSite = "https://www.quorvan.example";
const char* const AdvertHost = "https://ad.quorvan.example";

const int64_t ProgramStartTime = int64_t(time(nullptr));

// Extension first, code second. Both are C strings, so a lookup must compare their characters, not
// the pointers.
const std::array<std::pair<const char*, const char*>, 3> ImageFormatCodes = {{
    {"png", "0"},
    {"jpg", "1"},
    {"webp", "2"},
}};

// Alpha alternates between 0.13 and 0, so tinted bands take turns with fully transparent ones,
// starting and ending tinted.
const std::array<Colour4, 9> DrawingFillColours = {{
    {0.93f, 0.41f, 0.25f, 0.13f},
    {0.97f, 0.71f, 0.32f, 0.0f},
    {0.71f, 0.83f, 0.40f, 0.13f},
    {0.49f, 0.81f, 0.96f, 0.0f},
    {0.98f, 0.80f, 0.54f, 0.13f},
    {0.77f, 0.42f, 0.43f, 0.0f},
    {0.95f, 0.61f, 0.46f, 0.13f},
    {0.54f, 0.44f, 0.53f, 0.0f},
    {0.95f, 0.62f, 0.76f, 0.13f},
}};
const std::array<Colour3B, 6> IndicatorColours3B = {{
    {39, 188, 64}, {39, 188, 64}, {39, 188, 64},
    {250, 0, 255}, {250, 0, 255}, {250, 0, 255},
}};
const std::array<Colour4, 6> IndicatorColours = {{
    {0.15f, 0.74f, 0.25f, 0.6f}, {0.15f, 0.74f, 0.25f, 0.6f}, {0.15f, 0.74f, 0.25f, 0.6f},
    {0.98f, 0.0f, 1.0f, 0.6f}, {0.98f, 0.0f, 1.0f, 0.6f}, {0.98f, 0.0f, 1.0f, 0.6f},
}};
const std::array<Colour4, 12> DrawingPalette = {{
    {0.85f, 0.29f, 0.19f, 1.0f},
    {1.0f, 0.47f, 0.0f, 1.0f},
    {1.0f, 0.94f, 0.25f, 1.0f},
    {0.37f, 0.95f, 0.28f, 1.0f},
    {0.09f, 0.85f, 0.90f, 1.0f},
    {0.25f, 0.48f, 1.0f, 1.0f},
    {0.61f, 0.27f, 1.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {0.98f, 0.0f, 1.0f, 1.0f},
    {0.94f, 0.68f, 0.50f, 1.0f},
    {0.62f, 0.62f, 0.62f, 1.0f},
    {0.0f, 0.18f, 1.0f, 1.0f},
}};

// The first three rows have three columns and the other eight have four, so take the count from
// the row itself.
const std::vector<std::vector<int>> TradeColumnWidths = {
    {10, 35, 30}, {10, 65, 30}, {16, 52, 45}, {16, 16, 16, 36},
    {20, 23, 16, 36}, {16, 20, 36, 36}, {16, 23, 26, 36}, {16, 20, 26, 36},
    {20, 23, 22, 30}, {16, 20, 16, 36}, {16, 23, 16, 36},
};
const std::array<int, 4> TradeColumnIndices = {0, 1, 2, 3};
const std::array<int, 1> DemoPageList = {2};
const std::array<int, 3> DemoOrderEntryList = {10, 15, 20};

const std::array<float, 12> KlineCandleWidths = {32, 25, 24, 18, 15, 12, 9, 6, 4, 2.5f, 1.8f, 0.995f};
const std::array<float, 2> KlineLabelSize = {60, 20};
const float KlineLabelLength = 120;
const float KlineLabelOffset = -50;

}  // namespace Quorvan
