// Removes the installation the install record names: its listed files, its
// list, this program, its desktop entries, the floater's autostart entry
// when it starts the floater of this installation, and the record; the
// folder only when nothing else is left in it. The user's own data (the
// client's settings and logs) stays. While the program or its floater runs
// from the folder nothing is removed: the user is asked to close them, and
// a refusal ends the run with status 2. It tells what it removed. Asked with
// "--remove-user-data", it removes the user's data folder too.
#include "floater/data/AutostartEntry.h"
#include "installer/InstallQuestions.h"
#include "installer/InstallRecord.h"
#include "installer/InstallWorker.h"
#include "installer/SafeTree.h"
#include "os/FileIO.h"
#include "os/Folders.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr int EXIT_NO_INSTALLATION = 1;
constexpr int EXIT_STILL_RUNNING = 2;

// The process table; a test names one of its own.
std::string processTable()
{
    const char* table = std::getenv("QUORVAN_PROC_FOLDER");
    return table != nullptr && table[0] != '\0' ? table : "/proc";
}

// The floater's autostart entry when it starts the floater in the folder.
std::string floaterAutostartIn(const std::string& folder)
{
    const std::string entry = autostartEntryPath();
    std::ifstream file(entry, std::ios::binary);
    if (entry.empty() || !file)
        return std::string();
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return autostartEntryProgram(text) == folder + "/QuorvanFloater" ? entry : std::string();
}

void tell(const std::string& text)
{
    fprintf(stdout, "%s\n", text.c_str());
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool removeUserData = argc > 1 && std::string(argv[1]) == "--remove-user-data";
    const std::string recordPath = installer::InstallRecord::defaultPath();
    installer::InstallRecord record;
    if (recordPath.empty() || !record.read(recordPath)) {
        fprintf(stderr, "uninstall: the install record cannot be read\n");
        return EXIT_NO_INSTALLATION;
    }
    const std::string folder = record.installFolder();
    if (folder.empty()) {
        fprintf(stderr, "uninstall: no installation is recorded\n");
        return EXIT_NO_INSTALLATION;
    }
    for (const char* program : {installer::kProductName, "QuorvanFloater"}) {
        if (!installer::askWhileRunning(installer::showMessage, program, {folder}, processTable())) {
            const std::string refused = std::string(program) + "正在运行，未删除任何文件: " + folder;
            fprintf(stderr, "uninstall: %s\n", refused.c_str());
            return EXIT_STILL_RUNNING;
        }
    }

    std::vector<std::string> removed = installer::removeDesktopEntries(record);
    const std::string autostart = floaterAutostartIn(folder);
    if (!autostart.empty() && os::removeFile(autostart))
        removed.push_back(autostart);
    for (const std::string& name : installer::removeInstalledFiles(folder, installer::installedFiles(folder), {}, true))
        removed.push_back(folder + "/" + name);
    if (os::removeFile(recordPath))
        removed.push_back(recordPath);

    // The client's own folder (settings, logs), which only the user's ask
    // removes.
    const std::string dataHome = os::userDataFolder();
    const std::string data = dataHome.empty() ? std::string() : dataHome + "/" + installer::kProductName;
    if (removeUserData && !data.empty() && os::pathKind(data) == os::PathKind::Folder) {
        installer::deleteFolderTree(data);
        removed.push_back(data);
    }
    for (const std::string& path : removed)
        tell("removed " + path);

    std::string summary = std::string(installer::kProductName) + "已卸载，删除了" + std::to_string(removed.size()) +
                          "个文件和快捷方式（" + folder + "）。";
    if (!data.empty() && os::pathKind(data) == os::PathKind::Folder)
        summary += "您的个人数据保留在" + data + "。";
    tell(summary);
    installer::showMessage(summary, installer::MessageButtons::Ok);
    return 0;
}
