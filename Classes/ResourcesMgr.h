#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CCmdPacket;
class CExtendFile;
struct ExtenEntry;

namespace engine {
class Texture2D;
}

// Owns the resource pack "res.ext" and turns its entries into what the
// program needs: record streams for the database readers, textures in the
// texture cache, files in the writable folder, and the shared resources of
// start-up. Main thread only, once the pack is open.
class ResourcesMgr {
public:
    // The pack's file name, looked for beside the program.
    static constexpr const char* kPackName = "res.ext";

    // The process's one manager, made on first use.
    static ResourcesMgr* getInstance();

    ResourcesMgr();
    ~ResourcesMgr();
    ResourcesMgr(const ResourcesMgr&) = delete;
    ResourcesMgr& operator=(const ResourcesMgr&) = delete;

    // Opens "res.ext" through the engine's file search. Once a pack is open,
    // later calls report success without reading again; a failed open keeps
    // nothing, so a later call tries again.
    bool loadExtenData();

    // Lets the open pack go: the entries found in it are gone with it, and
    // the next loadExtenData reads the pack again.
    void closeExtenData();

    // The entry of exactly that name, or null (also before the pack is open).
    const ExtenEntry* findExtenEntry(const std::string& name) const;

    // A record stream over the caller's own copy of the entry's bytes,
    // XORed with the key unless it is 0; none when the entry is missing.
    // Every call gives the same bytes: the pack itself is never changed.
    std::unique_ptr<CCmdPacket> openExtenPacket(const std::string& name, uint8_t key) const;

    // The texture cached under the entry's name, else one decoded from the
    // entry and cached under it; null when the entry is missing or is no
    // picture.
    engine::Texture2D* addImageFormExtenFile(const std::string& name);

    // Writes the entry's bytes over the file at the path, making its folders.
    bool saveExtenFile(const std::string& name, const std::string& path) const;

    // A sprite sheet: the frames of the description entry for the texture of
    // the image entry (filtered linearly) go into the sprite-frame cache.
    // False (logged) when either is missing or the cache refuses the sheet.
    bool initSpriteFrame(const std::string& description, const std::string& image);

    // The shared resources of start-up: the sounds copied to the writable
    // folder (the three played most preloaded), the fonts, the number
    // atlases at the interface scale, the backgrounds, the sprite sheets of
    // the interface scale and then the frame animations. Every one is tried;
    // when any cannot be had (missing, damaged, a font FreeType cannot open,
    // a sound that cannot be written, a main face without a glyph for a
    // character of the language table) the result is false and the log says
    // "init resources failed!" followed by the names of those that failed:
    // the program cannot start.
    bool initResources();
    // The names of the resources that failed at the last initResources,
    // parted by ", "; empty when all loaded.
    const std::string& getFailedResources() const { return m_failedResources; }

    // The folder of the sprite sheets at an interface scale: "res/plist/",
    // "res/plist/md/" at 1.5, "res/plist/hd/" at any other scale.
    static std::string sheetFolder(float scale);

private:
    // Registers the font entry's bytes under its name and opens a face of it
    // once; false (logged) when the entry is missing, FreeType refuses it, or
    // it is the main face and lacks a character of the language table.
    bool initFont(const char* font);

    std::unique_ptr<CExtendFile> m_extendFile;
    std::string m_failedResources;
};
