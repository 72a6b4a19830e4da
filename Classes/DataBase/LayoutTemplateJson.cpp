/*
 * Converts chart layout templates to and from a JSON array stored under a key of the settings
 * document. Reading goes from the array to records, then to their indicators and lines, replacing
 * or clamping many out-of-range values on the way. Writing follows the same nesting and builds
 * every value with the document's own allocator. Colours travel as texts of four comma-separated
 * numbers, through colorToString and parseColorString.
 */
#include "Classes/DataBase/LayoutTemplateJson.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/RectText.h"
#include "Classes/DataBase/SettingJson.h"
#include "engine/core/Color3B.h"
#include "engine/core/Rect.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using Allocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

constexpr int kMaxChartType = 3;
constexpr int kMinPeriod = 1;
constexpr int kMaxPeriod = 22;
constexpr int kMaxIndicatorType = 30;
constexpr float kMinHeightShare = 0.05f;
constexpr float kMaxHeightShare = 0.8f;
constexpr size_t kColourParts = 4;
// A colour text that cannot be read: a plain red.
constexpr engine::Color3B kFallbackColour(190, 30, 30);

// The smallest bar zoom: larger at the largest interface scale.
float zoomBase()
{
    // The exact comparison means that only a scale of precisely 2 gets the larger base.
    return Quorvan::UIScale == 2.0f ? 1.25f : 1.0f;
}

rapidjson::Value text(const std::string& value, Allocator& allocator)
{
    // This constructor copies the characters into the allocator, so temporaries such as the result
    // of colorToString may die right after the call.
    return rapidjson::Value(value.c_str(), rapidjson::SizeType(value.size()), allocator);
}

TemplateIndicator readIndicator(const rapidjson::Value& item)
{
    TemplateIndicator indicator;
    int type = 0;
    getJsonInt(item, "type", type, 0);
    indicator.type = std::clamp(type, 0, kMaxIndicatorType);
    // Limits the pane's share of the height to 5 to 80 percent: a stored 0.9 becomes 0.8, and the
    // default 0 becomes 0.05.
    indicator.hPercent = std::clamp(float(getJsonDouble(item, "hPercent", 0)), kMinHeightShare, kMaxHeightShare);
    const rapidjson::Value* lines = findJsonMember(item, "line");
    if (lines && lines->IsArray()) {
        for (const rapidjson::Value& entry : lines->GetArray()) {
            IndicatorLineSetting line;
            int color = 0;
            int day = 0;
            getJsonInt(entry, "color", color, 0);
            getJsonInt(entry, "day", day, 0);
            // A line without its width keeps the default one.
            line.lineWidth = float(getJsonDouble(entry, "linew", double(line.lineWidth)));
            // Sets index and colour together; assigning colorIndex alone would leave the line in
            // the colour of entry 0.
            line.setColorIndex(color);
            line.day = int16_t(day);
            indicator.lines.push_back(line);
        }
    }
    return indicator;
}

ChartLayoutTemplate readRecord(const rapidjson::Value& item)
{
    ChartLayoutTemplate record;
    int number = 0;
    record.code = getJsonString(item, "code", std::string());
    getJsonInt(item, "chartT", number, 0);
    // An unknown chart type falls back to 0 rather than to the nearest limit: 7 becomes 0, not 3.
    // The period below is clamped instead, so 30 becomes 22.
    record.chartT = number >= 0 && number <= kMaxChartType ? number : 0;
    getJsonInt(item, "timeT", number, 0);
    record.timeT = std::clamp(number, kMinPeriod, kMaxPeriod);
    float base = zoomBase();
    // The zoom range grows with the base: 1 to 30 normally, 1.25 to 37.5 at interface scale 2. The
    // default 0 ends up at the smallest zoom.
    record.scaleX = std::clamp(float(getJsonDouble(item, "scaleX", 0)), base, 30 * base);
    record.showTransaction = jsonGetBool(item, "showTransaction", false);
    // Unlike the other switches, this one defaults to on.
    record.showTransactionPanel = jsonGetBool(item, "showTransactionPanel", true);
    record.inUse = jsonGetBool(item, "using", false);
    getJsonInt(item, "rpanle", number, 1);
    record.rpanle = uint8_t(number);
    getJsonInt(item, "infoPosAnchX", number, 0);
    record.infoPosAnchX = float(number);
    getJsonInt(item, "infoPosAnchY", number, 0);
    record.infoPosAnchY = float(number);
    const rapidjson::Value* indicators = findJsonMember(item, "index");
    if (indicators && indicators->IsArray()) {
        for (const rapidjson::Value& entry : indicators->GetArray())
            record.indicators.push_back(readIndicator(entry));
    }
    // Without this object the record keeps its initial colours. When the object is there but lacks
    // a colour, the text has no four parts and parseColorString gives the fallback red.
    if (const rapidjson::Value* colors = findJsonMember(item, "colors")) {
        record.barup = parseColorString(getJsonString(*colors, "barup", std::string()));
        record.bardown = parseColorString(getJsonString(*colors, "bardown", std::string()));
        record.forecast2 = parseColorString(getJsonString(*colors, "forecast2", std::string()));
    }
    return record;
}

