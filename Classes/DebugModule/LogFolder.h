#pragma once

#include <string>
#include <utility>
#include <vector>

namespace applog {

// Creates every missing folder of path ("\\" counts as "/"); an empty path
// succeeds. Stops at the first folder that cannot be created.
bool makeLogDirs(const std::string& path);

// Keeps the newest `keep` files named "*.log" in root and its subfolders and
// deletes the others. Each subfolder visited is echoed on the standard
// output. Returns every deleted path with whether the deletion succeeded.
std::vector<std::pair<std::string, bool>> removeOldLogFiles(const std::string& root, size_t keep);

}  // namespace applog
