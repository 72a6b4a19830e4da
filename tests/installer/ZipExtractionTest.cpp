/*
 * Unpacks small archives made by writeZip with extractZip and checks the result code, the names it
 * lists, the files on disk and the progress; the text file helpers that store the list of names
 * are tested at the end. extractZip goes through the entries in order and carries on after one
 * that fails, returning the first failure. Names that leave the target folder are refused and not
 * listed, whereas an entry that merely could not be written is listed. The progress is shared by
 * the whole process, so the fixture sets it back to 0 before and after its tests.
 */
#include "installer/InstallProgress.h"
#include "installer/TextFiles.h"
#include "installer/ZipExtraction.h"
#include "installer/ZipFixture.h"
#include "os/ProgramStart.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace installer;

namespace {

class ZipExtractionTest : public testing::Test {
protected:
    void SetUp() override { setInstallProgress(0.0f); }
    void TearDown() override { setInstallProgress(0.0f); }

    // Names the folder without creating it, so a test that needs it to exist beforehand makes it
    // first.
    std::string target() const { return m_temp.path("target"); }
    std::string archive() const { return m_temp.path("payload.zip"); }
    bool exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

    TempFolder m_temp;
};

TEST_F(ZipExtractionTest, UnpacksInOrderListsTheNamesAndKeepsModes)
{
    mkdir(target().c_str(), 0755);
    // The mode 0 makes writeZip store the entry without a Unix mode, so it has to come out with
    // the default 0644, while the others keep theirs.
    writeZip(archive(), {{"crashsend", "c", 0755}, {"res/", "", 0755}, {"res/a.txt", "text", 0}, {"Quorvan", "q", 0700}});
    // A name already in the list has to stay in front, which shows that extractZip appends and
    // does not clear the list.
    std::vector<std::string> names = {"earlier"};
    EXPECT_EQ(extractZip(archive(), &names, target()), kZipOk);
    EXPECT_EQ(names, (std::vector<std::string>{"earlier", "crashsend", "res/", "res/a.txt", "Quorvan"}));
    EXPECT_EQ(readWholeFile(target() + "/res/a.txt"), "text");
    struct stat info;
    ASSERT_EQ(stat((target() + "/crashsend").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    ASSERT_EQ(stat((target() + "/Quorvan").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((target() + "/res/a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_FLOAT_EQ(installProgress(), 1.0f);
}

TEST_F(ZipExtractionTest, NamesLeavingTheFolderAreNeitherWrittenNorListed)
{
    mkdir(target().c_str(), 0755);
    const std::string outside = m_temp.path("outside");
    // The first three all lead to the same file beside the target: by climbing, by climbing out of
    // a subfolder and by an absolute path. A backslash is an ordinary character in Linux file
    // names, but the fourth is refused like the others.
    for (const std::string& bad : {std::string("../outside"), std::string("sub/../../outside"), outside,
                                   std::string("..\\outside")}) {
        SCOPED_TRACE(bad);
        // The good entry comes second, so it is written and listed only if the refusal does not
        // end the extraction.
        writeZip(archive(), {{bad, "evil"}, {"good", "fine"}});
        std::vector<std::string> names;
        EXPECT_EQ(extractZip(archive(), &names, target()), kZipUnsafeName);
        EXPECT_EQ(names, std::vector<std::string>{"good"});
        EXPECT_FALSE(exists(outside));
        EXPECT_EQ(readWholeFile(target() + "/good"), "fine");
        unlink(archive().c_str());
    }
}

TEST_F(ZipExtractionTest, LinksInsideTheFolderAreNotFollowed)
{
    const std::string outside = m_temp.path("outside");
    mkdir(target().c_str(), 0755);
    mkdir(outside.c_str(), 0755);
    // One link stands for a folder on the way to a file, the other for the file itself. The second
    // one's target does not exist, so opening it for writing through the link would create victim
    // outside.
    ASSERT_EQ(symlink(outside.c_str(), (target() + "/sub").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/victim").c_str(), (target() + "/file").c_str()), 0);
    writeZip(archive(), {{"sub/evil", "x"}, {"file", "y"}});
    std::vector<std::string> names;
    EXPECT_EQ(extractZip(archive(), &names, target()), kZipCannotWrite);
    EXPECT_FALSE(exists(outside + "/evil"));
    EXPECT_FALSE(exists(outside + "/victim"));
}

TEST_F(ZipExtractionTest, TheFirstFailureIsReturnedAndLaterEntriesStillUnpack)
{
    mkdir(target().c_str(), 0755);
    mkdir((target() + "/blocked").c_str(), 0755);  // a folder where a file should go
    writeZip(archive(), {{"blocked", "x"}, {"a", "1"}, {"b", "2"}});
    std::vector<std::string> names;
    EXPECT_EQ(extractZip(archive(), &names, target()), kZipCannotWrite);
    // The blocked entry is listed although it was not written; a later success must not hide its
    // failure in the result either.
    EXPECT_EQ(names, (std::vector<std::string>{"blocked", "a", "b"}));
    EXPECT_EQ(readWholeFile(target() + "/b"), "2");
}

TEST_F(ZipExtractionTest, AnEmptyArchiveExtractsAsSuccessWithNothingWritten)
{
    writeZip(m_temp.path("empty.zip"), {});
    std::vector<std::string> names;
    EXPECT_EQ(checkZip(m_temp.path("empty.zip")), kZipOk);
    // Nothing has made the folder out before this call. is_empty below throws for a missing
    // folder, so extractZip has to create it even without entries.
    EXPECT_EQ(extractZip(m_temp.path("empty.zip"), &names, m_temp.path("out")), kZipOk);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(std::filesystem::is_empty(m_temp.path("out")));
}

TEST_F(ZipExtractionTest, AnArchiveThatCannotBeOpenedFails)
{
    mkdir(target().c_str(), 0755);
    std::vector<std::string> names;
    // The file does not exist at first and holds plain text the second time; both give the same
    // code, and neither adds a name or moves the progress.
    EXPECT_EQ(extractZip(archive(), &names, target()), kZipCannotOpen);
    writeWholeFile(archive(), "not an archive");
    EXPECT_EQ(extractZip(archive(), &names, target()), kZipCannotOpen);
    EXPECT_TRUE(names.empty());
    EXPECT_FLOAT_EQ(installProgress(), 0.0f);
}

TEST_F(ZipExtractionTest, ARunningProgramIsMovedAsideAndWrittenAgain)
{
    mkdir(target().c_str(), 0755);
    const std::string program = target() + "/Quorvan";
    // A real program is needed, because Linux refuses to open a file for writing while it is being
    // executed.
    writeWholeFile(program, readWholeFile("/bin/sleep"));
    chmod(program.c_str(), 0755);
    os::ProgramStarter starter;
    char name[] = "sleep";
    char seconds[] = "30";
    // The argument list has to end with a null pointer, and its strings are writable arrays
    // because the type is char* without const.
    char* arguments[] = {name, seconds, nullptr};
    pid_t running = starter.start(program.c_str(), arguments);
    ASSERT_GT(running, 0);
    // Wait until the program file is busy (the program has replaced itself).
    for (int i = 0; i < 500 && access(("/proc/" + std::to_string(running) + "/exe").c_str(), F_OK) != 0; ++i)
        usleep(2000);
    usleep(50000);
    writeZip(archive(), {{"Quorvan", "new", 0755}});
    std::vector<std::string> names;
    // The result is kept until the program has been killed and waited for, so no process is left
    // over whatever the checks find.
    uint32_t result = extractZip(archive(), &names, target());
    kill(running, SIGKILL);
    os::waitForProgram(running);
    EXPECT_EQ(result, kZipOk);
    EXPECT_EQ(readWholeFile(program), "new");
    // The old file was renamed and not overwritten: its whole content is still there under the
    // name with _old_ added.
    EXPECT_EQ(readWholeFile(program + "_old_"), readWholeFile("/bin/sleep"));
}

TEST(TextFiles, TheFileListIsUtf16WithLineFeeds)
{
    TempFolder temp;
    const std::string path = temp.path("ExtractFile.txt");
    ASSERT_TRUE(writeTextFile(path, "a\nb\n"));
    // Each character takes two bytes, the low one first, with no byte order mark in front, so four
    // characters make 8 bytes. The length is given because the literal contains NULs.
    EXPECT_EQ(readWholeFile(path), std::string("a\0\n\0b\0\n\0", 8));
    EXPECT_EQ(readTextFile(path), "a\nb\n");
    ASSERT_TRUE(writeTextFile(path, "卸载\n"));
    EXPECT_EQ(readTextFile(path), "卸载\n");
}

TEST(TextFiles, MissingOversizedAndOddFiles)
{
    TempFolder temp;
    EXPECT_EQ(readTextFile(temp.path("missing")), "");
    std::string big;
    // Each turn adds one character of two bytes, so the file is twice as long as the limit.
    // Reading stops after kTextFileLimit bytes, which is half that number of characters.
    for (size_t i = 0; i < kTextFileLimit; ++i)
        big += std::string("x\0", 2);
    writeWholeFile(temp.path("big"), big);
    EXPECT_EQ(readTextFile(temp.path("big")).size(), kTextFileLimit / 2);
    // The third byte is half a character and is dropped. A missing file, by contrast, reads like
    // an empty one.
    writeWholeFile(temp.path("odd"), std::string("a\0b", 3));
    EXPECT_EQ(readTextFile(temp.path("odd")), "a");
}

TEST(TextFiles, SplitSkipsEmptyPieces)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // Line feeds at the start, at the end or in a row give no empty names, so the one that ends a
    // file list does no harm.
    for (const Case& c : std::vector<Case>{{"", {}},
                                           {"\n\n", {}},
                                           {"a", {"a"}},
                                           {"a\n\nb\n", {"a", "b"}},
                                           {"\nres.ext\nQuorvan", {"res.ext", "Quorvan"}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitString(c.text, '\n'), c.pieces);
    }
}

}  // namespace
