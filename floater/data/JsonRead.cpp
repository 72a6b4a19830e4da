/*
 * Parses JSON text with cJSON and reads single members with a default. The getters lean on cJSON's
 * handling of null: a lookup in a null object or for an absent name gives null, and the type
 * checks answer false for null. Callers can therefore chain them without checks of their own.
 */
#include "floater/data/JsonRead.h"

#include <cstdio>

cJSON* jsonParse(const char* text, size_t length)
{
    if (text == nullptr) {
        std::printf("cjsonPase Failed, target is null value!!!!!!!!\n");
        return nullptr;
    }
    const char* end = nullptr;
    cJSON* document = cJSON_ParseWithLengthOpts(text, length, &end, false);
    if (document == nullptr) {
        // The point of failure lies within the text; it is printed only up
        // to the text's end, which carries no terminating zero.
        const size_t at = end != nullptr && end >= text && end <= text + length ? size_t(end - text) : length;
        // The precision bounds the output: for 10 bytes that fail at offset 7, at most 3 are
        // printed.
        std::printf("Error before: [%.*s]\n", int(length - at), text + at);
    }
    return document;
}

cJSON* jsonParse(const std::string& text)
{
    return jsonParse(text.data(), text.size());
}

int jsonGetInt(const cJSON* object, const char* name)
{
    const cJSON* member = cJSON_GetObjectItemCaseSensitive(object, name);
    // cJSON cuts a fraction off in valueint, so 2.9 reads as 2.
    return cJSON_IsNumber(member) ? member->valueint : 0;
}

std::string jsonGetString(const cJSON* object, const char* name)
{
    const cJSON* member = cJSON_GetObjectItemCaseSensitive(object, name);
    return cJSON_IsString(member) && member->valuestring != nullptr ? member->valuestring : "";
}

bool jsonGetBool(const cJSON* object, const char* name)
{
    return cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(object, name));
}
