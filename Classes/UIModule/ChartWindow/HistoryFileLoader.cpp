/*
 * Brings older bars into a pane's store in three steps: a query for file names, a cache read or
 * download for each usable name, and the parsing that adds the bars. Cached and downloaded bytes
 * both pass through parseHistoryData. m_requestAllowed closes when requestHistoryFileOfTime sends
 * a query; it opens again when the file marked newest is parsed, answers 404 or runs out of
 * attempts, or when a reply names no usable file. clear belongs with the emptying of the store, as
 * it also cuts off downloads still under way.
 */
#include "Classes/UIModule/ChartWindow/HistoryFileLoader.h"

#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/UIModule/ChartWindow/BarStore.h"
#include "Classes/UIModule/ChartWindow/HistoryFileClient.h"
#include "Classes/UIModule/ChartWindow/HistoryFileReader.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Data.h"
#include "engine/core/FileUtils.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <algorithm>

namespace {

constexpr long kNotFound = 404;

} // namespace

// m_self holds the loader's address for the download callbacks, which keep only weak pointers to
// it. It goes with the loader, and from then on their lock() gives null.
HistoryFileLoader::HistoryFileLoader(BarStore& store, HistoryFileClient& client, uint16_t paneId)
    : m_store(store), m_client(client), m_paneId(paneId), m_self(std::make_shared<HistoryFileLoader*>(this))
{
}

HistoryFileLoader::~HistoryFileLoader() = default;

bool HistoryFileLoader::requestHistoryFileOfTime(uint32_t time, uint8_t direction)
{
    if (!mayRequest())
        return false;
    const std::string& code = m_store.code();
    if (wasAsked(time)) {
        APPLOG(applog::LOG_LEVEL_DEBUG, "%s history K line[%u] requested", code.c_str(), time);
        return false;
    }
    QuoteRequests::findHistoryFile(code, uint8_t(m_store.dataPeriod()), time, m_paneId, direction);
    // The time stays on the list whatever the reply brings, so the same time is not asked again
    // until clear().
    m_askedTimes.push_back(time);
    m_requestAllowed = false;
    return false;
}

bool HistoryFileLoader::wouldRequest(uint32_t time) const
{
    return mayRequest() && !wasAsked(time);
}

bool HistoryFileLoader::mayRequest() const
{
    return !m_store.code().empty() && m_requestAllowed && !m_store.isHistoryComplete();
}

bool HistoryFileLoader::wasAsked(uint32_t time) const
{
    return std::find(m_askedTimes.begin(), m_askedTimes.end(), time) != m_askedTimes.end();
}

void HistoryFileLoader::requestLatestHistoryFile()
{
    // m_requestAllowed is neither consulted nor closed here, so a query left unanswered by the
    // lost connection cannot hold this one up.
    m_store.setKLineListReceived(false);
    if (!m_store.code().empty())
        QuoteRequests::findHistoryFile(m_store.code(), uint8_t(m_store.dataPeriod()), BarStore::kNewestTime,
                                       m_paneId, kBackward);
}

