// Removes the installation the install record names: its listed files, its
// list, this program, its desktop entries and the record; the folder only
// when nothing else is left in it. It shows no window.
#include "installer/InstallRecord.h"
#include "installer/InstallWorker.h"
#include "os/FileIO.h"

#include <cstdio>

int main()
{
    const std::string recordPath = installer::InstallRecord::defaultPath();
    installer::InstallRecord record;
    if (recordPath.empty() || !record.read(recordPath)) {
        fprintf(stderr, "uninstall: the install record cannot be read\n");
        return 1;
    }
    const std::string folder = record.value("InstDir");
    if (folder.empty() || folder[0] != '/') {
        fprintf(stderr, "uninstall: no installation is recorded\n");
        return 1;
    }
    installer::removeDesktopEntries(record);
    installer::removeInstalledFiles(folder, installer::installedFiles(folder), {}, true);
    os::removeFile(recordPath);
    return 0;
}
