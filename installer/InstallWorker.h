#pragma once

#include "installer/InstallRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace installer {

// Product values written to the install record.
extern const char kProductName[];      // "Quorvan"
extern const char kProductVersion[];   // "2.3.5.0"
extern const char kFileListName[];     // "ExtractFile.txt"
extern const char kUninstallerName[];  // "uninstall"
extern const char kPayloadName[];      // "Main.zip"

// One installation, as the control dialog hands it to the worker.
struct InstallJob {
    std::string folder;             // absolute install folder
    std::string payloadArchive;     // the payload "Main.zip" to copy in
    std::string uninstallerProgram; // the uninstaller to copy in
    std::string recordPath;         // where the install record goes
    bool removeOld = false;         // replace the installation recorded before
    std::string oldFolder;          // its folder ("InstDir" of the old record)
    // Shows a message to the user (owned by the control dialog); called on
    // the worker's thread.
    std::function<void(const std::string&)> showMessage;
};

// The worker's steps: unpack the payload into the folder, write its file
// list, then (only when that worked) the uninstaller and the record, and
// only after that remove the earlier installation. True when installed.
bool installFiles(const InstallJob& job);

// The names an installation's file list in `folder` gives.
std::vector<std::string> installedFiles(const std::string& folder);

// Removes an installation from its folder: the `listed` files (only inside
// the folder, no link followed; `keep` names stay), its list and its
// uninstaller; the folder itself only when `removeEmptyFolder` and it is
// empty afterwards. Returns the names removed.
std::vector<std::string> removeInstalledFiles(const std::string& folder, const std::vector<std::string>& listed,
                                              const std::vector<std::string>& keep, bool removeEmptyFolder);

// Removes the desktop entries an install record names (only the program's
// own entries) and the menu folder when it is left empty; returns the
// entries removed.
std::vector<std::string> removeDesktopEntries(const InstallRecord& record);

// Makes the desktop entries of the installation in `folder`: the desktop's
// when `onDesktop`, the two menu entries always; each entry made is added to
// the record at `recordPath`.
void createShortcuts(const std::string& folder, bool onDesktop, const std::string& recordPath);

}  // namespace installer
