/*
 * Tests the log manager from the outside: lines go in through logLine, LogString or the network
 * core's output functions, and the log files are read back and compared byte for byte. The
 * fixture's fake clock fixes the file names and line prefixes, so expected texts can be built with
 * prefix() and logFileName(). Most cases call initMainLogger first, since nothing is accepted
 * before it. The rest covers roll-over, deletion of old files, failing disks, the record pool,
 * threads and the crash handler's stack.
 */
#include "Classes/DebugModule/LogTestSupport.h"
#include "support/OverflowProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

using namespace applog;

namespace {

// Splits only at CR LF, so a lone line feed stays inside its line, as the banner needs. Text left
// after the last line end fails the calling test, and an empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    EXPECT_EQ(begin, text.size()) << "text after the last line end";
    return lines;
}

// The start of a line made at the fake clock's time.
std::string prefix(const char* tag)
{
    // Three digits with leading zeros: the start time ends in 042 ms, and a bare 42 would not
    // match.
    char milliseconds[8];
    std::snprintf(milliseconds, sizeof milliseconds, "%03d", static_cast<int>(fakeClock() % 1000));
    return localTimeText("%Y%m%d %H:%M:%S.", fakeClock()) + milliseconds + " " + tag + " ";
}

TEST_F(LoggerTest, RefusesLinesUntilItRuns)
{
    // Even the highest level is refused before initMainLogger. A record can already be made, but
    // pushing it fails.
    EXPECT_FALSE(m_manager.isLogEnabled(0, LOG_LEVEL_FATAL));
    LogRecord* record = m_manager.makeLogRecord(0, LOG_LEVEL_FATAL);
    EXPECT_FALSE(m_manager.pushLogRecord(record, "a.cpp", "f", 1));
}

TEST_F(LoggerTest, FileNameAndRecordFormat)
{
    ASSERT_TRUE(m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO));
    // Only the last part of the source path is written, whether it is divided by slashes or
    // backslashes. Without a file the whole suffix is left out.
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_INFO, "quote 7", "/home/dev/Classes/UIModule/TopPanel.cpp",
                        "TopPanel::onEnter", 120));
    EXPECT_FALSE(logLine(m_manager, LOG_LEVEL_DEBUG, "below the level"));
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_WARN, "windows path", "C:\\src\\Chart.cpp", "Chart::load", 7));
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_ERROR, "bare name", "Bare.cpp", "run", 9));
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_FATAL, "no source", nullptr, nullptr, 0));
    // Built before the clock is moved, because prefix() reads the clock when it is called.
    std::vector<std::string> expected = {
        prefix("[I]") + "quote 7 ->TopPanel.cpp<TopPanel::onEnter>:120",
        prefix("[W]") + "windows path ->Chart.cpp<Chart::load>:7",
        prefix("[E]") + "bare name ->Bare.cpp<run>:9",
        prefix("[F]") + "no source",
    };
    // A day and 1,001 ms later: the date follows, the file stays.
    fakeNow() += 86400 * 1000 + 1001;
    // The clock now stands one day and 1.001 s on, so 09.042 has become 10.043. With an empty text
    // the blank that ends the prefix meets the one that begins the suffix, which gives two in a
    // row.
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_INFO, "", "x/y.cpp", "g", 3));
    expected.push_back(prefix("[I]") + " ->y.cpp<g>:3");

    EXPECT_EQ(filesBelow(logFolder()), std::vector<std::string>{logFileName(0)});
    EXPECT_EQ(linesOf(readWholeFile(logFile(0))), expected);
    // The debug line was refused, so it is not among the five counted.
    EXPECT_EQ(m_manager.countWrittenLines(), 5u);
}

TEST_F(LoggerTest, FileLineSwitchDropsTheSourceSuffix)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    m_manager.changeLoggerFileLine(0, false);
    logLine(m_manager, LOG_LEVEL_INFO, "plain");
    // The line is compared whole, so the default source position that logLine passes must not show
    // up.
    EXPECT_EQ(readWholeFile(logFile(0)), prefix("[I]") + "plain\r\n");
}

TEST_F(LoggerTest, NonAsciiTextIsWrittenUnchanged)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // File output has to stay on here, as the line is read back from the file.
    m_manager.setAllOutputs(false, true);
    logLine(m_manager, LOG_LEVEL_INFO, "黄金 Au(T+D) 已连接", nullptr, nullptr, 0);
    EXPECT_EQ(readWholeFile(logFile(0)), prefix("[I]") + "黄金 Au(T+D) 已连接\r\n");
}

