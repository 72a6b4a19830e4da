#pragma once

#include "Classes/NetModule/NetClient.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

// The client of the news-flash history: it asks the news service for the
// page of items up to a time bound and hands a good reply to the news page,
// whose oldest item moves the bound back for the next page. A failed reply
// is asked again 5 s later, at most four times in a row. One instance for
// the process, made on first use; main thread only.
class NewsNetManager : public engine::Ref, public NewsHistory {
public:
    using HttpClient = NetClient::HttpClient;
    using HttpResponse = NetClient::HttpResponse;

    // The service's address and the detail pages' site, with their built-in
    // values; the application id is the calendar client's.
    static constexpr const char* kUrlKey = "newsFlashUrl";
    static constexpr const char* kDefaultUrl = "https://flash.quorvan.example";
    static constexpr const char* kSiteKey = "newsSiteUrl";
    static constexpr const char* kDefaultSite = "https://news.quorvan.example";
    static constexpr const char* kPagePath = "/get_flash_list?";
    static constexpr const char* kBoundKey = "max_time=";
    static constexpr const char* kChannelQuery = "&channel=-8200";
    static constexpr const char* kTag = "GetHistoryNews";
    static constexpr const char* kClearTag = "GetHistoryNews_clearAffter";
    static constexpr float kRetrySeconds = 5;
    static constexpr int kMaxRetries = 4;
    // Seconds past the server clock that the first page reaches.
    static constexpr int64_t kFirstPageLead = 1800;

    static NewsNetManager* getInstance();

    // Sends one page request; clear: the page's list is emptied before the
    // reply is shown.
    void getHistoryNews(bool clear);
    void getHistoryNewsCallback(HttpClient* client, HttpResponse* response);

    // The address of the next page's request (bound 0: the server clock
    // plus half an hour). The bound is the service's wall-clock time, that
    // of China, whatever the machine's zone.
    std::string pageUrl() const;
    static std::vector<std::string> requestHeaders();
    // The detail page of an item.
    static std::string detailUrl(const std::string& id);

    int failureCount() const { return m_failures; }
    // No retry waiting, no failures and no bound: as at the start.
    void reset();

    // NewsHistory
    void reloadFirstPage() override;

    // Upper time bound of the next page, seconds since 1970; 0: none yet.
    int32_t pageBound = 0;

private:
    NewsNetManager() = default;

    void retry(float dt);

    int m_failures = 0;
    bool m_retryClear = false;
};
