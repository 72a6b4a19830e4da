/*
 * Builds log lines, writes them on the calling thread to the console and to files, and manages the
 * loggers' settings. A line passes isLogEnabled, makeLogRecord and the text appends, then
 * pushLogRecord or writeRecordNow; both end in writeRecord, which gives the record back to the
 * pool. The background thread carries no lines for others: it closes the files of disabled loggers
 * and rereads the configuration. m_idLock guards the key table and configuration, m_writeLock the
 * files and texts; where both are needed, m_idLock is taken first. Lines are refused unless
 * m_running is set, which initMainLogger does through startWriter.
 */
#include "Classes/DebugModule/LogerManager.h"

#include "Classes/DebugModule/LogConfig.h"
#include "Classes/DebugModule/LogFolder.h"
#include "os/DateTime.h"
#include "os/Folders.h"
#include "os/Process.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace applog {

namespace {

constexpr size_t kPoolMax = 200;
constexpr int kStartTimeoutMs = 3000;
constexpr int kConfigLookMs = 1000;
constexpr uint64_t kMegabyte = 1048576;
constexpr size_t kNumberRoom = 64;  // a number is appended only with more room than this

const char* const kLevelTags[] = {"[T]", "[D]", "[I]", "[W]", "[E]", "[A]", "[F]"};
// Terminal colours of the levels info to fatal.
const char* const kLevelColours[] = {"36", "33", "31", "32", "35"};

// Copies what fits and drops the rest. No terminating zero is written; writeRecord adds it at the
// end. The length must not exceed LOG_TEXT_SIZE, because the room is an unsigned difference.
void appendText(LogRecord& record, const char* text)
{
    const size_t room = LOG_TEXT_SIZE - record.length;
    const size_t size = strnlen(text, room);
    std::memcpy(record.text + record.length, text, size);
    record.length += static_cast<uint32_t>(size);
}

// Fills the field from its right end, padding with zeros: 7 in width 3 gives "007", while 1234
// would keep only "234". The room is not checked, so it suits only the start of a record.
void appendDigits(LogRecord& record, unsigned value, int width)
{
    char* out = record.text + record.length;
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    record.length += static_cast<uint32_t>(width);
}

// Both separators count: "a/b.cpp" gives "b.cpp". The result points into path and a trailing
// separator gives an empty text.
const char* lastPathPart(const char* path)
{
    const char* part = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\')
            part = c + 1;
    }
    return part;
}

// The local date of a record's day, kept per thread so that making a record
// takes no lock and breaks down a time only when the day changes.
struct DateCache {
    // Start of the cached day in seconds since 1970 UTC; the date is reused for the 86400 seconds
    // from here.
    int64_t midnight = 0;
    // Without this flag a time on the first day of 1970 would match the zero midnight and be given
    // the zero date.
    bool valid = false;
    int year = 0;
    int month = 0;
    int day = 0;
};

// The reference is to the thread's own cache, so the next call on the same thread may change what
// it shows.
const DateCache& dateOf(int64_t time)
{
    thread_local DateCache cache;
    if (!cache.valid || time < cache.midnight || time >= cache.midnight + 86400) {
        os::DateTime local;
        os::localDateTime(time, local);
        // With the clock part zeroed, converting back gives the moment of local midnight, from
        // which makeLogRecord counts the time of day.
        local.hour = 0;
        local.minute = 0;
        local.second = 0;
        cache.year = int(local.year);
        cache.month = local.month;
        cache.day = local.day;
        cache.midnight = os::fromLocalDateTime(local);
        cache.valid = true;
    }
    return cache;
}

// buildFileName joins folder and file name without adding a separator, so the folder must bring
// its own. An empty folder stays empty.
std::string folderWithSeparator(const char* folder)
{
    std::string text = folder;
    if (!text.empty() && text.back() != '/' && text.back() != '\\')
        text += '/';
    return text;
}

}  // namespace

int64_t LogerManager::systemClock()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LogerManager::LogerManager(Clock clock) : m_clock(clock)
{
    // m_clock is already set by the initializer list. Every logger gets the same creation time,
    // which buildFileName later puts into the file names.
    const int64_t now = nowSeconds();
    for (LoggerEntry& logger : m_loggers)
        logger.fileCreateTime = now;
    m_pool.reserve(kPoolMax);
}

