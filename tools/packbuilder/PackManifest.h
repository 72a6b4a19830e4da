#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of the pack manifest: the entry's name as the program asks for
// it, where its bytes come from and the key its reader undoes.
struct PackManifestEntry {
    std::string name;
    // A file below the resource folder, or (generated) below the build's
    // generated folder.
    std::string source;
    bool generated = false;
    uint8_t key = 0;
    int line = 0;
};

// Reads the manifest text: one entry per line, "<name> <source> [key=0xNN]";
// a source starting with "@" is generated. Blank lines and lines starting
// with "#" are skipped. False with `error` set ("line N: ...") for a line
// that is not of that form, a name used twice, or a name or source that is
// not a plain relative path.
bool parsePackManifest(const std::string& text, std::vector<PackManifestEntry>& entries, std::string& error);
