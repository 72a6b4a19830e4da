/*
 * Holds the user's settings and moves them between memory, an encoded file in the user's directory
 * and the user-data service. Plain values are registered setting items that read and write
 * themselves by key; window layouts, templates and the calendar lists are handled separately with
 * one flag bit each. Loading runs everything through one path that clamps the values and applies
 * them to the language, skin and time zone. Changes go out as a change set from buildChangeText
 * and stay pending until updateSettingCallback confirms them. A version number decides whether the
 * local or the downloaded settings win.
 */
#include "Classes/DataBase/SettingData.h"

#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/JsonParse.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ChartLayoutSource.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/LayoutTemplateJson.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DataBase/SettingsNeighbours.h"
#include "Classes/DataBase/StoreNotices.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/UserSecrets.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/FileUtils.h"
#include "os/FileIO.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>

namespace {

using Allocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

constexpr const char* kSettingFileName = "setting.conf";
constexpr const char* kSettingLoadedEvent = "onSettingLoadSuccess";
constexpr int kDefaultLayout = 8;
constexpr int kSingleWindowLayout = 0;

std::string documentText(const rapidjson::Document& document)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Brings a loaded value into the range low to high, both ends included; low must not be above
// high.
void clampItem(SettingItem<int>& item, int low, int high)
{
    item.assign(std::clamp(item.get(), low, high));
}

rapidjson::Value filterObject(const CalendarFilter& filter, Allocator& allocator)
{
    rapidjson::Value object(rapidjson::kObjectType);
    object.AddMember("width", filter.width, allocator);
    object.AddMember("height", filter.height, allocator);
    object.AddMember("isAllStatus", filter.isAllStatus, allocator);
    object.AddMember("isAllCountry", filter.isAllCountry, allocator);
    object.AddMember("statusId", filter.statusId, allocator);
    object.AddMember("countryId", filter.countryId, allocator);
    // The country text is copied into the document's allocator, so the object does not depend on
    // the filter's string staying unchanged.
    object.AddMember("country",
                     rapidjson::Value(filter.country.c_str(), rapidjson::SizeType(filter.country.size()), allocator),
                     allocator);
    return object;
}

// Members missing from the object are reset to 0, false or an empty text instead of keeping the
// filter's earlier values.
void readFilter(const rapidjson::Value& object, CalendarFilter& filter)
{
    getJsonInt(object, "width", filter.width, 0);
    getJsonInt(object, "height", filter.height, 0);
    filter.isAllStatus = jsonGetBool(object, "isAllStatus", false);
    filter.isAllCountry = jsonGetBool(object, "isAllCountry", false);
    getJsonInt(object, "statusId", filter.statusId, 0);
    getJsonInt(object, "countryId", filter.countryId, 0);
    filter.country = getJsonString(object, "country", std::string());
}

// The gesture password is a secret: in the settings file it is sealed
// under the user's own key, like the stored passwords.
constexpr const char* kGesturePasswordKey = "loginGesturePwd";

// Gives the password member inside the document for changing in place, or null when it is absent
// or not a string. The pointer is valid only while the document's members are left alone.
rapidjson::Value* gesturePassword(rapidjson::Document& document)
{
    if (!document.IsObject())
        return nullptr;
    auto member = document.FindMember(kGesturePasswordKey);
    return member != document.MemberEnd() && member->value.IsString() ? &member->value : nullptr;
}

// Works on the document about to be written, so the setting item in memory keeps the readable
// password. An empty password is left as it is.
void sealGesturePassword(rapidjson::Document& document)
{
    rapidjson::Value* password = gesturePassword(document);
    if (password == nullptr || password->GetStringLength() == 0)
        return;
    const std::string sealed =
        UserSecrets::sealText(std::string(password->GetString(), password->GetStringLength()));
    if (sealed.empty())
        APPLOG(applog::LOG_LEVEL_WARN, "the gesture password cannot be sealed: not remembered");
    // When sealing failed this writes an empty text, so the readable password does not reach the
    // file. The allocator makes SetString copy, which is needed because the sealed string is
    // local.
    password->SetString(sealed.c_str(), rapidjson::SizeType(sealed.size()), document.GetAllocator());
}

// The counterpart of sealGesturePassword; it has to run before the items are read from the
// document, or the item would take the sealed text as the password.
void openGesturePassword(rapidjson::Document& document)
{
    rapidjson::Value* password = gesturePassword(document);
    if (password == nullptr)
        return;
    std::string text;
    if (!UserSecrets::openText(std::string(password->GetString(), password->GetStringLength()), text))
        APPLOG(applog::LOG_LEVEL_WARN, "the stored gesture password cannot be opened: not remembered");
    password->SetString(text.c_str(), rapidjson::SizeType(text.size()), document.GetAllocator());
}

} // namespace