// The thread must have ended before files and records go away, as it uses both. stopWriter returns
// early when nothing runs, so the pool is emptied here again for records given back since.
LogerManager::~LogerManager()
{
    stopWriter();
    freePool();
    for (int id = 0; id < LOGGER_MAX; ++id) {
        if (m_loggers[id].file != nullptr)
            std::fclose(m_loggers[id].file);
    }
}

// The clock counts milliseconds; loggers and intervals count seconds.
int64_t LogerManager::nowSeconds() const { return m_clock() / 1000; }

// m_lastId is the highest id handed out, so entries above it are refused although the array holds
// them.
bool LogerManager::validId(int id) const { return id >= 0 && id <= m_lastId.load(); }

// ---- lines ----

void LogerManager::LogString(int level, const char* text)
{
    // A null text is not dropped but turned into a warning line, so the faulty call shows up in
    // the log.
    if (text == nullptr) {
        level = LOG_LEVEL_WARN;
        text = "call LogString target is nullptr";
    } else if (level < LOG_LEVEL_DEBUG || level > LOG_LEVEL_FATAL) {
        // Levels outside debug to fatal, trace included, are written as info.
        level = LOG_LEVEL_INFO;
    }
    writeLine(level, text, "applog::ILogManager::LogString", __LINE__);
}

// The level is checked before a record is made, so a suppressed line costs no formatting. The text
// goes through "%s" because a percent sign in it would otherwise be taken for a format.
void LogerManager::writeLine(int level, const char* text, const char* function, int line)
{
    if (!isLogEnabled(0, level))
        return;
    LogRecord* record = makeLogRecord(0, level);
    appendLogText(record, "%s", text);
    pushLogRecord(record, __FILE__, function, line);
}

// The id is checked first because it indexes m_loggers. A line passes when its level is at least
// the logger's: with level 2 set, 1 is refused and 2 is written.
bool LogerManager::isLogEnabled(int id, int level)
{
    if (!validId(id) || !m_running.load())
        return false;
    const LoggerEntry& logger = m_loggers[id];
    return logger.enabled.load() && level >= logger.level.load();
}

// Returns a record that already holds the time and level prefix. The caller owns it until it is
// handed to pushLogRecord, writeRecordNow or freeLogRecord.
LogRecord* LogerManager::makeLogRecord(int id, int level)
{
    LogRecord* record = nullptr;
    {
        // The lock covers only taking a record from the pool; a new one is allocated outside it.
        std::lock_guard<LockHelper> lock(m_poolLock);
        if (!m_pool.empty()) {
            record = m_pool.back();
            m_pool.pop_back();
        }
    }
    if (record == nullptr)
        record = new LogRecord{};
    // A pooled record still holds its last line, so every field is set again. Its old text may
    // stay, since length 0 makes the appends overwrite it.
    record->id = id;
    record->level = level;
    record->kind = 0;
    record->kindValue = 0;
    record->length = 0;
    const int64_t now = m_clock();
    record->time = now / 1000;
    record->milliseconds = static_cast<uint32_t>(now % 1000);
    record->threadId = os::currentThreadId();

    const DateCache& date = dateOf(record->time);
    // The time of day is worked out from this count: 45296 gives 45296 / 3600 = 12 hours, 754 % 60
    // = 34 minutes and 56 seconds.
    const auto sinceMidnight = static_cast<unsigned>(record->time - date.midnight);
    appendDigits(*record, static_cast<unsigned>(date.year), 4);
    appendDigits(*record, static_cast<unsigned>(date.month), 2);
    appendDigits(*record, static_cast<unsigned>(date.day), 2);
    appendText(*record, " ");
    appendDigits(*record, sinceMidnight / 3600, 2);
    appendText(*record, ":");
    appendDigits(*record, sinceMidnight / 60 % 60, 2);
    appendText(*record, ":");
    appendDigits(*record, sinceMidnight % 60, 2);
    appendText(*record, ".");
    appendDigits(*record, record->milliseconds, 3);
    appendText(*record, " ");
    // The range check keeps an odd level from reading outside kLevelTags. With the tag and its
    // space the prefix is 26 characters long.
    appendText(*record, level >= LOG_LEVEL_TRACE && level <= LOG_LEVEL_FATAL ? kLevelTags[level] : "[?]");
    appendText(*record, " ");
    return record;
}