// The whole line, prefix included, is cut to 65,533 bytes before CR LF.
TEST_F(LoggerTest, LongLinesAreCut)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // The prefix is 26 characters long, so a line of 65,533 needs a text of 65,507.
    const size_t prefixLength = prefix("[I]").size();
    // Covers the limit itself, one byte more and far more. The short line comes last to show that
    // nothing of the long ones is left over in it.
    const struct {
        size_t lineLength;
        size_t written;
    } cases[] = {{65533, 65533}, {65534, 65533}, {65536, 65533}, {100000, 65533}, {1000, 1000}};
    size_t fileSize = 0;
    for (const auto& c : cases) {
        // No source file is given, so the line is just prefix and text and its length is exactly
        // lineLength.
        logLine(m_manager, LOG_LEVEL_INFO, std::string(c.lineLength - prefixLength, 'x'), nullptr, nullptr, 0);
        const std::string text = readWholeFile(logFile(0));
        // The lines all go into one file, so each round looks only at what was added: the written
        // bytes and the 2 of CR LF.
        ASSERT_EQ(text.size(), fileSize + c.written + 2) << c.lineLength;
        EXPECT_EQ(text.compare(fileSize, prefixLength, prefix("[I]")), 0);
        EXPECT_EQ(text.substr(text.size() - 3), "x\r\n");
        fileSize = text.size();
    }
}

TEST_F(LoggerTest, LongLineKeepsNoPartOfTheSuffixBeyondTheCut)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    logLine(m_manager, LOG_LEVEL_INFO, std::string(70000, 'y'));
    const std::string text = readWholeFile(logFile(0));
    // 65,533 bytes and CR LF. The text alone already exceeds the limit, so the suffix has no room
    // and must not appear in part either.
    ASSERT_EQ(text.size(), 65535u);
    EXPECT_EQ(text.find("->"), std::string::npos);
}

// Every file of a run keeps the run's date and time and takes the next index.
TEST_F(LoggerTest, SizeRollOver)
{
    // A limit of 0 means no limit: the same 19 lines stay in one file.
    const struct {
        uint32_t limitMegabytes;
        std::vector<std::string> files;
    } cases[] = {{1, {logFileName(0), logFileName(1)}}, {0, {logFileName(0)}}};
    for (const auto& c : cases) {
        // Each case needs a folder and a manager of its own, or the files and the index of the
        // first would count in the second.
        TempFolder folder;
        LogerManager manager(fakeClock);
        const std::string logs = folder.path() + "log/";
        manager.initMainLogger(logs.c_str(), LOG_LEVEL_INFO);
        manager.changeLoggerLimitSize(0, c.limitMegabytes);
        // With 26 bytes of prefix, 26 of suffix and 2 of line end a line has 60,054 bytes: 17
        // lines make 1,020,918, still below 1,048,576, and 18 make 1,080,972.
        const std::string text(60000, 'r');
        // 18 lines take the first file past 1 MiB; the 19th goes on.
        for (int i = 0; i < 19; ++i)
            logLine(manager, LOG_LEVEL_INFO, text);
        EXPECT_EQ(filesBelow(logs), c.files) << c.limitMegabytes;
        if (c.files.size() == 2) {
            // The line that crosses the limit is still written whole to the old file; only the
            // next one opens a new file.
            EXPECT_GT(std::filesystem::file_size(logs + logFileName(0)), 1048576u);
            EXPECT_EQ(linesOf(readWholeFile(logs + logFileName(1))).size(), 1u);
        }
    }
}

TEST_F(LoggerTest, MonthFolder)
{
    // Set before the start, which shows that logger 0 can be changed before initMainLogger and
    // that the start keeps the setting.
    m_manager.changeLoggerMonthDir(0, true);
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    logLine(m_manager, LOG_LEVEL_INFO, "in a month folder");
    EXPECT_EQ(filesBelow(logFolder()), std::vector<std::string>{localTimeText("%Y_%m/", kStartMs) + logFileName(0)});
}

