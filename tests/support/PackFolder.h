#pragma once

#include <filesystem>
#include <string>

// The folder of the resource pack the build made, as a search path.
inline std::string packFolder()
{
    return std::filesystem::path(QUORVAN_PACK_FILE).parent_path().string() + "/";
}
