/*
 * Exercises the static language table by loading small tab-separated tables through the database
 * reader and checking lookups, derived texts and market impact texts. The table, the current
 * language and the swap query are static state shared between cases, so a case that reads texts
 * loads its own rows first, usually through loadRows. Texts such as the weekday names are worked
 * out in advance, at a load and at a change of language, and are checked after both. The last two
 * cases load the real language.tsv and check its wording and its keys.
 */
#include "Classes/DataBase/LanguageDataBase.h"

#include "Classes/DataBase/EffectText.h"
#include "Classes/DataBase/LangData.h"
#include "DataBaseTestSupport.h"
#include "support/LanguageRecords.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

// An empty type leaves two tabs in a row. The rows weekDay, strWan, strYi, allStock and the "for"
// rows feed the derived texts, quorvan the version text, and default is the entry a missing key
// falls back to.
const std::string kSample = "default\t\t缺省\tdefault text\n"
                            "ok\t(Enter)\t确定\tOK\n"
                            "weekDay\t\t日|一|二|三|四|五|六\tSun|Mon|Tue|Wed|Thu|Fri|Sat\n"
                            "strWan\t\t万\tW\n"
                            "strYi\t\t亿\tE\n"
                            "allStock\t\t全部\tAll\n"
                            "forMore\t\t利多\tBullish\n"
                            "forLess\t\t利空\tBearish\n"
                            "forNull\t\t影响较小\tNeutral\n"
                            "forDefault\t\t--\tPending\n"
                            "quorvan\t\tQuorvan V2.3.4\tQuorvan V2.3.4\n";

// Loads the rows (key, type, Chinese, English) into an emptied table in English.
bool loadRows(const std::string& rows)
{
    // Chosen before the load, so that the texts derived while loading are the English ones
    // whatever language an earlier case left behind.
    LanguageDataBase::setCurLanguage(1);
    // The true empties the table first. With false the rows of an earlier case would stay and win
    // over the new ones, as LoadingWithoutClearingKeepsWhatIsThere shows.
    return LanguageDataBase::loadLanguage(*streamOf(databaseOf(XcKind::Language, rows)), true);
}

// Index 0 is the Chinese text and 1 the English one. An index outside the pair, such as 2 or -1,
// gives the word "null" instead of an error or an empty text.
TEST(LanguageDataBase, LookupsInBothLanguagesWithTheDefaultEntry)
{
    ASSERT_TRUE(loadRows(kSample));
    const LangData* ok = LanguageDataBase::getLangData("ok", false);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getKey(), "ok");
    EXPECT_EQ(ok->getType(), "(Enter)");
    EXPECT_EQ(LanguageDataBase::getText("ok"), "OK");
    EXPECT_EQ(LanguageDataBase::getTextByIndex("ok", 0), "确定");
    EXPECT_EQ(LanguageDataBase::getTextByIndex("ok", 2), "null");
    EXPECT_EQ(LanguageDataBase::getTextByIndex("ok", -1), "null");
    EXPECT_EQ(ok->getTextByIndex(5), "null");

    // The flag chooses what a missing key gives: a null pointer with false, the default entry with
    // true. getText takes the fallback, so a missing key shows "default text" on screen.
    EXPECT_EQ(LanguageDataBase::getLangData("missing", false), nullptr);
    EXPECT_EQ(LanguageDataBase::getLangData("missing", true)->getKey(), "default");
    EXPECT_EQ(LanguageDataBase::getText("missing"), "default text");
    LanguageDataBase::setCurLanguage(0);
    EXPECT_EQ(LanguageDataBase::getText("missing"), "缺省");
    // The pointer was taken while English was current. The entry holds both texts and picks one at
    // the call, so it now gives the Chinese one.
    EXPECT_EQ(ok->getText(), "确定");

    // This load empties the table, so ok is not used past this point.
    ASSERT_TRUE(loadRows("ok\t\t确定\tOK\n"));
    // With no default row there is nothing to fall back to, and getText ends at the word "null".
    EXPECT_EQ(LanguageDataBase::getLangData("missing"), nullptr);
    EXPECT_EQ(LanguageDataBase::getText("missing"), "null");
}

// An index that is no language is ignored, not clamped. The lang value of a setting file is
// treated differently: there 5 or 7 becomes 1 before it gets here.
TEST(LanguageDataBase, OnlyLanguagesZeroAndOneAreStored)
{
    // Starting from 0 tells ignoring from clamping: clamped, 2 and 100 would both move the
    // language to 1.
    LanguageDataBase::setCurLanguage(0);
    for (int index : {2, -1, 100})
        LanguageDataBase::setCurLanguage(index);
    EXPECT_EQ(LanguageDataBase::getCurLanguage(), 0);
    LanguageDataBase::setCurLanguage(1);
    EXPECT_EQ(LanguageDataBase::getCurLanguage(), 1);
}

