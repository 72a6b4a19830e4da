#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One entry of a ranked symbol list.
struct SortItem {
    std::string code;
    float price = 0;
    float value1 = 0;
    float value2 = 0;
};

// What "onParseSortIdList" carries: a sort id and its lists.
struct SortIdList {
    uint16_t id = 0;
    std::vector<SortItem> all; // the first list, then the second
    std::vector<SortItem> first;
    std::vector<SortItem> second;
};

// The ranking data the quote gateway pushes: the sort types' names, the
// ranked lists of each sort id and a per-symbol day-line byte series. Each
// setter replaces its entry and announces it with a custom event. Main
// thread only.
class SortListData {
public:
    static SortListData* getInstance();

    // Replaces the id's three lists; posts "onParseSortIdList" with the lists.
    void setSortIdList(const SortIdList& list);
    // Replaces every sort type; posts "onParseSortTypeList".
    void setSortTypes(const std::unordered_map<uint16_t, std::string>& types);
    // Replaces the code's series; posts "onParseStockDayLine" with the code.
    void setDayLine(const std::string& code, const std::vector<uint8_t>& values);

    std::unordered_map<uint16_t, std::string> sortTypes;
    std::unordered_map<uint16_t, std::vector<SortItem>> sortAll;
    std::unordered_map<uint16_t, std::vector<SortItem>> sortFirst;
    std::unordered_map<uint16_t, std::vector<SortItem>> sortSecond;
    std::unordered_map<std::string, std::vector<uint8_t>> dayLines;
};
