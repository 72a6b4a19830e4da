/*
 * Installs, replaces and removes the program's files, its install record and its desktop entries.
 * An installation copies the payload into the target folder, checks it, unpacks it and saves the
 * unpacked names as a file list; that list later tells a removal what to delete. Failures up to
 * the unpacking are undone and reported through the job's callback. The earlier installation is
 * removed only after the new files and record have been dealt with. Shortcuts come last, because
 * they are added to the record that the installation wrote.
 */
#include "installer/InstallWorker.h"

#include "installer/DesktopEntries.h"
#include "installer/SafeTree.h"
#include "installer/TextFiles.h"
#include "installer/ZipExtraction.h"
#include "os/FileIO.h"
#include "os/Folders.h"
#include "os/UserDirs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace installer {

const char kProductName[] = "Quorvan";
const char kProductVersion[] = "2.3.5.0";
const char kFileListName[] = "ExtractFile.txt";
const char kUninstallerName[] = "uninstall";
const char kPayloadName[] = "Main.zip";

namespace {

const char kPublisher[] = "Tessal";
const char kAboutAddress[] = "https://www.tessal.com";

// Reads the whole source into memory and writes it through SafeTree, so a link at the target name
// is not followed.
bool copyInto(const std::string& from, const std::string& folder, const std::string& name, unsigned mode)
{
    std::ifstream file(from, std::ios::binary);
    if (!file)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    SafeTree tree(folder);
    return tree.writeFile(name, bytes.data(), bytes.size(), mode);
}

// Builds a fresh record, so "Entry" values of an earlier one are not carried over; installFiles
// reads them beforehand.
bool writeInstallRecord(const InstallJob& job)
{
    const std::string& folder = job.folder;
    InstallRecord record;
    bool ok = record.add("AppPath", folder + "/" + kProductName) && record.add("InstDir", folder) &&
              record.add("DisplayName", kProductName) &&
              record.add("UninstallString", folder + "/" + kUninstallerName) &&
              record.add("DisplayIcon", folder + "/" + kProductName) && record.add("DisplayVersion", kProductVersion) &&
              record.add("URLInfoAbout", kAboutAddress) && record.add("Publisher", kPublisher);
    return ok && record.write(job.recordPath);
}

// What the user is told when the installation fails, by what failed.
std::string unwritableFolder(const std::string& folder)
{
    return "无法写入安装目录" + folder + "，请选择其他目录后重新安装!";
}

std::string missingPayload() { return std::string("安装程序缺少安装包") + kPayloadName + "，请重新下载安装程序!"; }

std::string damagedPayload(uint32_t code)
{
    char text[160];
    // The code is printed in hexadecimal without a prefix: 255 shows as "ff".
    snprintf(text, sizeof text, "安装包已损坏，解压失败，错误代码%x，请重新下载安装程序!", unsigned(code));
    return text;
}

// Takes back what a failed installation wrote into the folder: the files it
// unpacked (in the same folder as the installation it replaces, the names
// that installation lists stay theirs) and the payload's copy. The folder
// goes when nothing else is left in it.
void undoInstall(const InstallJob& job, const std::vector<std::string>& written,
                 const std::vector<std::string>& oldFiles)
{
    // The list and the uninstaller are kept because removeInstalledFiles would otherwise delete
    // both, and in a shared folder they may belong to the earlier installation.
    std::vector<std::string> keep{kFileListName, kUninstallerName};
    if (job.removeOld && job.oldFolder == job.folder)
        keep.insert(keep.end(), oldFiles.begin(), oldFiles.end());
    SafeTree(job.folder).remove(kPayloadName);
    removeInstalledFiles(job.folder, written, keep, true);
}

}  // namespace

// Reads back what installFiles wrote, one name per line.
std::vector<std::string> installedFiles(const std::string& folder)
{
    return splitString(readTextFile(folder + "/" + kFileListName), '\n');
}

std::vector<std::string> removeInstalledFiles(const std::string& folder, const std::vector<std::string>& listed,
                                              const std::vector<std::string>& keep, bool removeEmptyFolder)
{
    std::vector<std::string> removed;
    SafeTree tree(folder);
    if (!tree.isOpen())
        return removed;
    // A name counts as removed only when the deletion worked. SafeTree refuses empty names and
    // names that lead outside the folder, so a damaged list cannot reach other files.
    auto removeOne = [&](const std::string& name) {
        if (std::find(keep.begin(), keep.end(), name) == keep.end() && tree.remove(name))
            removed.push_back(name);
    };
    // Last first, so that a listed folder is empty by the time its turn comes.
    for (auto name = listed.rbegin(); name != listed.rend(); ++name)
        removeOne(*name);
    // These two are not taken from the list, so they are tried separately; `keep` protects them as
    // well.
    for (const char* own : {kFileListName, kUninstallerName})
        removeOne(own);
    if (removeEmptyFolder)
        os::removeFolder(folder);
    return removed;
}

