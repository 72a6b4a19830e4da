/*
 * Sends lines through engine::log and engine::logToDebugger and compares what reaches standard
 * error, the Director's console and the main-window hook. The hook stores lines in file-level
 * vectors that the fixture clears before a test, so expected vectors are compared whole. On the
 * main thread, standard error and the console have the line when the call returns, but the hook
 * gets it from the scheduler, so tests call step() before looking for window lines.
 */
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Console.h"
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// What the main-window hook received, and on which thread.
std::vector<std::string> s_windowLines;
std::vector<std::thread::id> s_windowThreads;

void recordWindowLine(const char* text)
{
    s_windowLines.emplace_back(text);
    s_windowThreads.push_back(std::this_thread::get_id());
}

class Log : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_windowLines.clear();
        s_windowThreads.clear();
        m_console = engine::Director::getInstance()->getConsole();
        // Turns the console's debug output on through its own command table; at() throws if either
        // name is missing, which fails the test.
        m_console->getCommands().at("debugmsg").subCommands.at("on").callback(-1, "on");
        engine::setLogWindowHook(&recordWindowLine);
    }
    void TearDown() override
    {
        engine::setLogWindowHook(nullptr);
        engine::Director::destroyInstance();
    }

    // One step of the main thread.
    static void step() { engine::Director::getInstance()->getScheduler()->update(0); }

    engine::Console* m_console = nullptr;
};

TEST_F(Log, LineGoesToStandardErrorTheConsoleAndTheMainWindow)
{
    testing::internal::CaptureStderr();
    engine::log("price %d of %s", 42, "黄金");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "price 42 of 黄金\n");
    EXPECT_EQ(m_console->getDebugStrings(), std::vector<std::string>{"price 42 of 黄金\n"});
    EXPECT_TRUE(s_windowLines.empty());
    step();
    EXPECT_EQ(s_windowLines, std::vector<std::string>{"price 42 of 黄金\n"});
}

TEST_F(Log, LongMessageIsCutTheSameForEveryOutput)
{
    std::string message(20000, 'm');
    // 20000 characters shrink to 16380 and the newline comes after the cut, giving 16381 bytes, so
    // a cut line still ends in a newline.
    std::string expected = std::string(16380, 'm') + "\n";
    testing::internal::CaptureStderr();
    engine::log("%s", message.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    step();
    EXPECT_EQ(m_console->getDebugStrings(), std::vector<std::string>{expected});
    EXPECT_EQ(s_windowLines, std::vector<std::string>{expected});
}

TEST_F(Log, WorkerThreadNeverWaitsForTheMainThread)
{
    testing::internal::CaptureStderr();
    std::thread worker([] { engine::log("from a worker"); });
    // Joined before step(): a log call that waited for the main thread would hang here.
    worker.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "from a worker\n");
    EXPECT_TRUE(s_windowLines.empty());
    step();
    EXPECT_EQ(s_windowLines, std::vector<std::string>{"from a worker\n"});
    EXPECT_EQ(s_windowThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(Log, WithoutAMainWindowNothingIsHandedOver)
{
    engine::setLogWindowHook(nullptr);
    testing::internal::CaptureStderr();
    engine::log("no window yet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no window yet\n");
    EXPECT_EQ(m_console->getDebugStrings(), std::vector<std::string>{"no window yet\n"});
    // Nothing was queued that a window made since could receive.
    engine::setLogWindowHook(&recordWindowLine);
    // The hook is set again by now, so an empty result shows that the choice was made when the
    // line was logged, not at this step.
    step();
    EXPECT_TRUE(s_windowLines.empty());
}

// Uses no fixture, so no SetUp creates a Director before the call.
TEST(LogWithoutDirector, LineReachesStandardError)
{
    testing::internal::CaptureStderr();
    engine::log("before the engine");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "before the engine\n");
}

TEST_F(Log, DebuggerLineGoesToStandardErrorOnly)
{
    testing::internal::CaptureStderr();
    engine::logToDebugger("decoder %s", "note");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "decoder note\n");
    step();
    EXPECT_TRUE(s_windowLines.empty());
    EXPECT_TRUE(m_console->getDebugStrings().empty());
}

}  // namespace
