// The market peer's members' data kept in a folder between runs: what one
// peer stored comes back in the next, a file that does not read is set aside,
// and without a folder nothing is written.

#include "peers/market/MarketScript.h"
#include "peers/market/UserDataService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The tests use kMember + 1 as a second member, whose data must stay apart from this one's.
constexpr uint64_t kMember = 1001;

class MarketUserDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep runs going on at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("quorvan-userdata-" + std::to_string(::getpid()) + "-" + test->name());
        // Clears leftovers but does not create the folder: keepIn has to make it, and one test
        // checks that it stays absent.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A peer's service, as a run starts it, over the folder.
    std::unique_ptr<peers::UserDataService> start()
    {
        auto service = std::make_unique<peers::UserDataService>(script);
        EXPECT_TRUE(service->keepIn(folder.string()));
        return service;
    }

    static void write(const fs::path& path, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    peers::MarketScript script;
    fs::path folder;
};

TEST_F(MarketUserDataFolderTest, WhatAMemberStoredComesBackInTheNextRun)
{
    const std::string layout = R"({"layout": 22, "lang": 0})";
    // The explicit length 3 keeps the zero byte and what follows it; built from the bare literal,
    // the string would end after its first byte.
    const std::map<std::string, std::string> stars{{"XAUUSD.GOODS", std::string("\x01\x00\xff", 3)}};
    // 70000 bytes is more than a 16-bit length can express (65535), and the empty drawing 9 must
    // come back as an entry, not vanish.
    const std::map<uint64_t, std::string> drawings{{7, std::string(70000, 'd')}, {9, ""}};
    {
        // The first service is gone before the next one starts, so everything read below comes
        // from the folder.
        auto first = start();
        first->setSettings(kMember, layout, 3);
        first->setList(kMember, 1, stars);
        first->setDrawings(kMember, "EURUSD.FXCM", 5, 4, drawings);
        first->setSettings(kMember + 1, "{}", 1);
    }
    auto next = start();
    int64_t version = 0;
    EXPECT_EQ(next->settings(kMember, &version), layout);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(next->list(kMember, 1), stars);
    EXPECT_EQ(next->drawings(kMember, "EURUSD.FXCM", 5), drawings);
    EXPECT_EQ(next->settings(kMember + 1), "{}");
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), ".data") << "no half-written file stays: " << entry.path();
}

TEST_F(MarketUserDataFolderTest, AFileThatDoesNotReadIsSetAsideAndTheOthersLoad)
{
    {
        auto first = start();
        first->setSettings(kMember, "{\"kept\": 1}", 1);
        first->setSettings(kMember + 1, "{\"lost\": 1}", 1);
    }
    // Each member has a file of their own, named by the id, here member-1002.data. Only this one
    // is damaged, so member 1001 shows whether the others still load.
    const fs::path damaged = folder / ("member-" + std::to_string(kMember + 1) + ".data");
    std::ifstream in(damaged, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // All cases but the empty one derive from the valid bytes. In the length case the first four
    // bytes stay and ff ff ff 7f follows, 2147483647 in little-endian order, with no data behind
    // it.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 3)},
        {"another format", "XXXX" + whole.substr(4)},
        {"bytes after the end", whole + "!"},
        {"a length past the end", whole.substr(0, 4) + std::string("\xff\xff\xff\x7f", 4)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        write(damaged, c.bytes);
        // Without this, the copy set aside by the previous case would pass the check below.
        fs::remove(damaged.string() + ".damaged");
        auto next = start();
        EXPECT_EQ(next->settings(kMember), "{\"kept\": 1}") << c.name;
        EXPECT_EQ(next->settings(kMember + 1), "") << c.name;
        EXPECT_FALSE(fs::exists(damaged)) << c.name;
        EXPECT_TRUE(fs::exists(damaged.string() + ".damaged")) << c.name;
        // The member's next change writes a fresh file.
        next->setSettings(kMember + 1, "{\"again\": 1}", 2);
        // Another start reads the file just written, which proves the change reached the folder
        // and not only the service's memory.
        EXPECT_EQ(start()->settings(kMember + 1), "{\"again\": 1}") << c.name;
    }
}

TEST_F(MarketUserDataFolderTest, WithoutAFolderNothingIsWrittenAndAFolderThatCannotBeMadeIsRefused)
{
    peers::UserDataService memory(script);
    memory.setSettings(kMember, "{}", 1);
    EXPECT_FALSE(fs::exists(folder));

    // A plain file at the path keeps the folder from being made; TearDown's remove_all deletes a
    // file as well as a folder.
    write(folder, "a file, not a folder");
    peers::UserDataService blocked(script);
    EXPECT_FALSE(blocked.keepIn(folder.string()));
}

}  // namespace
