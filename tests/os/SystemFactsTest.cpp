#include "os/SystemFacts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The facts agree with what other sources of the system say.
TEST(SystemFacts, AgreeWithTheSystem)
{
    // The address of one of the interfaces other than the loopback whose
    // address has 6 bytes.
    std::set<std::string> cards;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        std::string address = readWholeFile((entry.path() / "address").string());
        while (!address.empty() && std::isspace(static_cast<unsigned char>(address.back())))
            address.pop_back();
        if (entry.path().filename() == "lo" || address.size() != 17)
            continue;
        for (char& c : address)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        cards.insert(address);
    }
    const std::string card = os::networkCardAddress();
    if (cards.empty())
        EXPECT_EQ(card, "");
    else
        EXPECT_EQ(cards.count(card), 1u) << card;

    char name[256] = {};
    gethostname(name, sizeof name - 1);
    EXPECT_EQ(os::computerName(), name);
    const std::string host = os::hostAddress();
    EXPECT_TRUE(host.empty() || std::regex_match(host, std::regex(R"(\d{1,3}(\.\d{1,3}){3})"))) << host;

    EXPECT_EQ(os::physicalMemoryBytes(), uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE)));
    EXPECT_GT(os::virtualMemoryBytes(), os::physicalMemoryBytes() / 1024);
    EXPECT_FALSE(os::operatingSystemName().empty());
#if defined(__x86_64__)
    EXPECT_TRUE(std::regex_match(os::processorId(), std::regex("[0-9A-F]{16}"))) << os::processorId();
    EXPECT_FALSE(os::processorBrand().empty());
#endif
    EXPECT_LE(os::videoAdapterNames(1).size(), 1u);
}

// In a network of its own, where only the loopback exists, a process is on
// no network.
TEST(SystemFacts, OnlyTheLoopbackIsNoNetwork)
{
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0)
            _exit(2);
        _exit(os::connectedToNetwork() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no network namespace may be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
