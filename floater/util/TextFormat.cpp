/*
 * Formats into a large temporary buffer and copies the result out; formatNumber builds on that and
 * then trims the zeros.
 */
#include "floater/util/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <new>

namespace {

constexpr size_t FORMAT_BUFFER_BYTES = 102400;

}  // namespace

std::string formatString(const char* format, ...)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[FORMAT_BUFFER_BYTES]);
    if (!buffer)
        return std::string();
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer.get(), FORMAT_BUFFER_BYTES, format, arguments);
    va_end(arguments);
    // vsnprintf ends the buffer with a zero even when it cuts, so a long result is returned
    // shortened; a negative count is an encoding error.
    return written < 0 ? std::string() : std::string(buffer.get());
}

std::wstring formatWString(const wchar_t* format, ...)
{
    constexpr size_t length = FORMAT_BUFFER_BYTES / 2;
    std::unique_ptr<wchar_t[]> buffer(new (std::nothrow) wchar_t[length]);
    if (!buffer)
        return std::wstring();
    // Gives an empty result if the formatting fails before it writes anything.
    buffer[0] = L'\0';
    va_list arguments;
    va_start(arguments, format);
    // A result that does not fit gives -1 but leaves what fitted in the
    // buffer; the last element is forced to end it.
    std::vswprintf(buffer.get(), length, format, arguments);
    va_end(arguments);
    buffer[length - 1] = L'\0';
    return std::wstring(buffer.get());
}

std::string formatNumber(double value, const std::string& format)
{
    // Also keeps a tiny negative from showing a sign: -0.004 with "%.2f" would end up as "-0".
    if (value > -0.01 && value < 0.01)
        return "0";
    // The format must take exactly one double.
    std::string text = formatString(format.c_str(), value);
    trimTrailingZeros(text);
    return text;
}

void trimTrailingZeros(std::string& text)
{
    const bool hasDot = text.find('.') != std::string::npos;
    // Runs from the last character down to index 1, so the first one is never cut. "12.500" loses
    // two zeros and stops at the 5; "12.000" reaches the dot and cuts it too.
    for (size_t i = text.size(); i-- > 1;) {
        if (text[i] == '.') {
            text.resize(i);
            return;
        }
        if (text[i] != '0')
            return;
        if (hasDot)
            text.resize(i);
    }
}

void splitAtLastDot(const std::wstring& text, std::wstring& before, std::wstring& after)
{
    const size_t dot = text.rfind(L'.');
    if (dot == std::wstring::npos) {
        before.clear();
        after.clear();
        return;
    }
    // text is read again after this write, so before must not be the same string as text.
    before = text.substr(0, dot);
    after = text.substr(dot + 1);
}

double square(double value)
{
    return value * value;
}
