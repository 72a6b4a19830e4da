/*
 * Drives the debug console's commands and helpers directly, without its network listener: a
 * command's callback is given one end of a socket pair, and the test reads the answer from the
 * other end. The first tests use a bare Console. The later ones take the director's console,
 * because their commands act on the engine. Many of those only queue their work for the main
 * thread, so the tests look once before and once after stepping the scheduler to tell immediate
 * commands from deferred ones. Reading the answers also empties the socket, so each check sees
 * just what was sent since the last one.
 */
#include "engine/director/Console.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/Touch.h"
#include "engine/director/EngineFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

using engine::Console;

namespace {

// Two connected sockets; with `keepPieces` every send arrives as one piece.
class SocketPair {
public:
    explicit SocketPair(bool keepPieces = false)
    {
        // SOCK_SEQPACKET keeps the bounds of each send, where SOCK_STREAM may join several into
        // one read.
        if (socketpair(AF_UNIX, keepPieces ? SOCK_SEQPACKET : SOCK_STREAM, 0, m_ends) != 0)
            m_ends[0] = m_ends[1] = -1;
    }
    ~SocketPair()
    {
        closeEnd(0);
        closeEnd(1);
    }
    int console() const { return m_ends[0]; }
    int peer() const { return m_ends[1]; }
    // Marking the end as -1 lets the destructor follow an earlier close without closing the same
    // number twice, which by then may belong to another descriptor.
    void closeEnd(int end)
    {
        if (m_ends[end] >= 0)
            close(m_ends[end]);
        m_ends[end] = -1;
    }
    // For commands that close the console's socket themselves: the destructor must then leave that
    // number alone.
    void forgetConsoleEnd() { m_ends[0] = -1; }

