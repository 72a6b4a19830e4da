/*
 * Turns braced text into points, sizes and rectangles. PointFromString and SizeFromString pass
 * their text to readPair, which isolates the braces, splits at the comma and converts both pieces.
 * RectFromString first strips the outer braces and then sends each half through the same path. A
 * failed step gives the zero value, so no half-read result gets out.
 */
#include "engine/core/GeometryText.h"

#include "engine/core/Utils.h"

#include <vector>

namespace engine {

namespace {

// Appends every run of text between separators, empty runs included.
void splitText(const std::string& text, const std::string& separator, std::vector<std::string>& pieces)
{
    // The separator must not be empty, or start would never advance. "a,,b" gives "a", "" and "b".
    size_t start = 0;
    for (size_t found = text.find(separator); found != std::string::npos;
         found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
}

// The two non-empty pieces of the first "{a,b}" in the text.
bool splitWithForm(const std::string& text, std::vector<std::string>& pieces)
{
    if (text.empty())
        return false;
    size_t open = text.find('{');
    size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    std::string inside = text.substr(open + 1, close - open - 1);
    // A nested brace is refused: "{{1,2}" leaves "{1,2" inside.
    if (inside.empty() || inside.find_first_of("{}") != std::string::npos)
        return false;
    splitText(inside, ",", pieces);
    // The pieces are cleared on failure, so the caller never sees a partial split.
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
        pieces.clear();
        return false;
    }
    return true;
}

float readNumber(const std::string& text) { return float(utils::parseFloatLimited(text.c_str())); }

// The two numbers of "{a,b}".
bool readPair(const std::string& text, float& first, float& second)
{
    std::vector<std::string> pieces;
    if (!splitWithForm(text, pieces))
        return false;
    first = readNumber(pieces[0]);
    second = readNumber(pieces[1]);
    return true;
}

}  // namespace

Vec2 PointFromString(const std::string& text)
{
    Vec2 point;
    if (!readPair(text, point.x, point.y))
        return Vec2::ZERO;
    return point;
}

Size SizeFromString(const std::string& text)
{
    Size size;
    if (!readPair(text, size.width, size.height))
        return Size::ZERO;
    return size;
}

Rect RectFromString(const std::string& text)
{
    if (text.empty())
        return Rect::ZERO;
    size_t open = text.find('{');
    size_t close = text.find('}');
    // Moves on to the third closing brace, the outer one: in "{{1,2},{3,4}}" that is index 12.
    for (int i = 1; i < 3 && close != std::string::npos; ++i)
        close = text.find('}', close + 1);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return Rect::ZERO;

    std::string inside = text.substr(open + 1, close - open - 1);
    size_t pointEnd = inside.find('}');
    if (pointEnd == std::string::npos)
        return Rect::ZERO;
    // The comma after the first inner brace parts the halves: "{1,2},{3,4}" has that brace at 4
    // and the comma at 5.
    size_t comma = inside.find(',', pointEnd);
    if (comma == std::string::npos)
        return Rect::ZERO;

    Rect rect;
    if (!readPair(inside.substr(0, comma), rect.origin.x, rect.origin.y) ||
        !readPair(inside.substr(comma + 1), rect.size.width, rect.size.height))
        return Rect::ZERO;
    return rect;
}

}  // namespace engine