void HistoryFileLoader::onGetHistoryFileName(const std::vector<std::string>& names, bool allGot, uint64_t time,
                                             uint8_t direction)
{
    const std::string& code = m_store.code();
    // Stays 0 when the reply has no usable file; otherwise the loop below sets it to the query's
    // direction.
    m_historyMode = 0;
    if (allGot) {
        APPLOG(applog::LOG_LEVEL_INFO, "request history file name all got:%s,%d,%llu", code.c_str(),
               m_store.dataPeriod(), static_cast<unsigned long long>(time));
        m_store.setHistoryComplete(true);
    }
    // Told before the names are looked at, so the loading animation stops even for a reply without
    // files.
    m_client.onHistoryNamesReceived(allGot);

    std::vector<HistoryFileInfo> named;
    auto take = [&](const std::string& name) {
        HistoryFileInfo info;
        if (HistoryFileInfo::fromName(name, info))
            named.push_back(info);
        else
            APPLOG(applog::LOG_LEVEL_ERROR, "onGetHistoryFileName:error history file:%s -> %s", code.c_str(),
                   name.c_str());
    };
    // A forward reply is walked from its end: for A, B, C the files are handled as C, B, A, and A
    // becomes the one marked newest.
    if (direction == kForward)
        std::for_each(names.rbegin(), names.rend(), take);
    else
        std::for_each(names.begin(), names.end(), take);
    // Nothing to read would leave the query outstanding for good.
    if (named.empty()) {
        allowRequests();
        return;
    }
    for (size_t i = 0; i < named.size(); ++i) {
        HistoryFileInfo& info = named[i];
        // The mark goes to the last usable name, not the last name of the reply; a rejected name
        // at the end would otherwise leave no file to reopen the queries.
        info.buildUrl(code, m_store.dataPeriod(), i + 1 == named.size());
        m_historyMode = direction;
        // Loaded before it is copied into m_files, so the copy carries the attempts, times and
        // loaded mark set on the way.
        loadFile(info);
        m_files.push_back(info);
    }
    // Files of equal sequence keep their order of arrival, which lets findFile, searching from the
    // end, meet the latest one first.
    std::stable_sort(m_files.begin(), m_files.end(),
                     [](const HistoryFileInfo& a, const HistoryFileInfo& b) { return a.sequence < b.sequence; });
}

void HistoryFileLoader::loadFile(HistoryFileInfo& info)
{
    const std::string path = cachePath(info);
    // A cached file that does not parse falls through to the download, whose good copy is then
    // saved under the same path.
    if (!path.empty() && BinaryReader::IsFileExist(path)) {
        const engine::Data cached = engine::FileUtils::getInstance()->getDataFromFile(path);
        if (parseHistoryData(cached.getBytes(), size_t(cached.getSize()), info))
            return;
    }
    downloadHistoryFile(info);
}

void HistoryFileLoader::downloadHistoryFile(HistoryFileInfo& info)
{
    // Counted before the test: the first seven calls start a download and the eighth gives up. If
    // that file was the newest, giving up must reopen the queries, or the pane could ask for
    // nothing more.
    if (++info.attempts > HistoryFileInfo::kMaxAttempts) {
        APPLOG(applog::LOG_LEVEL_ERROR, "DownloadHistoryFile try time > %d", HistoryFileInfo::kMaxAttempts + 1);
        if (info.newest)
            allowRequests();
        return;
    }
    std::weak_ptr<HistoryFileLoader*> self = m_self;
    // clear() raises the generation, so a reply to a download started in generation 3 is dropped
    // once the loader is at 4, and old bars cannot enter a store filled for another code.
    const uint32_t generation = m_generation;
    // The file's name travels as the request's tag and is looked up on reply. A pointer to the
    // record would not do, since m_files grows and is sorted while downloads run.
    NetClient::sendGet(info.url, info.name,
                       [self, generation](NetClient::HttpClient* client, NetClient::HttpResponse* response) {
                           const std::shared_ptr<HistoryFileLoader*> loader = self.lock();
                           if (loader && (*loader)->m_generation == generation)
                               (*loader)->downloadStockHistoryDataCallback(client, response);
                       });
}

void HistoryFileLoader::downloadStockHistoryDataCallback(NetClient::HttpClient*, NetClient::HttpResponse* response)
{
    if (response == nullptr)
        return;
    const std::string tag = response->getHttpRequest() != nullptr ? response->getHttpRequest()->getTag() : "";
    const std::string& code = m_store.code();
    HistoryFileInfo* info = findFile(tag);
    // A 404 is final: no retry is spent on it, unlike the other failures below.
    if (response->getResponseCode() == kNotFound) {
        APPLOG(applog::LOG_LEVEL_INFO, "Download HistoryData 404!%s,%s", code.c_str(), tag.c_str());
        if (info != nullptr && info->newest)
            allowRequests();
        return;
    }
    if (info == nullptr) {
        APPLOG(applog::LOG_LEVEL_ERROR, "error history file:%s -> %s", code.c_str(), tag.c_str());
        return;
    }
    const std::string path = cachePath(*info);
    const char* data = nullptr;
    size_t length = 0;
    const bool received = NetClient::RequestToData(response, data, length);
    // Saved only after parsing has succeeded, so a damaged download does not reach the cache. The
    // bytes are written still compressed, the form loadFile passes to parseHistoryData.
    if (received && parseHistoryData(reinterpret_cast<const uint8_t*>(data), length, *info)) {
        if (!path.empty())
            BinaryReader::SaveFile(path, reinterpret_cast<const uint8_t*>(data), length);
        return;
    }
    // The retry starts at once and counts towards kMaxAttempts.
    downloadHistoryFile(*info);
    APPLOG(applog::LOG_LEVEL_INFO, "DownloadStockHistoryDataCallback failed! retry:%s->%s", code.c_str(), tag.c_str());
}

