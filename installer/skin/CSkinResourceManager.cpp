/*
 * Shares pictures and fonts between the controls through one manager. Pictures are kept by full
 * path with a count of uses, and go when releaseImage takes back the last one. Fonts are looked up
 * by tag but owned by a separate list. Files are sought in the program's folder first, then at the
 * path as given.
 */
#include "installer/skin/CSkinResourceManager.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/SkinFont.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace {

bool isFile(const std::string& path)
{
    struct stat info;
    // Only a regular file counts, so a folder of the same name does not hide the other path.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The module folder's copy of the file when there is one, else the path.
std::string fileToRead(const std::string& fullPath)
{
    const std::string inModule = CSkinResourceManager::getModuleFolder() + "/" + fullPath;
    return isFile(inModule) ? inModule : fullPath;
}

} // namespace

CSkinResourceManager& CSkinResourceManager::getInstance()
{
    // Fonts and pictures are left to the end of the process.
    static CSkinResourceManager* manager = new CSkinResourceManager;
    return *manager;
}

CSkinResourceManager::CSkinResourceManager() { m_defaultFont = keep(SkinFont::make("宋体", 12, false, false, false)); }

SkinFont* CSkinResourceManager::keep(std::unique_ptr<SkinFont> font)
{
    // No font is ever removed from the list, so pointers handed out earlier stay valid after a tag
    // or the default font is replaced.
    m_madeFonts.push_back(std::move(font));
    return m_madeFonts.back().get();
}

std::string CSkinResourceManager::fullPath(const std::string& path) const
{
    std::string full = m_skinFolder.empty() ? path : m_skinFolder + "/" + path;
    std::replace(full.begin(), full.end(), '\\', '/');
    return full;
}

CImageEx* CSkinResourceManager::loadImage(const std::string& path)
{
    if (path.empty())
        return nullptr;
    const std::string full = fullPath(path);
    auto found = m_images.find(full);
    if (found != m_images.end()) {
        Entry& entry = found->second;
        // Each successful call needs its own releaseImage. The picture is read again into the same
        // object, so earlier holders keep a valid pointer and see the new content.
        ++entry.uses;
        entry.image->destroy();
        entry.image->load(fileToRead(full));
        return entry.image.get();
    }
    std::unique_ptr<CImageEx> image(new CImageEx);
    if (!image->load(fileToRead(full)))
        return nullptr;
    // The entry is made only after a successful load, so a failed path is not remembered and can
    // be tried again.
    Entry& entry = m_images[full];
    entry.image = std::move(image);
    entry.uses = 1;
    return entry.image.get();
}

void CSkinResourceManager::releaseImage(CImageEx*& image)
{
    if (image == nullptr)
        return;
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        if (it->second.image.get() != image)
            continue;
        // Erasing destroys the picture and ends the iterator's validity, which is why the loop is
        // left right after. The caller's pointer is cleared even while other uses remain.
        if (--it->second.uses <= 0)
            m_images.erase(it);
        image = nullptr;
        return;
    }
}

int CSkinResourceManager::useCount(const std::string& fullPath) const
{
    // The path must be in the form fullPath returns, as it is compared with the keys unchanged.
    const auto found = m_images.find(fullPath);
    return found == m_images.end() ? 0 : found->second.uses;
}

void CSkinResourceManager::addFont(const std::string& face, const std::string& tag, int size, bool bold,
                                   bool underline, bool italic)
{
    m_fonts[tag] = keep(SkinFont::make(face, size, bold, underline, italic));
}

SkinFont* CSkinResourceManager::getFont(const std::string& tag) const
{
    const auto found = m_fonts.find(tag);
    return found == m_fonts.end() ? nullptr : found->second;
}

void CSkinResourceManager::setDefaultFont(const std::string& face, int size, bool bold, bool underline, bool italic)
{
    m_defaultFont = keep(SkinFont::make(face, size, bold, underline, italic));
}

std::string CSkinResourceManager::getModuleFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    // readlink adds no terminating zero, so the string is built from the returned length.
    const std::string program(path, size_t(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(0, slash);
}
