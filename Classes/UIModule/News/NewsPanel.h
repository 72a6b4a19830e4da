#pragma once

#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/WorldNeighbours.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
class Ref;
class Sprite;
}  // namespace engine
class LangLabelTTF;
class NewsScrollView;
class PanelButton;
class ScrollViewItem;

// The news flash of the left column (and of the mini window's news tab): a
// header with the day and two scroll buttons over the list of items. It
// takes the live items of the quote gateway and the history pages, keeps
// one row per item (news by id, releases by their data id), adds, rewrites
// and removes rows, tells the charts, the symbol store and the calendar of
// releases, and asks for older pages from its load-more row. Main thread
// only.
class NewsPanel : public LeftPanelBase, public NewsFlash {
public:
    static constexpr float kHeaderHeight = 30;
    static constexpr int kUpButtonTag = 1;
    static constexpr int kDownButtonTag = 2;
    static constexpr float kMinWidth = 380;
    // Seconds a release's notice stays.
    static constexpr float kNoticeSeconds = 10;
    static constexpr const char* kWidthSetting = "newsPanelWidth";
    static constexpr const char* kLoadingName = "loadingAni";

    // Autoreleased; null when it cannot be made. The colour is not used.
    static NewsPanel* create(const engine::Color3B& colour, int width, int height, bool resizable);
    // The scenes make their news pages with this panel, and the chart
    // tooltip its release rows with its list.
    static void install();

    virtual bool initWithSize(const engine::Color3B& colour, int width, int height, bool resizable);
    // The day of the instant in the display zone ("1月10日").
    virtual void updateDateHeader(int64_t time);
    virtual bool addDataNews(const std::string& id, const std::string& key, const std::vector<std::string>& fields,
                             bool isHistory, const std::string& link);
    virtual bool addNews(const std::string& id, const std::string& time, const std::string& text, bool important,
                         bool isHistory, const std::string& link, const std::string& pic,
                         const rapidjson::Value& remark, bool hasBold);
    virtual bool addImgNews(const std::string& id, const std::string& time, const std::string& imageUrl,
                            bool important, bool isHistory, const std::string& link);
    virtual void clearNews();
    virtual void loadMore(engine::Ref* sender);

    NewsScrollView* getNewsList() const { return m_list; }
    engine::Label* getDateLabel() const { return m_dateLabel; }
    engine::Label* getSecondLabel() const { return m_secondLabel; }
    LangLabelTTF* getMonthLabel() const { return m_monthLabel; }
    engine::Sprite* getHeader() const { return m_header; }

    // One live item (JSON text): added, rewritten or removed, in every news
    // page (the main window's and the mini window's).
    void recvNews(const std::string& json) override;
    // The news pages alive, in the order they were made.
    static const std::vector<NewsPanel*>& pages();
    // A history page: its items go below the rows shown. The oldest item's
    // time, 0 when the page has none.
    int32_t addHistoryNews(const rapidjson::Value& reply);
    void updateNews(const std::string& id, const std::string& text, bool important, const rapidjson::Value& remark,
                    const std::string& pic);
    void updateDataNews(const std::string& id, const std::vector<std::string>& fields);
    void removeNews(const std::string& id);
    ScrollViewItem* getNews(const std::string& id) const;

    // The parts of a release's title as its item gives them: the item is one
    // text for every client, whatever language each one reads.
    struct PushedTitle {
        std::string area;
        std::string period;
        std::string name;
        std::string unit;
    };
    // The title of a release in the language in force where anything gives
    // it: the calendar's, which asked for the release in that language, when
    // it holds the data id; else area (through the language table), period,
    // name and a unit other than "%" in brackets, as the item gave them.
    static std::string releaseTitle(int dataId, const PushedTitle& pushed);
    // The sixteen texts of a release (the calendar and the charts read them).
    static void makeDataFields(const rapidjson::Value& data, int type, int important, const std::string& time,
                               const std::string& id, std::vector<std::string>& fields);
    // The picture and the link around it of an "<img" content; each only
    // when it is a web address.
    static void parseImgContent(const std::string& content, std::string& imageUrl, std::string& link);
    static int32_t parseNewsTime(const std::string& time);

    // The list back at its newest item.
    void scrollToTop() override;
    // Times again in the display time zone.
    void refreshTimes();
    // The bound of the last load-more request; -1 before the first.
    int32_t getLastRequestedBound() const { return m_lastRequestedBound; }

    void setPanelSize(float width, float height) override;
    void onShow() override;
    void onHide() override;
    void onDockResized() override { saveWidth(); }
    void applySkin() override;

    // NewsFlash
    LeftPanelBase* getPanel() override { return this; }
    void refresh() override { refreshTimes(); }

protected:
    NewsPanel() = default;
    ~NewsPanel() override;

private:
    void onMoveButton(PanelButton* sender);
    void layoutHeaderButtons();
    void updateTopRow();
    void saveWidth();
    // The row goes into the map; a live one brings the list back to its top
    // when it was there.
    void enterRow(const std::string& key, ScrollViewItem* row, bool isHistory, bool wasAtTop);
    void showReleaseNotice(const std::vector<std::string>& fields);
    // A live item in this page; tell: a new release goes to the charts and
    // its notice shows.
    void applyPush(const rapidjson::Value& item, bool tell);
    void setButtonsEnabled(bool enabled);
    // The item's title parts, kept for its release row (by the row's key).
    void keepPushedTitle(const std::string& key, const rapidjson::Value& data);
    // Every release row titled again: after a language switch, and when the
    // calendar stored releases or its selection changed.
    void retitleReleases();

    NewsScrollView* m_list = nullptr;
    engine::Label* m_dateLabel = nullptr;
    engine::Label* m_secondLabel = nullptr;
    LangLabelTTF* m_monthLabel = nullptr;
    engine::Sprite* m_header = nullptr;
    PanelButton* m_upButton = nullptr;
    PanelButton* m_downButton = nullptr;
    std::map<std::string, ScrollViewItem*> m_items;
    std::map<std::string, PushedTitle> m_pushedTitles;
    ScrollViewItem* m_topRow = nullptr;
    int32_t m_lastRequestedBound = -1;
    bool m_firstLoad = true;
    bool m_resizable = false;
    engine::EventListenerCustom* m_effectListener = nullptr;
    engine::EventListenerCustom* m_languageListener = nullptr;
    engine::EventListenerCustom* m_storedListener = nullptr;
};