TEST_F(LoggerTest, FileThatCannotBeOpenedSwitchesFileOutputOff)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    std::filesystem::create_directory(logFile(0));  // a folder where the file should go
    // True means that the line was accepted, not that it reached the file; the count below shows
    // that it did not.
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_INFO, "lost"));
    EXPECT_EQ(m_manager.countWrittenLines(), 0u);
    std::filesystem::remove(logFile(0));
    // The path is free again, but the logger does not retry by itself. File output has to be
    // switched on again, as done below.
    logLine(m_manager, LOG_LEVEL_INFO, "still off");
    EXPECT_FALSE(std::filesystem::exists(logFile(0)));
    m_manager.changeLoggerOutFile(0, true);
    logLine(m_manager, LOG_LEVEL_INFO, "back", nullptr, nullptr, 0);
    EXPECT_EQ(readWholeFile(logFile(0)), prefix("[I]") + "back\r\n");
}

// A line that does not reach the file whole is not counted as written: short
// lines fail when the stream's buffer is flushed, long ones in the write.
TEST_F(LoggerTest, LinesThatDoNotFitTheDiskAreNotCounted)
{
    ASSERT_TRUE(m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO));
    // Opening /dev/full works and writing to it fails with "no space left", so this tests a failed
    // write and not a failed open.
    std::filesystem::create_symlink("/dev/full", logFile(0));
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_INFO, "short"));
    // Accepted like the short line; the loss is seen only in the counters.
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_INFO, std::string(20000, 'L')));
    EXPECT_EQ(m_manager.countWrittenLines(), 0u);
    EXPECT_EQ(m_manager.countWrittenBytes(), 0u);
    std::filesystem::remove(logFile(0));
    // A failed write, unlike a failed open, does not switch file output off: the next line is
    // written as soon as there is room.
    EXPECT_TRUE(logLine(m_manager, LOG_LEVEL_INFO, "fits", nullptr, nullptr, 0));
    EXPECT_EQ(m_manager.countWrittenLines(), 1u);
    // 26 bytes of prefix, 4 of text and 2 of line end make 32; the lost lines add nothing.
    EXPECT_EQ(m_manager.countWrittenBytes(), (prefix("[I]") + "fits\r\n").size());
}

// Records given back are kept for reuse, up to 200; the rest are freed.
TEST_F(LoggerTest, RecordPoolKeepsAtMostTwoHundred)
{
    std::vector<LogRecord*> records;
    for (int i = 0; i < 250; ++i)
        records.push_back(m_manager.makeLogRecord(0, LOG_LEVEL_INFO));
    // Records in use are not in the pool, which starts empty.
    EXPECT_EQ(m_manager.pooledRecords(), 0u);
    for (LogRecord* record : records)
        m_manager.freeLogRecord(record);
    // The first 200 given back are kept and the other 50 are freed, so the pointers from
    // records[200] on must not be used any more.
    EXPECT_EQ(m_manager.pooledRecords(), 200u);
    LogRecord* reused = m_manager.makeLogRecord(0, LOG_LEVEL_INFO);
    EXPECT_EQ(m_manager.pooledRecords(), 199u);
    // The newest one given back comes out first.
    EXPECT_EQ(reused, records[199]);
    m_manager.freeLogRecord(reused);
}

// Old files of the run are deleted once more than seven exist, but never the
// file being written.
TEST_F(LoggerTest, ReserveDeletesOldFilesButNotTheCurrentOne)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // A line takes 65,054 bytes here: 16 make 1,040,864, just under 1 MiB, and the 17th goes past
    // it. So 7 * 17 lines fill seven files and one more line begins the eighth.
    m_manager.changeLoggerLimitSize(0, 1);
    // The reserve is in seconds: files older than a minute may go, and the clock moves on by two.
    m_manager.changeLoggerReserve(0, 60);
    const std::string text(65000, 'v');
    // 17 lines of 65 kB fill one file past 1 MiB: 8 files, the last one begun.
    for (int i = 0; i < 7 * 17 + 1; ++i)
        logLine(m_manager, LOG_LEVEL_INFO, text);
    ASSERT_EQ(filesBelow(logFolder()).size(), 8u);

    fakeNow() += 120 * 1000;
    logLine(m_manager, LOG_LEVEL_INFO, "after two minutes", nullptr, nullptr, 0);
    // All seven older files are gone, not just enough to get back to seven. The eighth is as old
    // as they are by the clock's step, but it is the one being written.
    EXPECT_EQ(filesBelow(logFolder()), std::vector<std::string>{logFileName(7)});
    const std::vector<std::string> lines = linesOf(readWholeFile(logFile(7)));
    // The line that began the file is still there, followed by the new one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], prefix("[I]") + "after two minutes");
}

