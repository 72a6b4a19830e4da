/*
 * Maps a kind's name to its enum value and runs the parser and writer for that kind. Each case
 * parses the text into a local model, which the writer then turns into bytes. Both steps report
 * through the same error string.
 */
#include "tools/xcgen/XcConvert.h"

#include "tools/xcgen/ConfigSource.h"
#include "tools/xcgen/LanguageSource.h"
#include "tools/xcgen/PeriodSource.h"
#include "tools/xcgen/SkinSource.h"
#include "tools/xcgen/TcCodeSource.h"

// The match is exact and case-sensitive; on failure `kind` is not assigned, so test the result
// before using it.
bool xcKindFromName(const std::string& name, XcKind& kind)
{
    static const std::pair<const char*, XcKind> kinds[] = {
        {"config", XcKind::Config},   {"language", XcKind::Language}, {"skin", XcKind::Skin},
        {"periods", XcKind::Periods}, {"tccode", XcKind::TcCode},
    };
    for (const auto& entry : kinds) {
        if (name == entry.first) {
            kind = entry.second;
            return true;
        }
    }
    return false;
}

bool convertSource(XcKind kind, const std::string& text, std::vector<uint8_t>& bytes, std::string& error)
{
    switch (kind) {
    case XcKind::Config: {
        ConfigSource source;
        // The && keeps the writer from running on a half-parsed source.
        return parseConfigSource(text, source, error) && writeConfigRecords(source, bytes, error);
    }
    case XcKind::Language: {
        std::vector<LanguageRow> rows;
        return parseLanguageSource(text, rows, error) && writeLanguageRecords(rows, bytes, error);
    }
    case XcKind::Skin: {
        SkinSource source;
        return parseSkinSource(text, source, error) && writeSkinRecords(source, bytes, error);
    }
    case XcKind::Periods: {
        std::vector<ProductPeriods> products;
        return parsePeriodSource(text, products, error) && writePeriodRecords(products, bytes, error);
    }
    case XcKind::TcCode: {
        std::vector<std::pair<std::string, std::string>> codes;
        return parseTcCodeSource(text, codes, error) && writeTcCodeRecords(codes, bytes, error);
    }
    }
    // Reached only with a value outside the enumerators, since each case above returns.
    error = "unknown kind";
    return false;
}
