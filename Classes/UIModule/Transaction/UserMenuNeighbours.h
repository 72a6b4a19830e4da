#pragma once

#include <functional>
#include <string>

// What the trading user menu shows of the user centre, which comes later:
// the user's name, the masked phone text and the number of unread user
// messages. The user centre registers its getters here when it exists;
// until then the menu shows no name, no phone and no count.
class UserMenuNeighbours {
public:
    static inline std::function<std::string()> userName;
    static inline std::function<std::string()> userPhone;
    static inline std::function<int()> countUnread;
};