// Accepts null. Up to kPoolMax records are kept for reuse; further ones are deleted, after the
// lock is released.
void LogerManager::freeLogRecord(LogRecord* record)
{
    if (record == nullptr)
        return;
    {
        std::lock_guard<LockHelper> lock(m_poolLock);
        if (m_pool.size() < kPoolMax) {
            m_pool.push_back(record);
            return;
        }
    }
    delete record;
}

size_t LogerManager::pooledRecords()
{
    std::lock_guard<LockHelper> lock(m_poolLock);
    return m_pool.size();
}

void LogerManager::freePool()
{
    // Swapping the list out keeps the lock short, as the deletions run without it.
    std::vector<LogRecord*> records;
    {
        std::lock_guard<LockHelper> lock(m_poolLock);
        records.swap(m_pool);
    }
    for (LogRecord* record : records)
        delete record;
}

// Takes over the record whatever the result. True means that the line passed the enabled and level
// checks, not that a file received it.
bool LogerManager::pushLogRecord(LogRecord* record, const char* file, const char* function, int line)
{
    return writeRecord(record, true, file, function, line);
}

// Leaves out the source suffix; threadMain uses it for its banner.
bool LogerManager::writeRecordNow(LogRecord* record) { return writeRecord(record, false, nullptr, nullptr, 0); }

bool LogerManager::writeRecord(LogRecord* record, bool withSource, const char* file, const char* function, int line)
{
    if (record == nullptr)
        return false;
    // Checked again because the logger may have changed since the record was made. The record
    // still has to be given back on this path.
    if (!isLogEnabled(record->id, record->level)) {
        freeLogRecord(record);
        return false;
    }
    LoggerEntry& logger = m_loggers[record->id];
    // Adds a suffix such as " ->b.cpp<run>:42" when the logger wants it.
    if (withSource && file != nullptr && logger.fileLine.load()) {
        appendText(*record, " ->");
        appendText(*record, lastPathPart(file));
        appendText(*record, "<");
        appendText(*record, function != nullptr ? function : "");
        appendText(*record, ">");
        appendText(*record, ":");
        if (LOG_TEXT_SIZE - record->length > kNumberRoom)
            appendLogText(record, "%d", line);
    }
    // Keeps three bytes for CR, LF and the terminating zero, cutting the line if needed. A record
    // filled to LOG_TEXT_SIZE loses its last three characters, and the zero then lands in the last
    // byte of the buffer.
    if (record->length + 3 > LOG_TEXT_SIZE)
        record->length = LOG_TEXT_SIZE - 3;
    record->text[record->length++] = '\r';
    record->text[record->length++] = '\n';
    record->text[record->length] = '\0';

    if (logger.display.load())
        printColoured(record->text, record->level);
    if (logger.outFile.load()) {
        // Held from opening to closing, so lines of several threads do not mix and no other thread
        // replaces logger.file in between.
        std::lock_guard<LockHelper> lock(m_writeLock);
        if (openLogger(*record)) {
            const size_t written = std::fwrite(record->text, 1, record->length, logger.file);
            logger.fileBytes += written;
            // Only a whole line counts, and a line is whole once it has left
            // the stream's buffer. The file is closed either way.
            const bool whole = written == record->length && std::fflush(logger.file) == 0;
            closeLogger(record->id);
            if (whole) {
                m_writtenLines.fetch_add(1);
                m_writtenBytes.fetch_add(record->length);
            }
        }
    }
    freeLogRecord(record);
    return true;
}

void LogerManager::printColoured(const char* text, int level)
{
    // kLevelColours begins at info, so trace and debug go out plain. The same check keeps the
    // index within its five entries.
    if (level < LOG_LEVEL_INFO || level > LOG_LEVEL_FATAL) {
        std::fputs(text, stdout);
        return;
    }
    std::lock_guard<LockHelper> lock(m_consoleLock);
    if (os::standardOutputIsTerminal())
        std::printf("\033[%sm%s\033[0m", kLevelColours[level - LOG_LEVEL_INFO], text);
}

// ---- files (under the write lock) ----

