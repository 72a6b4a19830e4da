#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

struct ChartLayoutTemplate;

namespace engine {
struct Color4F;
}

// The JSON form of the chart layout records inside the settings document.

// Reads the array under the key of root into the list. With requireUsing
// the list is replaced only by an array in which at least one window was in
// use (false and the list untouched otherwise). A missing or null value
// leaves the list empty. Values out of range are clamped. True when an array
// was read.
bool parseLayoutTemplates(const std::string& key, const rapidjson::Value* root, std::vector<ChartLayoutTemplate>& list,
                          bool requireUsing);
// Writes the list as an array under the key of root; an empty list writes
// nothing. False only when the key is empty or root is not an object.
bool serializeLayoutTemplates(const std::string& key, rapidjson::Document& root,
                              const std::vector<ChartLayoutTemplate>& list);

// "r,g,b,a" with three decimals each.
std::string colorToString(const engine::Color4F& color);
// Four comma-separated numbers as red, green, blue and alpha; a text of
// any other number of parts gives the colour that shows as (190, 30, 30)
// with alpha 1.
engine::Color4F parseColorString(const std::string& text);
