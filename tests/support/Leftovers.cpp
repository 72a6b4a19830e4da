/*
 * Fails a test case when something an earlier case left behind is still there as it starts. Checks
 * registered with add go into one shared list; the first add also appends a listener to gtest,
 * which runs the whole list at each test start and reports the leftovers whose key was not found
 * at the start before. The check registered here looks for listening TCP sockets of this process.
 */
#include "support/Leftovers.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

namespace leftovers {
namespace {

// Built on first use, so that add works from static initialisers, whatever order they run in.
std::vector<Check>& checks()
{
    static std::vector<Check> all;
    return all;
}

class Guard : public ::testing::EmptyTestEventListener {
public:
    // Before the case's fixture is made: a failure here is the case's. A
    // leftover fails the first case that finds it, not every later one.
    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::set<std::string> seen;
        for (Check check : checks()) {
            for (const Leftover& left : check()) {
                if (m_seen.count(left.key) == 0)
                    ADD_FAILURE() << "an earlier case of this program left " << left.what
                                  << " behind; its fixture must reset what it touches";
                seen.insert(left.key);
            }
        }
        // Replaces the old keys rather than adding to them, so a leftover that goes away and later
        // comes back is reported again.
        m_seen = std::move(seen);
    }

private:
    std::set<std::string> m_seen;
};

// The socket inodes among this process's open files.
std::set<std::string> ownSockets()
{
    std::set<std::string> inodes;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return inodes;
    while (dirent* entry = readdir(folder)) {
        char target[128];
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const std::string link(target, size_t(length));
        // A link reads socket:[12345]: 8 characters come before the inode and 1 after, so 14 less
        // 9 leaves its 5 digits.
        if (link.rfind("socket:[", 0) == 0)
            inodes.insert(link.substr(8, link.size() - 9));
    }
    closedir(folder);
    return inodes;
}

// The TCP sockets this process listens on.
std::vector<Leftover> listeningSockets()
{
    const std::set<std::string> own = ownSockets();
    std::vector<Leftover> found;
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line);
        while (std::getline(file, line)) {
            // slot, local address, remote address, state, queues, timer,
            // retransmits, user, timeout, inode
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, user, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> user >> timeout >> inode;
            const size_t colon = local.rfind(':');
            // The table covers the whole network namespace, so sockets of other processes are
            // dropped by inode; 0A is the listening state.
            if (state != "0A" || colon == std::string::npos || own.count(inode) == 0)
                continue;
            // The port is in hexadecimal: 0100007F:1F90 gives 8080.
            const unsigned long port = std::stoul(local.substr(colon + 1), nullptr, 16);
            found.push_back({"socket " + inode, "a peer listening on port " + std::to_string(port)});
        }
    }
    return found;
}

const bool kListeningSocketsChecked = add(listeningSockets);

}  // namespace

bool add(Check check)
{
    // The initialiser of a local static runs once, so one listener serves however many checks are
    // added.
    static const bool guarded = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new Guard);
        return true;
    }();
    checks().push_back(check);
    return guarded;
}

}  // namespace leftovers