    // Every piece waiting at the peer's end.
    std::vector<std::string> pieces()
    {
        std::vector<std::string> received;
        // Larger than the answers read here; in SOCK_SEQPACKET mode a piece longer than the buffer
        // would lose its tail.
        char buffer[70000];
        for (;;) {
            // Does not block, so reading stops as soon as nothing is waiting (-1) or the other end
            // is closed (0).
            ssize_t length = recv(peer(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (length <= 0)
                return received;
            received.emplace_back(buffer, size_t(length));
        }
    }
    std::string text()
    {
        std::string all;
        for (const std::string& piece : pieces())
            all += piece;
        return all;
    }
    // A failed assertion returns from this method alone; the calling test is marked as failed but
    // goes on.
    void write(const std::string& text) { ASSERT_EQ(::write(peer(), text.data(), text.size()), ssize_t(text.size())); }

private:
    int m_ends[2];
};

TEST(Console, SendsLongAnswersInPiecesOf512Bytes)
{
    SocketPair sockets(true);
    std::string answer(1500, 'x');
    // The result is the total over all pieces: 512 + 512 + 476 = 1500.
    EXPECT_EQ(Console::sendChunked(sockets.console(), answer.data(), answer.size()), 1500);
    std::vector<size_t> sizes;
    for (const std::string& piece : sockets.pieces())
        sizes.push_back(piece.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{512, 512, 476}));
}

TEST(Console, RefusesToSendJustThePromptExceptAsThePrompt)
{
    SocketPair sockets;
    testing::internal::CaptureStderr();
    // The text "> " is refused with 0 and a message on stderr, and nothing reaches the socket.
    // sendPrompt is the way to send it.
    EXPECT_EQ(Console::sendChunked(sockets.console(), "> ", 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bad parameter error: a buffer is the prompt string.\n");
    EXPECT_EQ(sockets.text(), "");
    Console::sendPrompt(sockets.console());
    EXPECT_EQ(sockets.text(), "> ");
}

TEST(Console, FormattedAnswersAreCut)
{
    SocketPair sockets;
    std::string longText(20000, 'y');
    Console::sendFormatted(sockets.console(), "%s", longText.c_str());
    // Of 20000 characters, 16385 arrive and the rest is lost without notice, so longer texts have
    // to go through sendChunked.
    EXPECT_EQ(sockets.text(), std::string(16385, 'y'));
}

TEST(Console, HelpListsTheCommandsInNameOrderWithAlignedTexts)
{
    auto* console = new Console();
    // A command with an empty help text is callable but not listed: the names expected below do
    // not contain it.
    console->addCommand({"hidden", "", nullptr, {}});
    SocketPair sockets;
    Console::sendHelp(sockets.console(), console->getCommands(), "\nAvailable commands:\n");
    std::string help = sockets.text();

    std::vector<std::string> lines;
    // Collects only what ends in a newline; a remainder after the last newline would not be
    // counted as a line.
    for (size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(help.substr(start, end - start));
    // One empty line, the heading and 15 commands.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Available commands:");
    // The tabs line the texts up: names of eight or more characters, such as "allocator", get two
    // tabs, while shorter ones, such as "config", get three.
    EXPECT_EQ(lines[2], "\tallocator\t\tDisplay allocator diagnostics for all allocators. Args: [-h | help | ]");
    EXPECT_EQ(lines[3], "\tconfig\t\t\tPrint the Configuration object. Args: [-h | help | ]");
    EXPECT_EQ(lines[12], "\tscenegraph\t\tPrint the scene graph");
    EXPECT_EQ(lines[16], "\tversion\t\t\tprint version string ");
    std::vector<std::string> names;
    // Cuts the name out between the leading tab and the next: in "\tfps\t\t\t" the next tab is at
    // 4, so 3 characters are taken from position 1.
    for (size_t i = 2; i < lines.size(); ++i)
        names.push_back(lines[i].substr(1, lines[i].find('\t', 1) - 1));
    EXPECT_EQ(names, (std::vector<std::string>{"allocator", "config", "debugmsg", "director", "exit", "fileutils",
                                               "fps", "help", "projection", "resolution", "scenegraph", "texture",
                                               "touch", "upload", "version"}));
    console->release();
}

TEST(Console, HelpCommandSendsTheTable)
{
    auto* console = new Console();
    SocketPair sockets;
    console->getCommands().at("help").callback(sockets.console(), "");
    std::string text = sockets.text();
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("\nAvailable commands:\n\tallocator\t\t", 0), 0u);
    EXPECT_NE(text.find("\tdirector\t\tdirector commands,"), std::string::npos);
    console->release();
}

TEST(Console, DebugStringsAreKeptOnlyWhileForwardingIsOn)
{
    auto* console = new Console();
    SocketPair sockets;
    const Console::CommandEntry& debugmsg = console->getCommands().at("debugmsg");

    // Forwarding is off in a new console, so this string is dropped rather than kept for later.
    console->queueDebugString("before\n");
    debugmsg.callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "Debug message is: off\n");

    debugmsg.subCommands.at("on").callback(sockets.console(), "on");
    console->queueDebugString("while on\n");
    debugmsg.callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "Debug message is: on\n");

    debugmsg.subCommands.at("off").callback(sockets.console(), "off");
    console->queueDebugString("after\n");
    // Switching off stops further strings from being kept but does not discard those already
    // queued.
    EXPECT_EQ(console->getDebugStrings(), std::vector<std::string>{"while on\n"});
    console->release();
}

TEST(Console, AllocatorCommandSaysDiagnosticsAreMissing)
{
    auto* console = new Console();
    SocketPair sockets;
    console->getCommands().at("allocator").callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "allocator diagnostics not available. ENGINE_ENABLE_ALLOCATOR_DIAGNOSTICS must be set "
                              "to 1 in engineConfig\n");
    console->release();
}

TEST(Console, ExitClosesTheConnection)
{
    auto* console = new Console();
    SocketPair sockets;
    console->getCommands().at("exit").callback(sockets.console(), "");
    // The command has closed this descriptor already, so the pair must not close it again.
    sockets.forgetConsoleEnd();
    char byte = 0;
    // A result of 0 means that the other end was closed; this blocking read would hang if the
    // command had left it open.
    EXPECT_EQ(recv(sockets.peer(), &byte, 1, 0), 0);
    console->release();
}

TEST(Console, UploadWritesWholeBase64GroupsIntoTheWritableFolder)
{
    auto* console = new Console();
    const auto& upload = console->getCommands().at("upload").callback;
    std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    {
        SocketPair sockets;
        // The command reads the name and the data from the socket itself, not from its argument.
        // The data has 18 characters: four whole groups of 4 give the 12 characters "hello
        // world!", and the 2 left over are dropped.
        sockets.write("notes.txt aGVsbG8gd29ybGQhYQ\n");
        upload(sockets.console(), "");
        // A successful upload sends nothing back.
        EXPECT_EQ(sockets.text(), "");
    }
    EXPECT_EQ(readWholeFile(folder + "notes.txt"), "hello world!");
    // Names with a path separator, a colon or a tab are turned down before anything is written.
    for (const char* name : {"../escape", "a:b", "tab\tname"}) {
        SocketPair sockets;
        sockets.write(std::string(name) + " aGVsbG8g\n");
        upload(sockets.console(), "");
        EXPECT_EQ(sockets.text(), "upload: invalid file name!\n") << name;
    }
    {
        SocketPair sockets;
        // The line starts with the separator, so the name is empty. That passes the check of the
        // name and fails when the file is to be created.
        sockets.write(" aGVsbG8g\n");
        upload(sockets.console(), "");
        EXPECT_EQ(sockets.text(), "can't create file!\n");
    }
    // Drops the shared instance this test has used, so later tests start with a new one.
    engine::FileUtils::destroyInstance();
    console->release();
}

TEST(Console, SubCommandsGoToTheNamedEntryAndReplaceByName)
{
    auto* console = new Console();
    console->addSubCommand("fps", {"on", "replaced", nullptr, {}});
    // An unknown parent is ignored; no command of that name comes into being.
    console->addSubCommand("missing", {"x", "y", nullptr, {}});
    EXPECT_EQ(console->getCommands().at("fps").subCommands.at("on").help, "replaced");
    EXPECT_EQ(console->getCommands().count("missing"), 0u);
    console->release();
}

TEST(Console, ReadsALineUpToItsNewline)
{
    struct Case {
        const char* sent;
        int max;
        bool closeAfter;
        int result;
        bool more;
        std::string stored;
    };
    // The newline is stored but not counted: "tap 1 2\n" gives 7. When the limit comes first, as
    // with 4 of "abcdef", the count is the limit and `more` says that the line goes on. A
    // connection closed before the newline gives 0, although "ab" is already in the buffer.
    const Case cases[] = {
        {"tap 1 2\nrest", 64, false, 7, false, "tap 1 2\n"},
        {"abcdef", 4, false, 4, true, "abcd"},
        {"ab", 64, true, 0, false, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        SocketPair sockets;
        sockets.write(c.sent);
        // Closing after the write leaves the bytes readable and then ends the stream; with the
        // peer open, reading would wait for a newline that never comes.
        if (c.closeAfter)
            sockets.closeEnd(1);
        // The zeroes end the stored text where std::string looks for its end.
        char buffer[64] = {};
        // Starts as the opposite of what is expected, so a call that leaves it unset fails the
        // check.
        bool more = !c.more;
        EXPECT_EQ(Console::readLine(sockets.console(), buffer, c.max, more), c.result);
        EXPECT_EQ(more, c.more);
        EXPECT_EQ(std::string(buffer), c.stored);
    }
}

TEST(Console, SplitsArgumentsKeepingEmptyPieces)
{
    EXPECT_EQ(Console::splitArgs("tap 1 2", ' '), (std::vector<std::string>{"tap", "1", "2"}));
    // The double space and the trailing one each yield an empty piece, so callers that count
    // arguments must expect those. Even an empty text gives one piece.
    EXPECT_EQ(Console::splitArgs("a  b ", ' '), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Console::splitArgs("", ' '), (std::vector<std::string>{""}));
}

TEST(Console, RecognisesFloatTexts)
{
    // The whole text has to be the number: a leading space or a trailing letter is enough to
    // refuse it.
    const std::pair<const char*, bool> cases[] = {
        {"1.5", true}, {"-20", true}, {"3e2", true}, {" 1.5", false}, {"1.5x", false}, {"", false}, {"x", false},
    };
    for (const auto& [text, isFloat] : cases)
        EXPECT_EQ(Console::isFloatText(text), isFloat) << '"' << text << '"';
}

// Commands that act on the engine, with a Director and its main view.
class ConsoleEngineTest : public EngineTest {
protected:
    // Runs what the commands have queued for the main thread, without letting any time pass.
    void step() { director->getScheduler()->update(0); }
    const Console::CommandEntry& command(const char* name) { return director->getConsole()->getCommands().at(name); }

    SocketPair sockets;
};

TEST_F(ConsoleEngineTest, ResolutionIsSetOnTheMainThreadAndReported)
{
    mainView->setDesignResolutionSize(800, 600, engine::ResolutionPolicy::FitCover);
    const Console::CommandEntry& resolution = command("resolution");
    // No arguments, too few, a word in place of a number, a negative size and a policy out of
    // range. They are refused silently: the text read at the end of the test holds nothing from
    // them.
    for (const char* refused : {"", "640 480", "640 x 2", "-640 480 1", "640 480 9"})
        resolution.callback(sockets.console(), refused);
    step();
    EXPECT_TRUE(mainView->getDesignResolutionSize().equals(engine::Size(800, 600)));

    resolution.callback(sockets.console(), "400 300 2");
    // Still the old size, since the command has only queued the change.
    EXPECT_TRUE(mainView->getDesignResolutionSize().equals(engine::Size(800, 600)));
    step();
    EXPECT_TRUE(mainView->getDesignResolutionSize().equals(engine::Size(400, 300)));
    // The third argument is the number of the policy; 2 stands for FitContain.
    EXPECT_EQ(mainView->getResolutionPolicy(), engine::ResolutionPolicy::FitContain);

    // The report is the subcommand with the empty name, and it answers at once, without a step.
    resolution.subCommands.at("").callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "Window Size:\n\t400 x 300 (points)\n\t400 x 300 (pixels)\n\t400 x 300 (design "
                              "resolution)\nResolution Policy: 2\nVisible Rect:\n\torigin: 0 x 0\n\tsize: 400 x 300\n");
}

TEST_F(ConsoleEngineTest, SimulatedTouchesReachTheMainViewOnTheMainThread)
{
    std::vector<std::string> log;
    auto* touches = engine::EventListenerTouchAllAtOnce::create(mainView);
    // Builds one listener per kind of event. The log is held by reference and has to outlive the
    // listener's use, while `what` points to a string literal and is always valid.
    const auto record = [&log](const char* what) {
        return [&log, what](const std::vector<engine::Touch*>& list, engine::Event*) {
            const engine::Vec2 at = list.front()->getLocationInView();
            char line[64];
            std::snprintf(line, sizeof line, "%s %.2f %.2f", what, at.x, at.y);
            log.push_back(line);
        };
    };
    touches->onTouchesBegan = record("began");
    touches->onTouchesMoved = record("moved");
    touches->onTouchesEnded = record("ended");
    director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, touches, 1);
    const auto& gestures = command("touch").subCommands;

