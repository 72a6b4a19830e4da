#pragma once

#include "installer/setup/SetupFiles.h"

// The installer program's run: one copy at a time, the skin unpacked into
// the scratch folder, the background dialog (which runs the control dialog)
// until both close, then the scratch folder removed.
class CQuorvanSetupApp {
public:
    explicit CQuorvanSetupApp(SetupFiles files);

    // The whole run; false when it ended before the dialogs could show.
    bool InitInstance();
    // Unpacks the skin pictures and writes the layouts and the licence page
    // into the scratch folder; false when the pictures cannot be unpacked.
    bool prepareResources();
    // Removes the scratch folder with everything in it.
    void removeScratchFolder();

    const SetupFiles& files() const { return m_files; }

    // The program's exit status: 0 when it installed or the user closed it
    // before installing; otherwise what stopped it.
    enum ExitStatus { EXIT_OK = 0, EXIT_INSTALL_FAILED = 1, EXIT_NO_RESOURCES = 2, EXIT_ALREADY_RUNNING = 3 };
    int exitStatus() const { return m_exitStatus; }

private:
    SetupFiles m_files;
    int m_exitStatus = EXIT_OK;
};