SettingData* SettingData::getInstance()
{
    static SettingData instance;
    return &instance;
}

// The daylight-saving table is built first, because initItems already selects a time zone.
SettingData::SettingData()
{
    initCheckTimeDiff();
    initItems();
}

// Sets up each item with its key and default value and puts the rest of the state back to that of
// a fresh user. The keys are the member names in the file and in the service's documents, so
// changing one, odd spelling included, loses the value stored under it.
void SettingData::initItems()
{
    news.init("news", true);
    favorite.init("favorite", false);
    quote.init("quote", false);
    business.init("business", false);
    cross.init("cross", true);
    fsStock.init("fsStock", "");
    fsStockTime.init("fsStockTime", 1);
    lang.init("lang", 1);
    layutType.init("layutType", kDefaultLayout);
    mCross.init("mCross", false);
    // These four are set below through their setters, from the other value,
    // so that every reset sends them to the user-data service.
    codeOrName.init("codeOrName", false);
    backGroundTag.init("BackGroundTag", 0);
    panelMasterW.init("panelMasterW", 400);
    newsPanelWidth.init("newsPanelWidth", 400);
    calendarPanelWidth.init("calendarPanelWidth", 400);
    miniWindowWidth.init("miniWindowWidth", 510);
    miniWindowHeight.init("miniWindowHeight", 600);
    miniWindowOpen.init("miniWindowOpen", false);
    showCalendar.init("showCalendar", false);
    showOrderRecord.init("showOrderRecord", false);
    orderPanelHeight.init("orderPanelHeight", 186);
    antiAliased.init("antiAliased", true);
    sameDrawTool.init("sameDrawTool", false);
    vrightnessValue.init("vrightnessValue", 50);
    contrastValue.init("contrastValue", 0);
    showBuySellPrice.init("showBuySellPrice", false);
    calenderType.init("calenderType", true);
    transactionDataTag.init("transactionDataTag", 1);
    hideTransactionData.init("hideTransactionData", true);
    showTickPanel.init("showTickPanel", true);
    showSelectBorder.init("showSelectBorder", true);
    showFloatingWindow.init("ShowFloatingWindow", false);
    tZone.init("tZone", 0);
    skin.init("skin", 0);
    quoteInterval.init("quoteInterval", 3000);
    winBg.init("winBg", false);
    flashP.init("flashP", true);
    grid.init("grid", true);
    inverColor.init("inverColor", false);
    showFrontEnd.init("showFrontEnd", false);
    showTradeLight.init("showTradeLight", true);
    showTradePoint.init("showTradePoint", true);
    showWarningRemind.init("showWarningRemind", true);
    sound.init("sound", false);
    businessShowData.init("businessShowData", false);
    loginOpenGesture.init("loginOpenGesture", false);
    loginOpenGestureCount.init("loginOpenGestureCount", 5);
    loginGesturePwd.init(kGesturePasswordKey, "");

    m_saved = false;
    m_layoutFrozen = false;
    m_changedLists = 0;
    // A change set still out belongs to the user these items were read for;
    // a later failure must not send its lists with the next user's changes.
    m_sentLists = 0;
    m_sentItems.clear();
    m_lastChangeText.clear();
    m_chartWindows.clear();
    m_calendarTypes.assign(1, 1);

    // Each value here differs from the default given above. Setting the same value as the default
    // would defeat the purpose described there.
    codeOrName.set(true);
    businessShowData.set(true);
    hideTransactionData.set(false);
    showTickPanel.set(false);
    // With version 0, downloaded settings with a positive version count as newer and are taken
    // over.
    m_version = 0;
    setTimeZone(0);
    // Runs after the items have their defaults and replaces some of them, such as the layout type
    // and the master panel width.
    resetToDefaultLayout();
}

