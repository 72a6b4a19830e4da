#pragma once

#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/ChartWindow/HistoryFileInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BarStore;
class HistoryFileClient;
class KLineNode;

// The history files of one pane: asks the quote gateway which files cover a
// time (one request outstanding at a time), takes each named file from the
// cache under "hCache/<code>/" of the writable folder or downloads it through
// the HTTP pool, inflates it and adds its bars to the pane's store. The code
// and data period are the store's. Main thread only.
class HistoryFileLoader {
public:
    // Directions of a query: the files ending at or before the time, newest
    // first; the files after it.
    static constexpr uint8_t kBackward = 0xFF;
    static constexpr uint8_t kForward = 1;
    static constexpr const char* kCacheFolder = "hCache/";

    HistoryFileLoader(BarStore& store, HistoryFileClient& client, uint16_t paneId);
    ~HistoryFileLoader();
    HistoryFileLoader(const HistoryFileLoader&) = delete;
    HistoryFileLoader& operator=(const HistoryFileLoader&) = delete;

    uint16_t paneId() const { return m_paneId; }

    // Asks for the files around the time, unless the code is empty, a query
    // is outstanding, the history is complete or the time was asked already
    // (logged). Always false.
    bool requestHistoryFileOfTime(uint32_t time, uint8_t direction);
    // Whether a query for the time would go now: none of the checks above
    // stops it. A caller that asks on every frame asks only then.
    bool wouldRequest(uint32_t time) const;
    // After a reconnect: the K-line list is taken again and the newest files
    // are asked for at once, without the checks.
    void requestLatestHistoryFile();
    // The server's reply to this pane's query.
    void onGetHistoryFileName(const std::vector<std::string>& names, bool allGot, uint64_t time, uint8_t direction);

    // Starts one download of the file; after kMaxAttempts it gives up.
    void downloadHistoryFile(HistoryFileInfo& info);
    // The reply of a download; nothing for a null response.
    void downloadStockHistoryDataCallback(NetClient::HttpClient* client, NetClient::HttpResponse* response);
    // Inflates the file and adds its bars to the store; false (nothing
    // added, nothing marked) for no data, an empty code or a cut, damaged
    // or oversized file.
    bool parseHistoryData(const uint8_t* data, size_t size, HistoryFileInfo& info);
    // The check of the file's bar times against its name (logged when they
    // differ); the file takes the times read and is marked loaded.
    void downloadHistoryFileSuccess(HistoryFileInfo& info, uint32_t firstTime, uint32_t lastTime);
    // Once after each arming: the first pair of neighbouring visible nodes
    // between whose history files a file is missing asks for the files after
    // the left one.
    void checkHistoryGaps(const std::vector<KLineNode*>& visibleNodes);
    void setGapCheckArmed(bool armed) { m_gapCheckArmed = armed; }

    // With the store's clearing: no files, no asked times, requests allowed;
    // replies of downloads started before are dropped.
    void clear();

    // Sorted by sequence number.
    const std::vector<HistoryFileInfo>& files() const { return m_files; }
    // The last file of the name, or null.
    HistoryFileInfo* findFile(const std::string& name);
    const std::vector<uint32_t>& askedTimes() const { return m_askedTimes; }
    bool isRequestAllowed() const { return m_requestAllowed; }
    // The direction of the last reply with files; 0 once the view has
    // placed its bars.
    uint8_t historyMode() const { return m_historyMode; }
    void setHistoryMode(uint8_t mode) { m_historyMode = mode; }
    // The cache file of a file of this code; "" when the code may not name a
    // folder.
    std::string cachePath(const HistoryFileInfo& info) const;

private:
    // Whether a query may go at all: a code, none outstanding, history not
    // complete.
    bool mayRequest() const;
    bool wasAsked(uint32_t time) const;
    // Takes one named file: from the cache when it is there and good, else
    // from the web.
    void loadFile(HistoryFileInfo& info);
    // A query's files are all handled or have failed for good: the next
    // query may go.
    void allowRequests() { m_requestAllowed = true; }

    BarStore& m_store;
    HistoryFileClient& m_client;
    const uint16_t m_paneId;
    std::vector<HistoryFileInfo> m_files;
    std::vector<uint32_t> m_askedTimes;
    bool m_requestAllowed = true;
    bool m_gapCheckArmed = false;
    uint8_t m_historyMode = 0;
    // Download replies reach the loader only while it lives, and only
    // those of its current store.
    std::shared_ptr<HistoryFileLoader*> m_self;
    uint32_t m_generation = 0;
};
