/*
 * Drives the settings store through its public calls and checks what reaches the XML file on disk:
 * its text, permissions, inode and neighbouring files. The store is a singleton over one fixed
 * path, so the fixture clears that path around each test and destroys the instance, letting the
 * next test open the file afresh. Tests that need a particular file in place put it there before
 * they first ask for the instance. Getters are expected to follow the file as it stands, not a
 * copy held in memory.
 */
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

using engine::FileUtils;
using engine::UserDefault;

namespace {

namespace fs = std::filesystem;

class UserDefaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        // XDG_DATA_HOME must be set by now, since a std::string cannot be built from a null
        // pointer. The path must equal the one the store works out for itself; the first test
        // compares the two.
        path = std::string(getenv("XDG_DATA_HOME")) + "/Quorvan/UserDefault_300.xml";
        // remove_all copes with a plain file, a FIFO and a filled directory, which tests here put
        // at this path, and a missing path is no error.
        fs::remove_all(path);
    }
    void TearDown() override
    {
        // The instances go before the file does, so the next test starts with a new store instead
        // of one left from this test.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        fs::remove_all(path);
    }

    // A null instance is recorded as a failure but still returned, because the ASSERT macros need
    // a function that returns void. Tests that want to stop at that point assert on the result
    // again.
    UserDefault* store()
    {
        UserDefault* instance = UserDefault::getInstance();
        EXPECT_NE(instance, nullptr);
        return instance;
    }

    // The settings file as it stands, with the identity of the file behind it.
    struct Snapshot {
        std::string text;
        // A new file renamed over the old one has another inode even when the text is equal, so
        // comparing both members also catches a rewrite that changed nothing.
        ino_t inode;
        bool operator==(const Snapshot& other) const { return text == other.text && inode == other.inode; }
    };
    Snapshot snapshot() const
    {
        // Zeroed first, so a failed stat gives inode 0 instead of an indeterminate value.
        struct stat info = {};
        stat(path.c_str(), &info);
        return {readWholeFile(path), info.st_ino};
    }

    std::string path;
};

TEST_F(UserDefaultTest, FirstUseMakesAnEmptyFileOnlyItsOwnerCanRead)
{
    UserDefault* settings = store();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(UserDefault::getXMLFilePath(), path);
    std::string text = readWholeFile(path);
    // rfind with position 0 can match at the very start or not at all, which makes this a "starts
    // with" test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<userDefaultRoot/>"), std::string::npos) << text;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(settings->getIntegerForKey("missing", 9), 9);
}

TEST_F(UserDefaultTest, ValuesAreStoredAsText)
{
    UserDefault* settings = store();
    settings->setFloatForKey("scale", 1.5f);
    settings->setIntegerForKey("width", -680);
    settings->setBoolForKey("IsAndroidFingerprint", false);
    settings->setStringForKey("user", "a <b> & c");
    std::string text = readWholeFile(path);
    // Floats are written with six decimals. 1.5 has an exact binary form, so the plain equality on
    // the way back holds.
    EXPECT_NE(text.find("<scale>1.500000</scale>"), std::string::npos) << text;
    EXPECT_NE(text.find("<width>-680</width>"), std::string::npos) << text;
    EXPECT_NE(text.find("<IsAndroidFingerprint>false</IsAndroidFingerprint>"), std::string::npos) << text;

    EXPECT_EQ(settings->getFloatForKey("scale", 0), 1.5f);
    EXPECT_EQ(settings->getIntegerForKey("width", 0), -680);
    EXPECT_FALSE(settings->getBoolForKey("IsAndroidFingerprint", true));
    // The markup characters must be escaped in the file and restored here; written raw, <b> would
    // read as an element.
    EXPECT_EQ(settings->getStringForKey("user", ""), "a <b> & c");

    // Nothing is kept in memory: a new store reads the same file.
    UserDefault::destroyInstance();
    // Asks store() again because the old pointer belonged to the destroyed instance.
    EXPECT_EQ(store()->getIntegerForKey("width", 0), -680);
}

