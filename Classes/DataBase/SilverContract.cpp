/*
 * Searches an upper-cased copy for AG anywhere in the code, so "ag99" and "XAGUSD" both count.
 */
#include "Classes/DataBase/SilverContract.h"

#include <algorithm>
#include <cctype>

bool IsSilverContract(const std::string& code)
{
    std::string upper = code;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper.find("AG") != std::string::npos;
}
