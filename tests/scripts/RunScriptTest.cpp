// scripts/run from a copy of the repository's tree whose setup and build do
// nothing but note how they were asked: the program, its pack and the market
// peer are the built ones.
#include "support/FreePort.h"
#include "support/PrivateXServer.h"
#include "support/SpawnedProgram.h"
#include "support/TempFolder.h"
#include "support/TempHome.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RunScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running());
        ASSERT_FALSE(home.path().empty());
        writeScript("root/scripts/setup", "#!/bin/sh\nexit 0\n");
        writeScript("root/scripts/build", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../built\"\n");
        fs::copy_file(RUN_SCRIPT, home.path("root/scripts/run"));
        fs::create_directories(home.path("root/build/tests/peers/market"));
        fs::copy_file(QUORVAN_PROGRAM, home.path("root/build/Quorvan"));
        fs::copy_file(QUORVAN_PACK_FILE, home.path("root/build/res.ext"));
        fs::create_symlink(MARKET_PEER, home.path("root/build/tests/peers/market/market_peer"));
        pointUserFoldersAt(home.path());
        setenv("QUORVAN_HEADLESS", "1", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    void writeScript(const std::string& name, const std::string& text)
    {
        home.write(name, text);
        ASSERT_EQ(chmod(home.path(name).c_str(), 0755), 0);
    }

    std::unique_ptr<SpawnedProgram> runScript()
    {
        auto run = std::make_unique<SpawnedProgram>(std::vector<std::string>{home.path("root/scripts/run")}, true);
        EXPECT_TRUE(run->started());
        return run;
    }

    // What the build was asked for, one line per build.
    std::string built() { return readWholeFile(home.path("root/built")); }

    PrivateXServer server;
    TempFolder home;
};

// Without a display there is nothing to show: the run ends before it
// installs or builds anything.
TEST_F(RunScriptTest, WithoutADisplayItEndsBeforeBuilding)
{
    int unused = 3000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unused)))
        ++unused;
    for (const std::string& display : {std::string(), ":" + std::to_string(unused)}) {
        SCOPED_TRACE(display);
        if (display.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display.c_str(), 1);
        auto run = runScript();
        ASSERT_TRUE(run->waitServing([] {})) << run->output();
        EXPECT_EQ(run->exitCode(), 2) << run->output();
        EXPECT_NE(run->output().find("xvfb-run -a scripts/run"), std::string::npos) << run->output();
        EXPECT_EQ(built(), "");
    }
}

// Whether this system gives a process a network of its own here.
bool ownNetworkAllowed()
{
    SpawnedProgram probe({"/usr/bin/unshare", "-n", "true"}, true);
    return probe.started() && probe.waitServing([] {}) && probe.exitCode() == 0;
}

