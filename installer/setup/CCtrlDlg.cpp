/*
 * Runs the installer's pages from button commands. The install command checks the chosen folder,
 * keeps the answers in members, slides the custom options shut if they are open, and then starts
 * the worker. While the worker runs, startInstall pumps window events itself and a timer copies
 * the shared progress value into the bar. Success leads to the finished page, and a failed job
 * closes both dialogs. Size, position and closing are applied to the background dialog as well,
 * which may be null.
 */
#include "installer/setup/CCtrlDlg.h"

#include "installer/DesktopEntries.h"
#include "installer/InstallProgress.h"
#include "installer/InstallWorker.h"
#include "installer/setup/CQuorvanSetupDlg.h"
#include "installer/setup/DialogTimers.h"
#include "installer/skin/CSkinButton.h"
#include "installer/skin/CSkinEdit.h"
#include "installer/skin/CSkinProgressCtrl.h"
#include "os/Browser.h"
#include "os/FileChooser.h"
#include "os/Folders.h"
#include "os/ProgramStart.h"

#include <chrono>
#include <thread>

namespace {

// The licence page needs the desktop's opener; without one the click would
// do nothing at all.
const char kNoOpener[] = "无法打开安装许可协议：没有找到打开网页的程序（xdg-open），请安装xdg-utils后重试。";

// The starter is static and so lives until the program exits. The path is copied because the
// argument array needs writable characters; a negative result from start counts as failure.
bool startInstalledProgram(const std::string& program)
{
    static const os::ProgramStarter starter;
    std::string path = program;
    char* arguments[] = {path.data(), nullptr};
    return starter.start(path.c_str(), arguments) >= 0;
}

}  // namespace

// The base class is built first, so it reads files.scratchFolder before m_files takes the strings
// over. The chooser looks up the window when it is called, not here, and passes handle 0 if there
// is none.
CCtrlDlg::CCtrlDlg(CQuorvanSetupDlg* background, SetupFiles files)
    : CSkinDialog(files.scratchFolder, "Quorvan_Ctrl.xml"), m_background(background), m_files(std::move(files))
{
    chooseFolder = [this](const std::string& start) {
        return os::chooseWithDesktop(os::ChooserKind::Folder, "请选择安装目录:",
                                     skinWindow() ? os::NativeWindow(skinWindow()->nativeHandle()) : os::NativeWindow(0),
                                     start);
    };
    startProgram = startInstalledProgram;
    openFile = os::openLocalFile;
}

CCtrlDlg::~CCtrlDlg()
{
    // Quitting waits for the worker before anything it may use goes.
    m_thread.wait();
    // The timer callback captures this dialog, so the timers go before its members do.
    m_timers.reset();
}

bool CCtrlDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // The layout's background colour is cut out, so that only the controls
    // show over the background dialog's pictures.
    setColorKey(backgroundColor());
    if (skinWindow())
        m_timers = std::make_unique<DialogTimers>(skinWindow(), [this](int id) { onTimer(id); });
    if (CSkinButton* agree = button(ID_AGREE))
        agree->setCheck(true);
    for (int id : {ID_PATH, ID_DESKTOP_ICON, ID_BROWSE, ID_PROGRESS})
        setShown(id, false);
    const std::string data = os::userDataFolder();
    // Without a data folder the path stays empty; joining the parts anyway would point at
    // "/Tessal" in the file system's root.
    m_installFolder = data.empty() ? std::string() : data + "/Tessal/" + installer::kProductName;
    if (auto* path = dynamic_cast<CSkinEdit*>(control(ID_PATH)))
        path->setText(m_installFolder);
    if (skinWindow())
        skinWindow()->invalidate();
    return true;
}

// Controls without a window are skipped, so callers may use the window of a non-null result
// without checking it.
ISkinControl* CCtrlDlg::control(int id) const
{
    for (const auto& each : controls())
        if (each->window && each->window->id() == id)
            return each.get();
    return nullptr;
}

// Null both for an unknown id and for a control that is not a button, since casting a null pointer
// gives null again.
CSkinButton* CCtrlDlg::button(int id) const { return dynamic_cast<CSkinButton*>(control(id)); }

bool CCtrlDlg::isShown(int id) const
{
    const ISkinControl* found = control(id);
    return found != nullptr && found->window->isVisible();
}

void CCtrlDlg::setShown(int id, bool shown)
{
    if (ISkinControl* found = control(id))
        found->window->setVisible(shown);
}

