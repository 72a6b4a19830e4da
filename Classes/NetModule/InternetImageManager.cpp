/*
 * Works through a queue of picture addresses from the front, storing each picture on disk and
 * telling the listeners. loadImage queues, getImageData sends the front address, and
 * onImageResponse checks the answer and ends in succeed or fail, which both lead back to
 * getImageData. The front address stays queued until it is stored or given up, and m_current
 * equals it only while its request is out.
 */
#include "Classes/NetModule/InternetImageManager.h"

#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Scheduler.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "netcore/MD5.h"

#include <cctype>
#include <vector>

std::map<const void*, InternetImageManager::Listener> InternetImageManager::s_listeners;
std::map<const void*, InternetImageManager::FailureListener> InternetImageManager::s_failureListeners;

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The extension of the address's last segment when it is a plain one (letters
// and digits only), else "".
std::string addressExtension(const std::string& address)
{
    const std::string segment = BinaryReader::GetFileName(address);
    const size_t dot = segment.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = segment.substr(dot + 1);
    if (extension.empty() || extension.size() > 8)
        return std::string();
    // A segment such as "a.png?w=20" leaves "png?w=20" here, and its '?' makes the result empty.
    for (char c : extension) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return std::string();
    }
    return extension;
}

// The cache file of a trimmed web address: the digest of the whole address
// and its extension, coded or as it stands.
std::string cacheFileName(const std::string& address, bool coded)
{
    std::string name = MD5::BuildMd5(address);
    std::string extension = addressExtension(address);
    if (extension.empty())
        return name;
    if (coded) {
        const std::string lower = ToLowerString(extension);
        for (const auto& [format, code] : Quorvan::ImageFormatCodes) {
            if (lower == format)
                return name + "." + code;
        }
    }
    return name + "." + extension;
}

std::string cachePath(const std::string& address, bool lite, bool coded)
{
    // Trimmed before the digest, so blanks around an address do not lead to a second file for it.
    const std::string trimmed = TrimSpaces(address);
    if (!IsWebAddress(trimmed))
        return std::string();
    return engine::FileUtils::getInstance()->getWritablePath() +
           (lite ? InternetImageManager::kLiteCacheFolder : InternetImageManager::kCacheFolder) +
           cacheFileName(trimmed, coded);
}

}  // namespace

InternetImageManager* InternetImageManager::getInstance()
{
    static InternetImageManager* instance = [] {
        auto* manager = new InternetImageManager();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(files->getWritablePath() + kCacheFolder);
        files->createDirectory(files->getWritablePath() + kLiteCacheFolder);
        return manager;
    }();
    return instance;
}

// A second call under the same key replaces the listener. An empty function is never stored, so
// succeed can call the entries unchecked.
void InternetImageManager::setListener(const void* key, Listener listener)
{
    if (listener)
        s_listeners[key] = std::move(listener);
    else
        s_listeners.erase(key);
}

void InternetImageManager::setFailureListener(const void* key, FailureListener listener)
{
    if (listener)
        s_failureListeners[key] = std::move(listener);
    else
        s_failureListeners.erase(key);
}

std::string InternetImageManager::getCachePath(const std::string& address, bool lite)
{
    return cachePath(address, lite, false);
}

std::string getImageCachePath(const std::string& address, bool lite)
{
    return cachePath(address, lite, true);
}

void InternetImageManager::loadImage(const std::string& address)
{
    const std::string trimmed = TrimSpaces(address);
    // The front address stays in the queue during its transfer and its retry wait, so asking for
    // it again then adds nothing. An address with "/lite" and the same one without it are two
    // entries.
    for (const std::string& queued : m_queue) {
        if (queued == trimmed)
            return;
    }
    m_queue.push_back(trimmed);
    // Starts nothing while the front request is out. During a retry wait m_current is empty, so
    // this sends the front address at once instead of waiting for retryLater.
    getImageData();
}

void InternetImageManager::getImageData()
{
    if (m_queue.empty() || m_queue.front() == m_current)
        return;
    m_current = m_queue.front();
    const bool gif = endsWith(ToUpperString(m_current), ".GIF");
    NetClient::sendGet(m_current, gif ? kGifTag : kTag,
                       [this](engine::network::HttpClient* client, engine::network::HttpResponse* response) {
                           onImageResponse(client, response);
                       });
    APPLOG(applog::LOG_LEVEL_DEBUG, "picture download: %s", m_current.c_str());
}

