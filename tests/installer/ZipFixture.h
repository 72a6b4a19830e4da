/*
 * Gives the installer tests small archives whose names, contents and Unix modes they choose
 * themselves.
 */
#pragma once

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string content;
    unsigned mode = 0;  // stored as made on Unix when not 0
};

// Writes an archive of the entries, in order.
inline void writeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info = {};
        // The upper 16 bits hold the Unix mode: 0755 is 0x1ED and becomes 0x01ED0000.
        info.external_fa = uLong(entry.mode) << 16;
        // The high byte 3 marks Unix as the maker and 20 stands for version 2.0. Without the 3, a
        // reader has no Unix mode to apply.
        uLong madeBy = entry.mode ? (3u << 8) | 20u : 20u;
        ASSERT_EQ(zipOpenNewFileInZip4(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                       nullptr, 0, madeBy, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zip, entry.content.data(), unsigned(entry.content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}