bool CCtrlDlg::OnCommand(int command)
{
    switch (command) {
    case ID_FINISH:
        closeBoth();
        return true;
    case ID_RUN:
        runProgram();
        return true;
    case ID_CLOSE:
        confirmExit();
        return true;
    case ID_CUSTOM:
        showCustomOptions();
        return true;
    case ID_COLLAPSE:
        hideCustomOptions(nullptr);
        return true;
    case ID_INSTALL:
        checkBeforeInstall();
        return true;
    case ID_AGREE:
        // Installing is possible only while the licence is ticked. The window's enabled state and
        // the button's disabled look are separate and must change together.
        if (CSkinButton* agree = button(ID_AGREE)) {
            if (CSkinButton* install = button(ID_INSTALL)) {
                install->window->setEnabled(agree->checked());
                install->disabledLook = !agree->checked();
                install->window->invalidate();
                install->window->update();
            }
        }
        return true;
    case ID_LICENCE:
        // The message appears only when an opener is set and reports failure; with openFile empty
        // the click does nothing.
        if (openFile && !openFile(m_files.scratchFolder + "/Quorvan.html"))
            showMessage(kNoOpener, installer::MessageButtons::Ok);
        return true;
    case ID_BROWSE:
        chooseInstallFolder();
        return true;
    default:
        return CSkinDialog::OnCommand(command);
    }
}

int CCtrlDlg::onHitTest(int screenX, int screenY)
{
    // A press on the dialog itself (not on a control) drags both windows.
    const int hit = CSkinDialog::onHitTest(screenX, screenY);
    return hit == SkinWindow::HIT_CLIENT ? SkinWindow::HIT_CAPTION : hit;
}

void CCtrlDlg::onMove(int x, int y)
{
    if (m_background == nullptr || m_background->skinWindow() == nullptr)
        return;
    SkinWindow* other = m_background->skinWindow();
    // The background takes the same top left corner and keeps its own size: a 600 by 415 window
    // moved to (100, 50) gets the rectangle 100, 50, 700, 465.
    other->setRect(SkinRect{x, y, x + other->clientWidth(), y + other->clientHeight()});
    other->invalidate();
}

void CCtrlDlg::onClose() { closeBoth(); }

SkinWindow* CCtrlDlg::ownerWindow() const { return m_background ? m_background->skinWindow() : nullptr; }

void CCtrlDlg::confirmExit()
{
    if (showMessage("您确定要退出Quorvan安装程序？", installer::MessageButtons::YesNo) == installer::MessageAnswer::Yes)
        closeBoth();
}

// The control dialog's modal loop runs inside a timer call of the background, so both must end for
// the program to get past the background's runModal. Ending this dialog also stops the event loop
// in startInstall, which watches ended().
void CCtrlDlg::closeBoth()
{
    endDialog(0);
    if (m_background)
        m_background->endDialog(0);
}

// Left, top and width stay as they are, so the two windows remain aligned: with top 200 and height
// 519 the bottom becomes 719.
void CCtrlDlg::setBothHeights(int height)
{
    for (CSkinDialog* dialog : {static_cast<CSkinDialog*>(this), static_cast<CSkinDialog*>(m_background)}) {
        if (dialog == nullptr || dialog->skinWindow() == nullptr)
            continue;
        SkinWindow* window = dialog->skinWindow();
        const SkinRect rect = window->rect();
        window->setRect(SkinRect{rect.left, rect.top, rect.left + window->clientWidth(), rect.top + height});
    }
}

// The windows grow before the slide starts so that the strip has room to open, and the option
// controls appear only once it has ended.
void CCtrlDlg::showCustomOptions()
{
    setShown(ID_COLLAPSE, true);
    setShown(ID_CUSTOM, false);
    setBothHeights(HEIGHT_WITH_OPTIONS);
    if (m_background)
        m_background->animateOptionsStrip(true, [this] { showOptionControls(); });
    else
        showOptionControls();
}

// Undoes showCustomOptions in reverse: the controls vanish first, the strip slides shut, and only
// then do the windows shrink. The completion waits in m_pendingCompletion meanwhile, and a second
// call replaces it.
void CCtrlDlg::hideCustomOptions(std::function<void()> done)
{
    m_pendingCompletion = std::move(done);
    setShown(ID_COLLAPSE, false);
    setShown(ID_CUSTOM, true);
    hideOptionControls();
    if (m_background)
        m_background->animateOptionsStrip(false, [this] { finishHideCustomOptions(); });
    else
        finishHideCustomOptions();
}

void CCtrlDlg::finishHideCustomOptions()
{
    setBothHeights(HEIGHT);
    std::function<void()> pending;
    // The member is emptied before the call, so a completion runs once and may itself ask for
    // another one.
    pending.swap(m_pendingCompletion);
    if (pending)
        pending();
}

void CCtrlDlg::showOptionControls()
{
    for (int id : {ID_PATH, ID_DESKTOP_ICON, ID_BROWSE})
        setShown(id, true);
}

void CCtrlDlg::hideOptionControls()
{
    for (int id : {ID_DESKTOP_ICON, ID_BROWSE, ID_PATH})
        setShown(id, false);
}

