/*
 * Parses symbol lines into pairs and writes those pairs out as counted records. Source order is
 * kept from parse to write, so records follow the lines. The first bad line ends parsing, with the
 * pairs before it still in the vector.
 */
#include "tools/xcgen/TcCodeSource.h"

#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcWriter.h"

#include <unordered_set>

bool parseTcCodeSource(const std::string& text, std::vector<std::pair<std::string, std::string>>& codes,
                       std::string& error)
{
    codes.clear();
    std::unordered_set<std::string> symbols;
    return forEachSourceLine(text, [&](int number, const std::string& line) {
        std::vector<std::string> words = splitWords(line);
        if (words.size() != 2) {
            error = lineError(number, "expected a symbol code and the feed's code");
            return false;
        }
        // Only the first word must be unique; two symbols may share one feed code.
        if (!symbols.insert(words[0]).second) {
            error = lineError(number, "symbol \"" + words[0] + "\" given twice");
            return false;
        }
        codes.emplace_back(words[0], words[1]);
        return true;
    });
}

bool writeTcCodeRecords(const std::vector<std::pair<std::string, std::string>>& codes, std::vector<uint8_t>& bytes,
                        std::string& error)
{
    XcWriter writer(codes.size());
    for (const auto& code : codes) {
        // The pair is swapped here: the line "A B" is written as B, then A.
        writer.text(code.second);
        writer.text(code.first);
    }
    return writer.finish(bytes, error);
}
