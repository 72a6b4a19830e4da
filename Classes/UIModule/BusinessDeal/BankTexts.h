#pragma once

#include <cstdint>
#include <string>

// The texts of the bank's funds forms: typed amounts read into hundredths,
// amounts and account numbers as the forms show them.

// A typed amount in hundredths of the currency unit: digits with at most
// one point and a digit somewhere; decimals past the second are cut, never
// rounded ("12.345" gives 1234, "5." 500, ".5" 50). Anything else (a sign,
// a letter, a second point, a value beyond 64 bits) gives 0, so that no
// text is ever partly read.
int64_t bankAmountToHundredths(const std::string& typed);
// The same as decimal text, "0" for anything not above 0.
std::string bankAmountToHundredthsText(const std::string& typed);
// Hundredths as "<units>.<two digits>" ("1234" gives "12.34").
std::string bankHundredthsText(int64_t hundredths);
// An account number as the forms show it: the first three characters,
// " *** *** " and the last four; a number of at most three characters as it
// stands.
std::string maskBankAccount(const std::string& account);
// The last four characters; a number of at most three characters whole.
std::string bankAccountTail(const std::string& account);
