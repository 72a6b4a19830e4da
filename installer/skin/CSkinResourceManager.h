#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class CImageEx;
class SkinFont;

// The process's cache of skin pictures (by full path, with use counts) and
// fonts (by tag), and the skin folder that picture paths are relative to.
// Layout paths use "\" between folders; they are joined to the skin folder
// with "/" and every "\" becomes "/".
class CSkinResourceManager {
public:
    static CSkinResourceManager& getInstance();

    // The picture at the path (relative to the skin folder when one is
    // set), or null when the path is empty or nothing can be read there. A
    // path already cached gives the same object, one use more, with its
    // picture read again from the file.
    CImageEx* loadImage(const std::string& path);
    // One use less of the picture; the last use frees it. `image` is set to
    // null, except when the cache does not hold it (nothing changes then).
    void releaseImage(CImageEx*& image);
    // Uses of the picture at the full path (0 when not cached).
    int useCount(const std::string& fullPath) const;

    // Makes a font and files it under the tag, replacing what was there.
    void addFont(const std::string& face, const std::string& tag, int size, bool bold, bool underline, bool italic);
    // The font under the tag, or null.
    SkinFont* getFont(const std::string& tag) const;
    void setDefaultFont(const std::string& face, int size, bool bold, bool underline, bool italic);
    SkinFont* defaultFont() const { return m_defaultFont; }

    void setSkinFolder(const std::string& folder) { m_skinFolder = folder; }
    const std::string& skinFolder() const { return m_skinFolder; }
    // The full path of a layout path: the skin folder, "/" and the path,
    // with "/" for every "\".
    std::string fullPath(const std::string& path) const;

    // The running program's folder (without the last "/").
    static std::string getModuleFolder();

private:
    CSkinResourceManager();

    struct Entry {
        std::unique_ptr<CImageEx> image;
        int uses = 0;
    };

    SkinFont* keep(std::unique_ptr<SkinFont> font);

    std::string m_skinFolder;
    std::map<std::string, Entry> m_images;
    std::map<std::string, SkinFont*> m_fonts;
    SkinFont* m_defaultFont = nullptr;
    // Every font made lives to the end: controls keep pointers to the fonts
    // they were given, also after a tag is filed anew.
    std::vector<std::unique_ptr<SkinFont>> m_madeFonts;
};
