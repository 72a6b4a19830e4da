#pragma once

#include "Classes/DataBase/SkinColorRecord.h"

#include <string>
#include <vector>

class CCmdPacket;

// The colour records of the two skins and the index of the current one,
// loaded at start-up from the pack's "res/database/SkinColor.xc". One
// instance for the process, made on first use; main thread only.
class SkinDataBase {
public:
    static SkinDataBase* getInstance();

    virtual int getCurSkin() const { return m_curSkin; }

    // Loads the skin database of the resource pack under the name (start-up
    // passes DataBaseFiles::kSkinColor) as loadSkins does. False when the
    // entry is missing or damaged.
    bool init(const std::string& name);

    // Reads the records of an opened, unscrambled skin table: a count (only
    // logged), 36 colour texts "red,green,blue" slot by slot (skin 0, then
    // skin 1) and the two opacities. A colour text without exactly three
    // numbers is white; every number is taken modulo 256. False, with the
    // records unchanged, when the data is damaged.
    bool loadSkins(CCmdPacket& stream);

    // The current skin's record; valid until the next load.
    const SkinColorRecord& getCurSkinColor() const;
    // The colour of the slot in the current skin's record.
    static const engine::Color3B& getCurColor(int slot) { return getInstance()->getCurSkinColor()[slot]; }
    // The record of a skin: -1 is the current one, other values are clamped to 0..1.
    const SkinColorRecord& getSkinColor(int skin) const;
    // Clamped to 0..1.
    void setCurSkin(int skin);

    // The palette colour of a new price-forecast drawing: 10 under skin 1, else 7.
    int getForecastColorIndex() const;
    // The default text colour of rich texts, "#rrggbb".
    std::string getRichTextColor() const;

private:
    SkinDataBase();
    virtual ~SkinDataBase() = default;

    int m_curSkin = 0;
    std::vector<SkinColorRecord> m_records;
};
