#include "installer/setup/SetupFiles.h"

#include "installer/InstallRecord.h"
#include "os/Folders.h"

#include <cstdlib>

const char* SetupFiles::resourceName(Resource id)
{
    switch (id) {
    case PAYLOAD:
        return "Main.zip";
    case BACKGROUND_LAYOUT:
        return "Quorvan.xml";
    case CONTROL_LAYOUT:
        return "Quorvan_Ctrl.xml";
    case SKIN_ARCHIVE:
        return "image.zip";
    case LICENCE_PAGE:
        return "Quorvan.html";
    case UNINSTALLER:
        return "QuorvanUninst";
    }
    return "";
}

std::string SetupFiles::resource(Resource id) const { return resourceFolder + resourceName(id); }

SetupFiles SetupFiles::forThisProgram()
{
    SetupFiles files;
    files.resourceFolder = os::programFolder();
    const std::string runtime = os::runtimeFolder();
    if (!runtime.empty())
        files.scratchFolder = runtime + "TESSAL_QuorvanSetup";
    files.recordPath = installer::InstallRecord::defaultPath();
    // A test that runs beside other copies of the client (other tests' own)
    // names a process table of its own, so that theirs do not stop it.
    const char* table = std::getenv("QUORVAN_PROC_FOLDER");
    if (table != nullptr && table[0] != '\0')
        files.procFolder = table;
    return files;
}
