/*
 * Reads JSON values without failing on an unexpected shape. The keyed readers go through
 * findJsonMember, which settles the missing and null cases, and then test the type before calling
 * a getter, because rapidjson's getters assert on a wrong type.
 */
#include "Classes/DataBase/SettingJson.h"

#include <rapidjson/document.h>

#include <climits>
#include <cstdint>
#include <cmath>

int jsonToInt(const rapidjson::Value& value)
{
    if (value.IsInt())
        return value.GetInt();
    if (!value.IsNumber())
        return 0;
    // Fractions and integers too wide for an int get here: 3.9 gives 3, -3.9 gives -3, and
    // 3000000000 ends as INT_MAX.
    double number = std::trunc(value.GetDouble());
    if (std::isnan(number))
        return 0;
    // The bounds come before the cast because converting an out-of-range double to int is
    // undefined.
    if (number <= double(INT_MIN))
        return INT_MIN;
    if (number >= double(INT_MAX))
        return INT_MAX;
    return int(number);
}

int64_t jsonToInt64(const rapidjson::Value& value)
{
    if (value.IsInt64())
        return value.GetInt64();
    // IsInt64 has already taken the unsigned values that fit, so only larger ones remain;
    // 18446744073709551615 becomes -1.
    if (value.IsUint64())
        return int64_t(value.GetUint64());
    if (!value.IsNumber())
        return 0;
    double number = std::trunc(value.GetDouble());
    if (std::isnan(number))
        return 0;
    if (number <= -9223372036854775808.0)
        return INT64_MIN;
    // As a double this literal rounds up to 2 to the power 63, the first value that does not fit,
    // hence >= and not >.
    if (number >= 9223372036854775807.0)
        return INT64_MAX;
    return int64_t(number);
}

const rapidjson::Value* findJsonMember(const rapidjson::Value& object, const char* key)
{
    // FindMember asserts on anything but an object.
    if (!object.IsObject())
        return nullptr;
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || member->value.IsNull())
        return nullptr;
    return &member->value;
}

void getJsonInt(const rapidjson::Value& object, const char* key, int& value, int defaultValue)
{
    value = getJsonNumber(object, key, defaultValue);
}

int getJsonNumber(const rapidjson::Value& object, const char* key, int defaultValue)
{
    const rapidjson::Value* member = findJsonMember(object, key);
    return member ? jsonToInt(*member) : defaultValue;
}

int64_t getJsonInt64(const rapidjson::Value& object, const char* key)
{
    const rapidjson::Value* member = findJsonMember(object, key);
    return member ? jsonToInt64(*member) : 0;
}

double getJsonDouble(const rapidjson::Value& object, const char* key, double defaultValue)
{
    const rapidjson::Value* member = findJsonMember(object, key);
    if (!member)
        return defaultValue;
    // The default stands in for an absent member only; a text member gives 0.0.
    return member->IsNumber() ? member->GetDouble() : 0.0;
}

bool jsonGetBool(const rapidjson::Value& object, const char* key, bool defaultValue)
{
    const rapidjson::Value* member = findJsonMember(object, key);
    if (!member)
        return defaultValue;
    return member->IsBool() && member->GetBool();
}

std::string getJsonString(const rapidjson::Value& object, const char* key, const std::string& defaultValue)
{
    const rapidjson::Value* member = findJsonMember(object, key);
    if (!member)
        return defaultValue;
    return member->IsString() ? std::string(member->GetString(), member->GetStringLength()) : std::string();
}
