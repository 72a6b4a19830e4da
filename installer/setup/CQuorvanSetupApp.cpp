/*
 * Carries out one installer run under an instance lock: it fills the scratch folder with the skin,
 * runs the background dialog, and cleans up. The dialogs load their layouts from that folder, so
 * prepareResources has to succeed before they are built. How the run ended is kept in
 * m_exitStatus.
 */
#include "installer/setup/CQuorvanSetupApp.h"

#include "installer/InstallQuestions.h"
#include "installer/ZipExtraction.h"
#include "installer/setup/CCtrlDlg.h"
#include "installer/setup/CQuorvanSetupDlg.h"
#include "os/Folders.h"
#include "os/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// A failed copy is not reported here; for the skin archive it surfaces when extractZip cannot open
// the file.
void copyResource(const SetupFiles& files, SetupFiles::Resource id, const std::string& target)
{
    std::error_code error;
    std::filesystem::copy_file(files.resource(id), target, std::filesystem::copy_options::overwrite_existing,
                               error);
}

}  // namespace

CQuorvanSetupApp::CQuorvanSetupApp(SetupFiles files) : m_files(std::move(files)) {}

// The result is false on every path, so callers learn the outcome from exitStatus().
bool CQuorvanSetupApp::InitInstance()
{
    os::InstanceLock lock("QuorvanSetup");
    if (!lock.held()) {
        installer::showMessage("程序已经在运行", installer::MessageButtons::Ok);
        m_exitStatus = EXIT_ALREADY_RUNNING;
        return false;
    }
    if (!prepareResources()) {
        m_exitStatus = EXIT_NO_RESOURCES;
        return false;
    }
    {
        // This scope destroys both dialogs, which waits for the worker, before the lock is
        // released and the scratch folder they use is removed.
        CQuorvanSetupDlg dialog(m_files);
        dialog.runModal();
        if (dialog.controlDialog() != nullptr && dialog.controlDialog()->installFailed())
            m_exitStatus = EXIT_INSTALL_FAILED;
    }
    lock.release();
    removeScratchFolder();
    return false;
}

bool CQuorvanSetupApp::prepareResources()
{
    const std::string& scratch = m_files.scratchFolder;
    if (scratch.empty() || !os::makeFolders(scratch)) {
        char text[64];
        std::snprintf(text, sizeof text, "CreateDirectory Failed: %d", errno);
        installer::showMessage(text, installer::MessageButtons::Ok);
    }
    const std::string archive = scratch + "/image.zip";
    copyResource(m_files, SetupFiles::SKIN_ARCHIVE, archive);
    std::vector<std::string> names;
    const uint32_t code = installer::extractZip(archive, &names, scratch);
    if (code != installer::kZipOk) {
        char text[128];
        // The code is printed in hexadecimal, so kZipCannotWrite reads as 104.
        std::snprintf(text, sizeof text, "提取资源失败，错误代码%x，请重新安装!", unsigned(code));
        installer::showMessage(text, installer::MessageButtons::Ok);
        return false;
    }
    std::error_code error;
    std::filesystem::remove(archive, error);
    // Copied after the unpacking and with overwriting, so these files replace archive entries of
    // the same name.
    copyResource(m_files, SetupFiles::LICENCE_PAGE, scratch + "/Quorvan.html");
    copyResource(m_files, SetupFiles::BACKGROUND_LAYOUT, scratch + "/Quorvan.xml");
    copyResource(m_files, SetupFiles::CONTROL_LAYOUT, scratch + "/Quorvan_Ctrl.xml");
    return true;
}

void CQuorvanSetupApp::removeScratchFolder()
{
    if (m_files.scratchFolder.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_files.scratchFolder, error);
}
