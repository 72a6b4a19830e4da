#pragma once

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
        for (const char* sub : {"/data", "/config", "/run"})
            mkdir((folder + sub).c_str(), 0700);
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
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