TEST_F(UserDefaultTest, StoredTextsReadAsTheTypedGettersSay)
{
    UserDefault* settings = store();
    // Integers take the leading number and give 0 when there is none. A boolean is true for the
    // exact text "true", so "True" is false. Doubles are cut after seven decimals, not rounded:
    // 0.123456789 gives 0.1234567, not 0.1234568.
    struct Case {
        const char* text;
        int integer;
        bool boolean;
        double real;
    } cases[] = {
        {"12abc", 12, false, 12},
        {"abc", 0, false, 0},
        {"  -5", -5, false, -5},
        {"True", 0, false, 0},
        {"true", 0, true, 0},
        {"0.123456789", 0, false, 0.1234567},
    };
    for (const Case& c : cases) {
        settings->setStringForKey("key", c.text);
        // The defaults 77 and true differ from the results for unparsable text, so "abc" shows
        // that a key which is present never falls back to the default.
        EXPECT_EQ(settings->getIntegerForKey("key", 77), c.integer) << c.text;
        EXPECT_EQ(settings->getBoolForKey("key", true), c.boolean) << c.text;
        EXPECT_DOUBLE_EQ(settings->getDoubleForKey("key", 77), c.real) << c.text;
    }
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults)
{
    UserDefault* settings = store();
    EXPECT_TRUE(settings->getBoolForKey("none", true));
    EXPECT_FALSE(settings->getBoolForKey("none"));
    EXPECT_EQ(settings->getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(settings->getStringForKey("none", "fallback"), "fallback");
    EXPECT_EQ(settings->getStringForKeyEmptyDefault("none"), "");
    EXPECT_TRUE(settings->getDataForKey("none").isNull());
    EXPECT_EQ(settings->getIntegerForKey(nullptr, 3), 3);
    // No expectation follows: a null key just has to be ignored without a crash.
    settings->setIntegerForKey(nullptr, 1);
}

TEST_F(UserDefaultTest, BytesAreStoredAsBase64)
{
    UserDefault* settings = store();
    const unsigned char bytes[] = {0, 1, 2, 250, 255};
    engine::Data data;
    data.copy(bytes, sizeof bytes);
    settings->setDataForKey("blob", data);
    // Five bytes make two groups: 0, 1, 2 become "AAEC", and 250, 255 become "+v8" plus one "=" of
    // padding.
    EXPECT_NE(readWholeFile(path).find("<blob>AAEC+v8=</blob>"), std::string::npos);
    engine::Data back = settings->getDataForKey("blob");
    ASSERT_EQ(back.getSize(), 5);
    EXPECT_EQ(back.getBytes()[3], 250);

    // No character of "!!!" belongs to the Base64 alphabet, so the getter has to return the
    // one-byte fallback, not empty data.
    settings->setStringForKey("blob", "!!!");
    engine::Data fallback;
    fallback.copy(bytes, 1);
    EXPECT_EQ(settings->getDataForKey("blob", fallback).getSize(), 1);
}

TEST_F(UserDefaultTest, AKeyWrittenTwiceKeepsItsPlaceAndTheLastValue)
{
    UserDefault* settings = store();
    settings->setStringForKey("first", "1");
    settings->setStringForKey("second", "2");
    settings->setStringForKey("first", "3");
    std::string text = readWholeFile(path);
    // Equal positions mean that the element occurs once. They would also be equal if it were
    // absent, but the next check fails in that case.
    EXPECT_EQ(text.find("<first>"), text.rfind("<first>"));
    EXPECT_LT(text.find("<first>3</first>"), text.find("<second>2</second>")) << text;
}

TEST_F(UserDefaultTest, Deleting)
{
    UserDefault* settings = store();
    settings->setStringForKey("a", "1");
    settings->setStringForKey("b", "2");
    Snapshot before = snapshot();
    settings->deleteValueForKey("none");
    settings->deleteValueForKey(nullptr);
    // Deleting a missing or null key must leave the very same file in place, not write an equal
    // one.
    EXPECT_TRUE(snapshot() == before);

    settings->deleteValueForKey("a");
    EXPECT_EQ(readWholeFile(path).find("<a>"), std::string::npos);
    EXPECT_EQ(settings->getStringForKey("a", "gone"), "gone");
    EXPECT_EQ(settings->getStringForKey("b", ""), "2");
}

TEST_F(UserDefaultTest, AFileDeletedWhileRunningGivesDefaultsAndIsMadeAgain)
{
    UserDefault* settings = store();
    settings->setIntegerForKey("width", 800);
    fs::remove(path);
    // The value 800 was stored a moment ago, so getting the default shows that the getter goes
    // back to the file.
    EXPECT_EQ(settings->getIntegerForKey("width", 1), 1);
    settings->setIntegerForKey("height", 600);
    EXPECT_EQ(settings->getIntegerForKey("height", 1), 600);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A damaged file is never overwritten: it is set aside whole, beside the
// fresh file that takes the settings from then on.
TEST_F(UserDefaultTest, ADamagedFileIsSetAsideAndAFreshOneTakesTheSettings)
{
    // In turn: no markup at all, a document cut off inside a closing tag, a declaration without a
    // root element, and nothing but blanks.
    const char* damaged[] = {
        "this is not XML",
        "<userDefaultRoot><user>alice</user><password>secret</pass",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
        "   \n",
    };
    std::vector<std::string> asides;
    for (const char* text : damaged) {
        fs::create_directories(fs::path(path).parent_path());
        writeWholeFile(path, text);
        // Taken before the store is opened, as the file will no longer be at this path afterwards.
        const Snapshot before = snapshot();

        // Capture starts before the store is made, so messages from opening the file are caught as
        // well as those from the writes.
        testing::internal::CaptureStderr();
        UserDefault* settings = store();
        ASSERT_NE(settings, nullptr);
        settings->setStringForKey("user", "bob");
        settings->setIntegerForKey("width", 3);
        settings->deleteValueForKey("user");
        std::string logged = testing::internal::GetCapturedStderr();

        const std::string aside = UserDefault::getSetAsidePath();
        ASSERT_FALSE(aside.empty()) << text;
        EXPECT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
        struct stat info = {};
        ASSERT_EQ(stat(aside.c_str(), &info), 0) << aside;
        EXPECT_EQ(readWholeFile(aside), before.text) << text;
        // A rename keeps the inode and a copy would not. This relies on the new name being beside
        // the old one, on the same file system.
        EXPECT_EQ(info.st_ino, before.inode) << "moved, not copied";
        EXPECT_EQ(settings->getIntegerForKey("width", 0), 3) << text;
        EXPECT_EQ(settings->getStringForKey("user", "default"), "default") << text;
        EXPECT_NE(logged.find("is damaged"), std::string::npos) << text;
        EXPECT_EQ(logged.find("bob"), std::string::npos) << "values are never logged";
        // Earlier set-aside files stay on disk during the loop, so each round needs a name that is
        // still free.
        EXPECT_EQ(std::find(asides.begin(), asides.end(), aside), asides.end()) << "never over an earlier one";
        asides.push_back(aside);
        UserDefault::destroyInstance();
        EXPECT_TRUE(UserDefault::getSetAsidePath().empty());
    }
    // These files have names of their own, so the removal of path in TearDown would leave them
    // behind.
    for (const std::string& aside : asides)
        fs::remove(aside);
}

TEST_F(UserDefaultTest, AFileThatCannotBeReadIsNeverReplaced)
{
    fs::create_directories(fs::path(path).parent_path());
    // A FIFO exists at the path but holds no settings to read, and unlike a file without read
    // permission it is no different for root. An ordinary open for reading would wait for a
    // writer, so the store must not block on it.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    UserDefault* settings = store();
    ASSERT_NE(settings, nullptr);
    settings->setStringForKey("user", "bob");
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_NE(logged.find("cannot be read"), std::string::npos);
}

TEST_F(UserDefaultTest, KeysThatAreNoElementNamesAreNotStored)
{
    UserDefault* settings = store();
    settings->setStringForKey("good", "kept");
    testing::internal::CaptureStderr();
    // An element name may not contain a blank or "<", start with a digit or be empty. Writing such
    // a key would spoil the document for the other settings, so "good" must survive and later
    // writes must work.
    for (const char* key : {"two words", "1st", "", "a<b"})
        settings->setStringForKey(key, "x");
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("would not read back"), std::string::npos);
    EXPECT_EQ(settings->getStringForKey("good", ""), "kept");
    settings->setStringForKey("later", "still works");
    EXPECT_EQ(settings->getStringForKey("later", ""), "still works");
}

TEST_F(UserDefaultTest, RewritesLeaveNoTemporaryFilesAndTightenTheMode)
{
    fs::create_directories(fs::path(path).parent_path());
    writeWholeFile(path, "<?xml version=\"1.0\"?><userDefaultRoot><a>1</a></userDefaultRoot>");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    UserDefault* settings = store();
    EXPECT_EQ(settings->getIntegerForKey("a", 0), 1);
    for (int i = 0; i < 5; ++i)
        settings->setIntegerForKey("a", i);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Counts directory entries whose name starts with that of the settings file, so a temporary or
    // set-aside file named after it would raise the count above 1.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        files += entry.path().filename().string().rfind("UserDefault_300.xml", 0) == 0;
    EXPECT_EQ(files, 1);
}

TEST_F(UserDefaultTest, NoStoreWhileTheFileCannotBeMade)
{
    // A directory that is not empty can be neither opened for writing nor replaced by a rename, so
    // the store cannot make its file.
    fs::create_directories(path + "/in-the-way");
    EXPECT_EQ(UserDefault::getInstance(), nullptr);
    fs::remove_all(path);
    // The failure must not be remembered: once the path is free, the next call tries again.
    EXPECT_NE(UserDefault::getInstance(), nullptr);
}

}  // namespace
