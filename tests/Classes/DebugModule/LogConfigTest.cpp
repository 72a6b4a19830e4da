/*
 * Checks how configuration text turns into logger settings. The plain cases hand text to
 * parseLogConfig or trimConfigText and look at the result. The LoggerTest cases start a manager
 * with initMainLogger on a temporary folder and a fake clock, give it text or a file, and watch
 * the effect through isLogEnabled and lookupLogger. A file is named once with Config; after that
 * it is read again by reloadConfig or by the writer thread.
 */
#include "Classes/DebugModule/LogConfig.h"
#include "Classes/DebugModule/LogTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace applog;

namespace {

TEST(LogConfig, SectionsAndSettings)
{
    // Starts with a UTF-8 byte order mark, which must not hide the first header, and mixes line
    // ends, blanks, tabs and upper case around the keys and values.
    const auto sections = parseLogConfig("\xEF\xBB\xBF"
                                         "[Quotes]\r\n"
                                         "  path = /Var/Log Files \r\n"
                                         "name=Quote Feed\r\n"
                                         "display=FALSE\r\n"
                                         "\toutfile\t=\t0\r\n"
                                         "MonthDir=yes\r\n"
                                         "limitsize=5\r\n"
                                         "fileline=false\r\n"
                                         "enable=0\r\n"
                                         "reserve=3600\r\n"
                                         "# level = fatal\r\n"
                                         "colour=red\r\n"
                                         "level=verbose\r\n");
    ASSERT_EQ(sections.size(), 1u);
    const LoggerSettings& quotes = sections.at("Quotes");
    // Blanks around the value go, but the one inside it and the upper-case letters stay.
    EXPECT_EQ(quotes.path, "/Var/Log Files");
    EXPECT_EQ(quotes.name, "Quote Feed");
    EXPECT_FALSE(quotes.display);
    EXPECT_FALSE(quotes.outFile);
    // "yes" counts as true here, and the key is found although it is written with capitals.
    EXPECT_TRUE(quotes.monthDir);
    EXPECT_EQ(quotes.limitSize, 5u);
    EXPECT_FALSE(quotes.fileLine);
    EXPECT_FALSE(quotes.enabled);
    EXPECT_EQ(quotes.reserve, 3600);
    // Three lines could go wrong here: the commented-out level must not be read, the unknown key
    // "colour" is passed over, and "verbose" is no level.
    EXPECT_EQ(quotes.level, LOG_LEVEL_DEBUG);  // unknown level words leave it
}

TEST(LogConfig, NewSectionStartsFromTheDefaults)
{
    const auto sections = parseLogConfig("[Orders]");
    const LoggerSettings& orders = sections.at("Orders");
    // A section without a name setting is named after its header.
    EXPECT_EQ(orders.name, "Orders");
    EXPECT_EQ(orders.path, "./log/");
    EXPECT_EQ(orders.level, LOG_LEVEL_DEBUG);
    EXPECT_TRUE(orders.enabled);
    EXPECT_TRUE(orders.display && orders.outFile && orders.fileLine);
    EXPECT_FALSE(orders.monthDir);
    EXPECT_EQ(orders.limitSize, 100u);
    EXPECT_EQ(orders.reserve, 0);
}

TEST(LogConfig, LevelWords)
{
    const struct {
        const char* word;
        int level;
    } cases[] = {{"trace", 0}, {"ALL", 0},   {"debug", 1}, {"Info", 2},  {"warn", 3},
                 {"WARNING", 3}, {"error", 4}, {"alarm", 5}, {"fatal", 6}, {"loud", 1}};
    for (const auto& c : cases) {
        const auto sections = parseLogConfig(std::string("[x]\nlevel=") + c.word);
        EXPECT_EQ(sections.at("x").level, c.level) << c.word;
    }
}

TEST(LogConfig, MainInAnyCaseIsLoggerMain)
{
    // The header loses doubled brackets and inner blanks before it is compared, so all four
    // spellings end up under the one key "Main".
    for (const char* header : {"[main]", "[MAIN]", "[ Main ]", "[[mAiN]]"}) {
        const auto sections = parseLogConfig(std::string(header) + "\nlevel=error");
        ASSERT_EQ(sections.count("Main"), 1u) << header;
        EXPECT_EQ(sections.at("Main").level, LOG_LEVEL_ERROR);
    }
}

TEST(LogConfig, FaultyLinesAreSkipped)
{
    // The first line belongs to no section and has no effect.
    const auto sections = parseLogConfig("level=fatal\n"  // before any section
                                         "[a]\nlevel=error\n"
                                         "[b]\n"
                                         "[a]\nname=again\n"  // a duplicate continues the first
                                         "=value without key\n"
                                         "[]\n");
    // The three are "a", "b" and the empty name from "[]". The second "[a]" must not reset the
    // section: its level is still error from the first part, while its name comes from the second.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections.at("a").level, LOG_LEVEL_ERROR);
    EXPECT_EQ(sections.at("a").name, "again");
    EXPECT_EQ(sections.at("b").level, LOG_LEVEL_DEBUG);
    EXPECT_EQ(sections.count(""), 1u);
}

TEST(LogConfig, Trim)
{
    EXPECT_EQ(trimConfigText("\xEF\xBB\xBF \t key \r\n"), "key");
    // The characters given are trimmed as well as the blanks, not instead of them; otherwise "[
    // main ]" would keep its inner spaces.
    EXPECT_EQ(trimConfigText("[ main ]", "[]"), "main");
    EXPECT_EQ(trimConfigText(" \t\r\n"), "");
    EXPECT_EQ(trimConfigText("a b"), "a b");
}

TEST_F(LoggerTest, ConfigTextConfiguresMain)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // The header is in lower case, yet it must reach the running logger 0 and not create another
    // one.
    ASSERT_TRUE(m_manager.configText("[main]\nlevel=WARNING\nfileline=0\n"));
    EXPECT_FALSE(logLine(m_manager, LOG_LEVEL_INFO, "info"));
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_WARN, "warn"));
    const std::string text = readWholeFile(logFile(0));
    // A blank, four letters and CR LF make 7 characters. Since the line ends there, fileline=0 has
    // removed the source suffix.
    EXPECT_EQ(text.substr(text.size() - 7), " warn\r\n");
    EXPECT_EQ(m_manager.lookupLogger("Main"), 0);
}

