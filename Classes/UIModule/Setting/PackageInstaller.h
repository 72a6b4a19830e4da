#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Puts the files of an update package over the program folder without ever
// leaving a half-replaced program: each file is first written beside its
// target, and only once every file is there are they renamed over their
// targets. Each replaced file is kept under a name ending in "._old_" until
// all are in place; when one cannot be placed, the ones already placed are
// put back. What a crash leaves under that name the next start deletes.
// Main thread only.
class PackageInstaller {
public:
    static constexpr const char* kStagedSuffix = "._new_";
    static constexpr const char* kOldSuffix = "._old_";

    // The folder the package's names are below, with a trailing "/".
    explicit PackageInstaller(std::string folder) : m_folder(std::move(folder)) {}
    ~PackageInstaller() { discard(); }
    PackageInstaller(const PackageInstaller&) = delete;
    PackageInstaller& operator=(const PackageInstaller&) = delete;

    // Writes an entry beside its target, with the recorded permission bits,
    // else those of the file it replaces, else 0644. False (logged) when it
    // could not be written; a name leaving the folder is refused.
    bool stage(const std::string& name, const unsigned char* bytes, size_t size, unsigned mode);
    // Renames every staged file over its target: all or none. False
    // (logged) when a target could not be replaced; every target then holds
    // what it held before.
    bool commit();
    // Deletes every staged file not yet committed.
    void discard();

    size_t stagedCount() const { return m_staged.size(); }
    // The name a replaced file is moved aside to: "<target>(<build>)._old_",
    // or with "_<seconds>" before the suffix when that is taken.
    static std::string asideName(const std::string& target, bool taken, long seconds);

private:
    struct Staged {
        std::string staged;
        std::string target;
    };

    // A target in place and the file it replaced (empty: it was new).
    struct Placed {
        std::string target;
        std::string kept;
    };

    // Renames the staged file over its target, the old one kept; false when
    // it could not, with the target as it was.
    static bool place(const Staged& file, std::vector<Placed>& placed);

    std::string m_folder;
    std::vector<Staged> m_staged;
};
