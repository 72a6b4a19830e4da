/*
 * Creates the folders for log files and thins out old ones, reporting failures through return
 * values because the file system calls are given error codes.
 */
#include "Classes/DebugModule/LogFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace applog {

bool makeLogDirs(const std::string& path)
{
    if (path.empty())
        return true;
    std::string folder = path;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.back() != '/')
        folder += '/';
    // Each slash ends one prefix, and parents come before children: "./log/a/" tries ".", "./log"
    // and "./log/a". A leading slash gives an empty prefix, which is skipped.
    for (size_t slash = folder.find('/'); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        std::error_code error;
        if (part.empty() || fs::is_directory(part, error))
            continue;
        if (!fs::create_directory(part, error))
            return false;
    }
    return true;
}

namespace {

bool isLogFileName(const std::string& name)
{
    // The last dot decides and case counts: "a.log" matches, "a.log.1" and "a.LOG" do not.
    const size_t dot = name.rfind('.');
    return name.size() >= 4 && dot != std::string::npos && name.compare(dot, std::string::npos, ".log") == 0;
}

}  // namespace

std::vector<std::pair<std::string, bool>> removeOldLogFiles(const std::string& root, size_t keep)
{
    // The system keeps no creation time that every file system reports; a log
    // file is never written again once its successor exists, so the time of
    // the last write orders the files the same way.
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code error;
    // A root that cannot be opened ends the loop at once and gives an empty result. An error on
    // the way ends the walk, and the files found so far are still ranked.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code entryError;
        if (entry.is_directory(entryError)) {
            std::printf("%s\t<dir>\n", entry.path().filename().c_str());
        } else if (entry.is_regular_file(entryError) && isLogFileName(entry.path().filename().string())) {
            files.emplace_back(entry.last_write_time(entryError), entry.path());
        }
    }
    std::vector<std::pair<std::string, bool>> removed;
    if (files.size() <= keep)
        return removed;
    // Newest first, so the entries from index keep onward are the oldest. With 12 files and keep
    // 10, indexes 10 and 11 are deleted.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = keep; i < files.size(); ++i)
        removed.emplace_back(files[i].second.string(), fs::remove(files[i].second, error));
    return removed;
}

}  // namespace applog