// Members go in ascending byte order of their keys, the order in which the
// stored settings have always listed them.
rapidjson::Value writeIndicator(const TemplateIndicator& indicator, Allocator& allocator)
{
    rapidjson::Value item(rapidjson::kObjectType);
    // Widening a float to double is exact, so the same float comes back on reading, although the
    // stored number may show extra digits, such as 0.10000000149 for 0.1.
    item.AddMember("hPercent", double(indicator.hPercent), allocator);
    rapidjson::Value lines(rapidjson::kArrayType);
    for (const IndicatorLineSetting& line : indicator.lines) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("color", int(line.colorIndex), allocator);
        entry.AddMember("day", int(line.day), allocator);
        entry.AddMember("linew", double(line.lineWidth), allocator);
        // PushBack and AddMember take over the value and leave the source null, so an entry must
        // be complete before it is added.
        lines.PushBack(entry, allocator);
    }
    item.AddMember("line", lines, allocator);
    item.AddMember("type", indicator.type, allocator);
    return item;
}

rapidjson::Value writeRecord(const ChartLayoutTemplate& record, Allocator& allocator)
{
    rapidjson::Value item(rapidjson::kObjectType);
    item.AddMember("chartT", record.chartT, allocator);
    item.AddMember("code", text(record.code, allocator), allocator);
    rapidjson::Value colors(rapidjson::kObjectType);
    colors.AddMember("bardown", text(colorToString(record.bardown), allocator), allocator);
    colors.AddMember("barup", text(colorToString(record.barup), allocator), allocator);
    colors.AddMember("forecast2", text(colorToString(record.forecast2), allocator), allocator);
    item.AddMember("colors", colors, allocator);
    rapidjson::Value indicators(rapidjson::kArrayType);
    for (const TemplateIndicator& indicator : record.indicators)
        indicators.PushBack(writeIndicator(indicator, allocator), allocator);
    item.AddMember("index", indicators, allocator);
    // The info box's place as whole points, truncated toward zero.
    item.AddMember("infoPosAnchX", int(record.infoPosAnchX), allocator);
    item.AddMember("infoPosAnchY", int(record.infoPosAnchY), allocator);
    item.AddMember("rpanle", int(record.rpanle), allocator);
    item.AddMember("scaleX", double(record.scaleX), allocator);
    item.AddMember("showTransaction", record.showTransaction, allocator);
    item.AddMember("showTransactionPanel", record.showTransactionPanel, allocator);
    item.AddMember("timeT", record.timeT, allocator);
    item.AddMember("using", record.inUse, allocator);
    return item;
}

} // namespace

// Fills the list from the array under the key. With requireUsing, an array without a record in use
// is refused before the list is touched, so the caller keeps the old contents. Without it, a
// missing array empties the list and returns false.
bool parseLayoutTemplates(const std::string& key, const rapidjson::Value* root, std::vector<ChartLayoutTemplate>& list,
                          bool requireUsing)
{
    if (!root || key.empty())
        return false;
    const rapidjson::Value* array = findJsonMember(*root, key.c_str());
    if (requireUsing) {
        bool anyInUse = false;
        if (array && array->IsArray()) {
            for (const rapidjson::Value& item : array->GetArray())
                anyInUse = anyInUse || jsonGetBool(item, "using", false);
        }
        if (!anyInUse)
            return false;
    }
    list.clear();
    if (!array || !array->IsArray())
        return false;
    for (const rapidjson::Value& item : array->GetArray()) {
        // Elements that are not objects are skipped, so a true result can come with fewer records
        // than elements, or with none.
        if (item.IsObject())
            list.push_back(readRecord(item));
    }
    return true;
}

// Replaces the array under the key with the given records. An empty list counts as success but
// changes nothing, so what the key held stays.
bool serializeLayoutTemplates(const std::string& key, rapidjson::Document& root,
                              const std::vector<ChartLayoutTemplate>& list)
{
    if (key.empty() || !root.IsObject())
        return false;
    if (list.empty())
        return true;
    // The values must come from the document's own allocator, because they become part of it and
    // have to live as long as it does.
    Allocator& allocator = root.GetAllocator();
    rapidjson::Value array(rapidjson::kArrayType);
    for (const ChartLayoutTemplate& record : list)
        array.PushBack(writeRecord(record, allocator), allocator);
    // AddMember does not look for an existing key, so without this removal the document would hold
    // the key twice. The new array goes to the end of the members.
    root.RemoveMember(key.c_str());
    root.AddMember(text(key, allocator), array, allocator);
    return true;
}

std::string colorToString(const engine::Color4F& color)
{
    // The rectangle only carries the four components, in the order red, green, blue, alpha, to
    // reuse its text format.
    return rectToString(engine::Rect(color.r, color.g, color.b, color.a));
}

// Splits at the commas and reads the parts as red, green, blue and alpha. "1,0.5,0,1" gives four
// parts; any other count gives the fallback colour.
engine::Color4F parseColorString(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The piece after the last comma, or the whole text when there is none, is added here because
    // the loop stops at the last comma.
    parts.push_back(text.substr(start));
    if (parts.size() != kColourParts)
        return engine::Color4F::fromColor3B(kFallbackColour, 1.0f);
    // atof reads a part that is no number as 0, so "x,0.5,0,1" gives red 0 and not the fallback.
    // The components are not limited to 0 to 1.
    return engine::Color4F(float(atof(parts[0].c_str())), float(atof(parts[1].c_str())),
                           float(atof(parts[2].c_str())), float(atof(parts[3].c_str())));
}
