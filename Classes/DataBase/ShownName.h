#pragma once

#include <string>

// The name of a symbol or of a group of the symbol list as the user reads
// it. The list names them in one language only; where the language table
// holds such a name in both languages (its key is "listName_" and the list's
// text) the text of the language in force shows, else the list's own text.
// The names the store gives its favourites and history from the table
// follow the language in force too.
class ShownName {
public:
    static std::string of(const std::string& listName);
};
