#pragma once

#include <cstdint>

// The databases of the resource pack: the names the program asks for, and the
// one byte every ".xc" database is XORed with. The pack builder applies it to
// the pack's entries; the overrides file "exconfig.xc" in the writable folder
// carries it too.
namespace DataBaseFiles {

constexpr uint8_t kXorKey = 0xA7;

constexpr const char* kLanguage = "res/database/language.xc";
constexpr const char* kConfig = "res/database/config.xc";
constexpr const char* kSkinColor = "res/database/SkinColor.xc";
constexpr const char* kTradingPeriods = "res/database/TradingPeriodConfig.xc";
constexpr const char* kTcCode = "res/database/tcCode.xc";
// In the writable folder.
constexpr const char* kExconfig = "exconfig.xc";

} // namespace DataBaseFiles
