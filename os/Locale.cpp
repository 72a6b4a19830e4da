/*
 * Looks up the message locale in the environment; a variable set to an empty string is passed over
 * like an unset one.
 */
#include "os/Locale.h"

#include <cstdlib>

namespace os {

std::string userLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0])
            return value;
    }
    return "C";
}

}  // namespace os
