#pragma once

#include <map>
#include <string>

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

// The country flags of the calendar's rows and filters: from a country's
// name (the English area name that the calendar service sends) to the
// sprite frame of its flag. The language table holds the countries as
// "rili_g_1" to "rili_g_51": the English text is the name, the Chinese
// text followed by ".png" the frame. One table for the process, filled from
// the language table when first used; main thread only.
class CountryFlagTable {
public:
    static constexpr int kFlagCount = 51;
    static constexpr const char* kDefaultFrame = "rili_g_defualt.png";

    static CountryFlagTable* getInstance();

    // Fills the table again from the language table as loaded now.
    void reload();

    // The frame name for the name: its own key's, else the first key (in
    // key order) that contains it, else the default flag. An empty name or
    // one that has no GB2312 form gets the default flag.
    std::string frameNameFor(const std::string& name) const;
    // That frame from the sprite-frame cache; null when it is not loaded.
    engine::SpriteFrame* findFrame(const std::string& name) const;
    // A sprite of that frame; null without one.
    engine::Sprite* createFlagSprite(const std::string& name) const;
    // The area of that English name as the interface language calls it (the
    // entry's text in the current language); the name itself when no entry
    // has it.
    std::string areaName(const std::string& name) const;

private:
    CountryFlagTable();

    // Key: the English name in GB2312; value: the frame name.
    std::map<std::string, std::string> m_frames;
    // Key: the English name as written; value: its language key.
    std::map<std::string, std::string> m_areaKeys;
};