    for (const char* refused : {"tap 10", "tap x 20", "tap 10 20 30", "swipe 1 2 3", "swipe 1 2 3 y"}) {
        // The first word picks the subcommand, but the callback is given the whole line, that word
        // included.
        gestures.at(std::string(refused).substr(0, std::string(refused).find(' '))).callback(sockets.console(),
                                                                                            refused);
        EXPECT_EQ(sockets.text(), "touch: invalid arguments.\n") << refused;
    }
    // Steps once so that a touch queued in spite of the error message would show in the log.
    step();
    EXPECT_TRUE(log.empty());

    gestures.at("tap").callback(sockets.console(), "tap 10 20");
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"began 10.00 20.00", "ended 10.00 20.00"}));

    // Three units across and one down: a move per unit of the longer way,
    // the shorter way in proportion, then the end at the last point.
    log.clear();
    // One step delivers the whole gesture, from its beginning to its end.
    gestures.at("swipe").callback(sockets.console(), "swipe 0 0 3 1");
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"began 0.00 0.00", "moved 1.00 0.33", "moved 2.00 0.83",
                                             "ended 3.00 1.00"}));
}

TEST_F(ConsoleEngineTest, ProjectionIsToldAtOnceAndChangedOnTheMainThread)
{
    // Sets a known start, so that the change to 3D below can be seen.
    director->setProjection(mainView, engine::Director::Projection::_2D);
    const Console::CommandEntry& projection = command("projection");
    projection.callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "Current projection: 2d\n");

    projection.subCommands.at("3d").callback(sockets.console(), "3d");
    // The query above was answered directly, but the change waits for the step.
    EXPECT_EQ(director->getProjectionForView(mainView), engine::Director::Projection::_2D);
    step();
    EXPECT_EQ(director->getProjectionForView(mainView), engine::Director::Projection::_3D);
    projection.callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "Current projection: 3d\n");
}

