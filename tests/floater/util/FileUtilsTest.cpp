/*
 * Checks reading files into growable buffers, the buffer adapters and Data block they fill, and
 * the folders a program finds for itself. The read tests share a fixture with a fresh reader and a
 * temporary folder, and compare both the returned status and what is left in the caller's buffer.
 * The program folder depends on where the running program lies, so those tests copy a probe
 * program to a chosen place, run it there and compare its output. The last test asks for the
 * writable folder inside the test process instead.
 */
#include "floater/util/Data.h"
#include "floater/util/FileUtilsWin32.h"
#include "floater/util/ResizableBuffer.h"
#include "os/FileIO.h"
#include "os/Folders.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using Status = FileUtilsWin32::Status;

// A fresh object for each test; the process-wide one keeps its program
// folder once found.
class FreshFileUtils : public FileUtilsWin32 {};

// Counts what a read asks of it and refuses to grow.
class RefusingBuffer : public ResizableBuffer {
public:
    bool resize(uint32_t) override
    {
        ++resizes;
        return false;
    }
    unsigned char* buffer() override
    {
        ++buffers;
        return nullptr;
    }
    int resizes = 0;
    int buffers = 0;
};

// GoogleTest builds a new fixture for each test, so neither a found folder nor a written file
// carries over to the next one.
class FileUtilsTest : public testing::Test {
protected:
    FreshFileUtils files;
    TempFolder folder;
};

TEST_F(FileUtilsTest, AnEmptyNameIsNotExistsWithoutTouchingTheBuffer)
{
    RefusingBuffer buffer;
    EXPECT_EQ(files.getContents("", &buffer), Status::NotExists);
    // Both counters only go up, so a sum of zero proves that neither method was called.
    EXPECT_EQ(buffer.resizes + buffer.buffers, 0);
    EXPECT_EQ(files.getStringFromFile(""), "");
    EXPECT_EQ(files.getDataFromFile("").getBytes(), nullptr);
}

TEST_F(FileUtilsTest, AMissingFileIsOpenFailedAndReadsEmpty)
{
    // The old text must survive a failed open, unlike the empty file in the next test, which
    // clears it.
    std::string text = "kept";
    ResizableBufferAdapter<std::string> buffer(&text);
    EXPECT_EQ(files.getContents(folder.path("favorite.json"), &buffer), Status::OpenFailed);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(files.getStringFromFile(folder.path("favorite.json")), "");
    const Data data = files.getDataFromFile(folder.path("favorite.json"));
    EXPECT_EQ(data.getBytes(), nullptr);
    EXPECT_EQ(data.getSize(), 0u);
}

TEST_F(FileUtilsTest, AnEmptyFileIsOkAndEmpty)
{
    const std::string path = folder.write("chart_window.json", "");
    std::string text = "old";
    ResizableBufferAdapter<std::string> buffer(&text);
    EXPECT_EQ(files.getContents(path, &buffer), Status::OK);
    EXPECT_EQ(text, "");
    const Data data = files.getDataFromFile(path);
    EXPECT_EQ(data.getBytes(), nullptr);
    EXPECT_EQ(data.getSize(), 0u);
}

TEST_F(FileUtilsTest, AWholeFileIsReadWithItsZerosUnderAUtf8Name)
{
    // The explicit length keeps the zero in the middle from ending the string. The literal has 14
    // written bytes, so the fifteenth is its own terminator and the file ends in a zero as well.
    const std::string bytes("{\"a\":1}\0\xFF tail", 15);
    const std::string path = folder.write("\xE8\x87\xAA\xE9\x80\x89.json", bytes);
    EXPECT_EQ(files.getStringFromFile(path), bytes);
    const Data data = files.getDataFromFile(path);
    ASSERT_EQ(data.getSize(), bytes.size());
    EXPECT_EQ(std::memcmp(data.getBytes(), bytes.data(), bytes.size()), 0);
}

TEST_F(FileUtilsTest, ABufferThatCannotGrowGivesReadFailedAndIsNotWritten)
{
    const std::string path = folder.write("favorite.json", "0123456789");
    RefusingBuffer buffer;
    // The file has ten bytes to deliver, so the read has to ask for room; once resize() refuses,
    // it must stop before asking for the buffer.
    EXPECT_EQ(files.getContents(path, &buffer), Status::ReadFailed);
    EXPECT_EQ(buffer.buffers, 0);
}

TEST_F(FileUtilsTest, AFolderCannotBeReadAsAFile)
{
    std::string text;
    ResizableBufferAdapter<std::string> buffer(&text);
    // Only success is ruled out, because the test does not fix whether opening or reading is the
    // step that fails.
    EXPECT_NE(files.getContents(folder.path(), &buffer), Status::OK);
    EXPECT_EQ(text, "");
}

TEST(FileUtils, OnlyALeadingSlashMakesAPathAbsolute)
{
    FreshFileUtils files;
    EXPECT_TRUE(files.isAbsolutePath("/x"));
    EXPECT_TRUE(files.isAbsolutePath("//server/x"));
    EXPECT_FALSE(files.isAbsolutePath("x"));
    EXPECT_FALSE(files.isAbsolutePath(""));
    // A drive letter does not count: the path has to begin with the slash itself.
    EXPECT_FALSE(files.isAbsolutePath("C:/x"));
}

