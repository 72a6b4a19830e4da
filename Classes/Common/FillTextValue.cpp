/*
 * Builds a text from a format and one value by copying characters itself, so neither string is
 * handed to a printf function.
 */
#include "Classes/Common/FillTextValue.h"

#include <cstring>

std::string FillTextValue(const std::string& format, const std::string& value)
{
    std::string filled;
    bool used = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            filled += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            filled += '%';
            ++i;
            continue;
        }
        // Flags, width, precision and length, then the conversion letter.
        size_t end = i + 1;
        while (end < format.size() && std::strchr("-+ #0123456789.hlqLjzt", format[end]) != nullptr)
            ++end;
        // A percent sign with no conversion letter after it is kept as written, with the rest of
        // the text: "50%" stays "50%".
        if (end >= format.size()) {
            filled += format.substr(i);
            break;
        }
        if (!used)
            filled += value;
        used = true;
        // Flags and width are skipped, not applied: "%05d lots" with "3" gives "3 lots".
        i = end;
    }
    return filled;
}
