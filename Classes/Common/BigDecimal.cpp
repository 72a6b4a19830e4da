/*
 * Does schoolbook arithmetic on decimal digit texts, so the length of a number is bounded only by
 * memory. Addition works on digit arrays turned lowest digit first, multiplication keeps the order
 * of the text and settles its carries afterwards, and comparison needs no arithmetic.
 */
#include "Classes/Common/BigDecimal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The digit values, least significant first, in an array of the given size.
std::vector<int> digitsFromLowest(const std::string& text, size_t size)
{
    std::vector<int> digits(size, 0);
    for (size_t i = 0; i < text.size(); ++i)
        digits[i] = text[text.size() - 1 - i] - '0';
    return digits;
}

}  // namespace

std::string BigDecimalAdd(const std::string& a, const std::string& b)
{
    size_t length = std::max(a.size(), b.size());
    // One slot more than the longer operand takes the last carry; the shorter operand is filled up
    // with zeros.
    std::vector<int> sum = digitsFromLowest(a, length + 1);
    std::vector<int> addend = digitsFromLowest(b, length + 1);
    for (size_t i = 0; i < length; ++i) {
        int s = sum[i] + addend[i];
        // The carry goes into the next slot before that slot is added up. "95" + "7": 12 leaves 2
        // and carries 1, then 10 leaves 0 and carries 1, giving "102".
        sum[i + 1] += s / 10;
        sum[i] = s % 10;
    }
    size_t top = sum[length] != 0 ? length + 1 : length;
    std::string result;
    for (size_t i = top; i-- > 0;)
        result += char('0' + sum[i]);
    return result;
}

int BigDecimalCompare(const std::string& a, const std::string& b)
{
    // Length decides first, so "007" counts as larger than "42".
    if (a.size() != b.size())
        return a.size() > b.size() ? 1 : -1;
    int order = a.compare(b);
    return order > 0 ? 1 : (order < 0 ? -1 : 0);
}

std::string BigDecimalMultiply(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return std::string();
    // entry[i + j] gathers the products of the digits at positions i and j,
    // counted from the most significant digit.
    std::vector<int64_t> entries(a.size() + b.size() - 1, 0);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j)
            entries[i + j] += int64_t(a[i] - '0') * int64_t(b[j] - '0');
    }
    // Carries run from the last entry to the first. "99" x "9" gathers 81 and 81: the last becomes
    // 1 with carry 8, the first 89 becomes 9 with carry 8, giving "891".
    int64_t carry = 0;
    for (size_t n = entries.size(); n-- > 0;) {
        int64_t m = carry + entries[n];
        entries[n] = m % 10;
        carry = m / 10;
    }
    std::string result;
    for (; carry != 0; carry /= 10)
        result.insert(result.begin(), char('0' + carry % 10));
    for (int64_t entry : entries)
        result += std::to_string(entry);
    return result;
}
