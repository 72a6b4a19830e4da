#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class BaseSettingItem;
class OrderScrollView;

// Process-wide tables that panels of many subsystems read. They are set up
// before the program entry runs. The constant ones never change; the texts
// and maps below them are filled by the stores that own their content, on
// the main thread, and read afterwards.
namespace Quorvan {

// Symbols of a fresh installation, in the order empty chart windows take them.
extern const std::array<const char*, 9> DefaultSymbolList;
// The pictures of the two rows of the language dialog, in row order.
extern const std::array<const char*, 2> CityImagePair;
// The city pictures of the display time zones, by zone index.
extern const std::array<const char*, 7> CityImages;
// The precious-metal contracts of the bank account.
extern const std::array<const char*, 7> IcbcContractNames;
// Language keys of the account-opening form.
extern const std::array<const char*, 2> TradeChoiceKeys;
extern const std::array<const char*, 2> GenderKeys;
// The order history page's tabs and the list indices each tab shows.
extern const std::array<const char*, 2> HistoryTabKeys;
extern const std::array<std::array<int, 2>, 2> HistoryTabIndices;

// Language keys and images of the economic calendar.
namespace CalendarText {
inline constexpr const char* Data = "riliData";
inline constexpr const char* Event = "riliEvent";
inline constexpr const char* Holiday = "riliHoliday";
inline constexpr const char* Title = "rili";
inline constexpr const char* Select = "riliSelect";
inline constexpr const char* DefaultImage = "rili_g_defualt.png";
inline constexpr const char* ButtonFinish = "riliBFinish";
inline constexpr const char* ButtonReset = "riliBReset";
inline constexpr const char* LabelAll = "riliLAll";
inline constexpr const char* LabelArea = "riliLArea";
inline constexpr const char* LabelImportance = "riliLImpL";
inline constexpr const char* LabelPublished = "riliLPub";
inline constexpr const char* LabelState = "riliLState";
inline constexpr const char* LabelUnpublished = "riliLUnPub";
inline constexpr const char* LookImportant = "riliLookImp";
// Followed by the month number or the weekday number.
inline constexpr const char* MonthPrefix = "riliMonth_";
inline constexpr const char* Wait = "riliWait";
inline constexpr const char* WeekdayPrefix = "riliWeek_";
}  // namespace CalendarText

// What the language texts of "allStock", "strWan" and "strYi" read until the
// language table has loaded (the table keeps the replacements).
inline constexpr const char* DefaultAllStockText = "All";
inline constexpr const char* DefaultTenThousandUnit = "W";
inline constexpr const char* DefaultHundredMillionUnit = "E";

// The settings' items by key; empty until the settings register them.
extern std::map<std::string, BaseSettingItem*> SettingItemMap;
// Every order list alive (each registers itself while it lives), shared by
// the trading page and the list widgets.
extern std::set<OrderScrollView*> OrderScrollViews;

// Default web addresses; the configuration names the ones in use.
extern const char* const ObjectStorageBase;
extern const char* const Ipv6HostName;
// Where the version file lies ("/ver3000/win32ver.file" below it).
extern const char* const UpdateHost;
// The user-centre and market services, and this client's id at the user
// centre (configuration keys "userCenterUrl", "marketServiceUrl",
// "userCenterAppId").
extern const char* const UserCenterBase;
extern const char* const MarketServiceBase;
extern const char* const UserCenterAppId;
extern const char* const UserDataServiceBase;
// The maker's web site (no trailing "/"): its home page, and the host of the
// pages that a missing configuration key falls back to.
extern const char* const MakerWebSite;
// The host of the top bar's advert list (no trailing "/").
extern const char* const AdvertHost;

inline constexpr const char* RequestUpdateSettingEvent = "requestUpdateSetting";
inline constexpr const char* RequestUpdateSettingByClearDataEvent = "requestUpdateSettingByClearData";
// Request tag of the self-updater's download.
inline constexpr const char* UpdateRequestTag = "updatefile";

// The value of user fields nobody has set.
inline constexpr const char* UnknownText = "unknown";
// When this process started, in seconds since 1970.
extern const int64_t ProgramStartTime;

// Packed image names end in a code instead of their extension.
extern const std::array<std::pair<const char*, const char*>, 3> ImageFormatCodes;

// Colours as red, green, blue, alpha from 0 to 1, or 8-bit red, green, blue.
using Colour4 = std::array<float, 4>;
using Colour3B = std::array<uint8_t, 3>;
// Bands of the Fibonacci retracement and the Gann fan, in order.
extern const std::array<Colour4, 9> DrawingFillColours;
extern const std::array<Colour3B, 6> IndicatorColours3B;
extern const std::array<Colour4, 6> IndicatorColours;
// A drawing's colour index 0 to 11 selects one of these.
extern const std::array<Colour4, 12> DrawingPalette;

// Column widths in points of the order pages' lists, and the lists' other
// fixed index and step values.
extern const std::vector<std::vector<int>> TradeColumnWidths;
extern const std::array<int, 4> TradeColumnIndices;
extern const std::array<int, 1> DemoPageList;
extern const std::array<int, 3> DemoOrderEntryList;

// The K-line view's candle widths in points, widest first, and its price label
// size, length and offset, all at interface scale 1.
extern const std::array<float, 12> KlineCandleWidths;
extern const std::array<float, 2> KlineLabelSize;
extern const float KlineLabelLength;
extern const float KlineLabelOffset;

}  // namespace Quorvan
