/*
 * Builds skin tables as packets, loads them into the SkinDataBase singleton and compares the
 * colours, opacities and current skin it then reports. The singleton keeps its table and its
 * current skin from one test to the next, so the tests load a table of their own before they read.
 * Two helpers write synthetic tables with known values; the last two tests start from the real
 * SkinColor.txt.
 */
#include "Classes/DataBase/SkinDataBase.h"

#include "DataBaseTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Color3B;

// A skin table whose colour of slot s is (s, skin, 7) in skin 0 and 1.
Bytes distinctSkins(const std::string& opacity0 = "200", const std::string& opacity1 = "100")
{
    // The table starts with its text count, 38: 18 slots times 2 skins are 36 colours, and 2
    // opacities follow.
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(38);
    // The slot is the outer loop because the two skins alternate within a slot: "0,0,7", "0,1,7",
    // "1,0,7" and so on. With the loops swapped the count would still fit, but the colours would
    // land in wrong slots.
    for (int slot = 0; slot < 18; ++slot) {
        for (int skin = 0; skin < 2; ++skin)
            packet.writeString16(std::to_string(slot) + "," + std::to_string(skin) + ",7");
    }
    packet.writeString16(opacity0);
    packet.writeString16(opacity1);
    return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

// A table whose slot 0 of skin 0 is the given text and whose other texts are valid.
Bytes withFirstColour(const std::string& text)
{
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(38);
    packet.writeString16(text);
    for (int i = 1; i < 36; ++i)
        packet.writeString16("1,2,3");
    // The same text serves as skin 0's opacity, so one load tests it both as a colour and as a
    // plain number.
    packet.writeString16(text);
    packet.writeString16("0");
    return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

TEST(SkinDataBase, ColoursSlotBySlotForBothSkins)
{
    SkinDataBase* skins = SkinDataBase::getInstance();
    ASSERT_TRUE(skins->loadSkins(*streamOf(distinctSkins())));
    for (int skin = 0; skin < 2; ++skin) {
        const SkinColorRecord& record = skins->getSkinColor(skin);
        for (int slot = 0; slot < SkinColorRecord::kSlots; ++slot)
            EXPECT_EQ(record[slot], Color3B(uint8_t(slot), uint8_t(skin), 7)) << slot << " " << skin;
    }
    EXPECT_EQ(skins->getSkinColor(0).opacity, 200);
    EXPECT_EQ(skins->getSkinColor(1).opacity, 100);
    // The records lie back to back.
    EXPECT_EQ(&skins->getSkinColor(1), &skins->getSkinColor(0) + 1);
}

TEST(SkinDataBase, ColourTextsAndNumbersModulo256)
{
    // Components wrap to a byte: 300 - 256 = 44 and -1 becomes 255. An empty component counts as
    // 0, but a text without exactly three components gives white.
    const std::pair<const char*, Color3B> cases[] = {
        {"300,0,-1", Color3B(44, 0, 255)}, {"12,34,56", Color3B(12, 34, 56)}, {",5,", Color3B(0, 5, 0)},
        {"1,2", Color3B::WHITE},           {"1,2,3,4", Color3B::WHITE},       {"", Color3B::WHITE},
        {"red", Color3B::WHITE},
    };
    SkinDataBase* skins = SkinDataBase::getInstance();
    for (const auto& entry : cases) {
        ASSERT_TRUE(skins->loadSkins(*streamOf(withFirstColour(entry.first))));
        EXPECT_EQ(skins->getSkinColor(0)[0], entry.second) << entry.first;
        // The opacity follows atoi, which stops at the first non-digit: "12,34,56" gives 12, "red"
        // and "" give 0.
        EXPECT_EQ(skins->getSkinColor(0).opacity, uint8_t(std::atoi(entry.first))) << entry.first;
    }
    ASSERT_TRUE(skins->loadSkins(*streamOf(distinctSkins("300", "-1"))));
    EXPECT_EQ(skins->getSkinColor(0).opacity, 44);
    EXPECT_EQ(skins->getSkinColor(1).opacity, 255);
}

TEST(SkinDataBase, CurrentSkinIsClamped)
{
    SkinDataBase* skins = SkinDataBase::getInstance();
    ASSERT_TRUE(skins->loadSkins(*streamOf(distinctSkins())));
    skins->setCurSkin(2);
    EXPECT_EQ(skins->getCurSkin(), 1);
    // Addresses are compared, not colours, to prove that the very same record is returned. Index
    // -1 means the current skin, while other indexes are clamped: 5 to 1 and -3 to 0.
    EXPECT_EQ(&skins->getCurSkinColor(), &skins->getSkinColor(1));
    EXPECT_EQ(&skins->getSkinColor(-1), &skins->getSkinColor(1));
    EXPECT_EQ(&skins->getSkinColor(5), &skins->getSkinColor(1));
    EXPECT_EQ(&skins->getSkinColor(-3), &skins->getSkinColor(0));
    EXPECT_EQ(skins->getRichTextColor(), "#bcbcbd");
    EXPECT_EQ(skins->getForecastColorIndex(), 10);

    skins->setCurSkin(-3);
    EXPECT_EQ(skins->getCurSkin(), 0);
    EXPECT_EQ(&skins->getSkinColor(-1), &skins->getSkinColor(0));
    EXPECT_EQ(skins->getRichTextColor(), "#64729d");
    EXPECT_EQ(skins->getForecastColorIndex(), 7);
}

TEST(SkinDataBase, DamagedTablesAreRefusedWhole)
{
    SkinDataBase* skins = SkinDataBase::getInstance();
    ASSERT_TRUE(skins->loadSkins(*streamOf(distinctSkins())));
    // The count is only logged: a wrong one is no damage.
    for (const Bytes& damaged : damagedCopies(databaseOf(XcKind::Skin, realSource("SkinColor.txt")), false))
        EXPECT_FALSE(skins->loadSkins(*streamOf(damaged))) << damaged.size();
    // Slot 17 of skin 1 is the last colour of the table; it still has its synthetic value, so no
    // refused load has written that far.
    EXPECT_EQ(skins->getSkinColor(1)[17], Color3B(17, 1, 7));
}

TEST(SkinDataBase, RealSkins)
{
    SkinDataBase* skins = SkinDataBase::getInstance();
    ASSERT_TRUE(skins->loadSkins(*streamOf(databaseOf(XcKind::Skin, realSource("SkinColor.txt")))));
    // Rise red and fall green in both skins; popups darker than their text.
    for (int skin = 0; skin < 2; ++skin) {
        const SkinColorRecord& record = skins->getSkinColor(skin);
        EXPECT_GT(record[1].r, record[1].g) << skin;
        EXPECT_GT(record[2].g, record[2].r) << skin;
        EXPECT_LT(record[7].r + record[7].g + record[7].b, record[5].r + record[5].g + record[5].b) << skin;
    }
}

} // namespace