// The path depends on the current user's directory, so the user must be known before settings are
// loaded or saved.
std::string SettingData::getSettingFilePath()
{
    return engine::FileUtils::getInstance()->getWritablePath() + UserData::getInstance()->getUserDir() + "/" +
           kSettingFileName;
}

// Reads the file of the current user and hands it to loadSettingFromData. False means that the
// values in memory were not replaced, because the file could not be read or did not hold a usable
// document.
bool SettingData::loadSetting()
{
    size_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = BinaryReader::ReadFileData(getSettingFilePath(), size);
    if (!bytes) {
        APPLOG(applog::LOG_LEVEL_INFO, "load setting failed, enter default setting!!");
        if (m_riseColors)
            m_riseColors->setRiseColorMode(inverColor.get() ? 1 : 0);
        // Views are told even without a file, since they then have to show the defaults. This is
        // the one failure that posts the event.
        postCustomEventToAllViews(kSettingLoadedEvent);
        return false;
    }
    // XOR with the same key undoes what saveSetting did. The key belongs to the machine, so a file
    // encoded with a different key comes out as other bytes.
    BinaryReader::XorWithKey(bytes.get(), uint32_t(size), getMachineKey());
    rapidjson::Document document;
    if (!parseJson(document, reinterpret_cast<const char*>(bytes.get()), size))
        return false;
    openGesturePassword(document);
    return loadSettingFromData(&document);
}

// Shared by the file and the downloaded settings. The steps go from items to clamping to lists,
// and the loaded notice comes last so that listeners find the complete state.
bool SettingData::loadSettingFromData(const rapidjson::Value* document)
{
    if (!document || !document->IsObject())
        return false;
    if (const rapidjson::Value* version = findJsonMember(*document, "version"))
        m_version = jsonToInt64(*version);
    // An item without a member in the document keeps its present value, so a partial document
    // changes only what it names.
    for (BaseSettingItem* item : BaseSettingItem::registeredItems()) {
        if (const rapidjson::Value* member = findJsonMember(*document, item->getKey().c_str()))
            item->readFrom(*member);
    }
    clampLoadedItems();

    const rapidjson::Value* filter = findJsonMember(*document, "selStatus");
    if (filter)
        readFilter(*filter, m_calendarFilter);
    // Runs even when the document has no filter, so the filter in memory is normalised in either
    // case.
    m_calendarFilter.normalise();
    if (m_scene)
        m_scene->updateBottomBar();

    // The open windows are replaced only by a usable list with a window in use; otherwise the
    // current or default windows stay. Templates have no such condition, so a missing list leaves
    // none.
    parseLayoutTemplates("windows", document, m_chartWindows, true);
    parseLayoutTemplates("UserWindows", document, m_windowTemplates, false);
    readCalendarLists(*document);
    notifyLoaded();
    return true;
}

// Limits the numbers read from a document and passes zone, language and skin on to the parts that
// use them. For example a quoteInterval of 20000 becomes 10000, and a miniWindowWidth of 300
// becomes 510.
void SettingData::clampLoadedItems()
{
    clampItem(fsStockTime, 1, 22);
    clampItem(tZone, 0, kTimeZoneCount - 1);
    setTimeZone(tZone.get());
    CalendarData::getInstance()->selectToday();
    clampItem(lang, 0, 1);
    LanguageDataBase::setCurLanguage(lang.get());
    clampItem(layutType, 0, 22);
    clampItem(skin, 0, 1);
    // Must be compared before setCurSkin below; afterwards the two would be equal and the pending
    // flag would not be set.
    if (skin.get() != SkinDataBase::getInstance()->getCurSkin())
        m_skinReapplyPending = true;
    SkinDataBase::getInstance()->setCurSkin(skin.get());
    clampItem(quoteInterval, 0, 10000);
    clampItem(backGroundTag, 0, 3);
    clampItem(miniWindowWidth, 510, 1920);
    clampItem(miniWindowHeight, 600, 1040);
    clampItem(transactionDataTag, 0, 1);
}

