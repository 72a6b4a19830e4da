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
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (file < 0)
        return false;
    size_t written = 0;
    while (written < size) {
        const ssize_t step = ::write(file, bytes + written, size - written);
        if (step <= 0)
            break;
        written += size_t(step);
    }
    // The mask of the process must not strip the recorded bits.
    const bool ok = written == size && ::fchmod(file, mode) == 0 && ::fsync(file) == 0;
    return ::close(file) == 0 && ok;
}

}  // namespace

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

bool PackageInstaller::commit()
{
    bool all = true;
    for (const Staged& file : m_staged) {
        if (::rename(file.staged.c_str(), file.target.c_str()) == 0)
            continue;
        APPLOG(applog::LOG_LEVEL_WARN, "save file failed! will rename old file and save again");
        std::string aside = asideName(file.target, false, 0);
        std::error_code error;
        if (fs::exists(aside, error))
            aside = asideName(file.target, true, long(std::time(nullptr)));
        if (::rename(file.target.c_str(), aside.c_str()) == 0) {
            if (::rename(file.staged.c_str(), file.target.c_str()) == 0) {
                APPLOG(applog::LOG_LEVEL_INFO, "rename old file and save new file success:%s", file.target.c_str());
                continue;
            }
            // The old file goes back: a target is never left missing.
            ::rename(aside.c_str(), file.target.c_str());
        }
        APPLOG(applog::LOG_LEVEL_ERROR, "rename old file and save new file failed:%s", file.target.c_str());
        ::unlink(file.staged.c_str());
        all = false;
    }
    m_staged.clear();
    return all;
}

void PackageInstaller::discard()
{
    for (const Staged& file : m_staged)
        ::unlink(file.staged.c_str());
    m_staged.clear();
}
