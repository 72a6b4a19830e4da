#pragma once

#include <string>

class CCmdPacket;

// The symbols that the technical-analysis indicator supports: a fixed table
// from the client's symbol code to the analysis feed's code, loaded at
// start-up from the pack's "res/database/tcCode.xc". Process-wide; main
// thread only.
class TC_Code {
public:
    // Loads the code database of the resource pack under the name (start-up
    // passes DataBaseFiles::kTcCode) as loadCodes does. False when the entry
    // is missing or damaged.
    static bool init(const std::string& name);
    // Replaces the table with the records of an opened, unscrambled code
    // table (per record the feed's code, then the symbol code; a repeated
    // symbol keeps the last code). False, with the table unchanged, when the
    // data is damaged.
    static bool loadCodes(CCmdPacket& stream);

    // The feed's code of the symbol, "" when the indicator does not support it.
    static std::string getCode(const std::string& key);
};