TEST(FileUtils, TheDataAdapterGrowsKeepingItsBytesAndCuts)
{
    Data data;
    ResizableBufferAdapter<Data> buffer(&data);
    // An adapter over empty Data has no block yet, so its buffer is null until the first resize.
    EXPECT_EQ(buffer.buffer(), nullptr);
    ASSERT_TRUE(buffer.resize(3));
    std::memcpy(buffer.buffer(), "abc", 3);
    ASSERT_TRUE(buffer.resize(6));
    EXPECT_EQ(data.getSize(), 6u);
    // Only the first three bytes are compared after growing from 3 to 6; the test expects nothing
    // of the content of the new ones.
    EXPECT_EQ(std::memcmp(data.getBytes(), "abc", 3), 0);
    ASSERT_TRUE(buffer.resize(2));
    EXPECT_EQ(data.getSize(), 2u);
    EXPECT_EQ(std::memcmp(data.getBytes(), "ab", 2), 0);
    // Shrinking to zero must leave no block at all, the same state as a Data that was never
    // filled.
    ASSERT_TRUE(buffer.resize(0));
    EXPECT_EQ(data.getBytes(), nullptr);
    EXPECT_EQ(data.getSize(), 0u);
}

TEST(FileUtils, TheStringAdapterPadsWithZerosAndHasNoBufferWhenEmpty)
{
    std::string text = "ab";
    ResizableBufferAdapter<std::string> buffer(&text);
    ASSERT_TRUE(buffer.resize(4));
    EXPECT_EQ(text, std::string("ab\0\0", 4));
    // The adapter hands out the string's own storage, not a copy, so bytes written through it land
    // directly in the text.
    EXPECT_EQ(buffer.buffer(), reinterpret_cast<unsigned char*>(&text[0]));
    ASSERT_TRUE(buffer.resize(0));
    EXPECT_EQ(buffer.buffer(), nullptr);
}

TEST(FileUtils, DataOwnsItsBlockAndMovesIt)
{
    auto* block = static_cast<unsigned char*>(std::malloc(4));
    std::memcpy(block, "quot", 4);
    Data first;
    // The pointer comparisons below show that fastSet keeps this very block instead of copying it.
    // The test never frees it, since ownership passes to Data here.
    first.fastSet(block, 4);
    Data second(std::move(first));
    EXPECT_EQ(first.getBytes(), nullptr);
    EXPECT_EQ(second.getBytes(), block);
    Data third;
    // The third object gets a block of its own first, so that the move assignment has something to
    // replace.
    third.fastSet(static_cast<unsigned char*>(std::malloc(1)), 1);
    third = std::move(second);
    EXPECT_EQ(third.getBytes(), block);
    EXPECT_EQ(third.getSize(), 4u);
}

// The probe program copied to a folder of the test's choice and run there.
class ProbeCopy {
public:
    // The folder and name are simply joined, so the folder must end in a slash. The folder is made
    // first because copy_file does not create missing parents.
    ProbeCopy(const std::string& folder, const std::string& name) : m_path(folder + name)
    {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(FLOATER_PROBE, m_path);
    }
    // Puts the copy's path in front of the arguments, runs it to its end and returns what it
    // printed. The expectations are not fatal, so the output comes back even after a failed run.
    std::string run(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all{m_path};
        all.insert(all.end(), arguments.begin(), arguments.end());
        SpawnedProgram program(all);
        EXPECT_TRUE(program.waitServing([] {}));
        EXPECT_EQ(program.exitCode(), 0);
        return program.output();
    }

private:
    std::string m_path;
};

TEST(FileUtils, TheProgramFolderIsFoundOnceAndKeptAfterTheFileMoves)
{
    TempFolder root;
    ProbeCopy probe(root.path("opt q/"), "QuorvanFloater");
    // The target folder has to exist before the probe runs, as the probe is given a path inside it
    // to move to.
    std::filesystem::create_directories(root.path("moved"));
    const std::string folder = root.path("opt q/");
    // The probe prints the folder twice, and both lines must name the old place even though the
    // second follows the move. The space in the folder's name must come through unchanged.
    EXPECT_EQ(probe.run({"app-path", root.path("moved/QuorvanFloater")}), folder + "\n" + folder + "\n");
}

TEST(FileUtils, TheWritableFolderIsNamedBeforeTheProgramsLastDotAndMade)
{
    TempFolder root;
    const std::string data = root.path("data");
    ScopedEnv dataHome("XDG_DATA_HOME", data.c_str());
    struct Case {
        const char* program;
        const char* folder;
    };
    // Only the last dot counts, so a.b.exe gives a.b. In .hidden the only dot comes first and
    // cutting there would leave no name, so the whole name stays.
    const Case cases[] = {{"QuorvanFloater", "QuorvanFloater"}, {"a.b.exe", "a.b"}, {".hidden", ".hidden"}};
    for (const Case& c : cases) {
        ProbeCopy probe(root.path("bin/"), c.program);
        const std::string expected = data + "/" + c.folder + "/";
        EXPECT_EQ(probe.run({"writable-path"}), expected + "\n") << c.program;
        // The test itself makes only bin/, so a folder found here was made by the probe. The
        // trailing slash is taken off before the check.
        EXPECT_EQ(os::pathKind(expected.substr(0, expected.size() - 1)), os::PathKind::Folder) << c.program;
    }
}

TEST(FileUtils, TheWritableFolderFallsBackToTheHomesDataFolder)
{
    TempFolder home;
    ScopedEnv homeVariable("HOME", home.path().c_str());
    // The XDG rules allow only absolute paths in this variable, so a relative one counts as unset
    // and the folder under HOME is used.
    ScopedEnv dataHome("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(FreshFileUtils().getWritablePath(), home.path(".local/share/") + os::programFileName() + "/");
    EXPECT_EQ(os::pathKind(home.path(".local/share/") + os::programFileName()), os::PathKind::Folder);
}

}  // namespace
