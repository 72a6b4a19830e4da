/*
 * Reads small state files whole, replaces them by way of a sibling file in the same directory, and
 * moves unreadable ones out of the way.
 */
#include "peers/market/KeptFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace peers {

std::string readKeptFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A missing file inserts nothing, so it gives the same empty string as an empty file.
    bytes << in.rdbuf();
    return bytes.str();
}

bool replaceKeptFile(const std::string& path, const std::string& bytes)
{
    const std::string fresh = path + ".new";
    {
        // The inner scope closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing brings out a full disk here, while the old file is still untouched.
        if (!out.flush()) {
            std::fprintf(stderr, "market_peer: cannot write %s\n", fresh.c_str());
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(fresh, path, failed);
    if (failed) {
        std::fprintf(stderr, "market_peer: cannot replace %s: %s\n", path.c_str(), failed.message().c_str());
        return false;
    }
    return true;
}

void setAsideKeptFile(const std::string& path)
{
    const std::string aside = path + ".damaged";
    std::error_code failed;
    // Replaces an earlier ".damaged" file of the same name.
    std::filesystem::rename(path, aside, failed);
    std::fprintf(stderr, "market_peer: %s does not read; set aside as %s\n", path.c_str(), aside.c_str());
}

}  // namespace peers
