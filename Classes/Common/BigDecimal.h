#pragma once

#include <string>

// Whole numbers of any length written as decimal digit texts, most significant
// digit first. Leading zeros are digits like any other: they stay in results
// and count toward the length. Other characters are not checked; they take
// part with their character code minus that of '0'.

// The sum, as long as the longer operand or one digit longer; "" for two
// empty operands.
std::string BigDecimalAdd(const std::string& a, const std::string& b);
// 1 when a is larger, -1 when smaller, 0 when equal: the longer text is
// larger, texts of one length compare character by character.
int BigDecimalCompare(const std::string& a, const std::string& b);
// The product; "" when an operand is empty.
std::string BigDecimalMultiply(const std::string& a, const std::string& b);