void InternetImageManager::clear()
{
    // A retry already scheduled is not cancelled: retryLater then finds an empty queue and does
    // nothing, or goes on with a newer front address.
    m_queue.clear();
    m_current.clear();
    m_attempt = 1;
}

void InternetImageManager::onImageResponse(engine::network::HttpClient*, engine::network::HttpResponse* response)
{
    // An answer for an address no longer at the front (the queue was
    // cleared meanwhile) belongs to nobody.
    if (response != nullptr && response->getHttpRequest() != nullptr && !m_queue.empty() &&
        response->getHttpRequest()->getUrl() != m_queue.front())
        return;
    // Emptied before a failure is handled too, because getImageData refuses an address that equals
    // m_current and the retry would never start.
    m_current.clear();
    if (m_queue.empty())
        return;
    const std::string tag = response && response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    const std::vector<char>* body = response ? response->getResponseData() : nullptr;
    // The null test comes first, as body is null then too. An empty body is a failed attempt even
    // when the transfer succeeded.
    if (!response || (tag != kTag && tag != kGifTag) || !response->isSucceed() || body->empty()) {
        fail();
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(body->data());
    // A copy, because succeed pops the queue before it hands the address to the listeners.
    std::string address = m_queue.front();
    if (tag == kGifTag) {
        if (!BinaryReader::SaveFile(getImageCachePath(address, false), bytes, body->size())) {
            fail();
            return;
        }
        succeed(address, nullptr);
        return;
    }
    bool lite = false;
    // The shortened address names the file and reaches the listeners: "x.png/lite" becomes
    // "x.png", which also brings its extension back.
    if (endsWith(address, kLiteSuffix)) {
        address.resize(address.size() - std::char_traits<char>::length(kLiteSuffix));
        lite = true;
    }
    auto* image = new engine::Image();
    // Decoding comes before saving, so that bytes which are no picture never enter the cache.
    if (!image->initWithImageData(bytes, static_cast<ptrdiff_t>(body->size())) ||
        !BinaryReader::IsImageLoaded(image) ||
        !BinaryReader::SaveFile(getImageCachePath(address, lite), bytes, body->size())) {
        image->release();
        fail();
        return;
    }
    succeed(address, image);
    // Gives up the reference from new; a listener that keeps the picture needs one of its own.
    image->release();
}

void InternetImageManager::succeed(const std::string& address, engine::Image* image)
{
    m_attempt = 1;
    // Popped before the listeners run, so one of them may queue the same address again. If that
    // already starts a transfer, the getImageData below does nothing.
    m_queue.pop_front();
    // A listener may add or remove listeners while it runs.
    const std::map<const void*, Listener> listeners = s_listeners;
    for (const auto& entry : listeners)
        entry.second(address, image);
    getImageData();
}

void InternetImageManager::fail()
{
    // m_attempt is the number of the try that just failed: failures 1 and 2 schedule another try,
    // failure 3 drops the address.
    if (m_attempt >= kMaxAttempts) {
        APPLOG(applog::LOG_LEVEL_WARN, "picture download dropped after %d attempts: %s", m_attempt,
               m_queue.front().c_str());
        m_attempt = 1;
        std::string address = m_queue.front();
        m_queue.pop_front();
        if (endsWith(address, kLiteSuffix))
            address.resize(address.size() - std::char_traits<char>::length(kLiteSuffix));
        // Those who wait for it learn that nothing comes; a listener may add
        // or remove listeners while it runs.
        const std::map<const void*, FailureListener> listeners = s_failureListeners;
        for (const auto& entry : listeners)
            entry.second(address);
        getImageData();
        return;
    }
    ++m_attempt;
    engine::getDirectorServices()->getScheduler()->schedule(engine::scheduleSelector(&InternetImageManager::retryLater), this,
                                                    0, 0, kRetryDelay, false);
}

void InternetImageManager::retryLater(float)
{
    // If loadImage sent the front address during the wait, m_current equals it and no second
    // request goes out.
    getImageData();
}
