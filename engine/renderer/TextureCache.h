#pragma once

#include "engine/core/Ref.h"
#include "engine/renderer/Texture2D.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {

class Image;
class Scheduler;

// One texture per key, normally a picture's file name, so that a picture
// used in many places is decoded and uploaded once. Pictures load on the
// main thread, or on a loader thread that decodes while the main thread goes
// on drawing; the finished picture becomes a texture on the main thread in a
// later frame, where the caller's callback receives it. Pictures named
// ".9.png" get their cap insets; an ETC picture with a file named like it
// plus "@alpha" gets that file as its alpha texture.
class TextureCache : public Ref {
public:
    // The Director's cache.
    static TextureCache* getInstance();

    TextureCache();
    ~TextureCache() override;

    virtual std::string getDescription() const;

    // The texture cached under the path (or, with `resolve`, under its full
    // path), else a new one decoded from the file, set to nearest filtering
    // and cached; null when the file cannot be had.
    Texture2D* addImage(const std::string& path, bool resolve);
    // The texture cached under the key, else a new one made from the image.
    Texture2D* addImageObject(Image* image, const std::string& key);

    // Loads the file in the background; the callback (may be empty) gets
    // the texture, or null, on the main thread. A texture already cached
    // under the full path, or a missing file, is answered before returning.
    virtual void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    // The pending requests for the file, or all of them, lose their
    // callbacks; their textures still end up in the cache.
    virtual void unbindImageAsync(const std::string& filename);
    virtual void unbindAllImageAsync();

    // Under the key, else under its full path; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The texture cached for the file (a picture of the resource pack under
    // its name), else loaded into the cache; null for an empty name or a
    // file that cannot be had.
    static Texture2D* textureForFile(const std::string& filename);
    // The key the texture is cached under; empty when it is not cached.
    std::string getTextureFilePath(Texture2D* texture) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // One line per texture with its size in memory, and a total.
    std::string getCachedTextureInfo() const;

    // Ends the loader thread and waits for it; a later request starts a new
    // one. Requests not completed by then are dropped without their
    // callbacks.
    void waitForQuit();

private:
    struct AsyncStruct;

    void addImageAsyncCallBack(float dt);
    void loadImagesThread();
    void parseNinePatchImage(Image* image, Texture2D* texture, const std::string& path);
    Texture2D* findTexture(const std::string& key) const;

    std::thread* m_loadingThread = nullptr;
    // Every pending request in the order of asking (main thread only).
    std::deque<AsyncStruct*> m_asyncStructQueue;
    std::deque<AsyncStruct*> m_requestQueue;
    std::deque<AsyncStruct*> m_responseQueue;
    std::mutex m_requestMutex;
    std::mutex m_responseMutex;
    std::condition_variable m_sleepCondition;
    bool m_needQuit = false;
    int m_asyncRefCount = 0;
    // Where the per-frame completion runs while requests are pending.
    Scheduler* m_scheduler = nullptr;
    // Each texture here is retained once by the cache.
    std::unordered_map<std::string, Texture2D*> m_textures;
};

}  // namespace engine