TEST_F(ConsoleEngineTest, DirectorStatisticsConfigurationAndVersionCommands)
{
    command("version").callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "engine-3.14.1\n");

    const Console::CommandEntry& fps = command("fps");
    fps.callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "FPS is: off\n");
    // Switching the display on is deferred, so the state is asked for only after a step.
    fps.subCommands.at("on").callback(sockets.console(), "on");
    step();
    fps.callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "FPS is: on\n");

    const auto& directorCommands = command("director").subCommands;
    // The four commands differ in timing: pause and stop take effect with the next step, while
    // resume and start act within the call.
    directorCommands.at("pause").callback(sockets.console(), "pause");
    EXPECT_FALSE(director->isPaused());
    step();
    // The scheduler still runs queued work for a director being paused, which is why a plain step
    // is enough.
    EXPECT_TRUE(director->isPaused());
    directorCommands.at("resume").callback(sockets.console(), "resume");
    EXPECT_FALSE(director->isPaused());
    directorCommands.at("stop").callback(sockets.console(), "stop");
    step();
    EXPECT_TRUE(director->isInvalid());
    directorCommands.at("start").callback(sockets.console(), "start");
    EXPECT_FALSE(director->isInvalid());

    command("config").callback(sockets.console(), "");
    step();
    const std::string info = sockets.text();
    EXPECT_NE(info.find("engine.version"), std::string::npos) << info;
    EXPECT_NE(info.find("engine-3.14.1"), std::string::npos) << info;
    // A deferred answer arrives after the command has returned, so it brings its own prompt at the
    // end.
    EXPECT_EQ(info.substr(info.size() - 2), "> ");
}