// Writes old log files (and some that only look like them) whose write
// times go back from the newest, in the log folder and a month folder.
std::vector<std::string> writeOldLogs(const std::string& folder, int count)
{
    // Creating the month folder also creates the log folder above it, which a caller may not have
    // made yet.
    std::filesystem::create_directories(folder + "2023_12");
    const auto now = std::filesystem::file_time_type::clock::now();
    std::vector<std::string> logs;
    for (int i = 0; i < count; ++i) {
        logs.push_back(std::string(i % 2 == 0 ? "2023_12/" : "") + "old" + std::to_string(i) + ".log");
        writeWholeFile(folder + logs.back(), "x");
        // Number 0 is 100 hours old and each further file is an hour newer, so the list runs from
        // the oldest on and callers can take the files to be deleted from its front.
        std::filesystem::last_write_time(folder + logs.back(), now - std::chrono::hours(100 - i));
    }
    for (const char* other : {"older.LOG", "older.log.1", "log"}) {
        writeWholeFile(folder + other, "x");
        // Older than the real logs, so these would be the first to go if they were taken for log
        // files. They stand at the end of the list, out of the way of the callers.
        std::filesystem::last_write_time(folder + other, now - std::chrono::hours(200));
        logs.push_back(other);
    }
    return logs;
}

// Brings expected names into the order in which filesBelow returns them.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(LoggerTest, KeepsTheTenNewestLogFiles)
{
    // Everything above ten is deleted at the start: 14 files lose 4. The three lookalikes neither
    // count nor go.
    const struct {
        int oldFiles;
        int deleted;
    } cases[] = {{10, 0}, {11, 1}, {14, 4}};
    for (const auto& c : cases) {
        TempFolder folder;
        LogerManager manager(fakeClock);
        const std::string logs = folder.path();
        std::vector<std::string> written = writeOldLogs(logs, c.oldFiles);
        // At level info the start writes no line and so no file of its own; only the old files
        // count.
        manager.initMainLogger(logs.c_str(), LOG_LEVEL_INFO);
        // The oldest files stand first, so these are the ones that must be missing.
        written.erase(written.begin(), written.begin() + c.deleted);
        EXPECT_EQ(filesBelow(logs), sorted(written)) << c.oldFiles;
    }
}

// At level trace the banner has begun the run's own file, which counts among
// the ten, and each deletion is logged.
TEST_F(LoggerTest, LogsDeletionsAtLevelTrace)
{
    // Ten old files and the run's own make eleven, so exactly one, the oldest, has to go.
    const std::vector<std::string> written = writeOldLogs(logFolder(), 10);
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_TRACE);
    std::vector<std::string> expected(written.begin() + 1, written.end());
    expected.push_back(logFileName(0));
    EXPECT_EQ(filesBelow(logFolder()), sorted(expected));
    // Only the start of the message and the path are searched for, as the deletion line stands
    // among the banner's lines.
    EXPECT_NE(readWholeFile(logFile(0)).find("[T] remove log file success:" + logFolder() + written[0]),
              std::string::npos);
}

TEST_F(LoggerTest, BannerAtLevelTrace)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_TRACE);
    const std::vector<std::string> lines = linesOf(readWholeFile(logFile(0)));
    // The second banner line holds a lone line feed before "path=", and the third ends in one.
    // linesOf does not split there, so three lines are counted and not more.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], prefix("[T]") + "----------------------------  logger info  ---------------------------");
    EXPECT_EQ(lines[1], prefix("[T]") + "logger id=0 key=Main name=Main level=0 display=true \npath=" + logFolder());
    EXPECT_EQ(lines[2], prefix("[T]") + "--------------------------  logger started  --------------------------\n");
}

TEST_F(LoggerTest, NoBannerAboveLevelTrace)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_DEBUG);
    // Without a banner no line is written, and the file is made only with the first line.
    EXPECT_FALSE(std::filesystem::exists(logFile(0)));
}