// The records are read in order and a repeated key is dropped, so "a" keeps "first" and not
// "second".
TEST(LanguageDataBase, TheFirstOfTwoRecordsWinsWithOneWarning)
{
    // The English texts, whatever language an earlier case chose.
    LanguageDataBase::setCurLanguage(1);
    // Opened before the load, because the messages looked for are written during it.
    AppLogCapture log;
    ASSERT_TRUE(loadLanguageTable({{"a", "", "一", "first"}, {"b", "", "二", "b"}, {"a", "", "三", "second"}}, true));
    EXPECT_EQ(LanguageDataBase::getText("a"), "first");
    const std::string text = log.text();
    // The count logged is of the records read, 3, and not of the 2 different keys that end up in
    // the table.
    EXPECT_EQ(countOf(text, "language data count:3"), 1);
    EXPECT_EQ(countOf(text, "check the same language!"), 1);
}

// Without clearing, an entry already in the table wins over a new record with the same key, just
// as the first of two records does within one load: "a" stays "kept" and "b" comes in.
TEST(LanguageDataBase, LoadingWithoutClearingKeepsWhatIsThere)
{
    ASSERT_TRUE(loadRows("a\t\t一\tkept\n"));
    ASSERT_TRUE(loadLanguageTable({{"a", "", "二", "replaced?"}, {"b", "", "三", "added"}}, false));
    EXPECT_EQ(LanguageDataBase::getText("a"), "kept");
    EXPECT_EQ(LanguageDataBase::getText("b"), "added");
}

// Derived at loading in the language then current, and again at each
// change of language.
TEST(LanguageDataBase, DerivedTextsFollowTheCurrentLanguage)
{
    // loadRows leaves English current, so this first group is what the load itself derived.
    ASSERT_TRUE(loadRows(kSample));
    EXPECT_EQ(LanguageDataBase::getWanText(), "W");
    EXPECT_EQ(LanguageDataBase::getYiText(), "E");
    EXPECT_EQ(LanguageDataBase::getAllStockText(), "All");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(0), "Sun");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(6), "Sat");
    // Day 0 is Sunday and 6 Saturday. A number outside that range gives an empty text, not the
    // "null" of a failed lookup.
    EXPECT_EQ(LanguageDataBase::getWeekDayText(7), "");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(-1), "");

    // Nothing is loaded between here and the checks below: the switch alone has to derive the
    // texts again from the entries in the table.
    LanguageDataBase::setCurLanguage(0);
    EXPECT_EQ(LanguageDataBase::getWanText(), "万");
    EXPECT_EQ(LanguageDataBase::getYiText(), "亿");
    EXPECT_EQ(LanguageDataBase::getAllStockText(), "全部");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(5), "五");
    // Loaded directly and not through loadRows, which would switch back to English and hide
    // whether a load derives the texts in Chinese.
    ASSERT_TRUE(LanguageDataBase::loadLanguage(*streamOf(databaseOf(XcKind::Language, kSample)), true));
    EXPECT_EQ(LanguageDataBase::getWanText(), "万");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(1), "一");

    // Switching back has to give the first texts again, so deriving must start from the table and
    // not from the texts derived before.
    LanguageDataBase::setCurLanguage(1);
    EXPECT_EQ(LanguageDataBase::getWanText(), "W");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(5), "Fri");
}

// The text is split at the bars and empty parts are dropped. "Sun||Mon|Tue|Wed|Thu|Fri|" gives six
// names, so Friday lands at 5; had the empty part been kept, 5 would be "Thu". With six names
// instead of seven the load still succeeds, day 6 is empty and the fault in the text is logged
// once.
TEST(LanguageDataBase, WeekDayTextWithoutSevenNames)
{
    AppLogCapture log;
    ASSERT_TRUE(loadRows("weekDay\t\t日\tSun||Mon|Tue|Wed|Thu|Fri|\n"));
    EXPECT_EQ(LanguageDataBase::getWeekDayText(5), "Fri");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(6), "");
    EXPECT_EQ(countOf(log.text(), "error week day language!!!!!!!!!!!!!!!"), 1);
}

