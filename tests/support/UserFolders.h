#pragma once

#include <cstdlib>
#include <string>

#include <sys/stat.h>

// Points the user's folders (home, data, configuration, run time) below the
// folder. The run-time folder is made and kept private, or the program falls
// back to one shared by every process of the user (and the message channels
// of parallel tests would reach each other).
inline void pointUserFoldersAt(std::string folder)
{
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    const std::string run = folder + "/run";
    mkdir(run.c_str(), 0700);
    chmod(run.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
}
