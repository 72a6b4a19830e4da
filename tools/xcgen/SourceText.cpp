/*
 * Text helpers shared by the source parsers: reading a file, walking its lines, cutting out words
 * and checking UTF-8. forEachSourceLine drives a parse by calling back for each line with content,
 * and the callback stops it by returning false. Blanks here are spaces and tabs only.
 */
#include "tools/xcgen/SourceText.h"

#include <fstream>
#include <iterator>

bool forEachSourceLine(const std::string& text, const std::function<bool(int, const std::string&)>& line)
{
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string content = text.substr(start, end - start);
        // Files are read in binary mode, so a CRLF line still ends in '\r' here.
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        // Skipped lines are counted too, so error messages give the position in the file.
        ++number;
        start = end + 1;
        std::string trimmed = trimBlanks(content);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        // The line is passed on untrimmed, because tabs and blanks at its ends can matter to the
        // callback, as in a row whose last field is empty.
        if (!line(number, content))
            return false;
    }
    return true;
}

std::string trimBlanks(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t position = 0;
    while (true) {
        size_t start = line.find_first_not_of(" \t", position);
        // A '#' starts a comment only at the beginning of a word: "a #b" gives "a", while "a#b"
        // stays one word.
        if (start == std::string::npos || line[start] == '#')
            break;
        size_t end = line.find_first_of(" \t", start);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        position = end;
    }
    return words;
}

std::string lineError(int line, const std::string& message)
{
    return "line " + std::to_string(line) + ": " + message;
}

bool isUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t extra;
        unsigned minimum;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
            extra = 3;
            minimum = 0x10000;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap; a sequence cut off by the end
        // of the text is refused.
        if (extra > text.size() - i - 1)
            return false;
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E4 B8
        // AD gives 4, then 0x138, then 0x4E2D.
        unsigned code = lead & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The minimum refuses encodings longer than needed, such as C0 80 for zero. Surrogates and
        // codes above the Unicode range are refused as well.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool readSourceFile(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}