// The cut is made before the first blank and keeps it, so "Quorvan 2.0 beta" gives " 2.0 beta". A
// title without a blank, or one whose blank is its very first character, has no name to cut off
// and gives "V1.0.0", which has no blank in front.
TEST(LanguageDataBase, VersionTextIsTheTitleFromItsFirstBlank)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Quorvan V2.3.4", " V2.3.4"},
        {"Quorvan 2.0 beta", " 2.0 beta"},
        {"Quorvan", "V1.0.0"},
        {" V9", "V1.0.0"},
    };
    for (const auto& entry : cases) {
        // The same title goes into both language columns, so the result does not depend on the
        // language.
        ASSERT_TRUE(loadRows(std::string("quorvan\t\t") + entry.first + "\t" + entry.first + "\n"));
        EXPECT_EQ(LanguageDataBase::getVersionText(), entry.second) << entry.first;
    }
}

// Answers yes for the swap setting. MarketImpactTexts registers it with setImpactSwapQuery and
// takes it out again.
bool swapSettingOn()
{
    return true;
}

// A release pushed before a switch of language keeps its first words; they
// still name its effect, so the news flash shows it in the shown language.
TEST(LanguageDataBase, AnEffectIsNamedInEitherLanguage)
{
    ASSERT_TRUE(loadRows(kSample));
    // The number is the kind of effect: 0 bullish, 1 bearish, 2 neutral. Both texts of forDefault,
    // "--" and "Pending", count as neutral too. The match is exact, so "bearish" in lower case, an
    // empty text and a word with a trailing blank give -1.
    const std::pair<const char*, int> cases[] = {{"Bullish", 0}, {"利多", 0}, {"Bearish", 1}, {"利空", 1},
                                                 {"Neutral", 2}, {"影响较小", 2}, {"--", 2}, {"Pending", 2},
                                                 {"bearish", -1}, {"", -1}, {"利空 ", -1}};
    // Every text is tried under both languages, because a word has to be known even when it
    // belongs to the language not shown.
    for (int language : {LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
        LanguageDataBase::setCurLanguage(language);
        for (const auto& [text, index] : cases)
            EXPECT_EQ(getEffectText(text), index) << text << " in language " << language;
    }
}

// getImpactText goes from number to text, with numbers other than 0 and 1, here 7 and -1, read as
// neutral. matchImpactText goes from text to number: it writes the number into its index argument
// and returns the text to show, after a swap if one applies.
TEST(LanguageDataBase, MarketImpactTexts)
{
    ASSERT_TRUE(loadRows(kSample));
    EXPECT_EQ(LanguageDataBase::getImpactText(0), "Bullish");
    EXPECT_EQ(LanguageDataBase::getImpactText(1), "Bearish");
    EXPECT_EQ(LanguageDataBase::getImpactText(7), "Neutral");
    EXPECT_EQ(LanguageDataBase::getImpactText(-1), "Neutral");

    // indexIn is what the caller's variable holds before the call and indexOut what the call
    // leaves in it. honourSwap asks the registered setting; forceSwap swaps without asking.
    struct Case {
        const char* text;
        int indexIn;
        bool honourSwap;
        bool forceSwap;
        int indexOut;
        const char* result;
    };
    // A swap exchanges 0 and 1 and leaves 2 alone. "Pending" is known as 2 and comes back as
    // "Neutral", so the text returned can differ from the one passed in. An unknown text leaves
    // the index as it was and gives that index's text: "something else" with 1 gives "Bearish".
    const Case cases[] = {
        {"Bullish", 2, false, false, 0, "Bullish"},
        {"Bearish", 2, false, false, 1, "Bearish"},
        {"Bullish", 2, false, true, 1, "Bearish"},
        {"Bearish", 2, true, true, 0, "Bullish"},
        {"Neutral", 0, false, true, 2, "Neutral"},
        {"Pending", 0, false, true, 2, "Neutral"},
        {"something else", 2, false, false, 2, "Neutral"},
        {"something else", 1, false, false, 1, "Bearish"},
        // Without a registered swap setting, honouring it changes nothing.
        {"Bullish", 2, true, false, 0, "Bullish"},
    };
    for (const Case& c : cases) {
        int index = c.indexIn;
        EXPECT_EQ(LanguageDataBase::matchImpactText(c.text, index, c.honourSwap, c.forceSwap), c.result) << c.text;
        EXPECT_EQ(index, c.indexOut) << c.text;
    }

    // With the setting registered and on, honourSwap alone is enough: "Bullish" is matched as 0,
    // swapped to 1 and shown as "Bearish". With honourSwap false the setting has no say.
    LanguageDataBase::setImpactSwapQuery(swapSettingOn);
    int index = 2;
    EXPECT_EQ(LanguageDataBase::matchImpactText("Bullish", index, true, false), "Bearish");
    // The call above wrote its result into index, so the starting value is put back.
    index = 2;
    EXPECT_EQ(LanguageDataBase::matchImpactText("Bullish", index, false, false), "Bullish");
    // The query is static and would outlive this case, swapping the texts of later callers that
    // honour the setting.
    LanguageDataBase::setImpactSwapQuery(nullptr);
}

// An absent impact row does not fail the load. Each one is logged by its key, once, and the row
// that is there keeps working.
TEST(LanguageDataBase, MissingImpactEntriesAreLoggedAndLeftEmpty)
{
    AppLogCapture log;
    ASSERT_TRUE(loadRows("forMore\t\t利多\tBullish\n"));
    EXPECT_EQ(LanguageDataBase::getImpactText(0), "Bullish");
    const std::string text = log.text();
    EXPECT_EQ(countOf(text, "data type config error:forLess"), 1);
    EXPECT_EQ(countOf(text, "data type config error:forNull"), 1);
}

// A refused table leaves the old one untouched although the load was asked to empty it, so a
// damaged file has to be found out before anything is cleared.
TEST(LanguageDataBase, DamagedTablesAreRefusedWhole)
{
    ASSERT_TRUE(loadRows(kSample));
    // Differs from kSample in two ways, a new text for "ok" and a new key, so a load that stopped
    // halfway would show in one of the two checks at the end.
    const Bytes good = databaseOf(XcKind::Language, "ok\t\t好\tFine\nnew\t\t新\tNew\n");
    for (const Bytes& damaged : damagedCopies(good))
        EXPECT_FALSE(LanguageDataBase::loadLanguage(*streamOf(damaged), true)) << damaged.size();
    EXPECT_EQ(LanguageDataBase::getText("ok"), "OK");
    EXPECT_EQ(LanguageDataBase::getLangData("new", false), nullptr);
}

// A text of the table that reads like one of the program's ids (one lower
// case word, or camel case) is taken for a key left on screen: a popup's
// title "reminder" looked like its key. Units written after a figure are
// the exception.
TEST(LanguageDataBase, NoTextOfTheRealTableReadsLikeAnId)
{
    ASSERT_TRUE(loadRows(realSource("language.tsv")));
    // Keys left out of the check, looked up by key and not by text.
    const std::set<std::string> units = {"earlyText7"};
    // The whole text has to match: "reminder" does, and so does "riliWeek_0", while a capital at
    // the start, a blank or a Chinese character does not.
    static const std::regex id("[a-z][a-z0-9]*([A-Z_][A-Za-z0-9_]*)?");
    LanguageDataBase::forEachEntry([&](const LangData& entry) {
        if (units.count(entry.getKey()) != 0)
            return;
        for (int language : {LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
            const std::string& text = entry.getTextByIndex(language);
            // The length is in bytes. Words under 4 letters pass, being too short to tell from an
            // ordinary word.
            EXPECT_FALSE(text.size() >= 4 && std::regex_match(text, id)) << entry.getKey() << ": " << text;
        }
    });
}

// Guards against a key that the code names but the table lacks, which would show the default text
// on screen. A key added to the program belongs in this list, or in a loop below if it is made
// from a number.
TEST(LanguageDataBase, RealTableHoldsTheKeysTheProgramNames)
{
    ASSERT_TRUE(loadRows(realSource("language.tsv")));
    std::vector<std::string> keys = {
        "default",
        "quorvan",
        "weekDay",
        "strWan",
        "strYi",
        "allStock",
        "forMore",
        "forLess",
        "forNull",
        "forDefault",
        "loadresErr",
        "loadresFailed",
        "runError",
        "unknowErr",
        "QuorvanScreenshot",
        "screenshotSavedIn",
        "openFolder",
        "screenshotFailed",
        "showFloatingWindow",
        "noInformation",
        "tcNotSupport",
        "allWarningDelete",
        "WarningDeleted1",
        "noTrade",
        "yesTrade",
        "Male",
        "Female",
        "HistoricalTransaction2",
        "HistoricalCommission",
        "rili",
        "riliData",
        "riliEvent",
        "riliHoliday",
        "riliSelect",
        "riliBFinish",
        "riliBReset",
        "riliLAll",
        "riliLArea",
        "riliLImpL",
        "riliLPub",
        "riliLState",
        "riliLUnPub",
        "riliLookImp",
        "riliWait",
        "loginMsgNone",
        "callDisconnect",
        "bindSuccess",
        "fastErr",
        "notOpenRegister",
        "notBetaUser",
        "registrationSuccess",
        "errorUserID",
        "warningClose",
        "WarningDeleted",
        "stock_favorite",
        "stock_history",
        "history_favorite",
        "goods",
        "forex",
        "stock",
        "marketOff",
        "closed",
        "suspended",
        "begin",
        "expect",
        "actual",
        "willPublish",
        "addFavoritesOK",
        "addFavToGroup",
        "alreadyAtFavorites",
        "removeFavoritesOK",
        "removeFavoritesGroupOK",
        "addFavoritesGroupOK",
        "limitGroupTip",
        "limitGroupTip2",
        "GroupExist",
        "GroupNoExist",
        "NewGroupSuccess",
        "removeGroupOK",
        "earlyText10",
        "MAX_STOCK_NUM_ERR",
        "clickAddFavorites",
        "deleteFav",
        "delete",
        "codeNameJianpin",
        "willUseSameDrawTool",
        "willUseDiffDrawTool",
        "icbcErr_0",
        "transactionMarketPrice",
        "transactionLimitPrice",
        "stockTickBuy",
        "stockTickSel",
        "recordAirdrop",
        "recordCastMore",
        "quoteAskPrice",
        "quoteBidPrice",
        "recordTitle_1_0",
        "recordTitle_1_5",
        "recordTitle_3_1",
        "orderRankingTitle_0_4",
        "recordTitle_1_4",
        "recordTitle_2_9",
        "recordTransactionTime",
        "recordTitle_2_2",
        "ordersNumber",
        "BusinessInfoTitle_2_5",
        "BusinessInfoTitle_2_4",
        "BusinessInfoTitle_2_7",
        "status",
        "ok",
        "cancel",
        "pleaseInputText",
        "txtPaste",
        "refreshing",
        "releaseRefresh",
    };
    // Keys made from numbers: every sign-in code that is shown, the calendar's
    // months, weekdays and states, the account-opening rows, the time zones.
    for (int code = 0; code <= 23; ++code)
        keys.push_back("loginMsg" + std::to_string(code));
    // These codes have gaps, so they are listed one by one instead of as a range.
    for (int code : {401, 402, 403, 404, 405, 406, 407, 408, 409, 500, 507})
        keys.push_back("loginMsg" + std::to_string(code));
    for (int month = 1; month <= 12; ++month)
        keys.push_back("riliMonth_" + std::to_string(month));
    // Eight keys, 0 to 7, unlike the seven names in the weekDay text.
    for (int day = 0; day <= 7; ++day)
        keys.push_back("riliWeek_" + std::to_string(day));
    for (int state = 0; state <= 3; ++state)
        keys.push_back("rili_status_a_" + std::to_string(state));
    for (int state = 0; state <= 2; ++state)
        keys.push_back("rili_status_b_" + std::to_string(state));
    for (int row : {3, 5, 6, 7, 8, 10, 14, 15, 16, 17})
        keys.push_back("businessOpen_title_" + std::to_string(row));
    for (int result = 0; result <= 3; ++result)
        keys.push_back("applyMoneyMsg" + std::to_string(result));
    for (int zone = 0; zone <= 6; ++zone)
        keys.push_back("country" + std::to_string(zone));
    for (int period = 0; period <= 2; ++period)
        keys.push_back("phone_time_sel_" + std::to_string(period));
    // Asked without the fallback: the default entry would otherwise answer for a missing key and
    // the check could not fail.
    for (const std::string& key : keys)
        EXPECT_NE(LanguageDataBase::getLangData(key, false), nullptr) << key;

    EXPECT_EQ(LanguageDataBase::getText("quorvan"), "Quorvan V1.0.0");
    EXPECT_EQ(LanguageDataBase::getVersionText(), " V1.0.0");
    EXPECT_EQ(LanguageDataBase::getWeekDayText(6), "Sat");
    LanguageDataBase::setCurLanguage(0);
    // Not through loadRows, which would select English again.
    ASSERT_TRUE(
        LanguageDataBase::loadLanguage(*streamOf(databaseOf(XcKind::Language, realSource("language.tsv"))), true));
    // The real table writes the day with its prefix, where kSample has the bare character.
    EXPECT_EQ(LanguageDataBase::getWeekDayText(6), "周六");
    EXPECT_EQ(LanguageDataBase::getWanText(), "万");
    EXPECT_EQ(LanguageDataBase::getImpactText(0), "Bullish");
}

} // namespace
