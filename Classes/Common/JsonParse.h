#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>

// How deep the arrays and objects of a JSON text the program reads may nest.
// Everything the services and the program's own files send nests a few
// levels; the parse and every walk over the document recurse once per level.
constexpr size_t kMaxJsonDepth = 64;

// Parses a JSON text from outside (a reply, a stored value, a file) into the
// document. False when the text is no JSON value or nests deeper than
// kMaxJsonDepth (logged; the text is then not parsed at all and the document
// is null).
bool parseJson(rapidjson::Document& document, const char* text, size_t length);

// A member of an object read leniently: a number cut toward zero (0 when
// missing, not a number, not an object or out of the int range), a text
// ("" when missing or not a text).
int jsonInt(const rapidjson::Value& object, const char* name);
std::string jsonText(const rapidjson::Value& object, const char* name);
