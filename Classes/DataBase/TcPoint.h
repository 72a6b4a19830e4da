#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One analysis article of the technical-analysis feed: who wrote it, the
// watch values, the chart levels the indicator draws and the story.
struct TcPoint {
    std::string id;
    std::string status;
    std::string date;
    std::string hour;
    std::string author;
    std::string media;
    std::string code1;
    std::string code2;
    std::string code3;
    std::string country;
    std::string name;
    std::string product;
    std::string term;
    int32_t watch1 = 0;
    int32_t watch2 = 0;
    int32_t watch3 = 0;
    int32_t watch4 = 0;
    float resistance3 = 0;
    float resistance2 = 0;
    float resistance1 = 0;
    float support1 = 0;
    float support2 = 0;
    float support3 = 0;
    float last = 0;
    float pivot = 0;
    std::string keywords;
    std::string title;
    std::string summary;
    std::vector<std::string> paragraphs;
    // The keywords without their '/' separators.
    std::string keywordsJoined;
    bool visible = true;
    // The article is "new" and replaced a record of the same key.
    bool updated = false;
};
