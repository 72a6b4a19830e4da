#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <string>

// The floater's JSON reading on cJSON. Missing members read as 0, "" or
// false, so that a reply or a file short of a member still gives values.

// The document of the text, parsed within its length (a text that ends
// inside a value does not parse), or null: no text prints
// "cjsonPase Failed, target is null value!!!!!!!!" and text that does not
// parse prints "Error before: [...]" with the text from the failing point, to
// standard output. The caller deletes the document with cJSON_Delete.
cJSON* jsonParse(const char* text, size_t length);
cJSON* jsonParse(const std::string& text);

// The member's integer value; 0 when it is absent or no number.
int jsonGetInt(const cJSON* object, const char* name);
// The member's text; "" when it is absent or no string.
std::string jsonGetString(const cJSON* object, const char* name);
// True only when the member is the JSON value true.
bool jsonGetBool(const cJSON* object, const char* name);
