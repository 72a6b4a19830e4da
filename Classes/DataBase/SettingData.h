#pragma once

#include "Classes/DataBase/CalendarFilter.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/SettingItem.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ChartLayoutSource;
class StoreNotices;
class RiseColorTarget;
class SettingsRequests;
class SettingsScene;

// The signed-in user's settings: the named setting items, the chart layout
// and the layout templates, the calendar's filter, status types and seen
// days. They live in "setting.conf" in the user's folder (one JSON document,
// scrambled byte by byte with the machine key) and are kept in step with the
// user-data service: the whole document is uploaded, changes travel as change
// sets, and a downloaded copy with a higher version replaces the local one.
// One process-wide instance, main thread only.
class SettingData {
public:
    static constexpr size_t kMaxTemplates = 10;

    static SettingData* getInstance();

    // The parts above register themselves; null detaches them.
    void setScene(SettingsScene* scene) { m_scene = scene; }
    void setRequests(SettingsRequests* requests) { m_requests = requests; }
    void setRiseColors(RiseColorTarget* target) { m_riseColors = target; }
    void setNotices(StoreNotices* notices) { m_notices = notices; }

    // Every item back to its default, the change flags cleared, the chart
    // layout back to the default one, version 0, time zone 0. The layout
    // templates and the seen days stay.
    void initItems();

    // Reads "setting.conf". A missing file keeps the current values and still
    // announces "onSettingLoadSuccess" (false); one that does not read as a
    // settings document changes nothing (false). A gesture password that
    // cannot be opened (another user's key, a damaged file) reads as none.
    bool loadSetting();
    // Applies a settings document: items present take their values (clamped
    // where they have a range), the filter, the layouts and the calendar
    // lists are replaced; the calendar and the panels are told. False for no
    // document or one that is not an object.
    bool loadSettingFromData(const rapidjson::Value* document);
    // Writes the whole document to "setting.conf" at once (readers and a
    // crash see the old or the new file, never a part), the gesture password
    // in it sealed under the user's own key (UserSecrets). False, logged,
    // when the file could not be written.
    bool saveSetting();
    // The settings document, with or without "version".
    std::string toJsonText(bool withVersion) const;
    // The path of "setting.conf" of the signed-in user.
    static std::string getSettingFilePath();

    // The body of the next change set: the changed items and the changed
    // lists. Empty when nothing changed, or when it would repeat the last
    // change set sent (unless that one failed).
    std::string buildChangeText();
    // The change set last built was not sent (it could not be): all of it
    // stays for the next one.
    void keepChangeSet();
    // The answer to a change set. Result 1: the service took what was sent;
    // that much leaves the change set (what changed since stays) and a new
    // version is stored and saved. Any other result, also a lost reply,
    // keeps everything to be sent again.
    void updateSettingCallback(int result, int64_t version);
    // The answer to an upload of the whole document.
    void uploadSettingCallback(int result, int64_t version);
    // A downloaded document: applied and saved when its version is higher,
    // answered with an upload when the local one is. Nothing for a visitor.
    bool applyDownloadedSettings(const rapidjson::Value& document);

    // The display time zone: the "tZone" item (clamped to 0..6) and its
    // offsets; the main scene redraws its times.
    void setTimeZone(int index);
    // The hours of one zone; an index outside the table is refused (logged).
    void setTimeDiffHour(int index, int hours);
    // Rebuilds the daylight table when the server clock entered a new year.
    void initCheckTimeDiff();

    // The current chart layout from the windows (null: false). Refused while
    // the layout is frozen.
    bool setWindowsLayout(const std::vector<ChartLayoutSource*>* windows, int layoutId);
    // The layout of the main scene's chart windows, when the scene exists.
    void saveWindowsLayout();
    // The configured default symbols ("defaultCode") as the chart windows.
    void resetToDefaultLayout();
    // Every saved chart window counts as in use; the list is written with
    // the next save.
    void markAllWindowsInUse();
    // Saves the window as a template of that name (at most 10, names unique;
    // replace drops an old one of the name). Without keepPeriod the template
    // fits any period.
    bool addWindowTemplate(const std::string& name, ChartLayoutSource* window, bool keepPeriod, bool replace);
    bool removeWindowTemplate(const std::string& name);
    bool clearWindowTemplates();
    const std::vector<ChartLayoutTemplate>& getChartWindows() const { return m_chartWindows; }
    const std::vector<ChartLayoutTemplate>& getWindowTemplates() const { return m_windowTemplates; }

    // The calendar's status types: the "calenderType" flag and the ids.
    bool getCalendarTypes(std::vector<int>& types) const;
    void setCalendarTypes(bool flag, const std::vector<int>& types);
    // The days (year x 10000 + month x 100 + day) whose events were seen.
    const std::vector<int>& getCalendarSeenDays() const { return m_calendarSeenDays; }
    void setCalendarSeenDays(const std::vector<int>& days) { m_calendarSeenDays = days; }

