/*
 * Turns numbers into display text and decimal text back into numbers. The trimming formatters
 * first replace values too close to zero, then pass the rest through formatNumber and trimmed;
 * FormatFloatOrDashes and PriceText leave trailing zeros in place. ParseFixed5 and CompareVersion
 * work on the digits of the text, so no floating-point rounding enters their results.
 */
#include "Classes/Common/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

std::string formatNumber(const char* format, double value)
{
    if (format == nullptr)
        return std::string();
    // The first call only measures. The buffer gets one more byte for the terminator, which the
    // resize below drops again.
    int length = snprintf(nullptr, 0, format, value);
    if (length <= 0)
        return std::string();
    std::string text(size_t(length) + 1, '\0');
    snprintf(text.data(), text.size(), format, value);
    text.resize(size_t(length));
    return text;
}

std::string trimmed(std::string text)
{
    // Without this check the zeros of a whole number such as "100" would go. With a '.' present
    // the search below stops there at the latest: "3.00" becomes "3." and then "3".
    if (text.find('.') == std::string::npos)
        return text;
    size_t end = text.find_last_not_of('0');
    text.erase(end + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Both bounds are exclusive, so 0.01 itself is still formatted.
bool isBelow(double value, double bound) { return -bound < value && value < bound; }

// Products and sums that would not fit are held at the nearest limit.
int64_t saturatedMultiplyAdd(int64_t value, int64_t factor, int64_t addend)
{
    int64_t result = 0;
    // The sign of value picks the limit, which is right only for a positive factor.
    if (__builtin_mul_overflow(value, factor, &result) || __builtin_add_overflow(result, addend, &result))
        return value < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return result;
}

int64_t power10(size_t exponent)
{
    // ParseFixed5 asks for exponents up to 5; past 18 the result would not fit.
    int64_t result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

// Text before the first '.', the integer it reads as.
int64_t integerPart(const std::string& text) { return strtoll(text.substr(0, text.find('.')).c_str(), nullptr, 10); }

}  // namespace

std::string FormatDouble2(double value, bool zeroAsZero)
{
    // Tested before rounding: 0.006 counts as zero although "%.2lf" would print 0.01. This also
    // keeps -0.001 from ending up as "-0".
    if (isBelow(value, 0.01))
        return zeroAsZero ? "0" : "--";
    return trimmed(formatNumber("%.2lf", value));
}

std::string FormatDoubleFmt(double value, const char* format)
{
    if (isBelow(value, 0.01))
        return "0";
    return trimmed(formatNumber(format, value));
}

std::string FormatDoubleDigits(double value, const char* format, int digits)
{
    // digits sets only this bound, 0.001 for 3; the number of decimals printed comes from format.
    if (isBelow(value, std::pow(10.0, -digits)))
        return "0";
    return trimmed(formatNumber(format, value));
}

std::string FormatDouble6(double value)
{
    if (isBelow(value, 0.000001))
        return "0";
    return trimmed(formatNumber("%.6lf", value));
}

std::string FormatFloatOrDashes(float value, const char* format)
{
    // Only exact zero gets the dashes; 0.001 with "%.2f" still prints "0.00".
    if (value == 0.0f)
        return "---";
    return formatNumber(format, double(value));
}

std::string PriceText(double price, int decimals)
{
    char text[64];
    // 1234.5 gives "1234.50" with 2 decimals and "1234.5" with -1.
    if (decimals < 0)
        std::snprintf(text, sizeof text, "%g", price);
    else
        std::snprintf(text, sizeof text, "%.*f", std::min(decimals, 8), price);
    return text;
}

int64_t ParseFixed5(const std::string& text)
{
    // The sign covers the fraction as well: "-1.5" is -150000.
    bool negative = !text.empty() && text[0] == '-';
    std::string pieces[2];
    size_t found = 0;
    size_t start = negative ? 1 : 0;
    while (found < 2 && start <= text.size()) {
        size_t dot = text.find('.', start);
        std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!piece.empty())
            pieces[found++] = piece;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (found == 0)
        return 0;
    int64_t whole = strtoll(pieces[0].c_str(), nullptr, 10);
    int64_t value;
    if (found == 1) {
        value = saturatedMultiplyAdd(whole, 100000, 0);
    } else {
        // Counting the digits keeps leading zeros significant. For "1.5" that is one digit, so 1 *
        // 10 + 5 = 15, then times 10^4 gives 150000; for "12.345678" five digits are used and give
        // 1234567.
        size_t digits = std::min<size_t>(pieces[1].size(), 5);
        int64_t fraction = strtoll(pieces[1].substr(0, digits).c_str(), nullptr, 10);
        value = saturatedMultiplyAdd(saturatedMultiplyAdd(whole, power10(digits), fraction), power10(5 - digits), 0);
    }
    return negative ? -value : value;
}

bool CompareVersion(const std::string& a, const std::string& b, int digits)
{
    int64_t wholeA = integerPart(a);
    int64_t wholeB = integerPart(b);
    if (wholeA != wholeB)
        return wholeA > wholeB;
    size_t dotA = a.find('.');
    size_t dotB = b.find('.');
    if (dotA == std::string::npos)
        return false;
    if (dotB == std::string::npos)
        return true;
    // Digits are compared place by place, not as whole numbers, so "2.10" is not greater than
    // "2.9". With "3.12" against "3.1" the second place decides, '2' against an assumed '0', but
    // only when digits is at least 2.
    for (int i = 0; i < digits; ++i) {
        size_t atA = dotA + 1 + size_t(i);
        size_t atB = dotB + 1 + size_t(i);
        char digitA = atA < a.size() ? a[atA] : '0';
        char digitB = atB < b.size() ? b[atB] : '0';
        if (digitA != digitB)
            return digitA > digitB;
    }
    // Equal in every compared place means not greater.
    return false;
}
