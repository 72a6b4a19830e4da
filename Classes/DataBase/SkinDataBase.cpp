/*
 * Holds one colour record per skin and hands out the current one by index. A load goes through the
 * pack, whose callback passes the stream to loadSkins; that fills fresh records and swaps them in
 * after the failure check, so a damaged table leaves the old colours in force. The unchecked index
 * in getCurSkinColor relies on setCurSkin keeping it within 0..1.
 */
#include "Classes/DataBase/SkinDataBase.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DebugModule/ILogManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSkins = 2;

engine::Color3B colourOf(const std::string& text)
{
    std::vector<int> numbers;
    BinaryReader::SplitToInts(text, ',', numbers);
    if (numbers.size() != 3)
        return engine::Color3B::WHITE;
    // The casts keep the low eight bits, so a parsed 300 becomes 44.
    return engine::Color3B(uint8_t(numbers[0]), uint8_t(numbers[1]), uint8_t(numbers[2]));
}

} // namespace

SkinDataBase* SkinDataBase::getInstance()
{
    static SkinDataBase* instance = new SkinDataBase();
    return instance;
}

// Two records from the start, so that the accessors have something to give
// before the table loads.
SkinDataBase::SkinDataBase() : m_records(kSkins) {}

bool SkinDataBase::init(const std::string& name)
{
    return DataBasePack::load(name, [this](CCmdPacket& stream) { return loadSkins(stream); });
}

bool SkinDataBase::loadSkins(CCmdPacket& stream)
{
    int count = stream.readUInt16();
    std::vector<SkinColorRecord> records(kSkins);
    for (int slot = 0; slot < SkinColorRecord::kSlots; ++slot) {
        // Both skins' texts for a slot lie side by side: slot 7 of skin 1 is text 7 * 2 + 1 = 15,
        // counted from 0.
        for (SkinColorRecord& record : records)
            record.colours[slot] = colourOf(stream.readString16());
    }
    for (SkinColorRecord& record : records)
        record.opacity = uint8_t(std::strtol(stream.readString16().c_str(), nullptr, 10));
    if (stream.readFailed()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "skin data damaged");
        return false;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "skin data count:%d", count);
    m_records = std::move(records);
    return true;
}

const SkinColorRecord& SkinDataBase::getCurSkinColor() const
{
    return m_records[size_t(m_curSkin)];
}

const SkinColorRecord& SkinDataBase::getSkinColor(int skin) const
{
    if (skin == -1)
        return getCurSkinColor();
    // Skin 5 gives record 1 and -2 gives record 0; -1 never gets here.
    return m_records[size_t(std::clamp(skin, 0, kSkins - 1))];
}

void SkinDataBase::setCurSkin(int skin)
{
    m_curSkin = std::clamp(skin, 0, kSkins - 1);
}

int SkinDataBase::getForecastColorIndex() const
{
    return m_curSkin == 1 ? 10 : 7;
}

std::string SkinDataBase::getRichTextColor() const
{
    switch (m_curSkin) {
    case 0:
        return "#64729d";
    case 1:
        return "#bcbcbd";
    default:
        return "#aab0c1";
    }
}
