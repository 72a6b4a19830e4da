#pragma once

#include "support/UserFolders.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Points the user's folders at a fresh folder of this fuzzing process (made
// once), so that no run touches the user's real files; returns it with a
// trailing "/".
inline const std::string& fuzzHome()
{
    static const std::string home = [] {
        char pattern[] = "/tmp/quorvan-fuzz-XXXXXX";
        std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
        for (const char* sub : {"/data", "/config"})
            mkdir((folder + sub).c_str(), 0700);
        pointUserFoldersAt(folder);
        return folder + "/";
    }();
    return home;
}

// Writes the bytes to a file of that name in the fuzzing folder; its path.
inline std::string fuzzFile(const std::string& name, const unsigned char* data, size_t size)
{
    const std::string path = fuzzHome() + name;
    if (FILE* file = fopen(path.c_str(), "wb")) {
        fwrite(data, 1, size, file);
        fclose(file);
    }
    return path;
}
