/*
 * Converts between typed amounts, integer hundredths and display text with integer arithmetic
 * alone, so that no floating-point rounding enters, and shortens account numbers.
 */
#include "Classes/UIModule/BusinessDeal/BankTexts.h"

#include <cctype>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kShownHead = 3;
constexpr size_t kShownTail = 4;

bool isDigit(char c)
{
    // The cast is needed: std::isdigit is undefined for a negative char, which a byte of UTF-8
    // text can be.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

int64_t bankAmountToHundredths(const std::string& typed)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    bool anyDigit = false;
    bool point = false;
    int decimals = 0;
    for (char c : typed) {
        if (c == '.') {
            if (point)
                return 0;
            point = true;
            continue;
        }
        if (!isDigit(c))
            return 0;
        anyDigit = true;
        // Later decimals are still checked to be digits but not added; "12.345" stays at 1234 and,
        // with `decimals` at 3, skips the padding below.
        if (point && ++decimals > 2)
            continue;
        const int digit = c - '0';
        // Tested before multiplying, as signed overflow is undefined behaviour.
        if (value > (kMax - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    if (!anyDigit)
        return 0;
    // Pads to two decimals: "7.5" arrives as 75 and becomes 750, "7" is multiplied twice to 700.
    for (; decimals < 2; ++decimals) {
        if (value > kMax / 10)
            return 0;
        value *= 10;
    }
    return value;
}

std::string bankAmountToHundredthsText(const std::string& typed)
{
    const int64_t value = bankAmountToHundredths(typed);
    return value > 0 ? std::to_string(value) : "0";
}

std::string bankHundredthsText(int64_t hundredths)
{
    const bool negative = hundredths < 0;
    // The magnitude as unsigned, so that the smallest value has one too.
    const uint64_t magnitude = negative ? 0 - uint64_t(hundredths) : uint64_t(hundredths);
    // The sign is written apart from the units, since -5 has 0 units and must still read "-0.05".
    const uint64_t cents = magnitude % 100;
    return std::string(negative ? "-" : "") + std::to_string(magnitude / 100) + "." + (cents < 10 ? "0" : "") +
           std::to_string(cents);
}

std::string maskBankAccount(const std::string& account)
{
    if (account.size() <= kShownHead)
        return account;
    return account.substr(0, kShownHead) + " *** *** " + bankAccountTail(account);
}

std::string bankAccountTail(const std::string& account)
{
    return account.size() <= kShownTail ? account : account.substr(account.size() - kShownTail);
}
