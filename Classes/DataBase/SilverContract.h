#pragma once

#include <string>

// Whether a bank contract code names a silver contract: its upper-cased
// code contains "AG". Silver prices are whole numbers, gold prices have two
// decimals.
bool IsSilverContract(const std::string& code);
