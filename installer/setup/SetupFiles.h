#pragma once

#include <string>

// Where the installer finds what it carries and where it works. The build
// puts the payload, the skin archive, the layouts, the licence page and the
// uninstaller beside the program, each under the name its number gives.
struct SetupFiles {
    enum Resource {
        PAYLOAD = 134,
        BACKGROUND_LAYOUT = 135,
        CONTROL_LAYOUT = 136,
        SKIN_ARCHIVE = 240,
        LICENCE_PAGE = 241,
        UNINSTALLER = 243,
    };

    // The folder of the carried files, with a trailing "/".
    std::string resourceFolder;
    // The scratch folder the skin is unpacked into, without a trailing "/".
    std::string scratchFolder;
    // The install record.
    std::string recordPath;
    // The process table searched for a running program.
    std::string procFolder = "/proc";

    // The file a resource is carried in.
    std::string resource(Resource id) const;
    // The files of the running program: beside it, the scratch folder
    // "TESSAL_QuorvanSetup" in the user's runtime folder, the default record,
    // the process table "/proc" (or the folder QUORVAN_PROC_FOLDER names).
    static SetupFiles forThisProgram();
    // The file name a resource is carried under.
    static const char* resourceName(Resource id);
};
