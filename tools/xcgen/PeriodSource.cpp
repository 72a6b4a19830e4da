/*
 * Parses one line of trading hours per product, checks every clock time and writes the products
 * out as records of a fixed shape. The checks build on each other: parseDaily and the weekday loop
 * use splitInterval, which uses isClock. Times stay text throughout; nothing here computes with
 * them or compares a start with its end. Parsing stops at the first bad line, leaving the earlier
 * products in the list.
 */
#include "tools/xcgen/PeriodSource.h"

#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcWriter.h"

#include <unordered_set>

namespace {

bool isClock(const std::string& text)
{
    if (text.size() != 5 || text[2] != ':')
        return false;
    // Checking the digits first keeps std::stoi below from throwing and refuses forms such as
    // "+9:30". Hours need both digits: "09:30" passes, "9:30" fails on its length.
    for (size_t i : {0, 1, 3, 4}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return std::stoi(text.substr(0, 2)) < 24 && std::stoi(text.substr(3, 2)) < 60;
}

// "hh:mm-hh:mm" into its start and end.
bool splitInterval(const std::string& text, std::array<std::string, 2>& interval)
{
    size_t dash = text.find('-');
    if (dash == std::string::npos)
        return false;
    // Only the first '-' splits. A second one lands in the end part, which then fails isClock
    // because it is too long.
    interval = {text.substr(0, dash), text.substr(dash + 1)};
    return isClock(interval[0]) && isClock(interval[1]);
}

bool parseDaily(const std::string& word, std::vector<std::array<std::string, 2>>& daily)
{
    daily.clear();
    if (word == ".")
        return true;
    size_t start = 0;
    while (true) {
        size_t comma = word.find(',', start);
        std::array<std::string, 2> interval;
        // For "09:00-11:30,13:30-15:00" the comma is at 11, so the second piece starts at 12. A
        // trailing comma leaves an empty piece, which is refused.
        if (!splitInterval(word.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                           interval))
            return false;
        daily.push_back(interval);
        if (comma == std::string::npos)
            return daily.size() <= 4;
        start = comma + 1;
    }
}

} // namespace

bool parsePeriodSource(const std::string& text, std::vector<ProductPeriods>& products, std::string& error)
{
    products.clear();
    std::unordered_set<std::string> names;
    return forEachSourceLine(text, [&](int number, const std::string& line) {
        std::vector<std::string> words = splitWords(line);
        // Four leading words plus seven weekdays. splitWords drops a trailing comment before the
        // count.
        if (words.size() != 11) {
            error = lineError(number, "expected name, allWeek, dst table, daily intervals and 7 weekdays");
            return false;
        }
        ProductPeriods product;
        product.name = words[0];
        if (!names.insert(product.name).second) {
            error = lineError(number, "product \"" + product.name + "\" given twice");
            return false;
        }
        if ((words[1] != "0" && words[1] != "1") || words[2].size() != 1 || words[2][0] < '0' || words[2][0] > '6') {
            error = lineError(number, "allWeek must be 0 or 1 and the dst table 0 to 6");
            return false;
        }
        product.allWeek = uint16_t(words[1][0] - '0');
        product.dstTable = uint16_t(words[2][0] - '0');
        if (!parseDaily(words[3], product.daily)) {
            error = lineError(number, "daily intervals must be \".\" or up to 4 hh:mm-hh:mm joined by ','");
            return false;
        }
        bool earlierInterval = false;
        for (int day = 0; day < 7; ++day) {
            const std::string& word = words[4 + day];
            std::array<std::string, 2> interval;
            if (word == ".")
                continue;
            // A "--" with no interval before it falls through to splitInterval, which refuses it
            // because both halves are empty. A "." in between does not reset earlierInterval, so
            // "--" may follow it.
            if ((word == "--" && earlierInterval) || splitInterval(word, interval)) {
                // The word is kept as written; the split interval served only as a check.
                product.weekdays[day] = word;
                earlierInterval = true;
                continue;
            }
            error = lineError(number, "weekday " + std::to_string(day + 1) +
                                          " must be hh:mm-hh:mm, \".\" or \"--\" after an earlier interval");
            return false;
        }
        products.push_back(std::move(product));
        return true;
    });
}

bool writePeriodRecords(const std::vector<ProductPeriods>& products, std::vector<uint8_t>& bytes, std::string& error)
{
    XcWriter writer(products.size());
    for (const ProductPeriods& product : products) {
        writer.text(product.name);
        writer.number(product.allWeek);
        writer.number(product.dstTable);
        writer.number(uint16_t(product.daily.size()));
        // All four pairs are written even when fewer are used, so each record has the same number
        // of fields. The count written just before tells how many are real.
        for (size_t i = 0; i < 4; ++i) {
            writer.text(i < product.daily.size() ? product.daily[i][0] : std::string());
            writer.text(i < product.daily.size() ? product.daily[i][1] : std::string());
        }
        for (const std::string& day : product.weekdays)
            writer.text(day);
    }
    return writer.finish(bytes, error);
}