// Both lists are emptied first, so a document without them leaves them empty and not at their
// earlier contents.
void SettingData::readCalendarLists(const rapidjson::Value& document)
{
    m_calendarTypes.clear();
    const rapidjson::Value* types = findJsonMember(document, "calenderTypeS");
    if (types && types->IsArray()) {
        for (const rapidjson::Value& element : types->GetArray()) {
            int type = 0;
            getJsonInt(element, "type", type, 0);
            m_calendarTypes.push_back(type);
        }
    }
    m_calendarSeenDays.clear();
    const rapidjson::Value* tips = findJsonMember(document, "calenderTips");
    if (tips && tips->IsArray()) {
        int index = 0;
        for (const rapidjson::Value& element : tips->GetArray()) {
            int day = 0;
            // Each element names its member after its own position: the first holds "tips0", the
            // second "tips1". The index therefore advances for every element, and addLists has to
            // number them the same way.
            getJsonInt(element, ("tips" + std::to_string(index++)).c_str(), day, 0);
            m_calendarSeenDays.push_back(day);
        }
    }
}

void SettingData::notifyLoaded()
{
    APPLOG(applog::LOG_LEVEL_INFO, "load setting finished...");
    CalendarData::getInstance()->reloadFilters();
    postCustomEventToAllViews(kSettingLoadedEvent);
}

// Writes the lists whose bits are set in lists. With emptyLayouts an empty layout list is written
// as an empty array; without it the key is left out, as serializeLayoutTemplates writes nothing
// for an empty list.
void SettingData::addLists(rapidjson::Document& document, unsigned lists, bool emptyLayouts) const
{
    Allocator& allocator = document.GetAllocator();
    // The names are string literals, which is why StringRef may refer to them below without
    // copying.
    const std::pair<ChangedList, std::pair<const char*, const std::vector<ChartLayoutTemplate>*>> layouts[] = {
        {WindowsList, {"windows", &m_chartWindows}},
        {TemplatesList, {"UserWindows", &m_windowTemplates}},
    };
    for (const auto& [list, layout] : layouts) {
        if (!(lists & list))
            continue;
        if (layout.second->empty() && emptyLayouts)
            document.AddMember(rapidjson::StringRef(layout.first), rapidjson::Value(rapidjson::kArrayType), allocator);
        else
            serializeLayoutTemplates(layout.first, document, *layout.second);
    }
    if (lists & TypesList) {
        rapidjson::Value types(rapidjson::kArrayType);
        for (int type : m_calendarTypes) {
            rapidjson::Value element(rapidjson::kObjectType);
            element.AddMember("type", type, allocator);
            // PushBack moves the element into the array, so each round needs a new one.
            types.PushBack(element, allocator);
        }
        document.AddMember("calenderTypeS", types, allocator);
    }
    if (lists & FilterList)
        document.AddMember("selStatus", filterObject(m_calendarFilter, allocator), allocator);
    if (lists & TipsList) {
        rapidjson::Value tips(rapidjson::kArrayType);
        int index = 0;
        for (int day : m_calendarSeenDays) {
            // Days 12 and 15 become [{"tips0":12},{"tips1":15}]. The key is a local string, so it
            // is copied into the allocator below.
            std::string key = "tips" + std::to_string(index++);
            rapidjson::Value element(rapidjson::kObjectType);
            element.AddMember(rapidjson::Value(key.c_str(), rapidjson::SizeType(key.size()), allocator),
                              rapidjson::Value(day), allocator);
            tips.PushBack(element, allocator);
        }
        document.AddMember("calenderTips", tips, allocator);
    }
}