std::vector<std::string> removeDesktopEntries(const InstallRecord& record)
{
    std::vector<std::string> removed;
    // The record is only a text file, so each path must also pass isOwnDesktopEntry before it is
    // deleted.
    for (const std::string& entry : record.values("Entry"))
        if (isOwnDesktopEntry(entry) && os::removeFile(entry))
            removed.push_back(entry);
    std::string menu = menuEntryFolder();
    if (!menu.empty())
        os::removeFolder(menu);
    return removed;
}

bool installFiles(const InstallJob& job)
{
    const std::string zipPath = job.folder + "/" + kPayloadName;
    // Checked before the target folder is made. The undo with empty lists removes no unpacked
    // files, only a payload copy and the folder if it is empty.
    if (os::pathKind(job.payloadArchive) != os::PathKind::File) {
        undoInstall(job, {}, {});
        job.showMessage(missingPayload());
        return false;
    }
    if (!os::makeFolders(job.folder) || !copyInto(job.payloadArchive, job.folder, kPayloadName, 0644)) {
        undoInstall(job, {}, {});
        job.showMessage(unwritableFolder(job.folder));
        return false;
    }
    // A damaged payload is found before anything of it is written, so that
    // it leaves no half installation behind.
    if (const uint32_t damage = checkZip(zipPath)) {
        undoInstall(job, {}, {});
        job.showMessage(damagedPayload(damage));
        return false;
    }
    // The earlier list is read first: in the same folder the new list replaces it.
    std::vector<std::string> oldFiles;
    if (job.removeOld && !job.oldFolder.empty())
        oldFiles = installedFiles(job.oldFolder);
    std::vector<std::string> names;
    const uint32_t result = extractZip(zipPath, &names, job.folder);
    if (result != kZipOk) {
        // `names` holds what extractZip reported up to the failure. In a shared folder, names also
        // on the old list are spared, even if they were already overwritten.
        undoInstall(job, names, oldFiles);
        // Only a write failure is blamed on the folder; other codes are shown as a damaged
        // payload.
        job.showMessage(result == kZipCannotWrite ? unwritableFolder(job.folder) : damagedPayload(result));
        return false;
    }
    std::string list;
    for (const std::string& name : names)
        list += name + "\n";
    writeTextFile(job.folder + "/" + kFileListName, list);
    os::removeFile(zipPath);
    copyInto(job.uninstallerProgram, job.folder, kUninstallerName, 0755);
    InstallRecord oldRecord;
    // Must come before writeInstallRecord, which replaces the file at the same path and with it
    // the old "Entry" values.
    oldRecord.read(job.recordPath);
    // A record that cannot be written is reported, but the installation still goes on and counts
    // as done.
    if (!writeInstallRecord(job))
        job.showMessage("写入注册表错误");
    if (job.removeOld && !job.oldFolder.empty()) {
        removeDesktopEntries(oldRecord);
        // In the same folder, what the new installation wrote stays.
        std::vector<std::string> keep;
        // If the old list has "a" and "b" and the new one "b" and "c", then `keep` spares "b" and
        // only "a" goes. With different folders `keep` is empty, so the old list and uninstaller
        // go too.
        if (job.oldFolder == job.folder) {
            keep = names;
            keep.push_back(kFileListName);
            keep.push_back(kUninstallerName);
        }
        removeInstalledFiles(job.oldFolder, oldFiles, keep, false);
    }
    return true;
}

// Call this after installFiles: that function writes a record without "Entry" values, so entries
// noted earlier would be lost.
void createShortcuts(const std::string& folder, bool onDesktop, const std::string& recordPath)
{
    InstallRecord record;
    // The existing values are loaded first because the write below replaces the whole file.
    record.read(recordPath);
    const std::string target = folder + "/" + kProductName;
    auto make = [&](const std::string& entryFolder, const char* name, const std::string& program, const char* title) {
        if (entryFolder.empty() || !os::makeFolders(entryFolder))
            return;
        std::string path = entryFolder + "/" + name;
        // Only an entry that was really made is recorded; a missing folder or a failed creation
        // just skips it.
        if (createDesktopEntry(program, path, title, folder + "/" + kIconName))
            record.add("Entry", path);
    };
    if (onDesktop)
        make(os::desktopFolder(), kProgramEntryName, target, kProductName);
    make(menuEntryFolder(), kProgramEntryName, target, kProductName);
    make(menuEntryFolder(), kUninstallEntryName, folder + "/" + kUninstallerName, "卸载Quorvan");
    record.write(recordPath);
}

}  // namespace installer
