#pragma once

#include <string>

// printf-style formatting into a new string. The result is cut to 102,399
// bytes (formatString) or 51,199 wide characters (formatWString); it is empty
// when the working buffer cannot be had.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring formatWString(const wchar_t* format, ...);

// The quote list's number text: "0" for a value strictly between -0.01 and
// 0.01, else the value in the format (such as "%.2f") without its trailing
// zeros.
std::string formatNumber(double value, const std::string& format);

// Cuts the zeros after the decimal dot, and the dot when nothing is left
// behind it: "12.500" gives "12.5", "12.000" gives "12"; a text without a
// dot keeps its zeros ("100").
void trimTrailingZeros(std::string& text);

// Splits a symbol code at its last dot ("XAUUSD.GOODS" gives "XAUUSD" and
// "GOODS"); a code without a dot gives two empty parts.
void splitAtLastDot(const std::wstring& text, std::wstring& before, std::wstring& after);

double square(double value);
