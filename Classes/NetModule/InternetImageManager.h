#pragma once

#include "engine/core/Ref.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

namespace engine {
class Image;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

// The pictures given by web addresses (news pictures, picture buttons,
// pictures in rich text): downloaded one at a time through the HTTP client
// pool and kept in a disk cache under the writable folder. Widgets look for a
// cached file first (getImageCachePath); when there is none they queue the
// address here and wait for the notification that it arrived. A failed
// transfer is tried again 6 s later, three attempts in all; then the address
// is dropped, its failure listeners told, and the next one goes.
// Process-wide, main thread only.
//
// Cache files are named after a digest of the whole address (without the
// "/lite" suffix that asks for a small picture), so that two pictures of the
// same name never share a file and no address can name a file outside the
// cache folders; the extension of the address's last segment stays (coded
// for "png", "jpg" and "webp" as the packed pictures are).
class InternetImageManager : public engine::Ref {
public:
    // Called for every picture that arrived: the address (without "/lite")
    // and the decoded picture, null for a GIF (which is stored undecoded).
    using Listener = std::function<void(const std::string& address, engine::Image* image)>;
    // Called for an address given up after its last attempt (without "/lite").
    using FailureListener = std::function<void(const std::string& address)>;

    static constexpr const char* kCacheFolder = "hCache/InternetImageCache/";
    static constexpr const char* kLiteCacheFolder = "hCache/InternetImageCache/Lite/";
    static constexpr const char* kTag = "InternetImageManager";
    static constexpr const char* kGifTag = "InternetImageManagerByGif";
    static constexpr const char* kLiteSuffix = "/lite";
    static constexpr int kMaxAttempts = 3;
    static constexpr float kRetryDelay = 6.0f;

    // Made on first use, never destroyed; the first call makes both cache
    // folders.
    static InternetImageManager* getInstance();

    // Queues the address (blanks trimmed) unless it waits already, and starts
    // the front transfer when none is under way.
    void loadImage(const std::string& address);
    // Starts the transfer of the front address; nothing when the queue is
    // empty or that transfer is under way.
    void getImageData();
    // Forgets the addresses waiting and the transfer under way, for an HTTP
    // pool that ended (its answers never come); nobody is told.
    void clear();

    // The cache path of the address with the extension as it stands; empty
    // when the address (blanks trimmed) starts with neither "http://" nor
    // "https://".
    static std::string getCachePath(const std::string& address, bool lite);

    // The listeners: each part that shows downloaded pictures registers one
    // under a key of its own (null removes it).
    static void setListener(const void* key, Listener listener);
    static void setFailureListener(const void* key, FailureListener listener);

    const std::deque<std::string>& getQueue() const { return m_queue; }
    const std::string& getCurrent() const { return m_current; }
    int getAttempt() const { return m_attempt; }

private:
    InternetImageManager() = default;

    void onImageResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The bytes were stored (image null for a GIF): the front address is done.
    void succeed(const std::string& address, engine::Image* image);
    void fail();
    void retryLater(float);

    std::deque<std::string> m_queue;
    std::string m_current;
    int m_attempt = 1;
    static std::map<const void*, Listener> s_listeners;
    static std::map<const void*, FailureListener> s_failureListeners;
};

// The path under which the cache stores the download of the address: the
// cache file name with its extension coded ("png" to "0", "jpg" to "1",
// "webp" to "2"; any other extension kept). Empty for an address that is not
// a web address.
std::string getImageCachePath(const std::string& address, bool lite);
