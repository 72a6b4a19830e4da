/*
 * Loads the language records into one process-wide table and answers text lookups from it, with a
 * default entry standing in for absent keys. Loading also derives week-day names, units and the
 * symbol-list label, which are copies and are rebuilt when the language changes. The impact
 * entries are copied separately and used to classify news labels. Everything lives in one
 * Languages object reached through languages(), without locking.
 */
#include "Classes/DataBase/LanguageDataBase.h"

#include "Classes/Common/GlobalTables.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DataBase/DataBaseRecords.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DebugModule/ILogManager.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::array<const char*, 3> kImpactKeys = {"forMore", "forLess", "forNull"};
constexpr int kNeutralImpact = 2;

// The units and the symbol-list label start with built-in defaults, so their getters give usable
// texts before a load; the week-day names start empty.
struct Languages {
    std::unordered_map<std::string, LangData> table;
    int current = 1;
    std::vector<std::string> weekDays;
    std::string wan = Quorvan::DefaultTenThousandUnit;
    std::string yi = Quorvan::DefaultHundredMillionUnit;
    std::string allStock = Quorvan::DefaultAllStockText;
    std::array<LangData, 3> impact;
    // Points into table. Adding entries to an unordered_map does not move existing ones, but
    // clearing the table would leave this dangling, so loadLanguage resets it together with the
    // table.
    const LangData* impactDefault = nullptr;
    bool (*swapQuery)() = nullptr;
};

Languages& languages()
{
    static Languages instance;
    return instance;
}

// The English text of an impact entry; "" while the entry was not loaded.
std::string englishOf(const LangData& entry)
{
    const std::string& text = entry.getTextByIndex(1);
    // Compares addresses, not contents: only the shared placeholder means missing, and an entry
    // whose text really is "null" keeps it.
    return &text == &LangData::nullText() ? std::string() : text;
}

// The derived texts of the current language.
void deriveLanguageTexts()
{
    Languages& lang = languages();
    BinaryReader::SplitStringNoEmpty(LanguageDataBase::getText("weekDay"), '|', lang.weekDays);
    // A wrong count is only logged; getWeekDayText checks the index against the names actually
    // held.
    if (lang.weekDays.size() != 7)
        APPLOG(applog::LOG_LEVEL_ERROR, "error week day language!!!!!!!!!!!!!!!");
    lang.yi = LanguageDataBase::getText("strYi");
    lang.wan = LanguageDataBase::getText("strWan");
    lang.allStock = LanguageDataBase::getText("allStock");
}

void prepareDerivedTexts()
{
    Languages& lang = languages();
    for (size_t i = 0; i < kImpactKeys.size(); ++i) {
        // The lookup falls back to the default entry, so the error below is reached only when that
        // is absent too. The slot then keeps what it held before.
        const LangData* entry = LanguageDataBase::getLangData(kImpactKeys[i]);
        if (entry == nullptr) {
            APPLOG(applog::LOG_LEVEL_ERROR, "data type config error:%s", kImpactKeys[i]);
            continue;
        }
        // The key and the Chinese text are stored in GB2312, while the English text, the one used
        // for matching, is copied unconverted.
        lang.impact[i] = LangData(BinaryReader::Utf8ToGb2312(entry->getKey()), entry->getType(),
                                  {BinaryReader::Utf8ToGb2312(entry->getTextByIndex(0)), entry->getTextByIndex(1)});
    }
    lang.impactDefault = LanguageDataBase::getLangData("forDefault");
    deriveLanguageTexts();
}

} // namespace

bool LanguageDataBase::init(const std::string& name, bool clear)
{
    return DataBasePack::load(name, [clear](CCmdPacket& stream) { return loadLanguage(stream, clear); });
}

bool LanguageDataBase::loadLanguage(CCmdPacket& stream, bool clear)
{
    std::vector<std::vector<std::string>> records;
    // Four texts per record: key, type, Chinese, English. All are read before the table is
    // touched, so damaged data leaves the old table in place.
    if (!readTextRecords(stream, 4, records)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "language data damaged");
        return false;
    }
    Languages& lang = languages();
    if (clear) {
        lang.table.clear();
        lang.impactDefault = nullptr;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "language data count:%d", int(records.size()));
    for (auto& record : records) {
        // The check makes the first record of a key win. The key is copied, not moved, because it
        // is used twice in the same call.
        if (lang.table.count(record[0]) == 0)
            lang.table.emplace(record[0],
                               LangData(record[0], std::move(record[1]), {std::move(record[2]), std::move(record[3])}));
    }
    // Besides duplicates, a load without clearing also triggers this: 5 new keys added to 3
    // existing ones give 8 entries against 5 records.
    if (records.size() != lang.table.size())
        APPLOG(applog::LOG_LEVEL_WARN, "check the same language!");
    prepareDerivedTexts();
    return true;
}

