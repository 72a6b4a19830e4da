#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The kinds of database that the converter makes, named on its command line
// as "config", "language", "skin", "periods" and "tccode".
enum class XcKind { Config, Language, Skin, Periods, TcCode };

bool xcKindFromName(const std::string& name, XcKind& kind);

// Turns the text of a source of that kind into the database's unscrambled
// bytes; false with `error` set when the source is malformed.
bool convertSource(XcKind kind, const std::string& text, std::vector<uint8_t>& bytes, std::string& error);
