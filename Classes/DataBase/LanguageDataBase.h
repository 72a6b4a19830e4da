#pragma once

#include <functional>
#include <string>

class CCmdPacket;
class LangData;

// The language table: every visible text of the program is a key that this
// table turns into the text of the current language (0 Chinese, 1 English).
// Loaded once at start-up, before the other databases, from the pack's
// "res/database/language.xc". At load time it also prepares the week-day
// names, the ten-thousand and hundred-million units, the label of the whole
// symbol list and the three market-impact entries, all in the language
// current at that moment. Process-wide; main thread only.
class LanguageDataBase {
public:
    // The key whose entry stands in for a missing key.
    static constexpr const char* kDefaultKey = "default";

    // Loads the language database of the resource pack under the name
    // (start-up passes DataBaseFiles::kLanguage and true) as loadLanguage
    // does. False when the entry is missing or damaged.
    static bool init(const std::string& name, bool clear);

    // Reads the records of an opened, unscrambled language table into the
    // table (emptied first when `clear`); with a key given twice the first
    // record wins, and a warning is logged when the table then holds another
    // number of entries than the count. Then prepares the derived texts.
    // False, with the table unchanged, when the data is damaged.
    static bool loadLanguage(CCmdPacket& stream, bool clear);

    // The entry of the key; when it is absent and `fallback` is set, the entry
    // of kDefaultKey; else none. Entries live until the next clearing load.
    static const LangData* getLangData(const std::string& key, bool fallback = true);
    // The same with the fallback, logging "get lang data failed:%s" for a
    // key (not empty) that is absent.
    static const LangData* getLangDataWarned(const std::string& key);
    // The key's text in the current language, with the fallback; "null" when
    // there is no entry or it has no text in that language.
    static std::string getText(const std::string& key);
    static std::string getTextByIndex(const std::string& key, int index);
    // The key's own text in the current language; the fallback when the
    // table has none (no "default" entry stands in for it).
    static std::string getTextOr(const std::string& key, const std::string& fallback);
    // Every entry of the table, in no particular order.
    static void forEachEntry(const std::function<void(const LangData& entry)>& visit);

    // The languages' indexes in the table.
    static constexpr int kChinese = 0;
    static constexpr int kEnglish = 1;
    // Starts at 1 (English); only 0 and 1 are stored, other values ignored.
    static int getCurLanguage();
    static void setCurLanguage(int index);

    // Week-day name, 0 Sunday to 6 Saturday; "" outside the names loaded.
    static std::string getWeekDayText(int weekday);
    static std::string getWanText();
    static std::string getYiText();
    static std::string getAllStockText();

    // The English text of impact entry 0 ("forMore"), 1 ("forLess") or 2
    // ("forNull"); an index outside 0 to 2 is taken as 2.
    static std::string getImpactText(int index);
    // Classifies a market-impact label of the news flash: `index` becomes 2
    // when the label is the "forDefault" text, else the first impact entry
    // whose English text equals the label (unchanged when none does). Bullish
    // and bearish (0 and 1) swap when `forceSwap` is set, or when `honourSwap`
    // is set and the calendar store's swap setting is on. Returns the English
    // text of the chosen entry.
    static std::string matchImpactText(const std::string& text, int& index, bool honourSwap, bool forceSwap);
    // Where matchImpactText asks for the calendar store's swap setting; the
    // calendar store registers it. None: the setting counts as off.
    static void setImpactSwapQuery(bool (*query)());

    // The client version: the text of "quorvan" from its first blank on (the
    // blank included); "V1.0.0" when it has no blank or starts with one.
    static std::string getVersionText();
};
