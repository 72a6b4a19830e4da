#pragma once

#include <cstdint>
#include <string>

// Numbers as the panels show and read them. The formatting functions trim
// their result: when it holds a '.', trailing '0' characters go, and then the
// '.' itself when nothing follows it (2.50 gives 2.5, 3.00 gives 3).

// "%.2lf", trimmed; values between -0.01 and 0.01 give "0" when zeroAsZero is
// set, else "--".
std::string FormatDouble2(double value, bool zeroAsZero);
// The caller's printf format for one double, trimmed; values between -0.01
// and 0.01 give "0".
std::string FormatDoubleFmt(double value, const char* format);
// The same with the bound 10^-digits instead of 0.01.
std::string FormatDoubleDigits(double value, const char* format, int digits);
// "%.6lf", trimmed; values between -0.000001 and 0.000001 give "0".
std::string FormatDouble6(double value);
// The caller's format with the value as a double, not trimmed; exactly 0
// gives "---".
std::string FormatFloatOrDashes(float value, const char* format);

// A price as the charts print it, not trimmed: with `decimals` fraction
// digits (at most 8), or, for a negative count, six significant digits
// ("%g": exponent form for large and small magnitudes).
std::string PriceText(double price, int decimals = -1);

// A decimal text as a fixed-point value times 100000; fraction digits past
// the fifth are dropped. "0.00123" gives 123, "7" gives 700000, "" gives 0.
int64_t ParseFixed5(const std::string& text);

// Whether the decimal text a is greater than b: integer parts first, then the
// first `digits` fraction digits, where '0' and a missing digit are equal.
// Equal integer parts with no fraction in a give false, in b (only) true.
bool CompareVersion(const std::string& a, const std::string& b, int digits);