// Writes the full set of items and lists, changed or not. The version is optional because the
// local file needs it to compare with the service later.
void SettingData::writeDocument(rapidjson::Document& document, bool withVersion) const
{
    Allocator& allocator = document.GetAllocator();
    if (withVersion)
        document.AddMember("version", m_version, allocator);
    for (const BaseSettingItem* item : BaseSettingItem::registeredItems())
        item->writeTo(document, allocator);
    addLists(document, WindowsList | TemplatesList | TypesList | FilterList | TipsList, false);
}

std::string SettingData::toJsonText(bool withVersion) const
{
    rapidjson::Document document(rapidjson::kObjectType);
    writeDocument(document, withVersion);
    return documentText(document);
}

// Builds the document, seals the gesture password, encodes the text and replaces the file. Sealing
// has to come before the text is made, and encoding after it.
bool SettingData::saveSetting()
{
    rapidjson::Document document(rapidjson::kObjectType);
    writeDocument(document, true);
    sealGesturePassword(document);
    std::string text = documentText(document);
    // The text is encoded in place and may then contain zero bytes, so it is written by its size
    // and not as a C string.
    BinaryReader::XorWithKey(reinterpret_cast<uint8_t*>(&text[0]), uint32_t(text.size()), getMachineKey());
    std::string path = getSettingFilePath();
    // Mode 0600 lets only the file's owner read and write it. On failure m_saved keeps its earlier
    // value.
    if (!BinaryReader::MakeDirs(path) || !os::writeFileAtomically(path, text.data(), text.size(), 0600)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "save setting failed: %s", path.c_str());
        return false;
    }
    m_saved = true;
    APPLOG(applog::LOG_LEVEL_INFO, "save setting finished...");
    return true;
}

// Sets or clears the bit of one list and leaves the others alone: with bits 1 and 4 set, clearing
// 4 leaves 1.
void SettingData::markList(ChangedList list, bool changed)
{
    if (changed)
        m_changedLists |= list;
    else
        m_changedLists &= ~unsigned(list);
}

// Gives the JSON text of the pending items and lists, or an empty text when nothing is pending or
// the text equals the last one given out. Items stay in the change set until the service confirms
// them; lists move from m_changedLists to m_sentLists.
std::string SettingData::buildChangeText()
{
    rapidjson::Document document(rapidjson::kObjectType);
    std::map<std::string, std::string> items;
    for (const auto& [key, item] : BaseSettingItem::changeSet()) {
        item->writeTo(document, document.GetAllocator());
        // Remembers the value as sent, so the callback can tell whether the item was changed again
        // in the meantime.
        items[key] = item->valueText();
    }
    unsigned lists = m_changedLists;
    // A list emptied here must empty the service's copy too.
    addLists(document, lists, true);
    m_changedLists = 0;
    // The lists leave the pending flags now; they come back when this change
    // set fails.
    m_sentLists |= lists;
    if (document.MemberCount() == 0)
        return std::string();
    std::string text = documentText(document);
    // Unconfirmed items are still in the change set, so a second call without new changes builds
    // the same text; this stops it from being sent twice.
    if (text == m_lastChangeText)
        return std::string();
    m_lastChangeText = text;
    // Values are added to those of earlier change sets still out, with the newest value replacing
    // an older one for the same key.
    for (auto& [key, value] : items)
        m_sentItems[key] = value;
    return text;
}

// Makes the sent lists pending again next to those changed since. The last text is cleared too, or
// buildChangeText would take the repeated set for a duplicate and return nothing.
void SettingData::keepChangeSet()
{
    m_changedLists |= m_sentLists;
    m_sentLists = 0;
    m_sentItems.clear();
    m_lastChangeText.clear();
}

