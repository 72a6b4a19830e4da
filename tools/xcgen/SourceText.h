#pragma once

#include <functional>
#include <string>
#include <vector>

// Reading the text sources of the databases: one record per line, blank lines
// and lines starting with '#' skipped, "\r\n" taken as "\n".

// Calls `line` with the number (from 1) and text of every line that is neither
// blank nor a comment; stops at the first call that returns false.
bool forEachSourceLine(const std::string& text, const std::function<bool(int, const std::string&)>& line);

// The text without leading and trailing blanks (spaces and tabs).
std::string trimBlanks(const std::string& text);

// The words of the line separated by blanks; a word starting with '#' and
// everything after it is a comment.
std::vector<std::string> splitWords(const std::string& line);

// "line N: message"
std::string lineError(int line, const std::string& message);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(const std::string& text);

// The whole file; false with `error` set when it cannot be read.
bool readSourceFile(const std::string& path, std::string& text, std::string& error);