TEST_F(LoggerTest, SameTextIsNotAppliedTwice)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    const char* config = "[Main]\nlevel=error\n";
    m_manager.configText(config);
    // A change made by hand between the two calls shows whether the text is applied again: it
    // would set the level back to error. The repeated call still returns true.
    m_manager.changeLoggerLevel(0, LOG_LEVEL_DEBUG);
    EXPECT_TRUE(m_manager.configText(config));
    EXPECT_TRUE(m_manager.isLogEnabled(0, LOG_LEVEL_DEBUG));
    m_manager.configText("[Main]\nlevel=alarm\n");
    // A different text is applied, so the level set by hand gives way to alarm.
    EXPECT_FALSE(m_manager.isLogEnabled(0, LOG_LEVEL_ERROR));
    EXPECT_TRUE(m_manager.isLogEnabled(0, LOG_LEVEL_ALARM));
}

TEST_F(LoggerTest, ConfigTextCreatesLoggers)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    m_manager.configText("[Orders]\nlevel=error\n[Quotes]\nenable=false\n");
    // Id 0 belongs to Main, so the new loggers take 1 and 2.
    EXPECT_EQ(m_manager.lookupLogger("Orders"), 1);
    EXPECT_EQ(m_manager.lookupLogger("Quotes"), 2);
    EXPECT_TRUE(m_manager.isLogEnabled(1, LOG_LEVEL_ERROR));
    EXPECT_FALSE(m_manager.isLogEnabled(1, LOG_LEVEL_WARN));
    EXPECT_FALSE(m_manager.queryLoggerEnabled(2));
}

TEST_F(LoggerTest, ConfigFileOnceThenReloads)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    const std::string file = m_folder.path() + "applog.cfg";
    writeWholeFile(file, "[Main]\nlevel=error\n");
    ASSERT_TRUE(m_manager.Config(file.c_str()));
    // A second Config is refused even for the same file; later changes come in through
    // reloadConfig.
    EXPECT_FALSE(m_manager.Config(file.c_str()));
    EXPECT_FALSE(m_manager.isLogEnabled(0, LOG_LEVEL_WARN));

    // Reloading updates known loggers and creates none.
    writeWholeFile(file, "[Main]\nlevel=warn\n[Orders]\n");
    EXPECT_TRUE(m_manager.reloadConfig());
    EXPECT_TRUE(m_manager.isLogEnabled(0, LOG_LEVEL_WARN));
    EXPECT_EQ(m_manager.lookupLogger("Orders"), -1);

    // With the file gone the reload has nothing to read and must say so.
    std::filesystem::remove(file);
    EXPECT_FALSE(m_manager.reloadConfig());
}

TEST_F(LoggerTest, MissingConfigFileStillCountsAsTheOne)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // No file has been named yet, so there is nothing to reload.
    EXPECT_FALSE(m_manager.reloadConfig());
    const std::string file = m_folder.path() + "absent.cfg";
    EXPECT_FALSE(m_manager.Config(file.c_str()));
    writeWholeFile(file, "[Main]\nlevel=fatal\n");
    EXPECT_FALSE(m_manager.Config(file.c_str()));
    // The failed first Config has still fixed the path. That is why the second one is refused
    // although the file now exists, and why the reload finds it.
    EXPECT_TRUE(m_manager.reloadConfig());
    EXPECT_FALSE(m_manager.isLogEnabled(0, LOG_LEVEL_ALARM));
}

TEST_F(LoggerTest, WriterThreadReloadsAtTheInterval)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    const std::string file = m_folder.path() + "applog.cfg";
    writeWholeFile(file, "[Main]\nlevel=info\n");
    m_manager.Config(file.c_str());
    // The interval is in seconds and the fake clock in milliseconds: the step of 6000 below is 6
    // s, past the 5 s set here.
    m_manager.setConfigCheckInterval(5);
    // The new text is on disk before the clock moves, so a reload set off by the step cannot read
    // the old one.
    writeWholeFile(file, "[Main]\nlevel=error\n");

    fakeNow() += 6000;
    // The writer thread looks once a second; wait for it, not for a time.
    for (int i = 0; i < 1000 && m_manager.isLogEnabled(0, LOG_LEVEL_INFO); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop gives up after 1000 waits of 5 ms, so a thread that never reloads makes this fail
    // instead of hanging the run.
    EXPECT_FALSE(m_manager.isLogEnabled(0, LOG_LEVEL_INFO));
    EXPECT_TRUE(m_manager.isLogEnabled(0, LOG_LEVEL_ERROR));
}

}  // namespace
