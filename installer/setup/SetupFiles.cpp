#include "installer/setup/SetupFiles.h"

#include "installer/InstallRecord.h"
#include "os/Folders.h"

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
    return files;
}
