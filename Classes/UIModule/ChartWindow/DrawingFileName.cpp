/*
 * Builds the relative name of a chart's drawings from a code and a period key, with the code as it
 * stands or percent-encoded; both ways ask isSafeCode first and give an empty string when it
 * refuses.
 */
#include "Classes/UIModule/ChartWindow/DrawingFileName.h"

#include "Classes/DataBase/SettingData.h"

#include <cstdint>

namespace {

std::string nameOf(const std::string& code, int periodKey)
{
    return "drawing/" + code + "/draw" + std::to_string(periodKey);
}

}  // namespace

bool DrawingFileName::isSafeCode(const std::string& code)
{
    if (code.empty() || code == "." || code.find("..") != std::string::npos)
        return false;
    // The cast lets bytes from 0x80 up through, which a signed char would hold as negative and so
    // below 0x20.
    for (const char c : code)
        if (c == '/' || c == '\\' || uint8_t(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string DrawingFileName::of(const std::string& code, int periodKey)
{
    return isSafeCode(code) ? nameOf(code, periodKey) : std::string();
}

std::string DrawingFileName::forUrl(const std::string& code, int periodKey)
{
    if (!isSafeCode(code))
        return std::string();
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : code) {
        // Shifted as an unsigned value, the byte 0xE4 gives the digits 14 and 4, so "%E4"; a
        // negative char would index outside kHex.
        const uint8_t byte = uint8_t(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return nameOf(encoded, periodKey);
}

int DrawingFileName::periodKey(int minutesPerBar)
{
    return SettingData::getInstance()->sameDrawTool.get() ? 1 : minutesPerBar;
}
