#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

// Readers of JSON members for the settings document and the replies that
// share its conventions. A member that is missing or null gives the default;
// a member of another type than asked gives 0, false or "".

// A number truncated toward zero and held within the range of an int.
int jsonToInt(const rapidjson::Value& value);
// A number as a signed 64-bit value (an unsigned one beyond its range wraps).
int64_t jsonToInt64(const rapidjson::Value& value);
// The member read with jsonToInt.
void getJsonInt(const rapidjson::Value& object, const char* key, int& value, int defaultValue);
int getJsonNumber(const rapidjson::Value& object, const char* key, int defaultValue);
// The member read with jsonToInt64; 0 when it is missing.
int64_t getJsonInt64(const rapidjson::Value& object, const char* key);
double getJsonDouble(const rapidjson::Value& object, const char* key, double defaultValue);
bool jsonGetBool(const rapidjson::Value& object, const char* key, bool defaultValue);
std::string getJsonString(const rapidjson::Value& object, const char* key,
                          const std::string& defaultValue = std::string());
// The member when the object has it and it is not null; otherwise null.
const rapidjson::Value* findJsonMember(const rapidjson::Value& object, const char* key);
