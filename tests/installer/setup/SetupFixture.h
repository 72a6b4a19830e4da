#pragma once

// What the installer program's tests share: an X server of each test's own,
// the user's folders in a temporary home, the installer's skin and pages as
// the build made them, a small payload of the test's own, and control and
// background dialogs opened without their modal loops.

#include "installer/ZipFixture.h"
#include "installer/skin/ControlFixture.h"
#include "support/TempHome.h"

#include "installer/InstallProgress.h"
#include "installer/setup/CCtrlDlg.h"
#include "installer/setup/CQuorvanSetupApp.h"
#include "installer/setup/CQuorvanSetupDlg.h"
#include "installer/setup/DialogTimers.h"
#include "installer/skin/CSkinButton.h"
#include "installer/skin/CSkinEdit.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace setuptest {

// Waits until the condition holds; false when the seconds have passed first.
inline bool waitFor(const std::function<bool()>& done, int seconds = 60)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

using installer::MessageAnswer;
using installer::MessageButtons;

class SetupTest : public skintest::ControlTest {
protected:
    void SetUp() override
    {
        skintest::ControlTest::SetUp();
        // Each test has a home of its own: installs leave desktop entries,
        // records and folders there.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            savedEnvironment.push_back(std::make_unique<ScopedEnv>(name, getenv(name)));
        std::filesystem::create_directories(folder.path("home"));
        pointUserFoldersAt(folder.path("home"));
        installer::setInstallProgress(0.f);
        files.resourceFolder = folder.path("carried/");
        files.scratchFolder = folder.path("scratch");
        files.recordPath = folder.path("config/install.record");
        files.procFolder = folder.path("proc");
        std::filesystem::create_directories(files.resourceFolder);
        std::filesystem::create_directories(files.procFolder);
        for (const char* name : {"image.zip", "Quorvan.xml", "Quorvan_Ctrl.xml", "Quorvan.html", "QuorvanUninst"})
            std::filesystem::copy_file(std::string(SETUP_FOLDER) + name, files.resourceFolder + name);
        writeZip(files.resourceFolder + "Main.zip",
                 {{"Quorvan", "#!/bin/sh\n", 0755}, {"res.ext", "pack"}, {"QuorvanFloater", "#!/bin/sh\n", 0755}});
    }

    void TearDown() override
    {
        control.reset();
        background.reset();
        installer::setInstallProgress(0.f);
        savedEnvironment.clear();
        skintest::ControlTest::TearDown();
    }

    // The scratch folder prepared, the background dialog shown without its
    // start-up timer and the control dialog over it.
    void openDialogs()
    {
        ASSERT_TRUE(CQuorvanSetupApp(files).prepareResources());
        background = std::make_unique<CQuorvanSetupDlg>(files);
        ASSERT_TRUE(background->create());
        // The test moves the slides on itself, tick by tick.
        animationTimerWasSet = background->timers()->hasTimer(CQuorvanSetupDlg::TIMER_ANIMATION);
        background->timers()->killTimer(CQuorvanSetupDlg::TIMER_OPEN_CONTROLS);
        background->timers()->killTimer(CQuorvanSetupDlg::TIMER_ANIMATION);
        control = std::make_unique<CCtrlDlg>(background.get(), files);
        control->showMessage = [this](const std::string& text, MessageButtons buttons) {
            asked.push_back(text);
            return answers.empty() ? (buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok)
                                   : next();
        };
        control->runWaitMilliseconds = 0;
        ASSERT_TRUE(control->create());
        settleBoth();
    }

    MessageAnswer next()
    {
        const MessageAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    void settleBoth()
    {
        settle(*background);
        settle(*control);
    }

    // The slide of the strip moved on by that many ticks of 20 ms.
    void tick(int count)
    {
        for (int i = 0; i < count; ++i)
            stepAllActions(actionList(), 0.02f, background->skinWindow());
    }

    // A click through the X server on the control of the id.
    void clickControl(int id)
    {
        SkinWindow* window = control->control(id)->window.get();
        sendButton(*control, window, true, 1, 3, 3);
        sendButton(*control, window, false, 1, 3, 3);
    }

    void setPath(const std::string& path)
    {
        dynamic_cast<CSkinEdit*>(control->control(CCtrlDlg::ID_PATH))->setText(path);
    }

    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    std::vector<std::unique_ptr<ScopedEnv>> savedEnvironment;
    SetupFiles files;
    std::unique_ptr<CQuorvanSetupDlg> background;
    std::unique_ptr<CCtrlDlg> control;
    bool animationTimerWasSet = false;
    std::vector<std::string> asked;
    std::vector<MessageAnswer> answers;
};

}  // namespace setuptest
