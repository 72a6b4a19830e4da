#pragma once

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DebugModule/ILogManager.h"
#include "support/TempFolder.h"
#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The database bytes the converter makes of a source text.
inline Bytes databaseOf(XcKind kind, const std::string& text)
{
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(convertSource(kind, text, bytes, error)) << error;
    return bytes;
}

// The text of a source in res/database/.
inline std::string realSource(const std::string& name)
{
    std::string text;
    std::string error;
    EXPECT_TRUE(readSourceFile(QUORVAN_DATABASE_SOURCES + name, text, error)) << error;
    return text;
}

// A record stream over its own copy of the bytes, as the readers get it.
inline std::unique_ptr<CCmdPacket> streamOf(const Bytes& bytes)
{
    auto stream = std::make_unique<CCmdPacket>();
    uint8_t* copy = new uint8_t[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    stream->initWithBuffer(copy, int32_t(bytes.size()), true);
    return stream;
}

// Every way a well-formed database can be damaged at its end or in its
// lengths: each shorter prefix, the first text's length one past the data
// and, where the count is a record count, the count one higher. A reader
// must refuse them all.
inline std::vector<Bytes> damagedCopies(const Bytes& good, bool countsRecords = true)
{
    std::vector<Bytes> damaged;
    for (size_t size = 0; size < good.size(); ++size)
        damaged.emplace_back(good.begin(), good.begin() + long(size));
    if (countsRecords) {
        Bytes moreRecords = good;
        const unsigned count = moreRecords[0] + 256u * moreRecords[1] + 1;
        moreRecords[0] = uint8_t(count);
        moreRecords[1] = uint8_t(count >> 8);
        damaged.push_back(moreRecords);
    }
    Bytes longText = good;
    const size_t rest = good.size() - 4;
    longText[2] = uint8_t(rest + 1);
    longText[3] = uint8_t((rest + 1) >> 8);
    damaged.push_back(longText);
    return damaged;
}

// The application log of the lines written while the object lives, in a
// folder of its own.
class AppLogCapture {
public:
    AppLogCapture() { applog::getLogManager()->initMainLogger(m_folder.path("log").c_str(), 1); }
    ~AppLogCapture() { applog::getLogManager()->stopWriter(); }

    // Everything written so far; ends the capture.
    std::string text()
    {
        applog::getLogManager()->stopWriter();
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.path("log")))
            if (entry.is_regular_file())
                all += readWholeFile(entry.path().string());
        return all;
    }

private:
    TempFolder m_folder;
};

// How often the text occurs in the log.
inline int countOf(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}
