/*
 * Tests the start of an address against the HTTPS scheme, ignoring the case of its letters.
 */
#include "Classes/Common/HttpsAddress.h"

#include <cctype>
#include <cstring>

bool isHttpsAddress(const std::string& address)
{
    constexpr const char* kScheme = "https://";
    const size_t length = std::strlen(kScheme);
    // Refuses the bare scheme with nothing after it, and keeps the loop below inside the text.
    if (address.size() <= length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        // tolower is undefined for negative values, which a plain char can hold, hence the cast.
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i])
            return false;
    }
    return true;
}