const LangData* LanguageDataBase::getLangData(const std::string& key, bool fallback)
{
    const auto& table = languages().table;
    auto found = table.find(key);
    if (found == table.end() && fallback)
        found = table.find(kDefaultKey);
    return found != table.end() ? &found->second : nullptr;
}

const LangData* LanguageDataBase::getLangDataWarned(const std::string& key)
{
    if (const LangData* entry = getLangData(key, false))
        return entry;
    // An empty key gets the default entry without a warning.
    if (!key.empty())
        APPLOG(applog::LOG_LEVEL_WARN, "get lang data failed:%s", key.c_str());
    return getLangData(kDefaultKey, false);
}

std::string LanguageDataBase::getText(const std::string& key)
{
    return getTextByIndex(key, getCurLanguage());
}

std::string LanguageDataBase::getTextByIndex(const std::string& key, int index)
{
    const LangData* entry = getLangData(key);
    return entry != nullptr ? entry->getTextByIndex(index) : LangData::nullText();
}

std::string LanguageDataBase::getTextOr(const std::string& key, const std::string& fallback)
{
    const LangData* entry = getLangData(key, false);
    if (entry == nullptr)
        return fallback;
    const std::string& text = entry->getText();
    // The address test separates a missing text from a stored one that reads "null"; only the
    // first yields the fallback.
    return &text == &LangData::nullText() ? fallback : text;
}

void LanguageDataBase::forEachEntry(const std::function<void(const LangData& entry)>& visit)
{
    for (const auto& entry : languages().table)
        visit(entry.second);
}

int LanguageDataBase::getCurLanguage()
{
    return languages().current;
}

void LanguageDataBase::setCurLanguage(int index)
{
    Languages& lang = languages();
    // The cast turns negative values into huge ones, so a single comparison rejects both -1 and 2.
    if (unsigned(index) >= 2 || index == lang.current)
        return;
    lang.current = index;
    // The week days and units follow the language: a Chinese screen whose
    // cross-hair reads "Fri" shows two languages at once.
    if (!lang.table.empty())
        deriveLanguageTexts();
}

std::string LanguageDataBase::getWeekDayText(int weekday)
{
    const auto& names = languages().weekDays;
    if (weekday < 0 || size_t(weekday) >= names.size())
        return std::string();
    return names[size_t(weekday)];
}

std::string LanguageDataBase::getWanText()
{
    return languages().wan;
}

std::string LanguageDataBase::getYiText()
{
    return languages().yi;
}

std::string LanguageDataBase::getAllStockText()
{
    return languages().allStock;
}

std::string LanguageDataBase::getImpactText(int index)
{
    if (index < 0 || index > kNeutralImpact)
        index = kNeutralImpact;
    return englishOf(languages().impact[size_t(index)]);
}

// Finds the entry for the label, then applies the swap to the index and returns the English text
// of the result. A label equal to the English text of entry 1 with forceSwap set leaves index at 0
// and returns the text of entry 0.
std::string LanguageDataBase::matchImpactText(const std::string& text, int& index, bool honourSwap, bool forceSwap)
{
    const Languages& lang = languages();
    std::string converted = BinaryReader::Utf8ToGb2312(text);
    if (lang.impactDefault != nullptr && converted == englishOf(*lang.impactDefault)) {
        index = kNeutralImpact;
    } else {
        for (size_t i = 0; i < lang.impact.size(); ++i) {
            std::string english = englishOf(lang.impact[i]);
            // Entries without English text are skipped, as an empty label would otherwise match
            // them. The label is compared both converted and as received.
            if (!english.empty() && (english == converted || english == text)) {
                index = int(i);
                break;
            }
        }
    }
    bool swapSetting = lang.swapQuery != nullptr && lang.swapQuery();
    // The swap also acts on an index the caller passed in when no entry matched: 0 becomes 1. Both
    // conditions together still swap only once.
    if (index != kNeutralImpact && ((swapSetting && honourSwap) || forceSwap)) {
        if (index == 0)
            index = 1;
        else if (index == 1)
            index = 0;
    }
    return getImpactText(index);
}

void LanguageDataBase::setImpactSwapQuery(bool (*query)())
{
    languages().swapQuery = query;
}

std::string LanguageDataBase::getVersionText()
{
    // The text is taken in the current language. For example "Name V2.3" gives " V2.3", and the
    // placeholder "null", having no blank, gives the fixed version.
    std::string text = getText("quorvan");
    size_t blank = text.find(' ');
    if (blank == std::string::npos || blank == 0)
        return "V1.0.0";
    return text.substr(blank);
}