// Takes the service's answer to a change set; a result of 1 means success. On success the
// confirmed items leave the change set and the sent lists are forgotten.
void SettingData::updateSettingCallback(int result, int64_t version)
{
    if (result != 1) {
        APPLOG(applog::LOG_LEVEL_INFO, "update setting fail result : %d", result);
        // Nothing of it arrived: all of it goes with the next change set.
        keepChangeSet();
        return;
    }
    // The file is written again only when the version moved, so that the stored version matches
    // the service's.
    if (version != m_version) {
        m_version = version;
        saveSetting();
    }
    auto& changed = BaseSettingItem::changeSet();
    for (const auto& [key, sentValue] : m_sentItems) {
        auto item = changed.find(key);
        // An item leaves the change set only if it still has the value that was sent. If 3000 was
        // sent and the user has since chosen 5000, it stays for the next change set.
        if (item != changed.end() && item->second->valueText() == sentValue)
            changed.erase(item);
    }
    m_sentItems.clear();
    m_sentLists = 0;
    APPLOG(applog::LOG_LEVEL_INFO, "update setting success");
}

// Takes over the version after an upload. The pending items and lists are not touched here,
// whatever the result.
void SettingData::uploadSettingCallback(int result, int64_t version)
{
    if (result != 1) {
        APPLOG(applog::LOG_LEVEL_INFO, "upload setting fail result : %d", result);
        return;
    }
    if (version != m_version) {
        m_version = version;
        saveSetting();
    }
    APPLOG(applog::LOG_LEVEL_INFO, "upload setting success");
}

// Compares versions and keeps the newer side. True only when the downloaded settings were loaded;
// login type 1 does not take part at all.
bool SettingData::applyDownloadedSettings(const rapidjson::Value& document)
{
    if (UserData::getInstance()->getLoginType() == 1)
        return false;
    const rapidjson::Value* member = findJsonMember(document, "version");
    // A document without a version counts as version 0.
    int64_t downloaded = member ? jsonToInt64(*member) : 0;
    // With 7 here and 5 downloaded, the local settings are newer: they are offered for upload and
    // nothing is loaded.
    if (m_version > downloaded) {
        if (m_requests)
            m_requests->requestSettingUpload();
        return false;
    }
    if (m_version == downloaded)
        return false;
    if (!loadSettingFromData(&document))
        return false;
    // Set only after a successful load, then saved, so the next comparison finds both sides equal.
    m_version = downloaded;
    saveSetting();
    return true;
}

// Stores the zone index, limited to the known zones, makes it the selected zone and refreshes what
// the scene shows. The scene may be absent, as it is when the constructor calls this.
void SettingData::setTimeZone(int index)
{
    tZone.set(std::clamp(index, 0, kTimeZoneCount - 1));
    selectTimeZone(tZone.get());
    if (m_scene)
        m_scene->refreshNewsCalendarCharts();
}

// A refused index or hour value is only logged; the caller is not told.
void SettingData::setTimeDiffHour(int index, int hours)
{
    if (!setTimeZoneHours(index, hours))
        APPLOG(applog::LOG_LEVEL_WARN, "error set time Diff[%d]:%d", index, hours);
}

// Rebuilds the daylight-saving table for the server clock's present time, not the local clock's.
void SettingData::initCheckTimeDiff()
{
    rebuildDaylightTable(int64_t(getServerTime()));
}

// Replaces the stored windows with the state of the given ones. While the layout is frozen nothing
// changes. With null windows the list is still emptied and the layout id stored, but the result is
// false and the list is not marked changed.
bool SettingData::setWindowsLayout(const std::vector<ChartLayoutSource*>* windows, int layoutId)
{
    if (m_layoutFrozen)
        return false;
    m_chartWindows.clear();
    layutType.set(layoutId);
    if (!windows)
        return false;
    int inUse = 0;
    for (ChartLayoutSource* window : *windows) {
        ChartLayoutTemplate record;
        window->fillLayoutTemplate(record);
        if (record.inUse)
            ++inUse;
        // The selected window also decides the symbol and period kept in fsStock and fsStockTime.
        if (window->isSelectedWindow()) {
            fsStock.set(record.code);
            fsStockTime.set(record.timeT);
        }
        m_chartWindows.push_back(record);
    }
    // With exactly one window in use the single-window layout replaces the given id. With none in
    // use the given id stays.
    if (inUse == 1)
        layutType.set(kSingleWindowLayout);
    setWindowsChanged(true);
    return true;
}