// When the market peer cannot start, the run says why in the peer's terms and
// ends before the program: its ports held (naming what holds them and how to
// run anyway), its data folder not writable, or the update package it was
// given not there. Each runs in a network of its
// own, so that the configuration's ports are free but for the holder.
TEST_F(RunScriptTest, APeerThatCannotStartIsExplained)
{
    if (!ownNetworkAllowed())
        GTEST_SKIP() << "no network of its own here";
    writeWholeFile(home.path("in-the-way"), "a file where a folder should be");
    struct Case {
        const char* name;
        // Run inside the network before the script, with the peer as $1 and
        // a file for its authority as $2; a process it leaves in $holder is
        // stopped after the script.
        const char* before;
        const char* peerData;
        // QUORVAN_UPDATE_PACKAGE, when not empty.
        const char* updatePackage;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"portsHeld",
         "\"$1\" --ca-file \"$2\" >/dev/null 2>&1 & holder=$!; n=0; "
         "until [ -s \"$2\" ] || [ $n -ge 200 ]; do n=$((n + 1)); sleep 0.05; done; ",
         "peer-data", "", {"cannot listen on 127.0.0.1 ports", "is held by market_peer (process ",
                           "QUORVAN_RUN_ALONE=1 scripts/run"}},
        {"dataFolderUnwritable", "", "in-the-way/peer-data", "",
         {"run: the market peer cannot write its data folder " + home.path("in-the-way/peer-data")}},
        // The updater's package reaches the peer, which cannot read it.
        {"updatePackageMissing", "", "peer-data", "no-such.zip",
         {"market_peer: cannot read " + home.path("no-such.zip"), "run: the market peer did not start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv peerData("QUORVAN_PEER_DATA", home.path(c.peerData).c_str());
        const std::string package = *c.updatePackage ? home.path(c.updatePackage) : std::string();
        ScopedEnv updatePackage("QUORVAN_UPDATE_PACKAGE", package.empty() ? nullptr : package.c_str());
        SpawnedProgram run({"/usr/bin/unshare", "-n", "sh", "-c",
                            std::string("ip link set lo up; holder=; ") + c.before +
                                "\"$3\"; status=$?; [ -z \"$holder\" ] || kill \"$holder\"; exit $status",
                            "sh", MARKET_PEER,
                            home.path(std::string(c.name) + "-ca.pem"), home.path("root/scripts/run")},
                           true);
        ASSERT_TRUE(run.waitServing([] {})) << run.output();
        EXPECT_EQ(run.exitCode(), 1) << run.output();
        for (const std::string& words : c.said)
            EXPECT_NE(run.output().find(words), std::string::npos) << words << "\n" << run.output();
        EXPECT_EQ(run.output().find("are its ports in use"), std::string::npos) << run.output();
        EXPECT_EQ(run.output().find("Ready for"), std::string::npos) << "no program: " << run.output();
    }
}

// A market peer on free ports, recorded where a run looks for the peer of a
// run already going.
std::unique_ptr<SpawnedProgram> recordedPeer(const std::string& shared)
{
    fs::create_directories(shared);
    auto peer = std::make_unique<SpawnedProgram>(std::vector<std::string>{
        MARKET_PEER, "--web-port", std::to_string(freePort()), "--quote-port", std::to_string(freePort()),
        "--trade-port", std::to_string(freePort()), "--ca-file", shared + "peer-ca.pem"});
    EXPECT_TRUE(peer->waitForOutput("account 13800138000")) << peer->output();
    writeWholeFile(shared + "peer.pid", std::to_string(peer->pid()) + "\n");
    return peer;
}

// A second run while one runs builds only what it runs, uses the market
// peer of the first run and reaches the program's single-instance box.
TEST_F(RunScriptTest, ASecondRunUsesTheRunningPeerAndReachesTheSingleInstanceBox)
{
    // The first run's peer, where the first run records it.
    const std::string shared = home.path("run/quorvan-run-" + std::to_string(getuid()) + "/");
    const std::unique_ptr<SpawnedProgram> running = recordedPeer(shared);
    SpawnedProgram& peer = *running;
    // The first run's program.
    SpawnedProgram first({home.path("root/build/Quorvan")}, true);
    ASSERT_TRUE(first.waitForOutput("Ready for OpenGL")) << first.output();

    auto second = runScript();
    ASSERT_TRUE(second->waitServing([] {})) << second->output();
    EXPECT_EQ(second->exitCode(), 0) << second->output();
    EXPECT_NE(second->output().find("using the market peer of the run already going"), std::string::npos)
        << second->output();
    EXPECT_NE(second->output().find("Quorvan is already running."), std::string::npos) << second->output();
    EXPECT_EQ(built(), "Quorvan QuorvanFloater market_peer tray_peer\n");
    // The peer is the first run's: the second leaves it running.
    EXPECT_FALSE(peer.finished());
    EXPECT_TRUE(fs::exists(shared + "peer-ca.pem"));
    EXPECT_FALSE(first.finished());
}

// The program's own restart (a new interface scale, an installed update)
// ends the process the run started once it has started its successor from
// the same build: the run goes on while the successor runs, and ends with
// it. Here the program is a stand-in that restarts once.
TEST_F(RunScriptTest, ARunLastsWhileTheProgramsRestartedCopyRuns)
{
    const std::string shared = home.path("run/quorvan-run-" + std::to_string(getuid()) + "/");
    const std::unique_ptr<SpawnedProgram> peer = recordedPeer(shared);
    fs::remove(home.path("root/build/Quorvan"));
    writeScript("root/build/Quorvan",
                "#!/bin/bash\n"
                "here=$(cd \"$(dirname \"$0\")\" && pwd -P)\n"
                "[ -e \"$here/restarted\" ] && exit 3\n"
                "touch \"$here/restarted\"\n"
                "(exec -a \"$here/Quorvan\" sh -c 'until [ -e \"$1\" ]; do sleep 0.05; done' wait "
                "\"$here/released\") &\n"
                "exit 0\n");
    // The successor ends however the case ends.
    const std::unique_ptr<TempFolder, std::function<void(TempFolder*)>> release(
        &home, [](TempFolder* folder) { folder->write("root/build/released", ""); });
    auto run = runScript();
    ASSERT_TRUE(run->waitForOutput("restarted itself")) << run->output();
    EXPECT_FALSE(run->finished()) << run->output();
    home.write("root/build/released", "");
    ASSERT_TRUE(run->waitServing([] {})) << run->output();
    EXPECT_EQ(run->exitCode(), 0) << run->output();
    EXPECT_FALSE(peer->finished());
}

// A program that ends without a successor ends the run at once, with its
// status, even while an older copy from the same build runs.
TEST_F(RunScriptTest, ARunEndsWithItsProgramWhenNoCopyStartedAfterItRuns)
{
    const std::string shared = home.path("run/quorvan-run-" + std::to_string(getuid()) + "/");
    const std::unique_ptr<SpawnedProgram> peer = recordedPeer(shared);
    fs::remove(home.path("root/build/Quorvan"));
    writeScript("root/build/Quorvan", "#!/bin/sh\nexit 0\n");
    const std::string physical = fs::canonical(home.path("root/build")).string() + "/Quorvan";
    SpawnedProgram older({"/bin/bash", "-c",
                          "exec -a \"$0\" sh -c 'until [ -e \"$1\" ]; do sleep 0.05; done' wait \"$1\"", physical,
                          home.path("root/build/released")});
    auto run = runScript();
    ASSERT_TRUE(run->waitServing([] {})) << run->output();
    EXPECT_EQ(run->exitCode(), 0) << run->output();
    EXPECT_EQ(run->output().find("restarted itself"), std::string::npos) << run->output();
    EXPECT_FALSE(older.finished());
    home.write("root/build/released", "");
    EXPECT_TRUE(older.waitServing([] {}));
}

}  // namespace
