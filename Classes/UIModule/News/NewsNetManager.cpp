/*
 * Fetches the news history page by page and gives each good reply to every live news page. The
 * shared pageBound drives the paging: pageUrl puts it in the request, and the callback moves it to
 * just before the oldest item received. A failed reply leaves the bound alone and schedules the
 * same request again, with the clear flag carried along in the request's tag.
 */
#include "Classes/UIModule/News/NewsNetManager.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/News/NewsPanel.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/director/Director.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <rapidjson/document.h>

#include <ctime>

NewsNetManager* NewsNetManager::getInstance()
{
    static NewsNetManager* instance = new NewsNetManager();
    return instance;
}

std::vector<std::string> NewsNetManager::requestHeaders() { return CalendarNet::requestHeaders(); }

std::string NewsNetManager::detailUrl(const std::string& id)
{
    return ConfigDataBase::getString(kSiteKey, kDefaultSite) + "/flash/detail.html?id=" + id;
}

std::string NewsNetManager::pageUrl() const
{
    const int64_t bound = pageBound != 0 ? int64_t(pageBound) : int64_t(getServerTime()) + kFirstPageLead;
    // Shifting the time first and then reading it as UTC yields China's wall clock without using
    // the machine's zone: a bound at 20:00 UTC is sent as 04:00 of the next day.
    const time_t wallClock = time_t(bound + kChinaTimeOffset);
    tm fields{};
    gmtime_r(&wallClock, &fields);
    char text[32];
    strftime(text, sizeof(text), "%Y-%m-%d-%H:%M:%S", &fields);
    return ConfigDataBase::getString(kUrlKey, kDefaultUrl) + kPagePath + kBoundKey + text + kChannelQuery;
}

void NewsNetManager::getHistoryNews(bool clear)
{
    // The tag is the only thing that tells the callback whether the lists are to be emptied.
    NetClient::sendGetWithHeaders(
        pageUrl(), clear ? kClearTag : kTag,
        [this](HttpClient* client, HttpResponse* response) { getHistoryNewsCallback(client, response); },
        requestHeaders());
}

void NewsNetManager::reloadFirstPage()
{
    // The bound has to be zero before the request is made, since pageUrl reads it at that moment.
    pageBound = 0;
    getHistoryNews(true);
}

void NewsNetManager::getHistoryNewsCallback(HttpClient* /*client*/, HttpResponse* response)
{
    const bool clear = response != nullptr && response->getHttpRequest() != nullptr &&
                       response->getHttpRequest()->getTag() == kClearTag;
    rapidjson::Document json;
    if (!NetClient::RequestToJson(response, json) || !json.IsObject() || getJsonNumber(json, "status", 0) != 200) {
        // Failures counted 0 to 3 each start a retry; the fifth in a row starts none. Only a good
        // reply or reset brings the count back to 0.
        if (m_failures < kMaxRetries) {
            APPLOG(applog::LOG_LEVEL_INFO, "GetHistoryNewsCallback error! will try after %d second!!!!",
                   int(kRetrySeconds));
            m_retryClear = clear;
            // The repeat count of 0 makes the retry run once, after the delay.
            engine::Director::getInstance()->getScheduler()->schedule(
                engine::scheduleSelector(&NewsNetManager::retry), this, 0, 0, kRetrySeconds, false);
        }
        ++m_failures;
        return;
    }
    m_failures = 0;
    // Every news page shows the same pages, whichever asked: the bound of
    // the next one is shared.
    int32_t oldest = 0;
    // A copy of the list, so a page added meanwhile does not upset the loop.
    const std::vector<NewsPanel*> pages = NewsPanel::pages();
    for (NewsPanel* page : pages) {
        if (clear)
            page->clearNews();
        oldest = page->addHistoryNews(json);
    }
    // An oldest time of 1000 makes the next bound 999, so that item is not asked for again. With 0
    // the bound stays where it was.
    if (oldest > 0)
        pageBound = oldest - 1;
}

void NewsNetManager::retry(float /*dt*/) { getHistoryNews(m_retryClear); }

void NewsNetManager::reset()
{
    // A retry left waiting would send a request after the reset.
    engine::Director::getInstance()->getScheduler()->unscheduleSelector(
        engine::scheduleSelector(&NewsNetManager::retry), this);
    pageBound = 0;
    m_failures = 0;
    m_retryClear = false;
}
