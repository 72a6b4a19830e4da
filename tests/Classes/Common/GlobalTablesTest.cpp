/*
 * Follows the language texts from their built-in values to a filled table and back to an empty
 * one. Table and current language are global, so the steps depend on their order, and the test
 * empties the table at its end.
 */
#include "Classes/Common/GlobalTables.h"

#include <gtest/gtest.h>

namespace {

// The language table's texts take the place of the built-in ones when it
// loads; a missing key falls back to "default", then to "null".
TEST(GlobalTables, LanguageTextsReplaceTheDefaults)
{
    EXPECT_EQ(Quorvan::AllStockText, "All");
    EXPECT_EQ(Quorvan::TenThousandUnit, "W");
    EXPECT_EQ(Quorvan::HundredMillionUnit, "E");
    // The table has no entries yet, not even "default", so the last fallback answers.
    EXPECT_EQ(Quorvan::languageText("strWan"), "null");

    Quorvan::LanguageTable.emplace("strWan", LangData("strWan", "unit", {"万", "W"}));
    Quorvan::LanguageTable.emplace("forMore", LangData("forMore", "impact", {"利多", "Bullish"}));
    Quorvan::CurrentLanguage = 0;
    Quorvan::TenThousandUnit = Quorvan::languageText("strWan");
    Quorvan::ImpactTexts[0] = Quorvan::LanguageTable.at("forMore");
    EXPECT_EQ(Quorvan::TenThousandUnit, "万");
    EXPECT_EQ(Quorvan::ImpactTexts[0].getTextByIndex(1), "Bullish");
    // Without an index the text follows CurrentLanguage, which is 0 here.
    EXPECT_EQ(Quorvan::ImpactTexts[0].getText(), "利多");
    EXPECT_EQ(Quorvan::languageText("strWan", 1), "W");
    // An index outside the two texts gives "null".
    EXPECT_EQ(Quorvan::languageText("strWan", 2), "null");
    EXPECT_EQ(Quorvan::languageText("strWan", -1), "null");
    EXPECT_EQ(Quorvan::languageText("missing"), "null");

    Quorvan::LanguageTable.emplace("default", LangData("default", "", {"缺省", "Default"}));
    EXPECT_EQ(Quorvan::languageText("missing", 1), "Default");
    Quorvan::LanguageTable.clear();
    Quorvan::CurrentLanguage = 1;
}

}  // namespace
