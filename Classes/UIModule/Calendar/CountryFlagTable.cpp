/*
 * Finds a country's flag and its name in the current language from its English name. reload fills
 * two maps in one pass over the language table, and the lookups only read them: frameNameFor picks
 * a frame name, findFrame fetches that frame and createFlagSprite wraps it in a sprite.
 */
#include "Classes/UIModule/Calendar/CountryFlagTable.h"

#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

CountryFlagTable* CountryFlagTable::getInstance()
{
    static CountryFlagTable table;
    return &table;
}

CountryFlagTable::CountryFlagTable() { reload(); }

void CountryFlagTable::reload()
{
    m_frames.clear();
    m_areaKeys.clear();
    for (int i = 1; i <= kFlagCount; ++i) {
        const std::string languageKey = "rili_g_" + std::to_string(i);
        const LangData* entry = LanguageDataBase::getLangData(languageKey, false);
        if (entry == nullptr)
            continue;
        const std::string english = entry->getTextByIndex(LanguageDataBase::kEnglish);
        const std::string key = BinaryReader::Utf8ToGb2312(english);
        // Entries with the same English name share a key, and the one with the higher number wins.
        if (!key.empty())
            m_frames[key] = entry->getTextByIndex(LanguageDataBase::kChinese) + ".png";
        if (!english.empty())
            m_areaKeys[english] = languageKey;
    }
}

std::string CountryFlagTable::frameNameFor(const std::string& name) const
{
    // The name is tried unconverted first: ASCII text is the same in UTF-8 and GB2312, so a plain
    // English name can match at once.
    auto exact = m_frames.find(name);
    if (exact != m_frames.end())
        return exact->second;
    // An empty text is part of every key: it must not take the first flag.
    const std::string converted = name.empty() ? std::string() : BinaryReader::Utf8ToGb2312(name);
    if (converted.empty())
        return kDefaultFrame;
    // A part of a key is enough: "Kingdom" would find a key "United Kingdom", but not the other
    // way round.
    for (const auto& [key, frame] : m_frames) {
        if (key.find(converted) != std::string::npos)
            return frame;
    }
    return kDefaultFrame;
}

std::string CountryFlagTable::areaName(const std::string& name) const
{
    auto entry = m_areaKeys.find(name);
    // Only the language key is stored, so the text follows the current language without a reload.
    return entry != m_areaKeys.end() ? LanguageDataBase::getText(entry->second) : name;
}

engine::SpriteFrame* CountryFlagTable::findFrame(const std::string& name) const
{
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameNameFor(name));
}

engine::Sprite* CountryFlagTable::createFlagSprite(const std::string& name) const
{
    engine::SpriteFrame* frame = findFrame(name);
    return frame != nullptr ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
}
