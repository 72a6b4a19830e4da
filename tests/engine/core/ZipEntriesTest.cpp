/*
 * Writes small archives with minizip into a temporary folder and reads them back through
 * FileUtils, either in sequence with openZip and readNextZipEntry or by name with
 * getFileDataFromZip. FileUtils keeps the open archive between calls, so the tests ask for entries
 * by rising index and pass along the count that openZip returned. The fixture takes the singleton
 * before each test and destroys it afterwards, so the next test starts with a new one. Pointer and
 * size together tell a refused entry from an empty one.
 */
#include "engine/core/FileUtils.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using engine::FileUtils;

namespace {

struct Entry {
    std::string name;
    std::string content;
    // Zero stores the bytes as they are, which lets a test find them literally in the file.
    int method = Z_DEFLATED;
    bool folder = false;
};

void writeZip(const std::string& path, const std::vector<Entry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const Entry& entry : entries) {
        zip_fileinfo info = {};
        info.external_fa = entry.folder ? 0x10 : 0;
        ASSERT_EQ(zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method,
                                      entry.method ? Z_DEFAULT_COMPRESSION : 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, entry.content.data(), unsigned(entry.content.size()));
        // Closing the entry fills in its CRC and sizes; zipClose then writes the central directory
        // that readers look entries up in.
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

void put32(std::string& bytes, size_t at, uint32_t value)
{
    // Little-endian, as zip headers store numbers: 1010 is 0x3f2 and becomes f2 03 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (8 * i));
}

// Gives the (only) entry another uncompressed size in both of its headers.
void patchUncompressedSize(std::string& archive, uint32_t size)
{
    size_t local = archive.find("PK\x03\x04");
    size_t central = archive.find("PK\x01\x02");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // The central header has one more two-byte version field in front, so the same size field sits
    // at 24 instead of 22.
    put32(archive, local + 22, size);
    put32(archive, central + 24, size);
}

class ZipEntriesTest : public testing::Test {
protected:
    void SetUp() override { files = FileUtils::getInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }

    struct Read {
        std::string bytes;
        ptrdiff_t size;
        std::string name;
        bool isNull;
    };

    // An entry without a buffer leaves bytes empty, so isNull is what separates a refusal from an
    // entry of no length.
    Read readEntry(int count, int index)
    {
        Read read;
        unsigned char* bytes = files->readNextZipEntry(&read.size, &read.name, count, index);
        read.isNull = bytes == nullptr;
        if (bytes)
            read.bytes.assign(reinterpret_cast<char*>(bytes), size_t(read.size));
        // The buffer belongs to the caller, and free accepts null, so a refused entry needs no
        // branch.
        free(bytes);
        return read;
    }

    TempFolder temp;
    FileUtils* files = nullptr;
};

TEST_F(ZipEntriesTest, ListsAndReadsEveryEntryInOrder)
{
    std::string big(100000, 'z');
    writeZip(temp.path("a.zip"), {{"a.txt", "alpha"},
                                  {"dir/", "", 0, true},
                                  {"dir/b.bin", std::string("b\0b", 3), 0},
                                  {"dir/big.txt", big},
                                  {"empty.txt", ""}});
    int count = files->openZip(temp.path("a.zip"));
    ASSERT_EQ(count, 5);

    Read a = readEntry(count, 0);
    EXPECT_EQ(a.name, "a.txt");
    EXPECT_EQ(a.size, 5);
    EXPECT_EQ(a.bytes, "alpha");
    // A folder has no data, hence -1 and null, yet it takes up an index and its name is still
    // delivered.
    Read folder = readEntry(count, 1);
    EXPECT_EQ(folder.name, "dir/");
    EXPECT_EQ(folder.size, -1);
    EXPECT_TRUE(folder.isNull);
    // The explicit length keeps the zero byte in the middle; a plain literal would end after the
    // first b.
    EXPECT_EQ(readEntry(count, 2).bytes, std::string("b\0b", 3));
    EXPECT_EQ(readEntry(count, 3).bytes, big);
    Read empty = readEntry(count, 4);
    EXPECT_EQ(empty.name, "empty.txt");
    EXPECT_EQ(empty.size, 0);
    EXPECT_FALSE(empty.isNull);

    // The archive was closed after its last entry.
    Read after = readEntry(count, 4);
    EXPECT_TRUE(after.isNull);
    EXPECT_EQ(after.size, 0);
    EXPECT_EQ(after.name, "");
}

TEST_F(ZipEntriesTest, LastEntryBeingAFolderLeavesTheArchiveOpen)
{
    writeZip(temp.path("a.zip"), {{"a.txt", "alpha"}, {"dir/", "", 0, true}});
    int count = files->openZip(temp.path("a.zip"));
    ASSERT_EQ(count, 2);
    readEntry(count, 0);
    // Asking twice shows the state: -1 is the folder's answer from an open archive, while a closed
    // one gives 0, as in the test above.
    EXPECT_EQ(readEntry(count, 1).size, -1);
    EXPECT_EQ(readEntry(count, 1).size, -1);
    // Opening another archive replaces it.
    writeZip(temp.path("b.zip"), {{"b.txt", "beta"}});
    ASSERT_EQ(files->openZip(temp.path("b.zip")), 1);
    EXPECT_EQ(readEntry(1, 0).bytes, "beta");
}

TEST_F(ZipEntriesTest, NamesThatWouldLeaveTheTargetFolderAreRefused)
{
    // Two dots are refused only as a whole path component, with the backslash counting as a
    // separator too. A leading separator is refused as well.
    struct Case {
        const char* name;
        bool refused;
    } cases[] = {
        {"../evil.txt", true},       {"/etc/evil.txt", true},   {"a/../../evil.txt", true},
        {"a/..", true},              {"..\\evil.txt", true},    {"\\evil.txt", true},
        {"ok/..dots/x.txt", false},  {"ok/x..txt", false},      {"ok/.../x.txt", false},
    };
    std::vector<Entry> entries;
    for (const Case& c : cases)
        entries.push_back({c.name, "data"});
    writeZip(temp.path("a.zip"), entries);
    int count = files->openZip(temp.path("a.zip"));
    ASSERT_EQ(count, int(entries.size()));
    // A refused entry still reports its name and does not end the reading, so the indexes after it
    // stay usable.
    for (int i = 0; i < count; ++i) {
        Read read = readEntry(count, i);
        EXPECT_EQ(read.name, cases[i].name);
        EXPECT_EQ(read.size, cases[i].refused ? -1 : 4) << cases[i].name;
        EXPECT_EQ(read.isNull, cases[i].refused) << cases[i].name;
    }
}

TEST_F(ZipEntriesTest, EntriesWhoseHeadersDoNotMatchTheirDataAreRefused)
{
    // The true length is 1000 (7 + 993), so 1010 is a plausible claim that only inflating can
    // disprove. The changed stored byte leaves every length right and conflicts with the CRC
    // alone.
    struct Case {
        const char* what;
        int method;
        void (*damage)(std::string& archive);
    } cases[] = {
        {"stored, length beyond the archive", 0,
         [](std::string& archive) { patchUncompressedSize(archive, 0x7fffffff); }},
        {"deflated, length beyond any deflate ratio", Z_DEFLATED,
         [](std::string& archive) { patchUncompressedSize(archive, 0x7fffffff); }},
        {"deflated, a little longer than the data", Z_DEFLATED,
         [](std::string& archive) { patchUncompressedSize(archive, 1010); }},
        {"stored, content changed", 0,
         [](std::string& archive) { archive[archive.find("payload")] = 'P'; }},
    };
    for (const Case& c : cases) {
        std::string content = "payload" + std::string(993, 'x');
        writeZip(temp.path("a.zip"), {{"a.bin", content, c.method}});
        std::string archive = readWholeFile(temp.path("a.zip"));
        c.damage(archive);
        temp.write("a.zip", archive);

        int count = files->openZip(temp.path("a.zip"));
        ASSERT_EQ(count, 1) << c.what;
        Read read = readEntry(count, 0);
        EXPECT_EQ(read.size, -1) << c.what;
        EXPECT_TRUE(read.isNull) << c.what;

        // Neither outcome produces -5, so the 0 below proves that the call wrote it. Failure by
        // name gives 0, where readNextZipEntry gives -1.
        ptrdiff_t size = -5;
        EXPECT_EQ(files->getFileDataFromZip(temp.path("a.zip"), "a.bin", &size), nullptr) << c.what;
        EXPECT_EQ(size, 0) << c.what;
    }
}

TEST_F(ZipEntriesTest, OneEntryByName)
{
    writeZip(temp.path("a.zip"), {{"a.txt", "alpha"}, {"sub/B.txt", "beta", 0}});
    ptrdiff_t size = -5;
    std::unique_ptr<unsigned char, decltype(&free)> bytes(
        files->getFileDataFromZip(temp.path("a.zip"), "sub/B.txt", &size), &free);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.get()), size_t(size)), "beta");

    // Names are matched with case, so b.txt does not find B.txt.
    EXPECT_EQ(files->getFileDataFromZip(temp.path("a.zip"), "sub/b.txt", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(files->getFileDataFromZip(temp.path("missing.zip"), "a.txt", &size), nullptr);
    EXPECT_EQ(files->getFileDataFromZip("", "a.txt", &size), nullptr);
}

TEST_F(ZipEntriesTest, WhatIsNoArchiveDoesNotOpen)
{
    temp.write("text.zip", "this is no archive");
    EXPECT_EQ(files->openZip(""), -1);
    EXPECT_EQ(files->openZip(temp.path("missing.zip")), -1);
    EXPECT_EQ(files->openZip(temp.path("text.zip")), -1);
    EXPECT_TRUE(readEntry(1, 0).isNull);
}

}  // namespace
