#pragma once

#include <string>

// What a row of the user centre's news list shows of one news item (the user
// centre's news store fills it).
struct UserNewsRecord {
    // Picks the language key "news_name_<kind>".
    int kind = 0;
    std::string time;
    // Rich-text mark-up.
    std::string title;
    std::string content;
    // The address that the bulletin button's tooltip shows.
    std::string link;
};
