#pragma once

// The client's configuration pointed at peers on ports of a test's choosing:
// the configuration's source with the ports replaced, converted and scrambled
// as the program reads it, alone (the overrides file) or in a copy of the
// built pack (the sign-in address is read from the pack alone).

#include "support/PackBytes.h"
#include "support/TempFolder.h"

#include "Classes/DataBase/DataBaseFiles.h"
#include "tools/xcgen/SourceText.h"
#include "tools/xcgen/XcConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Without the update-check address for the overrides file, which may not
// change it.
inline std::string configForPorts(const std::string& configSource, uint16_t web, uint16_t quote, uint16_t trade,
                                  bool withUpdateCheck)
{
    std::string source, error;
    EXPECT_TRUE(readSourceFile(configSource, source, error)) << error;
    std::string text;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        if (line.rfind("$webPort", 0) == 0)
            line = "$webPort = " + std::to_string(web);
        else if (line.rfind("$quoteGatewayPort", 0) == 0)
            line = "$quoteGatewayPort = " + std::to_string(quote);
        else if (line.rfind("$tradeGatewayPort", 0) == 0)
            line = "$tradeGatewayPort = " + std::to_string(trade);
        else if (line.rfind("winVerUrl", 0) == 0 && !withUpdateCheck)
            continue;
        text += line + "\n";
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(convertSource(XcKind::Config, text, bytes, error)) << error;
    std::string scrambled;
    for (uint8_t byte : bytes)
        scrambled.push_back(char(byte ^ DataBaseFiles::kXorKey));
    return scrambled;
}

// The built pack with its configuration at the ports.
inline std::string packForPorts(const std::string& packFile, const std::string& configSource, uint16_t web,
                                uint16_t quote, uint16_t trade)
{
    auto entries = packEntries(readWholeFile(packFile));
    const auto config = std::find_if(entries.begin(), entries.end(),
                                     [](const auto& entry) { return entry.first == DataBaseFiles::kConfig; });
    EXPECT_NE(config, entries.end()) << "no configuration in the built pack";
    if (config != entries.end())
        config->second = configForPorts(configSource, web, quote, trade, true);
    return packBytes(entries);
}
