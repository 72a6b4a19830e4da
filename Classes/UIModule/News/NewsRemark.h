#pragma once

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

namespace engine {
class Vec2;
}  // namespace engine

// One remark of a news item: a pointer to more about it (a web page, a note
// with text and picture, a video, a symbol's chart) that the news list shows
// as a small button under a plain-news row. The remark keeps what its button
// needs when clicked; the row is never consulted again. Main thread only.
struct NewsRemark {
    int id = 0;
    std::string title;
    std::string type;
    std::string link;
    std::string content;
    // The note's picture: "pic", or "cover" for a video.
    std::string pic;
    // A "market" remark's symbol code and chart period.
    std::string code;
    int period = 0;
    int vipLevel = 0;

    // The remark of one element of an item's "remark" array; a missing
    // member reads as empty text or 0.
    static NewsRemark read(const rapidjson::Value& element);
    // The element written out as JSON text (a string value quoted, its inner
    // quotes behind backslashes).
    static std::string dump(const rapidjson::Value& value);
    // The code and period of a "market" member from its JSON text: split at
    // backslashes, the code is piece 3 without quotes and the period the
    // leading digits of piece 6 without quotes, colons and commas. A member
    // that is not a string (no backslashes) gives "" and 0.
    static void readMarket(const std::string& dumped, std::string& code, int& period);
    // The text of a "content" note: line-break tags as new lines, other tags
    // gone, and every run of four blanks removed.
    static std::string noteText(const std::string& content);
    // Where the buttons of the widths stand in their row (two to a line, the
    // first line at the bottom), with the number of lines and the column
    // width that the first column's widest button gives.
    static std::vector<engine::Vec2> placeButtons(const std::vector<float>& widths, float scale, int& lines,
                                                  int& columnWidth);

    // The icon frame of the type; an unknown type keeps the link's.
    std::string iconFrame() const;
    // The click: the usage event and the remark's action, by type.
    void run(const std::string& newsId) const;
};
