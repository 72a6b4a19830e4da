#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace installer {

// Failure codes of extractZip (shown in hexadecimal to the user).
enum ZipError : uint32_t {
    kZipOk = 0,
    kZipCannotOpen = 0x101,      // missing or unreadable archive
    kZipBadEntry = 0x102,        // an entry's name or content cannot be read
    kZipUnsafeName = 0x103,      // a name that leaves the target folder
    kZipCannotWrite = 0x104,     // the file or folder cannot be made
};

// Unpacks every entry of the archive below the folder, in the archive's
// order, with the modes the entries were stored with. The name of every
// entry that was tried is appended to `names` (names that would leave the
// folder are neither written nor listed). The install progress follows the
// entries done. Returns the first failure; later entries are still tried.
uint32_t extractZip(const std::string& archive, std::vector<std::string>* names, const std::string& folder);

// Reads every entry of the archive without writing anything: the first of
// kZipCannotOpen, kZipBadEntry (a name or content that cannot be read, a
// checksum that does not match) or kZipUnsafeName; kZipOk when extractZip
// would find every entry whole. An empty archive is whole.
uint32_t checkZip(const std::string& archive);

}  // namespace installer