bool LogerManager::openLogger(const LogRecord& record)
{
    if (!validId(record.id)) {
        printColoured("applog: openLogger can not open, invalide logger id! \r\n", LOG_LEVEL_FATAL);
        return false;
    }
    LoggerEntry& logger = m_loggers[record.id];
    // The settings may have changed while the caller waited for the write lock, so they are read
    // once more.
    if (!logger.enabled.load() || !logger.outFile.load() || record.level < logger.level.load())
        return false;
    // fileBytes still holds the size after the last line, so a file is replaced only once it has
    // passed the limit. With limit 100 that is 104857600 bytes, and a file of exactly that size
    // takes one more line. kMegabyte has 64 bits, which keeps the product from overflowing.
    if (logger.fileBytes > logger.limitSize.load() * kMegabyte)
        buildFileName(logger, m_defaultLevel);
    if (logger.file == nullptr) {
        logger.file = std::fopen(logger.fileName.c_str(), "ab");
        if (logger.file == nullptr) {
            printColoured("!!!!!!!!!!!!!!!!!!!!!!!!!! \r\n", LOG_LEVEL_FATAL);
            const std::string message = "applog: can not open log file " + logger.fileName + ". \r\n";
            printColoured(message.c_str(), LOG_LEVEL_FATAL);
            printColoured("!!!!!!!!!!!!!!!!!!!!!!!!!! \r\n", LOG_LEVEL_FATAL);
            // Switching file output off reports the failure once instead of for each line; it
            // stays off until the setting is turned on again.
            logger.outFile = false;
            return false;
        }
        // The position right after opening for append need not be the end, so the seek comes
        // before the size is read. A failed ftell gives -1 and counts as 0.
        std::fseek(logger.file, 0, SEEK_END);
        const long size = std::ftell(logger.file);
        logger.fileBytes = size > 0 ? static_cast<uint64_t>(size) : 0;
    }
    if (logger.reserve.load() > 0)
        forgetOldFiles(logger);
    return true;
}

// Deletes the files of this run that are older than the logger's reserve
// time, once more than seven were written; the file being written is never
// deleted.
void LogerManager::forgetOldFiles(LoggerEntry& logger)
{
    const int64_t now = nowSeconds();
    // The oldest file is at the front and carries the time it was first noted. With reserve 3600
    // and now 10000, entries noted before 6400 go, and the loop stops at the first younger one.
    // Once started, it may leave fewer than seven.
    if (logger.history.size() > 7) {
        while (!logger.history.empty() && logger.history.front().first < now - logger.reserve.load() &&
               logger.history.front().second != logger.fileName) {
            std::remove(logger.history.front().second.c_str());
            logger.history.pop_front();
        }
    }
    // Lines going to the same file find it at the back already, so each change of file adds one
    // entry.
    if (logger.history.empty() || logger.history.back().second != logger.fileName)
        logger.history.emplace_back(now, logger.fileName);
}

bool LogerManager::closeLogger(int id)
{
    if (!validId(id)) {
        printColoured("applog: closeLogger can not close, invalide logger id! \r\n", LOG_LEVEL_FATAL);
        return false;
    }
    LoggerEntry& logger = m_loggers[id];
    // No open file is an ordinary case here, since writeRecord closes the file after each line.
    if (logger.file == nullptr)
        return false;
    std::fclose(logger.file);
    logger.file = nullptr;
    return true;
}