TEST_F(ConsoleEngineTest, SceneGraphListsEveryNodeDepthFirstWithItsDepth)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    director->pushScene(scene);
    // Makes the pushed scene the running one without drawing a frame.
    director->setNextScene();

    command("scenegraph").callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "");
    step();

    std::string expected = "\n " + scene->getDescription() + "\n";
    // The scene may hold children of its own besides `parent`, so the expected text follows its
    // actual list. The number of dashes is the depth: none for the scene, one for its children,
    // two for `child`.
    for (engine::Node* node : scene->getChildren()) {
        expected += "- " + node->getDescription() + "\n";
        if (node == parent)
            expected += "-- " + child->getDescription() + "\n";
    }
    // The total adds two to the scene's direct children: the scene itself and `child`, which lies
    // one level deeper.
    expected += "Total Nodes: " + std::to_string(scene->getChildrenCount() + 2) + "\n> ";
    EXPECT_EQ(sockets.text(), expected);
}

TEST_F(ConsoleEngineTest, TextureCommandReportsTheCacheOnTheMainThread)
{
    command("texture").callback(sockets.console(), "");
    EXPECT_EQ(sockets.text(), "");
    step();
    EXPECT_EQ(sockets.text(), "TextureCache dumpDebugInfo: 0 textures, for 0 KB (0.00 MB)\n> ");
    // Flushing sends neither an answer nor a prompt, even after the step.
    command("texture").subCommands.at("flush").callback(sockets.console(), "flush");
    step();
    EXPECT_EQ(sockets.text(), "");
}

TEST_F(ConsoleEngineTest, FileUtilsReportShowsSearchPathsAndResolvedNames)
{
    TempFolder temp;
    std::string file = temp.write("res/a.txt", "a");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({temp.path("res/")});
    // This lookup also puts the name into the path cache, which gives the report below its one
    // entry to show.
    ASSERT_EQ(files->fullPathForFilename("a.txt"), file);

    command("fileutils").callback(sockets.console(), "");
    step();
    std::string report = sockets.text();
    EXPECT_EQ(report.rfind("\nSearch Paths:\n" + temp.path("res/") + "\n", 0), 0u) << report;
    EXPECT_NE(report.find("\nWritable Path:\n" + files->getWritablePath() + "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nFull Path Cache:\na.txt -> " + file + "\n> "), std::string::npos) << report;

    command("fileutils").subCommands.at("flush").callback(sockets.console(), "flush");
    // Checked without a step: unlike the report, the flush takes effect within the call.
    EXPECT_TRUE(files->getFullPathCache().empty());
    // Discards the search path into the temporary folder, which is about to go, so that later
    // tests do not inherit it.
    engine::FileUtils::destroyInstance();
}

}  // namespace
