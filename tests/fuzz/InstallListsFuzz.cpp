// The installer's lists of an installation: the install record and the file
// list ("ExtractFile.txt", UTF-16) that the uninstaller and a replacing
// installation remove by. The input is the record's bytes, a 0xFF byte, then
// the list's bytes. Whatever they say, nothing outside the installation's
// folder may go: a file beside the folder and one above it are checked after
// every run.
#include "FuzzHome.h"

#include "installer/InstallRecord.h"
#include "installer/InstallWorker.h"
#include "os/Folders.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool present(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\xFF');
    const std::string recordBytes = bytes.substr(0, split);
    const std::string listBytes = split == std::string::npos ? std::string() : bytes.substr(split + 1);

    installer::InstallRecord record;
    record.read(fuzzFile("install.record", reinterpret_cast<const unsigned char*>(recordBytes.data()),
                         recordBytes.size()));
    const std::string folder = record.installFolder();
    if (!folder.empty() && (folder[0] != '/' || folder.find('\0') != std::string::npos ||
                            ("/" + folder + "/").find("/../") != std::string::npos))
        abort();

    // The removals run on a folder of the fuzzer's own, never the recorded
    // one: the record only names it.
    const std::string box = fuzzHome() + "box";
    const std::string installed = box + "/installed";
    os::makeFolders(installed + "/res");
    for (const std::string& name : {box + "/beside", fuzzHome() + "above", installed + "/Quorvan",
                                    installed + "/res/a"})
        if (FILE* file = fopen(name.c_str(), "wb"))
            fclose(file);
    const std::string list = installed + "/" + installer::kFileListName;
    if (FILE* file = fopen(list.c_str(), "wb")) {
        fwrite(listBytes.data(), 1, listBytes.size(), file);
        fclose(file);
    }
    installer::removeInstalledFiles(installed, installer::installedFiles(installed), {}, true);
    if (!present(box + "/beside") || !present(fuzzHome() + "above") || !present(box))
        abort();
    return 0;
}