// Gives the logger its next file name; the caller holds m_writeLock. An open file is closed first,
// so the next openLogger opens the new name.
void LogerManager::buildFileName(LoggerEntry& logger, int level)
{
    if (logger.file != nullptr) {
        std::fclose(logger.file);
        logger.file = nullptr;
    }
    logger.level = level;
    os::DateTime created;
    os::localDateTime(logger.fileCreateTime, created);
    logger.fileBytes = 0;
    logger.path = m_rootFolder;
    std::string folder = m_rootFolder;
    char part[64];
    // Year 2024 and month 3 give the subfolder "2024_03/".
    if (logger.monthDir.load()) {
        std::snprintf(part, sizeof part, "%04d_%02d/", int(created.year), created.month);
        folder += part;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        makeLogDirs(folder);
    char name[64];
    // The creation time is the same for every name a logger gets, so the index tells its files
    // apart. Index 3 ends in "_003.log", and from 1000 on the number simply grows wider.
    std::snprintf(name, sizeof name, "_%04d%02d%02d_%02d%02d%02d_%03u.log", int(created.year), created.month,
                  created.day, created.hour, created.minute, created.second, logger.fileIndex);
    logger.fileName = folder + m_processName + name;
    ++logger.fileIndex;
}

// ---- life cycle ----

bool LogerManager::initMainLogger(const char* folder, int level)
{
    // A second call starts afresh; the running writer is stopped first.
    stopWriter();
    // A null or empty folder keeps the one set before.
    if (folder != nullptr && *folder != '\0')
        m_rootFolder = folderWithSeparator(folder);
    m_defaultLevel = level;
    // With no interval the new writer sleeps until it is woken.
    m_configCheckInterval = 0;
    m_writtenLines = 0;
    m_writtenBytes = 0;

    std::string program = os::programFileName();
    // Cuts from the last dot, so "tool.exe" gives "tool"; "process" stands in when no name is
    // left.
    const size_t dot = program.rfind('.');
    if (dot != std::string::npos)
        program.erase(dot);
    m_processName = program.empty() ? "process" : program;

    {
        std::lock_guard<std::mutex> ids(m_idLock);
        std::lock_guard<LockHelper> lock(m_writeLock);
        // Only Main remains valid; other loggers must be created again and then get ids from 1.
        m_lastId = 0;
        m_loggerIds.clear();
        m_loggerIds["Main"] = 0;
        // Needed on a restart, because the stopping writer switches every logger off.
        m_loggers[0].enabled = true;
        m_loggers[0].key = "Main";
        m_loggers[0].name = "Main";
        // Covers unused entries too, as createLogger sets no file name and relies on this one.
        for (LoggerEntry& logger : m_loggers)
            buildFileName(logger, level);
    }
    // Comes before the cleanup, whose lines would be refused while m_running is false.
    startWriter();

    for (const auto& removed : removeOldLogFiles(m_rootFolder, 10)) {
        const std::string text =
            std::string(removed.second ? "remove log file success:" : "remove log file failed:") + removed.first;
        writeLine(LOG_LEVEL_TRACE, text.c_str(), __func__, __LINE__);
    }
    return true;
}

bool LogerManager::startWriter()
{
    if (m_running.load()) {
        std::fputs("applog already start \r\n", stdout);
        return false;
    }
    // Both signals are created before the thread, which posts the first and waits on the second.
    m_startSignal.create(0);
    m_wakeSignal.create(0);
    // Set before the thread starts, so that a stop right after the start
    // always finds the thread to end.
    m_running = true;
    if (!start()) {
        m_running = false;
        return false;
    }
    // threadMain posts this after its banner, so the banner is normally written before the caller
    // continues.
    return m_startSignal.wait(kStartTimeoutMs);
}

// The exchange lets only one caller do the stopping. The flag falls before the wake-up, so the
// woken thread sees it, and the pool is emptied only after the thread has ended.
bool LogerManager::stopWriter()
{
    if (!m_running.exchange(false))
        return false;
    std::fputs("applog stopping \r\n", stdout);
    m_wakeSignal.post();
    wait();
    freePool();
    return true;
}

// Writes the banner, reports the start, then loops: close the files of disabled loggers, sleep,
// and either stop or check whether the configuration is due.
void LogerManager::threadMain()
{
    if (isLogEnabled(0, LOG_LEVEL_TRACE)) {
        auto banner = [this](const std::string& text) {
            LogRecord* record = makeLogRecord(0, LOG_LEVEL_TRACE);
            appendLogText(record, "%s", text.c_str());
            writeRecordNow(record);
        };
        banner("----------------------------  logger info  ---------------------------");
        for (int id = 0; id <= m_lastId.load(); ++id) {
            const LoggerEntry& logger = m_loggers[id];
            if (!logger.enabled.load())
                continue;
            std::string line;
            {
                // The lock ends with this block, before banner is called: writeRecord takes the
                // same lock, which a thread cannot take twice.
                std::lock_guard<LockHelper> lock(m_writeLock);
                line = "logger id=" + std::to_string(id) + " key=" + logger.key + " name=" + logger.name +
                       " level=" + std::to_string(logger.level.load()) +
                       " display=" + (logger.display.load() ? "true" : "false") + " \npath=" + logger.path;
            }
            banner(line);
        }
        banner("--------------------------  logger started  --------------------------\n");
    }
    int64_t countFrom = nowSeconds();
    m_startSignal.post();

    for (;;) {
        for (int id = 0; id <= m_lastId.load(); ++id) {
            if (!m_loggers[id].enabled.load()) {
                std::lock_guard<LockHelper> lock(m_writeLock);
                closeLogger(id);
            }
        }
        // Without a configuration to read again the writer sleeps until a
        // logger is switched off, an interval is set or it stops; with one,
        // it looks once a second whether the configuration is due.
        m_wakeSignal.wait(m_configCheckInterval.load() > 0 ? kConfigLookMs : 0);
        if (!m_running.load()) {
            std::lock_guard<LockHelper> lock(m_writeLock);
            for (int id = 0; id <= m_lastId.load(); ++id) {
                // Switching the loggers off under the write lock makes lines still waiting for it
                // fail in openLogger, so no file is reopened after this.
                if (m_loggers[id].enabled.exchange(false))
                    closeLogger(id);
            }
            return;
        }
        const int interval = m_configCheckInterval.load();
        // Whole seconds are compared and must exceed the interval: with 5, the reload comes at a
        // difference of 6. The count restarts after the reload.
        if (interval > 0 && nowSeconds() - countFrom > interval) {
            reloadConfig();
            countFrom = nowSeconds();
        }
    }
}

// ---- settings ----

void LogerManager::setAllOutputs(bool display, bool)
{
    // The second switch sends lines to an attached debugger; this system has
    // no such channel, so only the console switch has an effect.
    for (LoggerEntry& logger : m_loggers)
        logger.display = display;
}

// Common path of the single-logger setters. A text must be shorter than LOG_TEXT_SIZE; a null text
// is accepted because switches and numbers carry none.
bool LogerManager::applyLoggerChange(int id, LoggerChange kind, int64_t value, const char* text)
{
    if (!validId(id) || (text != nullptr && std::strlen(text) >= LOG_TEXT_SIZE))
        return false;
    // The texts are read under the write lock.
    {
        std::lock_guard<LockHelper> lock(m_writeLock);
        changeLogger(m_loggers[id], kind, value, text);
    }
    // The writer closes the files of a logger switched off.
    if (kind == LoggerChange::Enabled && value == 0)
        m_wakeSignal.post();
    return true;
}

bool LogerManager::setLoggerEnabled(int id, bool enabled)
{
    return applyLoggerChange(id, LoggerChange::Enabled, enabled, nullptr);
}

// An empty name is refused and the old one stays.
bool LogerManager::changeLoggerName(int id, const char* name)
{
    if (name == nullptr || *name == '\0')
        return false;
    return applyLoggerChange(id, LoggerChange::Name, 0, name);
}

bool LogerManager::changeLoggerPath(int id, const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    return applyLoggerChange(id, LoggerChange::Path, 0, path);
}

bool LogerManager::changeLoggerLevel(int id, int level) { return applyLoggerChange(id, LoggerChange::Level, level, nullptr); }

bool LogerManager::changeLoggerFileLine(int id, bool enabled)
{
    return applyLoggerChange(id, LoggerChange::FileLine, enabled, nullptr);
}

bool LogerManager::changeLoggerDisplay(int id, bool enabled)
{
    return applyLoggerChange(id, LoggerChange::Display, enabled, nullptr);
}

bool LogerManager::changeLoggerOutFile(int id, bool enabled)
{
    return applyLoggerChange(id, LoggerChange::OutFile, enabled, nullptr);
}

bool LogerManager::changeLoggerLimitSize(int id, uint32_t megabytes)
{
    return applyLoggerChange(id, LoggerChange::LimitSize, megabytes, nullptr);
}

bool LogerManager::changeLoggerMonthDir(int id, bool enabled)
{
    return applyLoggerChange(id, LoggerChange::MonthDir, enabled, nullptr);
}

bool LogerManager::changeLoggerReserve(int id, int64_t seconds)
{
    return applyLoggerChange(id, LoggerChange::Reserve, seconds, nullptr);
}

// Takes effect at once, since the post ends a sleep without time limit. Zero or a negative number
// turns the periodic reload off.
bool LogerManager::setConfigCheckInterval(int seconds)
{
    m_configCheckInterval = seconds;
    m_wakeSignal.post();
    return true;
}

bool LogerManager::queryLoggerEnabled(int id) { return validId(id) && m_loggers[id].enabled.load(); }

int LogerManager::countActiveLoggers()
{
    int count = 0;
    for (int id = 0; id <= m_lastId.load(); ++id)
        count += m_loggers[id].enabled.load() ? 1 : 0;
    return count;
}

uint64_t LogerManager::countWrittenLines() { return m_writtenLines.load(); }

uint64_t LogerManager::countWrittenBytes() { return m_writtenBytes.load(); }

// Every record is written by the thread that made it: nothing is queued.
uint64_t LogerManager::countQueuedRecords() { return 0; }

uint64_t LogerManager::countDequeuedRecords() { return 0; }

void LogerManager::setLogHook(LogHook hook) { m_logHook = hook; }

// ---- loggers by key and configuration ----

int LogerManager::lookupLogger(const char* key)
{
    if (key == nullptr)
        return -1;
    // The key must match exactly; unlike CreateLogger, nothing is trimmed here.
    std::lock_guard<std::mutex> lock(m_idLock);
    auto found = m_loggerIds.find(key);
    return found == m_loggerIds.end() ? -1 : found->second;
}

int LogerManager::CreateLogger(const char* key)
{
    if (key == nullptr)
        return -1;
    // createLogger expects m_idLock to be held, because applyConfig calls it with the lock already
    // taken.
    std::lock_guard<std::mutex> lock(m_idLock);
    return createLogger(trimConfigText(key));
}

// A known key gives back its existing id, so repeated calls are harmless. New ids run up to
// LOGGER_MAX - 1; beyond that the result is -1.
int LogerManager::createLogger(const std::string& key)
{
    auto found = m_loggerIds.find(key);
    if (found != m_loggerIds.end())
        return found->second;
    const int id = m_lastId.load() + 1;
    if (id >= LOGGER_MAX) {
        printColoured("applog: CreateLogger can not create|writeover, because loggerid need < LOGGER_MAX! \r\n",
                      LOG_LEVEL_FATAL);
        return -1;
    }
    {
        std::lock_guard<LockHelper> write(m_writeLock);
        m_loggers[id].key = key;
        m_loggers[id].name = key;
    }
    m_loggers[id].enabled = true;
    m_loggerIds[key] = id;
    // Raised last, because other threads check ids against m_lastId without m_idLock and may use
    // the entry from this moment.
    m_lastId = id;
    return id;
}

bool LogerManager::Config(const char* fileName)
{
    std::lock_guard<std::mutex> lock(m_idLock);
    const std::string name = fileName != nullptr ? fileName : "";
    if (!m_configFile.empty()) {
        std::fputs(" !!! !!! !!! !!!\r\n", stdout);
        std::printf(" !!! !!! applog configure error: too many calls to Config. the old config file=%s,  the new "
                    "config file=%s !!! !!! \r\n",
                    m_configFile.c_str(), name.c_str());
        std::fputs(" !!! !!! !!! !!!\r\n", stdout);
        return false;
    }
    // Remembered before reading, so even a file that could not be read blocks a second call, while
    // reloadConfig can try it again later.
    m_configFile = name;
    std::string text;
    return readLogConfigFile(m_configFile, text) && applyConfig(text, true);
}

// Remembers no file, so the periodic reload has nothing to read from this call.
bool LogerManager::configText(const char* text)
{
    if (text == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(m_idLock);
    return applyConfig(text, true);
}

bool LogerManager::reloadConfig()
{
    std::lock_guard<std::mutex> lock(m_idLock);
    if (m_configFile.empty())
        return false;
    std::string text;
    // Passing false means a reload changes known loggers only; a section new in the file creates
    // none.
    return readLogConfigFile(m_configFile, text) && applyConfig(text, false);
}

// The caller holds m_idLock. The setters reached from here take only m_writeLock, which keeps the
// lock order.
bool LogerManager::applyConfig(const std::string& text, bool creating)
{
    const uint32_t checksum = logConfigChecksum(text);
    // An unchanged sum leaves the loggers alone, so changes made through the setters survive
    // periodic reloads of the same text.
    if (checksum == m_configChecksum)
        return true;
    m_configChecksum = checksum;
    for (const auto& section : parseLogConfig(text)) {
        auto found = m_loggerIds.find(section.first);
        int id = found != m_loggerIds.end() ? found->second : -1;
        if (id < 0 && creating)
            id = createLogger(section.first);
        if (id >= 0)
            applyLoggerSettings(*this, id, section.second);
    }
    return true;
}

}  // namespace applog