void CCtrlDlg::checkBeforeInstall()
{
    const auto* path = dynamic_cast<CSkinEdit*>(control(ID_PATH));
    // The text in the path box wins over m_installFolder, which serves only when the layout has no
    // such box.
    const std::string chosen = path ? path->text() : m_installFolder;
    installer::InstallJob job;
    job.recordPath = m_files.recordPath;
    // A refusal returns before any member is changed, so the start page stays usable and the user
    // can try again.
    if (!installer::checkBeforeInstall(chosen, &job, showMessage, m_files.procFolder))
        return;
    m_removeOld = job.removeOld;
    m_oldFolder = job.oldFolder;
    m_installFolder = job.folder;
    // The collapse button is shown exactly while the options are open, so it tells whether they
    // must slide shut first. Installation then starts from the end of that slide.
    if (isShown(ID_COLLAPSE))
        hideCustomOptions([this] { startInstall(); });
    else
        startInstall();
}

void CCtrlDlg::startInstall()
{
    // Events are still handled during the installation, so the buttons that could start a second
    // one or change its choices are hidden first.
    for (int id : {ID_CLOSE, ID_COLLAPSE, ID_CUSTOM, ID_INSTALL, ID_BROWSE, ID_DESKTOP_ICON, ID_AGREE, ID_LICENCE})
        setShown(id, false);
    SkinTextRecord* installing = findString(ID_INSTALLING_TEXT);
    if (installing)
        installing->visible = true;
    setShown(ID_PROGRESS, true);
    if (m_background)
        m_background->showInstallingPicture();
    // Unpacking the skin used the same progress value and left it at 1 after its last entry;
    // without this the bar would start full.
    installer::setInstallProgress(0.f);
    if (m_timers)
        m_timers->setTimer(TIMER_PROGRESS, 50);
    if (skinWindow())
        skinWindow()->invalidate();

    installer::InstallJob job;
    job.folder = m_installFolder;
    job.payloadArchive = m_files.resource(SetupFiles::PAYLOAD);
    job.uninstallerProgram = m_files.resource(SetupFiles::UNINSTALLER);
    job.recordPath = m_files.recordPath;
    job.removeOld = m_removeOld;
    job.oldFolder = m_oldFolder;
    // The callback holds its own copy of showMessage, so it does not reach into this dialog when
    // the worker uses it.
    const installer::ShowMessage show = showMessage;
    job.showMessage = [show](const std::string& text) { show(text, installer::MessageButtons::Ok); };
    if (!m_thread.start(std::move(job))) {
        m_failed = true;
        showMessage("allocate thread fail", installer::MessageButtons::Ok);
        return;
    }
    // The window stays responsive while the worker runs.
    SkinWindow* own = skinWindow();
    while (!m_thread.finished() && own != nullptr && !ended()) {
        if (!own->pumpEvents())
            break;
        own->waitForEvents(50);
    }
    // The loop can also end early, when the dialog is closed or pumping stops, so the worker must
    // be waited for before its result is read.
    m_thread.wait();
    if (m_timers)
        m_timers->killTimer(TIMER_PROGRESS);
    m_succeeded = m_thread.succeeded();
    // The application reads this flag through installFailed() after the dialogs have closed and
    // turns it into the exit status.
    m_failed = !m_succeeded;
    if (!m_succeeded) {
        // The worker told the user; nothing was installed to start.
        closeBoth();
        return;
    }
    const CSkinButton* desktop = button(ID_DESKTOP_ICON);
    // The tick is read from the button although it is hidden by now; a layout without that button
    // gets no desktop icon.
    installer::createShortcuts(m_installFolder, desktop != nullptr && desktop->checked(), m_files.recordPath);
    if (m_background)
        m_background->showFinishedPicture();
    if (installing)
        installing->visible = false;
    setShown(ID_PROGRESS, false);
    setShown(ID_FINISH, true);
    setShown(ID_RUN, true);
    if (skinWindow())
        skinWindow()->invalidate();
}

void CCtrlDlg::onTimer(int id)
{
    if (id != TIMER_PROGRESS)
        return;
    if (auto* progress = dynamic_cast<CSkinProgressCtrl*>(control(ID_PROGRESS)))
        progress->setPos(int(installer::installProgress() * 100.f));
}

void CCtrlDlg::runProgram()
{
    if (startProgram)
        startProgram(m_installFolder + "/" + installer::kProductName);
    std::this_thread::sleep_for(std::chrono::milliseconds(runWaitMilliseconds));
    closeBoth();
}

// Only the text box changes here; checkBeforeInstall takes the folder from it later. An empty
// answer, or no chooser at all, leaves the box alone.
void CCtrlDlg::chooseInstallFolder()
{
    const std::string chosen = chooseFolder ? chooseFolder(m_installFolder) : std::string();
    if (chosen.empty())
        return;
    if (auto* path = dynamic_cast<CSkinEdit*>(control(ID_PATH)))
        path->setText(chosen);
}
