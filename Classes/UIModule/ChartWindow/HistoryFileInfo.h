#pragma once

#include <cstdint>
#include <string>

// One history file of a pane, made from a name of the server's reply:
// "<name>.<number>.<first-bar time>.<last-bar time>.<sequence number>".
struct HistoryFileInfo {
    // Downloads started per file at most.
    static constexpr uint16_t kMaxAttempts = 7;

    std::string name;          // field 1: last element of the address, first of the cache name
    int32_t sequence = 0;      // field 5: files sort by it; their bars carry it
    int32_t number = 0;        // field 2: appended to the cache name
    int32_t firstTime = 0;     // field 3: start of the first bar (UTC seconds)
    int32_t lastTime = 0;      // field 4: start of the last bar
    uint16_t attempts = 0;     // downloads started
    bool loaded = false;       // its bars were taken
    bool newest = false;       // the last name handled in its reply
    std::string url;
    std::string cacheName;

    // The file of a name of exactly five fields split at "." (empty fields
    // do not count), fields 2 to 5 read as decimal integers. False for another
    // number of fields and for a name holding "/", "\\" or "..", which must
    // never reach an address or a path.
    static bool fromName(const std::string& fileName, HistoryFileInfo& info);
    // Whether a code may name a cache folder: not empty, no "/", "\\" or "..".
    static bool isSafePathPart(const std::string& text);

    // The address (history base address, the code with every "+" as "%2B",
    // the data period, the name) and the cache name ("<name>.<number>").
    void buildUrl(const std::string& code, int dataPeriod, bool isNewest);
};
