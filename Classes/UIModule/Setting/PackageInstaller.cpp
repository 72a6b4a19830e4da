/*
 * Replaces program files in two phases, so that a failure half way can be undone. stage() writes
 * an entry in full beside its target and records the pair in m_staged; commit() then moves the
 * pairs over their targets through place(), which keeps each old file under an aside name. Staging
 * beside the target matters because rename() works only within one file system.
 */
#include "Classes/UIModule/Setting/PackageInstaller.h"

#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "engine/core/ZipArchive.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kDefaultMode = 0644;
constexpr unsigned kModeBits = 07777;

bool writeWhole(const std::string& path, const unsigned char* bytes, size_t size, unsigned mode)
{
    // O_TRUNC drops what an earlier attempt left under the name, and O_NOFOLLOW makes the open
    // fail on a symbolic link instead of writing through it.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (file < 0)
        return false;
    size_t written = 0;
    while (written < size) {
        // write() may take fewer bytes than offered, so the loop goes on from where it stopped; a
        // step of zero or less leaves written short of size, which counts as failure.
        const ssize_t step = ::write(file, bytes + written, size - written);
        if (step <= 0)
            break;
        written += size_t(step);
    }
    // The mask of the process must not strip the recorded bits.
    const bool ok = written == size && ::fchmod(file, mode) == 0 && ::fsync(file) == 0;
    // close() stands first so that it runs after a failed write too, and its own error also fails
    // the file.
    return ::close(file) == 0 && ok;
}

}  // namespace

// With build 12, "app" becomes "app(12)._old_", or "app(12)_500._old_" when taken is true and
// seconds is 500.
std::string PackageInstaller::asideName(const std::string& target, bool taken, long seconds)
{
    std::string name = target + "(" + std::to_string(getAppVersionCode()) + ")";
    if (taken)
        name += "_" + std::to_string(seconds);
    return name + kOldSuffix;
}

bool PackageInstaller::stage(const std::string& name, const unsigned char* bytes, size_t size, unsigned mode)
{
    if (name.empty() || !engine::ZipArchive::staysInsideFolder(name)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "update entry refused: %s", name.c_str());
        return false;
    }
    const std::string target = m_folder + name;
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    // A mode of 0 means none was recorded. st_mode also carries the file type, which kModeBits
    // strips before writing: 0100755 becomes 0755.
    if (mode == 0) {
        struct stat old {};
        mode = ::stat(target.c_str(), &old) == 0 ? unsigned(old.st_mode) : kDefaultMode;
    }
    const std::string staged = target + kStagedSuffix;
    if (!writeWhole(staged, bytes, size, mode & kModeBits)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "save file faild: %s", staged.c_str());
        ::unlink(staged.c_str());
        return false;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "save new file success:%s", target.c_str());
    m_staged.push_back(Staged{staged, target});
    return true;
}

bool PackageInstaller::place(const Staged& file, std::vector<Placed>& placed)
{
    // The file it replaces is kept, under a name the next start deletes,
    // until every file of the package is in place.
    std::string kept;
    bool linked = false;
    std::error_code error;
    if (fs::exists(file.target, error)) {
        kept = asideName(file.target, false, 0);
        if (fs::exists(kept, error))
            kept = asideName(file.target, true, long(std::time(nullptr)));
        // A hard link keeps the target's name in place until the new file replaces it; moving the
        // old file away is the fallback where linking fails.
        linked = ::link(file.target.c_str(), kept.c_str()) == 0;
        if (!linked && ::rename(file.target.c_str(), kept.c_str()) != 0) {
            APPLOG(applog::LOG_LEVEL_ERROR, "old file cannot be kept: %s", file.target.c_str());
            return false;
        }
    }
    if (::rename(file.staged.c_str(), file.target.c_str()) != 0) {
        // A target is never left missing.
        if (linked)
            ::unlink(kept.c_str());
        else if (!kept.empty())
            ::rename(kept.c_str(), file.target.c_str());
        APPLOG(applog::LOG_LEVEL_ERROR, "rename old file and save new file failed:%s", file.target.c_str());
        return false;
    }
    placed.push_back(Placed{file.target, kept});
    return true;
}

bool PackageInstaller::commit()
{
    std::vector<Placed> placed;
    bool all = true;
    for (const Staged& file : m_staged) {
        if (!place(file, placed)) {
            all = false;
            break;
        }
    }
    if (!all) {
        // The files already placed go back: the next start runs the old
        // build whole rather than a mixture of two.
        for (auto done = placed.rbegin(); done != placed.rend(); ++done) {
            // An empty kept name marks a target that was new, so undoing it means deleting it.
            const bool back = done->kept.empty() ? ::unlink(done->target.c_str()) == 0
                                                 : ::rename(done->kept.c_str(), done->target.c_str()) == 0;
            if (!back)
                APPLOG(applog::LOG_LEVEL_ERROR, "old file cannot be put back: %s", done->target.c_str());
        }
        // Files that were already moved have no staged name left, so for them the unlink merely
        // fails.
        discard();
        return false;
    }
    for (const Placed& done : placed) {
        if (!done.kept.empty())
            ::unlink(done.kept.c_str());
    }
    m_staged.clear();
    return true;
}

void PackageInstaller::discard()
{
    for (const Staged& file : m_staged)
        ::unlink(file.staged.c_str());
    m_staged.clear();
}