    virtual ~SettingData() = default;
    virtual const CalendarFilter& getCalendarFilter() const { return m_calendarFilter; }
    virtual void setCalendarFilter(const CalendarFilter& filter) { m_calendarFilter = filter; }
    virtual bool isSaved() const { return m_saved; }
    virtual void setSaved(bool saved) { m_saved = saved; }
    virtual bool isLayoutFrozen() const { return m_layoutFrozen; }
    virtual void setLayoutFrozen(bool frozen) { m_layoutFrozen = frozen; }
    virtual bool isTipsChanged() const { return m_changedLists & TipsList; }
    virtual void setTipsChanged(bool changed) { markList(TipsList, changed); }
    virtual bool isTypesChanged() const { return m_changedLists & TypesList; }
    virtual void setTypesChanged(bool changed) { markList(TypesList, changed); }
    virtual bool isFilterChanged() const { return m_changedLists & FilterList; }
    virtual void setFilterChanged(bool changed) { markList(FilterList, changed); }
    virtual bool isWindowsChanged() const { return m_changedLists & WindowsList; }
    virtual void setWindowsChanged(bool changed) { markList(WindowsList, changed); }
    virtual bool isTemplatesChanged() const { return m_changedLists & TemplatesList; }
    virtual void setTemplatesChanged(bool changed) { markList(TemplatesList, changed); }
    // Loaded settings changed the skin in force: the settings dialog re-skins
    // every node once, and clears the flag.
    virtual bool isSkinReapplyPending() const { return m_skinReapplyPending; }
    virtual void setSkinReapplyPending(bool pending) { m_skinReapplyPending = pending; }
    virtual int64_t getVersion() const { return m_version; }
    virtual void setVersion(int64_t version) { m_version = version; }

    // The items, in the order of the settings document.
    SettingItem<bool> news;
    SettingItem<bool> favorite;
    SettingItem<bool> quote;
    SettingItem<bool> business;
    SettingItem<bool> cross;
    SettingItem<std::string> fsStock;
    SettingItem<int> fsStockTime;
    SettingItem<int> lang;
    SettingItem<int> layutType;
    SettingItem<bool> mCross;
    SettingItem<bool> codeOrName;
    SettingItem<int> backGroundTag;
    SettingItem<int> panelMasterW;
    SettingItem<int> newsPanelWidth;
    SettingItem<int> calendarPanelWidth;
    SettingItem<int> miniWindowWidth;
    SettingItem<int> miniWindowHeight;
    SettingItem<bool> miniWindowOpen;
    SettingItem<bool> showCalendar;
    SettingItem<bool> showOrderRecord;
    SettingItem<int> orderPanelHeight;
    SettingItem<bool> antiAliased;
    SettingItem<bool> sameDrawTool;
    SettingItem<int> vrightnessValue;
    SettingItem<int> contrastValue;
    SettingItem<bool> showBuySellPrice;
    SettingItem<bool> calenderType;
    SettingItem<int> transactionDataTag;
    SettingItem<bool> hideTransactionData;
    SettingItem<bool> showTickPanel;
    SettingItem<bool> showSelectBorder;
    SettingItem<bool> showFloatingWindow;
    SettingItem<int> tZone;
    SettingItem<int> skin;
    SettingItem<int> quoteInterval;
    SettingItem<bool> winBg;
    SettingItem<bool> flashP;
    SettingItem<bool> grid;
    SettingItem<bool> inverColor;
    SettingItem<bool> showFrontEnd;
    SettingItem<bool> showTradeLight;
    SettingItem<bool> showTradePoint;
    SettingItem<bool> showWarningRemind;
    SettingItem<bool> sound;
    SettingItem<bool> businessShowData;
    SettingItem<bool> loginOpenGesture;
    SettingItem<int> loginOpenGestureCount;
    SettingItem<std::string> loginGesturePwd;

private:
    // The lists that travel in a change set when they changed.
    enum ChangedList : unsigned {
        FilterList = 1,
        TipsList = 2,
        TypesList = 4,
        WindowsList = 8,
        TemplatesList = 16,
    };

    SettingData();
    void markList(ChangedList list, bool changed);
    void clampLoadedItems();
    void readCalendarLists(const rapidjson::Value& document);
    void notifyLoaded();
    // The document's lists that the flags name, added to the object; an
    // empty layout list as an empty array only when emptyLayouts is set.
    void addLists(rapidjson::Document& document, unsigned lists, bool emptyLayouts) const;
    // The whole settings document, with or without "version".
    void writeDocument(rapidjson::Document& document, bool withVersion) const;

    std::vector<ChartLayoutTemplate> m_chartWindows;
    std::vector<ChartLayoutTemplate> m_windowTemplates;
    CalendarFilter m_calendarFilter;
    std::vector<int> m_calendarTypes{1};
    std::vector<int> m_calendarSeenDays;
    int64_t m_version = 0;
    bool m_saved = false;
    bool m_layoutFrozen = false;
    bool m_skinReapplyPending = false;
    unsigned m_changedLists = 0;

    // The last change set sent, what it carried, and whether it awaits its
    // answer.
    std::string m_lastChangeText;
    std::map<std::string, std::string> m_sentItems;
    unsigned m_sentLists = 0;

    SettingsScene* m_scene = nullptr;
    SettingsRequests* m_requests = nullptr;
    RiseColorTarget* m_riseColors = nullptr;
    StoreNotices* m_notices = nullptr;
};
