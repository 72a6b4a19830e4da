/*
 * Keeps one reference-counted texture per key and fills the cache along two paths. The direct path
 * looks up the key, decodes the file, uploads it and stores the result in one call. The
 * asynchronous path passes a request from the main thread through a request queue to a loader
 * thread, which only decodes, and back through a response queue to a scheduled callback that makes
 * the texture on the main thread. Each queue has its own mutex, while the texture map and the list
 * of pending requests are used without a lock and so belong to the main thread. The loader must be
 * joined before the object's members go away.
 */
#include "engine/renderer/TextureCache.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/NinePatchImageParser.h"
#include "engine/core/ScheduleSelector.h"
#include "engine/core/Scheduler.h"
#include "os/SignalStack.h"

#include <cstdio>

namespace engine {

namespace {

// An ETC picture may keep its alpha in a second file: its name plus this.
const char* const kEtc1AlphaFileSuffix = "@alpha";

FileUtils* files() { return FileUtils::getInstance(); }

// Empty when there is no FileUtils instance; callers treat an empty path as a file that cannot be
// found.
std::string fullPathOf(const std::string& path) { return files() ? files()->fullPathForFilename(path) : std::string(); }

bool fileExists(const std::string& path) { return files() && files()->isFileExist(path); }

}  // namespace

// One asynchronous request: made on the main thread, decoded on the loader.
struct TextureCache::AsyncStruct {
    // Holds what both threads need for one picture. The main thread fills in the name, callback
    // and format, the loader writes the images and the success flag, and the main thread reads
    // those after taking the request from the response queue.
    AsyncStruct(const std::string& fullPath, const std::function<void(Texture2D*)>& whenDone,
                Texture2D::PixelFormat format)
        : filename(fullPath), callback(whenDone), pixelFormat(format)
    {
    }

