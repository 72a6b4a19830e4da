#pragma once

#include "installer/InstallQuestions.h"
#include "installer/InstallThread.h"
#include "installer/setup/SetupFiles.h"
#include "installer/skin/CSkinDialog.h"

#include <functional>
#include <memory>
#include <string>

class CQuorvanSetupDlg;
class CSkinButton;
class DialogTimers;

// The installer's control dialog, laid exactly over the background dialog
// with its own background keyed out: the start page (with the custom
// options below it), the installing page with its progress, and the
// finished page.
class CCtrlDlg : public CSkinDialog {
public:
    enum Control {
        ID_FINISH = 6001,
        ID_RUN = 6002,
        ID_CLOSE = 6003,
        ID_CUSTOM = 6004,
        ID_COLLAPSE = 6005,
        ID_INSTALL = 6006,
        ID_AGREE = 6007,
        ID_LICENCE = 6008,
        ID_DESKTOP_ICON = 6009,
        ID_BROWSE = 6010,
        ID_PATH = 6011,
        ID_PROGRESS = 6013,
        ID_INSTALLING_TEXT = 6014,
    };
    enum Timer { TIMER_PROGRESS = 2 };
    static constexpr int HEIGHT = 415;
    static constexpr int HEIGHT_WITH_OPTIONS = 519;

    CCtrlDlg(CQuorvanSetupDlg* background, SetupFiles files);
    ~CCtrlDlg() override;

    bool OnInitDialog() override;
    bool OnCommand(int command) override;
    int onHitTest(int screenX, int screenY) override;
    void onMove(int x, int y) override;
    // Closing either window closes both.
    void onClose() override;
    // The control dialog stays over the background's pictures.
    SkinWindow* ownerWindow() const override;

    void confirmExit();
    void closeBoth();
    void showCustomOptions();
    void hideCustomOptions(std::function<void()> done);
    void finishHideCustomOptions();
    void showOptionControls();
    void hideOptionControls();
    void checkBeforeInstall();
    void startInstall();
    void onTimer(int id);
    // Starts the installed program, waits a second and closes both dialogs.
    void runProgram();
    // Puts the folder the desktop's chooser gives into the path box.
    void chooseInstallFolder();

    // The control of the id, or null.
    ISkinControl* control(int id) const;
    CSkinButton* button(int id) const;
    bool isShown(int id) const;
    const std::string& installFolder() const { return m_installFolder; }
    bool removeOldInstallation() const { return m_removeOld; }
    const std::string& oldInstallFolder() const { return m_oldFolder; }
    bool installSucceeded() const { return m_succeeded; }
    // Whether an installation was started and did not complete.
    bool installFailed() const { return m_failed; }

    // What the dialog asks the desktop for; tests answer in its place.
    installer::ShowMessage showMessage = installer::showMessage;
    // The desktop's folder chooser, opened at the folder given.
    std::function<std::string(const std::string& start)> chooseFolder;
    std::function<bool(const std::string& program)> startProgram;
    std::function<bool(const std::string& file)> openFile;
    int runWaitMilliseconds = 1000;

private:
    void setShown(int id, bool shown);
    void setBothHeights(int height);

    CQuorvanSetupDlg* m_background;
    SetupFiles m_files;
    std::unique_ptr<DialogTimers> m_timers;
    installer::InstallThread m_thread;
    std::function<void()> m_pendingCompletion;
    bool m_removeOld = false;
    std::string m_oldFolder;
    std::string m_installFolder;
    bool m_succeeded = false;
    bool m_failed = false;
};