// Does nothing without a scene, so the stored windows are kept rather than emptied.
void SettingData::saveWindowsLayout()
{
    if (!m_scene)
        return;
    std::vector<ChartLayoutSource*> windows;
    m_scene->getAllChartWindows(windows);
    setWindowsLayout(&windows, m_scene->getLayoutId());
}

// Builds one window record for each symbol in the configured "defaultCode" list, which is split at
// commas with empty pieces dropped. It also resets the calendar types, the time zone and the width
// of the master panel.
void SettingData::resetToDefaultLayout()
{
    std::vector<std::string> codes;
    BinaryReader::SplitStringNoEmpty(ConfigDataBase::getString("defaultCode", ""), ',', codes);
    m_chartWindows.clear();
    for (const std::string& code : codes) {
        ChartLayoutTemplate record;
        record.code = code;
        m_chartWindows.push_back(record);
    }
    layutType.set(kDefaultLayout);
    // Without configured symbols there is still one window, showing the first built-in symbol in
    // the single-window layout.
    if (codes.empty()) {
        ChartLayoutTemplate record;
        record.code = Quorvan::DefaultSymbolList[0];
        m_chartWindows.push_back(record);
        layutType.set(kSingleWindowLayout);
    }
    calenderType.set(true);
    m_calendarTypes.assign(1, 1);
    setTimeZone(0);
    // Scaled to the display: a UIScale of 1.5 gives 750.
    panelMasterW.set(int(Quorvan::UIScale * 500));
}

void SettingData::markAllWindowsInUse()
{
    for (ChartLayoutTemplate& record : m_chartWindows)
        record.inUse = true;
    setWindowsChanged(true);
}

// Stores the window's present look as a named template. Names are unique: an existing one is
// refused unless replace is set. The caller keeps ownership of the window.
bool SettingData::addWindowTemplate(const std::string& name, ChartLayoutSource* window, bool keepPeriod, bool replace)
{
    if (name.empty() || !window)
        return false;
    if (m_windowTemplates.size() >= kMaxTemplates) {
        if (m_notices)
            m_notices->showKeyNotice("MAX_STOCK_NUM_ERR", 5.0f, false);
        return false;
    }
    auto same = std::find_if(m_windowTemplates.begin(), m_windowTemplates.end(),
                             [&](const ChartLayoutTemplate& record) { return record.code == name; });
    if (same != m_windowTemplates.end()) {
        if (!replace)
            return false;
        // The old template is erased and the new one appended below, so a replaced template moves
        // to the end of the list.
        m_windowTemplates.erase(same);
    }
    ChartLayoutTemplate record;
    window->fillLayoutTemplate(record);
    // In a template the code field holds the template's name, overwriting the symbol filled in
    // from the window. The searches by name rely on this.
    record.code = name;
    // A period of -1 marks a template saved without one.
    if (!keepPeriod)
        record.timeT = -1;
    m_windowTemplates.push_back(record);
    setTemplatesChanged(true);
    return true;
}

// True when the template was erased or there were no templates at all; an unknown name in a list
// that has others gives false. Only an actual removal marks the list as changed.
bool SettingData::removeWindowTemplate(const std::string& name)
{
    if (name.empty())
        return false;
    if (m_windowTemplates.empty())
        return true;
    auto same = std::find_if(m_windowTemplates.begin(), m_windowTemplates.end(),
                             [&](const ChartLayoutTemplate& record) { return record.code == name; });
    if (same == m_windowTemplates.end())
        return false;
    m_windowTemplates.erase(same);
    setTemplatesChanged(true);
    return true;
}

// Marked as changed so that the emptied list reaches the service as an empty array.
bool SettingData::clearWindowTemplates()
{
    m_windowTemplates.clear();
    setTemplatesChanged(true);
    return true;
}

// The result is the calenderType flag, not a sign of success; the list is copied out in either
// case.
bool SettingData::getCalendarTypes(std::vector<int>& types) const
{
    types = m_calendarTypes;
    return calenderType.get();
}

void SettingData::setCalendarTypes(bool flag, const std::vector<int>& types)
{
    calenderType.set(flag);
    m_calendarTypes = types;
}
