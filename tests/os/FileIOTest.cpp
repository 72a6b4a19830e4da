/*
 * Runs the file functions against the real file system, a pipe and the kernel's own failures
 * instead of mocks. Tests that need files make them in a TempFolder of their own, so an exact
 * entry count shows a temporary file left behind. Settings of the whole process, such as the umask
 * and the file size limit, are changed just around the call under test.
 */
#include "os/FileIO.h"
#include "os/InputFile.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Drops the setuid, setgid and sticky bits, so comparisons see the nine rwx bits alone.
fs::perms permissions(const std::string& path) { return fs::status(path).permissions() & fs::perms::all; }

// Counts direct children, hidden ones included, but not what lies in subfolders.
size_t entryCount(const std::string& folder)
{
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FileIO, WriteAllWritesEverythingOrSaysSo)
{
    // Far more than a pipe holds: the writes come back short and go on.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::string bytes(1 << 20, 'q');
    std::string read;
    // The reader needs its own thread: with nobody emptying the pipe, writeAll would block for
    // good once it is full.
    std::thread reader([&] {
        char block[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], block, sizeof block)) > 0;)
            read.append(block, size_t(n));
    });
    EXPECT_TRUE(os::writeAll(pipeEnds[1], bytes.data(), bytes.size()));
    // The reader's loop ends at end of file, which comes when the write end is closed; joining
    // before that would hang.
    close(pipeEnds[1]);
    reader.join();
    close(pipeEnds[0]);
    EXPECT_EQ(read, bytes);

    // Writes to this device fail with ENOSPC, so even a single byte must be reported as lost.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_FALSE(os::writeAll(full, "x", 1));
    close(full);
    EXPECT_FALSE(os::writeAll(-1, "x", 1));
    // With nothing to write, even an invalid descriptor is no failure.
    EXPECT_TRUE(os::writeAll(-1, "", 0));
}

TEST(FileIO, AtomicWriteModes)
{
    TempFolder temp;
    std::string secret = temp.path("secret");
    ASSERT_TRUE(os::writeFileAtomically(secret, "abc", 3, 0600));
    EXPECT_EQ(readWholeFile(secret), "abc");
    EXPECT_EQ(permissions(secret), fs::perms::owner_read | fs::perms::owner_write);

    // An existing file lends its mode unless one is given.
    std::string shared = temp.write("shared", "old");
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(os::writeFileAtomically(shared, "new", 3, os::kKeepMode));
    EXPECT_EQ(readWholeFile(shared), "new");
    EXPECT_EQ(permissions(shared), fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(os::writeFileAtomically(shared, "newer", 5, 0600));
    EXPECT_EQ(permissions(shared), fs::perms::owner_read | fs::perms::owner_write);

    // A new file gets the process's usual mode.
    mode_t mask = umask(022);
    ASSERT_TRUE(os::writeFileAtomically(temp.path("fresh"), "", 0, os::kKeepMode));
    umask(mask);
    // 0666 less the mask 022 gives 0644.
    EXPECT_EQ(permissions(temp.path("fresh")), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    // These are secret, shared and fresh; a fourth entry would be a leftover temporary.
    EXPECT_EQ(entryCount(temp.path()), 3u);
}

TEST(FileIO, FailedWritesLeaveTheOldFileAndNoTemporary)
{
    TempFolder temp;
    EXPECT_FALSE(os::writeFileAtomically(temp.path("missing/x"), "a", 1, os::kKeepMode));
    EXPECT_FALSE(os::writeFileAtomically("", "a", 1, os::kKeepMode));
    fs::create_directories(temp.path("folder/inside"));
    EXPECT_FALSE(os::writeFileAtomically(temp.path("folder"), "a", 1, os::kKeepMode));
    EXPECT_TRUE(fs::is_directory(temp.path("folder/inside")));

    // A disk that takes only part of the bytes: the write is a failure.
    std::string path = temp.write("settings", "old");
    std::string big(64 * 1024, 'x');
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // Only the soft limit drops, so 4096 of the 65536 bytes fit and the old limit can be set again
    // afterwards.
    small.rlim_cur = 4096;
    // Passing the limit raises SIGXFSZ, which by default ends the process; when it is ignored, the
    // write fails with EFBIG instead.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = os::writeFileAtomically(path, big.data(), big.size(), os::kKeepMode);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(readWholeFile(path), "old");
    EXPECT_EQ(entryCount(temp.path()), 2u);
}

TEST(FileIO, PathsAndFolders)
{
    TempFolder temp;
    std::string file = temp.write("dir/file", "12345");
    // The link points to the folder that holds it, a loop for any walk that follows links.
    fs::create_directory_symlink(temp.path("dir"), temp.path("dir/link"));
    EXPECT_EQ(os::pathKind(file), os::PathKind::File);
    EXPECT_EQ(os::pathKind(temp.path("dir")), os::PathKind::Folder);
    EXPECT_EQ(os::pathKind(temp.path("none")), os::PathKind::Missing);
    EXPECT_EQ(os::pathKind(""), os::PathKind::Missing);
    EXPECT_EQ(os::fileSize(file), 5);
    EXPECT_EQ(os::fileSize(temp.path("none")), -1);

    std::vector<os::FolderEntry> entries;
    ASSERT_TRUE(os::listFolder(temp.path("dir"), &entries));
    ASSERT_EQ(entries.size(), 2u);
    // The link is not reported as a folder although its target is one, so descending by isFolder
    // does not enter the loop.
    for (const os::FolderEntry& entry : entries)
        EXPECT_FALSE(entry.isFolder) << entry.name;
    EXPECT_FALSE(os::listFolder(temp.path("none"), &entries));

    EXPECT_TRUE(os::renamePath(file, temp.path("moved")));
    // A link to a folder is removed as a file, and its target stays.
    EXPECT_FALSE(os::removeFolder(temp.path("dir/link")));
    EXPECT_TRUE(os::removeFile(temp.path("dir/link")));
    EXPECT_TRUE(os::removeFolder(temp.path("dir")));
    EXPECT_FALSE(os::removeFile(temp.path("dir")));
}

TEST(InputFile, ReadsRegularFilesOnly)
{
    TempFolder temp;
    std::string path = temp.write("f", "hello");
    os::InputFile file(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 5);
    char buffer[16];
    EXPECT_EQ(file.read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);

    EXPECT_FALSE(os::InputFile(temp.path()).isOpen());
    EXPECT_FALSE(os::InputFile(temp.path("none")).isOpen());
    // No writer opens this pipe, so an open that waited for one would hang here.
    ASSERT_EQ(mkfifo(temp.path("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(os::InputFile(temp.path("pipe")).isOpen());
}

}  // namespace