    std::string filename;
    // Touched on the main thread only, so it can be cleared while the loader is decoding the same
    // request.
    std::function<void(Texture2D*)> callback;
    Image image;
    // Filled only when the main picture is ETC and its alpha file exists.
    Image imageAlpha;
    Texture2D::PixelFormat pixelFormat;
    // Tells about the main image alone; a failed alpha image does not fail the request.
    bool loadSuccess = false;
};

TextureCache* TextureCache::getInstance() { return getDirectorServices()->getTextureCache(); }

TextureCache::TextureCache() = default;

TextureCache::~TextureCache()
{
    // Must come first: the loader uses the queues, mutexes and condition variable of this object
    // until it is joined.
    waitForQuit();
    for (auto& entry : m_textures)
        entry.second->release();
}

std::string TextureCache::getDescription() const
{
    char text[64];
    snprintf(text, sizeof text, "<TextureCache | Number of textures = %d>", int(m_textures.size()));
    return text;
}

// The pointer is borrowed: no reference is added, so it lasts only as long as the cache or another
// owner keeps the texture.
Texture2D* TextureCache::findTexture(const std::string& key) const
{
    auto it = m_textures.find(key);
    return it != m_textures.end() ? it->second : nullptr;
}

Texture2D* TextureCache::addImage(const std::string& path, bool resolve)
{
    std::string key = path;
    if (resolve) {
        // With resolve, different spellings that lead to one full path share one entry; without it
        // the path itself is the key.
        key = fullPathOf(path);
        if (key.empty())
            return nullptr;
    }
    if (Texture2D* cached = findTexture(key))
        return cached;

    Image* image = new Image;
    if (!image->initWithImageFile(key)) {
        image->release();
        return nullptr;
    }
    // The reference that comes with new is not released on success: it becomes the cache's own.
    auto* texture = new Texture2D;
    if (!texture->initWithImage(image)) {
        texture->release();
        image->release();
        return nullptr;
    }
    texture->setAliasTexParameters();
    m_textures[key] = texture;

    const std::string alphaPath = path + kEtc1AlphaFileSuffix;
    // The alpha file is optional. When it is missing or fails to decode, the picture stays cached
    // and is returned without an alpha texture.
    if (image->getFileType() == Image::Format::ETC && fileExists(alphaPath)) {
        Image* alphaImage = new Image;
        if (alphaImage->initWithImageFile(alphaPath)) {
            auto* alphaTexture = new Texture2D;
            if (alphaTexture->initWithImage(alphaImage))
                texture->setAlphaTexture(alphaTexture);
            alphaTexture->release();
        }
        alphaImage->release();
    }
    // Reads the image's pixels and size, so it has to run before the image is released.
    parseNinePatchImage(image, texture, path);
    image->release();
    return texture;
}

// The key is used exactly as given, without path lookup. A cached texture wins over the image
// passed in, and the image's reference stays with the caller.
Texture2D* TextureCache::addImageObject(Image* image, const std::string& key)
{
    if (Texture2D* cached = findTexture(key))
        return cached;
    auto* texture = new Texture2D;
    if (!image || !texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setAliasTexParameters();
    m_textures[key] = texture;
    return texture;
}

void TextureCache::parseNinePatchImage(Image* image, Texture2D* texture, const std::string& path)
{
    if (!NinePatchImageParser::isNinePatchImage(path))
        return;
    // The parser is given the whole picture as its rectangle, from the origin to the full width
    // and height.
    const NinePatchImageParser parser(image, Rect(0, 0, float(image->getWidth()), float(image->getHeight())), false);
    texture->addSpriteFrameCapInset(nullptr, parser.parseCapInset());
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback)
{
    const std::string fullPath = fullPathOf(path);
    // An empty full path skips the lookup and falls through to the branch that answers with null.
    if (Texture2D* cached = fullPath.empty() ? nullptr : findTexture(fullPath)) {
        if (callback)
            callback(cached);
        return;
    }
    if (fullPath.empty() || !fileExists(fullPath)) {
        if (callback)
            callback(nullptr);
        return;
    }
    // The thread starts with the first request that needs it, and again after waitForQuit. The
    // quit flag can be reset without the lock because no loader exists at this point.
    if (!m_loadingThread) {
        m_needQuit = false;
        m_loadingThread = new std::thread(&TextureCache::loadImagesThread, this);
    }
    // Only the step from no pending requests to one schedules the completion callback; later
    // requests share it.
    if (m_asyncRefCount == 0) {
        m_scheduler = getDirectorServices()->getScheduler();
        m_scheduler->scheduleForever(scheduleSelector(&TextureCache::addImageAsyncCallBack), this, 0, false);
    }
    ++m_asyncRefCount;

    // The default pixel format is read now, so changing the default while the picture loads does
    // not affect this request.
    auto* request = new AsyncStruct(fullPath, callback, Texture2D::getDefaultAlphaPixelFormat());
    m_asyncStructQueue.push_back(request);
    {
        // The lock ends before the notify, so the woken loader does not run straight into a mutex
        // that is still held.
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requestQueue.push_back(request);
    }
    m_sleepCondition.notify_one();
}

void TextureCache::loadImagesThread()
{
    os::useSignalStack();
    for (;;) {
        AsyncStruct* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_requestMutex);
            // The condition is tested before sleeping and after each wake-up, so neither a request
            // queued earlier nor a spurious wake-up causes trouble.
            m_sleepCondition.wait(lock, [this] { return m_needQuit || !m_requestQueue.empty(); });
            // Quitting goes before remaining work: requests still queued are left for waitForQuit
            // to delete.
            if (m_needQuit)
                return;
            request = m_requestQueue.front();
            m_requestQueue.pop_front();
        }
        // Decoding runs with no lock held, so the main thread can go on queueing requests and
        // collecting results.
        request->loadSuccess = request->image.initWithImageFileThreadSafe(request->filename);
        const std::string alphaPath = request->filename + kEtc1AlphaFileSuffix;
        if (request->loadSuccess && request->image.getFileType() == Image::Format::ETC && fileExists(alphaPath))
            request->imageAlpha.initWithImageFileThreadSafe(alphaPath);
        std::lock_guard<std::mutex> lock(m_responseMutex);
        m_responseQueue.push_back(request);
    }
}

// Drains everything finished so far in one call, so several textures may be uploaded in the same
// frame.
void TextureCache::addImageAsyncCallBack(float)
{
    for (;;) {
        AsyncStruct* request = nullptr;
        {
            // Held only to take one request; the upload and the callback run unlocked, and the
            // loader can deliver more meanwhile.
            std::lock_guard<std::mutex> lock(m_responseMutex);
            if (m_responseQueue.empty())
                break;
            request = m_responseQueue.front();
            m_responseQueue.pop_front();
        }
        // The loader works in order: this is also the oldest pending request.
        m_asyncStructQueue.pop_front();

        // The file may have entered the cache since the request was made. If it was asked for
        // twice before the first finished, both are decoded, but the second gets the first one's
        // texture.
        Texture2D* texture = findTexture(request->filename);
        if (!texture && request->loadSuccess) {
            texture = new Texture2D;
            if (texture->initWithImageAndFormat(&request->image, request->pixelFormat)) {
                parseNinePatchImage(&request->image, texture, request->filename);
                m_textures[request->filename] = texture;
                // The extra reference is dropped later by the autorelease pool, so the texture
                // outlives the callback even if that removes it from the cache.
                texture->retain();
                texture->autorelease();
                if (request->imageAlpha.getFileType() == Image::Format::ETC) {
                    auto* alphaTexture = new Texture2D;
                    if (alphaTexture->initWithImageAndFormat(&request->imageAlpha, request->pixelFormat))
                        texture->setAlphaTexture(alphaTexture);
                    alphaTexture->release();
                }
            } else {
                texture->release();
                texture = nullptr;
            }
        }
        // Runs for failures too, with null. The request has already left the pending list, so an
        // unbind call made inside the callback cannot clear the function being run.
        if (request->callback)
            request->callback(texture);
        delete request;
        // Counted down after the callback: if the last request's callback asks for another
        // picture, the count goes 1, 2, 1 and the selector stays scheduled instead of being
        // scheduled twice.
        --m_asyncRefCount;
    }
    if (m_asyncRefCount == 0 && m_scheduler) {
        m_scheduler->unscheduleSelector(scheduleSelector(&TextureCache::addImageAsyncCallBack), this);
        m_scheduler = nullptr;
    }
}