TEST_F(LoggerTest, SeveralThreadsAtOnce)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i) {
                // Thread and line number make each text unique, so a lost, doubled or mixed line
                // can be told from the others.
                const std::string text = "thread " + std::to_string(t) + " line " + std::to_string(i);
                // Goes round info, warn and error, all of which pass the logger's level, so each
                // of the 2,400 lines must arrive.
                logLine(m_manager, LOG_LEVEL_INFO + i % 3, text);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::set<std::string> seen;
    for (const std::string& line : linesOf(readWholeFile(logFile(0)))) {
        const size_t text = line.find("] ") + 2;
        const size_t suffix = line.find(" ->Pane.cpp<Pane::draw>:42");
        // The suffix has 26 characters and must end the line; a line with another thread's text
        // mixed in would break this.
        ASSERT_EQ(suffix + 26, line.size()) << line;
        // insert reports false for a text already seen, so a line written twice fails here.
        EXPECT_TRUE(seen.insert(line.substr(text, suffix - text)).second) << line;
    }
    // 8 * 300 = 2,400 different texts. With the check for doubles above, this shows that none was
    // lost.
    EXPECT_EQ(seen.size(), size_t{kThreads * kLines});
    EXPECT_EQ(m_manager.countWrittenLines(), uint64_t{kThreads * kLines});
}

TEST_F(LoggerTest, NetworkCoreLinesBelowLevelFourAreDropped)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // The threshold belongs to the network core and not to the manager: the logger's own level,
    // info, would have let the info and warning lines through.
    unified_out::setLogLevel(4);
    unified_out::debug_out("debug %d", 1);
    unified_out::info_out("info %d", 2);
    unified_out::warning_out("warning %d", 3);
    unified_out::error_out("error %d", 4);
    unified_out::alarm_out("alarm %d", 5);
    unified_out::fatal_out("fatal %d", 6);
    // The threshold is shared by the process, so it is set back for later cases.
    unified_out::setLogLevel(0);

    const std::vector<std::string> lines = linesOf(readWholeFile(logFile(0)));
    ASSERT_EQ(lines.size(), 3u);
    const char* expected[][2] = {{"[E]", "error 4"}, {"[A]", "alarm 5"}, {"[F]", "fatal 6"}};
    for (size_t i = 0; i < 3; ++i) {
        const std::string start =
            prefix(expected[i][0]) + expected[i][1] + " ->LogerManager.cpp<applog::ILogManager::LogString>:";
        // The line number after the colon is left open, so that edits in that source file do not
        // break the test.
        EXPECT_EQ(lines[i].rfind(start, 0), 0u) << lines[i];
    }
}

TEST_F(LoggerTest, NetworkCoreSinkOddLevelsAndMissingText)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    m_manager.changeLoggerFileLine(0, false);
    // Levels 7 and 0 are both written as info, and so pass a logger at level info. Level 1 keeps
    // its meaning as debug and is dropped.
    m_manager.LogString(7, "odd level");
    m_manager.LogString(0, "level zero");
    m_manager.LogString(1, "debug is below the logger's level");
    // A missing text is replaced by a warning; the level passed, 4, is not used for it.
    m_manager.LogString(4, nullptr);
    EXPECT_EQ(readWholeFile(logFile(0)), prefix("[I]") + "odd level\r\n" + prefix("[I]") + "level zero\r\n" +
                                             prefix("[W]") + "call LogString target is nullptr\r\n");
}

TEST_F(LoggerTest, StopSwitchesTheLoggersOff)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // The writer already runs since initMainLogger, so a second start is refused.
    EXPECT_FALSE(m_manager.startWriter());
    EXPECT_EQ(m_manager.countActiveLoggers(), 1);
    EXPECT_TRUE(m_manager.stopWriter());
    // Only the first stop finds a running writer.
    EXPECT_FALSE(m_manager.stopWriter());
    EXPECT_FALSE(m_manager.queryLoggerEnabled(0));
    EXPECT_EQ(m_manager.countActiveLoggers(), 0);
    EXPECT_FALSE(logLine(m_manager, LOG_LEVEL_FATAL, "after the stop"));
    // No line was accepted before or after the stop, so no file was ever begun.
    EXPECT_FALSE(std::filesystem::exists(logFile(0)));
}

