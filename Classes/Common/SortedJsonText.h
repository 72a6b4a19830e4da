#pragma once

#include <rapidjson/fwd.h>

#include <string>

// A JSON value as text in the form the maker's services read from this
// client: object members in ascending key order (byte order), ": " after a
// key and ", " between elements, integers whole, every other number as
// "%.17g" (a number that is not finite as null), strings with only the
// characters escaped that must be (and U+2028, U+2029).
std::string SortedJsonText(const rapidjson::Value& value);
