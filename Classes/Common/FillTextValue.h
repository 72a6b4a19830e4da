#pragma once

#include <string>

// A language text used as a format of one value: its first conversion
// ("%s", "%d", "%@", with any flags or width) becomes the value, "%%" a
// percent sign, and any further conversion nothing. The value is never
// read as a format itself.
std::string FillTextValue(const std::string& format, const std::string& value);