bool HistoryFileLoader::parseHistoryData(const uint8_t* data, size_t size, HistoryFileInfo& info)
{
    if (data == nullptr || size == 0 || m_store.code().empty())
        return false;
    std::vector<KLineBar> bars;
    // Read into a local list first, so a damaged file changes neither the record nor the store.
    if (!HistoryFileReader::read(data, size, bars)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "parseHistoryData: damaged history file:%s", info.name.c_str());
        return false;
    }
    if (info.newest)
        allowRequests();
    // A sound file without a whole bar still counts as loaded, with both times 0.
    downloadHistoryFileSuccess(info, bars.empty() ? 0 : bars.front().time, bars.empty() ? 0 : bars.back().time);
    m_store.addBars(bars, info.sequence, 0);
    return true;
}

void HistoryFileLoader::downloadHistoryFileSuccess(HistoryFileInfo& info, uint32_t firstTime, uint32_t lastTime)
{
    // Compared as unsigned because times after 2038 are negative in the record; the cast restores
    // their value. A mismatch is only logged, and the times read from the bars win.
    if (firstTime != uint32_t(info.firstTime) || lastTime != uint32_t(info.lastTime))
        APPLOG(applog::LOG_LEVEL_ERROR, "err history file start/end time:%s", info.name.c_str());
    info.firstTime = int32_t(firstTime);
    info.lastTime = int32_t(lastTime);
    info.loaded = true;
}

void HistoryFileLoader::checkHistoryGaps(const std::vector<KLineNode*>& visibleNodes)
{
    if (!m_gapCheckArmed)
        return;
    // Disarmed even when no gap is found, so the nodes are not searched again until the next
    // arming.
    m_gapCheckArmed = false;
    // What a request brings may change what the pane shows.
    engine::ChangeMark::mark();
    for (size_t i = 1; i < visibleNodes.size(); ++i) {
        const KLineNode* left = visibleNodes[i - 1];
        const KLineNode* right = visibleNodes[i];
        // Numbers 4 and 5 are neighbours, while 4 and 6 lack a file between them. The sum is taken
        // in 64 bits so that adding 1 cannot overflow, and nodes without a number are passed over.
        if (left->requestNumber != KLineNode::kNoRequest && right->requestNumber != KLineNode::kNoRequest &&
            int64_t(left->requestNumber) + 1 < int64_t(right->requestNumber)) {
            requestHistoryFileOfTime(left->time + 1, kForward);
            return;
        }
    }
}

void HistoryFileLoader::clear()
{
    m_files.clear();
    m_askedTimes.clear();
    m_requestAllowed = true;
    // Replies to earlier downloads now fail the comparison in downloadHistoryFile's callback.
    ++m_generation;
}

HistoryFileInfo* HistoryFileLoader::findFile(const std::string& name)
{
    for (auto file = m_files.rbegin(); file != m_files.rend(); ++file) {
        if (file->name == name)
            return &*file;
    }
    return nullptr;
}

std::string HistoryFileLoader::cachePath(const HistoryFileInfo& info) const
{
    // An empty path turns the cache off for such a code: loadFile goes straight to the download
    // and nothing is saved.
    if (!HistoryFileInfo::isSafePathPart(m_store.code()))
        return "";
    return engine::FileUtils::getInstance()->getWritablePath() + kCacheFolder + m_store.code() + "/" + info.cacheName;
}
