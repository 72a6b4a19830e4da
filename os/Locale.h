#pragma once

#include <string>

namespace os {

// The name of the user's locale for messages, as the environment gives it to
// every program ("zh_CN.UTF-8", "de_DE@euro", "C"): LC_ALL, else LC_MESSAGES,
// else LANG; "C" when none is set.
std::string userLocaleName();

}  // namespace os