void TextureCache::unbindImageAsync(const std::string& filename)
{
    if (m_asyncStructQueue.empty())
        return;
    const std::string fullPath = fullPathOf(filename);
    // Goes through the whole list, since one file can have several pending requests.
    for (AsyncStruct* request : m_asyncStructQueue) {
        if (request->filename == fullPath)
            request->callback = nullptr;
    }
}

void TextureCache::unbindAllImageAsync()
{
    for (AsyncStruct* request : m_asyncStructQueue)
        request->callback = nullptr;
}

// The exact key wins; only when it is absent is the key resolved to a full path and looked up
// again.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    if (Texture2D* texture = findTexture(key))
        return texture;
    const std::string fullPath = fullPathOf(key);
    return fullPath.empty() ? nullptr : findTexture(fullPath);
}

Texture2D* TextureCache::textureForFile(const std::string& filename)
{
    TextureCache* cache = getInstance();
    if (!cache || filename.empty())
        return nullptr;
    // Pictures of the resource pack are cached under their names only.
    if (Texture2D* cached = cache->getTextureForKey(filename))
        return cached;
    // Resolving makes the new entry's key the full path, which the lookup above also tries next
    // time.
    return cache->addImage(filename, true);
}

// Searches the map by value, so the cost grows with the number of cached textures.
std::string TextureCache::getTextureFilePath(Texture2D* texture) const
{
    for (const auto& entry : m_textures) {
        if (entry.second == texture)
            return entry.first;
    }
    return std::string();
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = m_textures.find(key);
    if (it == m_textures.end())
        it = m_textures.find(fullPathOf(key));
    if (it == m_textures.end())
        return;
    // The release comes before the erase, which invalidates the iterator. The texture itself lives
    // on while others hold references.
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeAllTextures()
{
    for (auto& entry : m_textures)
        entry.second->release();
    m_textures.clear();
}

std::string TextureCache::getCachedTextureInfo() const
{
    std::string info;
    unsigned long totalBytes = 0;
    for (const auto& entry : m_textures) {
        const Texture2D* texture = entry.second;
        const long bitsPerPixel = texture->getBitsPerPixelForFormat();
        // For example, 1024 x 512 at 16 bits is 1048576 bytes, printed as 1024 KB. Multiplying
        // before dividing by 8 keeps formats of less than a byte per pixel correct.
        const unsigned long bytes = (unsigned long)(texture->getPixelsWide()) * (unsigned long)(texture->getPixelsHigh()) *
                                    (unsigned long)(bitsPerPixel) / 8;
        // Sums bytes rather than the rounded KB, so small textures shown as 0 KB still count in
        // the total.
        totalBytes += bytes;
        char line[4096];
        snprintf(line, sizeof line, "\"%s\" rc=%lu id=%lu %lu x %lu @ %ld bpp => %lu KB\n", entry.first.c_str(),
                 (unsigned long)(texture->getReferenceCount()), (unsigned long)(texture->getName()),
                 (unsigned long)(texture->getPixelsWide()), (unsigned long)(texture->getPixelsHigh()), bitsPerPixel,
                 bytes / 1024);
        info += line;
    }
    char total[160];
    snprintf(total, sizeof total, "TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
             long(m_textures.size()), totalBytes / 1024, double(totalBytes) / (1024.0 * 1024.0));
    return info + total;
}

void TextureCache::waitForQuit()
{
    {
        // Setting the flag under the mutex keeps it from falling between the loader's test and its
        // sleep, where the notify would be missed and the join would hang.
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_needQuit = true;
    }
    m_sleepCondition.notify_one();
    if (m_loadingThread) {
        m_loadingThread->join();
        delete m_loadingThread;
        m_loadingThread = nullptr;
    }
    // What the loader has not finished is never completed.
    if (m_scheduler) {
        m_scheduler->unscheduleSelector(scheduleSelector(&TextureCache::addImageAsyncCallBack), this);
        m_scheduler = nullptr;
    }
    // This list holds every pending request, whichever stage it reached. The other two queues
    // point to the same objects and are only cleared; no locks are needed once the thread is
    // joined.
    for (AsyncStruct* request : m_asyncStructQueue)
        delete request;
    m_asyncStructQueue.clear();
    m_requestQueue.clear();
    m_responseQueue.clear();
    m_asyncRefCount = 0;
}

}  // namespace engine
