#pragma once

#include <string>

// The name of a symbol or of a group of the symbol list as the user reads
// it. The list names them in one language only; where the language table
// holds such a name in both languages (its key is "listName_" and the list's
// text) the text of the language in force shows, else the list's own text.
class ShownName {
public:
    static std::string of(const std::string& listName);
};