TEST_F(LoggerTest, CreateLoggerGivesTheNextIdsUpToNine)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // The blanks around the name are cut off, and ids are given in order from 1, as Main holds 0.
    for (int id = 1; id < LOGGER_MAX; ++id)
        EXPECT_EQ(m_manager.CreateLogger(("  pane" + std::to_string(id) + " ").c_str()), id);
    EXPECT_EQ(m_manager.CreateLogger("one too many"), -1);
    // With all ids taken, a known name still gives back its id; only a new name needs a free
    // place.
    EXPECT_EQ(m_manager.CreateLogger("pane4"), 4);
    EXPECT_EQ(m_manager.CreateLogger("Main"), 0);
    EXPECT_EQ(m_manager.lookupLogger("pane9"), 9);
    // lookupLogger compares the name as it is given, so the blank that CreateLogger would cut off
    // makes it unknown.
    EXPECT_EQ(m_manager.lookupLogger(" pane9"), -1);
    EXPECT_EQ(m_manager.countActiveLoggers(), 10);
}

TEST_F(LoggerTest, SettersRefuseUnknownIdsAndEmptyTexts)
{
    m_manager.initMainLogger(logFolder().c_str(), LOG_LEVEL_INFO);
    // Only id 0 exists here. Id 1 is inside the permitted range but has not been created, so it is
    // refused just like -1.
    EXPECT_FALSE(m_manager.changeLoggerLevel(1, LOG_LEVEL_WARN));
    EXPECT_FALSE(m_manager.setLoggerEnabled(-1, true));
    EXPECT_FALSE(m_manager.changeLoggerName(0, ""));
    EXPECT_FALSE(m_manager.changeLoggerPath(0, nullptr));
    // 65,536 characters are too many for a name, and it is refused rather than cut.
    EXPECT_FALSE(m_manager.changeLoggerName(0, std::string(65536, 'n').c_str()));
    EXPECT_FALSE(m_manager.queryLoggerEnabled(3));
    EXPECT_TRUE(m_manager.changeLoggerLevel(0, LOG_LEVEL_WARN));
    EXPECT_FALSE(m_manager.isLogEnabled(0, LOG_LEVEL_INFO));
    EXPECT_TRUE(m_manager.isLogEnabled(0, LOG_LEVEL_WARN));
}

// In a fresh process, as the program starts: the other cases make managers
// of their own, and the newest manager is the network core's sink.
TEST(LogManager, GetLogManagerIsTheNetworkCoresSink)
{
    // The style is a global gtest flag, so it is kept here and put back at the end. "threadsafe"
    // runs the test program again for the statement below.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner block ends before _Exit, which runs no destructors, so the temporary folder is
    // removed first. _Exit need not flush the streams either, hence the fflush. The child's failed
    // expectations reach the parent only through the exit code.
    EXPECT_EXIT(
        {
            {
                TempFolder folder;
                ILogManager* manager = getLogManager();
                EXPECT_EQ(manager, getLogManager());
                const std::string logs = folder.path() + "log";
                manager->initMainLogger(logs.c_str(), LOG_LEVEL_INFO);
                unified_out::error_out("from the network core");
                APPLOG(LOG_LEVEL_INFO, "from %s", "the application");
                manager->stopWriter();
                const std::vector<std::string> files = filesBelow(logs);
                EXPECT_EQ(files.size(), 1u);
                const std::string text = files.empty() ? "" : readWholeFile(logs + "/" + files[0]);
                EXPECT_NE(text.find("[E] from the network core ->"), std::string::npos);
                EXPECT_NE(text.find("[I] from the application ->LogerManagerTest.cpp<TestBody>:"), std::string::npos);
            }
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // Puts the style back for any death test that follows.
    GTEST_FLAG_SET(death_test_style, style);
}


// The writer thread, as every thread the program starts, has a stack of its
// own for the crash handler.
TEST(ThreadHelper, ThreadHasASignalStack)
{
    // The thread uses up its stack on purpose. A handler can run then only on a stack of its own,
    // because the thread's has no room left; kOverflowCaught is the result expected in that case.
    EXPECT_EQ(overflowProbe([] {
                  class Overflowing : public ThreadHelper {
                  public:
                      // Runs on the new thread, so it is that thread's stack that overflows and
                      // not the caller's.
                      void threadMain() override { useUpTheStack(0); }
                  };
                  // Static, because the lambda returns right after start() while the thread still
                  // uses the object.
                  static Overflowing thread;
                  thread.start();
              }),
              kOverflowCaught);
}
}  // namespace
