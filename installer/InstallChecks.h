#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace installer {

// Free space in whole MiB of the file system that would hold the path (its
// nearest existing folder); 0 when it cannot be told.
int64_t getFreeDiskMB(const std::string& path);

// What stops an installation into the folder, as the text shown to the
// user; empty when nothing does. The folder must be absolute and its nearest
// existing ancestor a folder; then it needs 100 MiB free (`freeMB` tells).
std::string installFolderProblem(const std::string& folder,
                                 const std::function<int64_t(const std::string&)>& freeMB = getFreeDiskMB);

// Results of findRunningProcess.
enum ProcessSearch : int32_t {
    kProcessNotFound = 0,
    kProcessFound = 1,
    kProcessListUnreadable = 605,
    kProcessBadName = 632,
};

// Whether a process runs whose program file is called `name` (any case; a
// " (deleted)" mark is not compared) and lies in one of the `folders`:
// copies of the program elsewhere, another user's or another installation's,
// are none of ours. `procFolder` is the process table's folder.
int32_t findRunningProcess(const std::string& name, const std::vector<std::string>& folders,
                           const std::string& procFolder = "/proc");

}  // namespace installer
