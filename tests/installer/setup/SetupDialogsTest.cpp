/*
 * Runs the setup program's two windows, the background with its pictures and the control dialog
 * with its buttons, against resources and user folders that belong to the test. The first tests
 * cover the scratch folder, which is filled from the resources before a window opens. The others
 * call openDialogs, press a control by clickControl or OnCommand, and advance the animation by
 * tick; settleBoth comes before checks that depend on window events. Questions and error messages
 * are collected in asked and answered from answers, so a test sets its answers before the press
 * that leads to the question.
 */
#include "SetupFixture.h"

#include "installer/InstallRecord.h"
#include "installer/skin/CImageEx.h"
#include "os/Folders.h"
#include "os/InstanceLock.h"
#include "os/UserDirs.h"

#include <algorithm>
#include <fstream>

namespace setuptest {
namespace {

// Reads in binary, so the bytes come back as stored. A file that cannot be opened gives an empty
// string, not an error.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SetupTest, PreparedScratchFolderHoldsTheSkinAndPagesAndIsRemovedWhole)
{
    std::filesystem::create_directories(files.scratchFolder);
    // A file of the same name is left in the scratch folder beforehand, and preparing has to
    // overwrite it, not keep it.
    std::ofstream(files.scratchFolder + "/Quorvan.xml") << "left by an earlier run";
    CQuorvanSetupApp app(files);
    ASSERT_TRUE(app.prepareResources());
    for (const char* name : {"images/img_bg1.png", "images/img_bg4.png", "images/btn_onekey_disabled.bmp",
                             "Quorvan.html", "Quorvan_Ctrl.xml"})
        EXPECT_TRUE(exists(files.scratchFolder + "/" + name)) << name;
    EXPECT_FALSE(exists(files.scratchFolder + "/image.zip"));
    // The resource folder's path ends with a slash and the scratch folder's does not, hence the
    // two ways of joining them.
    EXPECT_EQ(readAll(files.scratchFolder + "/Quorvan.xml"), readAll(files.resourceFolder + "Quorvan.xml"));
    // The page has to begin with the UTF-8 byte order mark, by which a browser recognises its
    // encoding.
    EXPECT_EQ(readAll(files.scratchFolder + "/Quorvan.html").substr(0, 3), "\xEF\xBB\xBF");
    app.removeScratchFolder();
    EXPECT_FALSE(exists(files.scratchFolder));
}

// Each picture a layout names is in the skin, readable, and a picture of its
// own: no button state borrows another's.
TEST_F(SetupTest, EveryPictureTheLayoutsNameIsInTheSkinAndReads)
{
    CQuorvanSetupApp app(files);
    ASSERT_TRUE(app.prepareResources());
    std::vector<std::string> named;
    for (const char* layout : {"Quorvan.xml", "Quorvan_Ctrl.xml"}) {
        const std::string text = readAll(files.scratchFolder + "/" + layout);
        // The search text is 7 characters long with its backslash, and the name runs from there to
        // the closing quote. For img_bg1.png the quote lies 18 characters after the match, and 18
        // - 7 leaves the 11 of the name.
        for (size_t at = text.find("images\\"); at != std::string::npos; at = text.find("images\\", at + 1))
            named.push_back(text.substr(at + 7, text.find('"', at) - at - 7));
    }
    // Four backgrounds; seven buttons with normal, hover, click and focus
    // pictures, the install button's disabled one; two check boxes of four;
    // the progress bar's two.
    ASSERT_EQ(named.size(), 4u + 7u * 4u + 1u + 2u * 4u + 2u);
    // Sorted as a copy, because std::unique only drops equal neighbours. Of the 43 names, the four
    // shared by the check boxes count once, which leaves 39.
    std::vector<std::string> distinct = named;
    std::sort(distinct.begin(), distinct.end());
    // The two check boxes share their pictures; nothing else repeats.
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 43 - 4);
    for (const std::string& name : named) {
        CImageEx picture;
        EXPECT_TRUE(picture.load(files.scratchFolder + "/images/" + name)) << name;
        EXPECT_GT(picture.width(), 0) << name;
        // The file type follows from the use: backgrounds are PNG files and all other pictures are
        // BMP files.
        const bool background = name.rfind("img_bg", 0) == 0;
        EXPECT_EQ(name.substr(name.size() - 4), background ? ".png" : ".bmp") << name;
    }
    app.removeScratchFolder();
}

TEST_F(SetupTest, SkinArchiveThatCannotBeUnpackedEndsBeforeAnyWindow)
{
    // The archive is missing at first and unreadable the second time. The second attempt goes
    // through InitInstance, which has to give up as well, before the layouts reach the scratch
    // folder.
    std::filesystem::remove(files.resourceFolder + "image.zip");
    EXPECT_FALSE(CQuorvanSetupApp(files).prepareResources());
    std::ofstream(files.resourceFolder + "image.zip") << "not an archive";
    CQuorvanSetupApp app(files);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_FALSE(exists(files.scratchFolder + "/Quorvan.xml"));
}

TEST_F(SetupTest, SecondCopyEndsWithoutTouchingTheScratchFolder)
{
    // Holds the lock that a running setup would hold. The name has to be the one InitInstance asks
    // for, or the second copy would start normally.
    os::InstanceLock first("QuorvanSetup");
    ASSERT_TRUE(first.held());
    CQuorvanSetupApp second(files);
    EXPECT_FALSE(second.InitInstance());
    EXPECT_FALSE(exists(files.scratchFolder));
}

TEST_F(SetupTest, BackgroundOpensWithTheStartPictureAndCollapsedStrip)
{
    openDialogs();
    SkinWindow* window = background->skinWindow();
    EXPECT_EQ(window->text(), "Quorvan 2.3.5.0安装");
    EXPECT_EQ(window->clientWidth(), 615);
    EXPECT_EQ(window->clientHeight(), 415);
    ASSERT_NE(background->optionsStrip(), nullptr);
    // The strip exists from the start with height 0; opening the options makes it grow, so nothing
    // has to be created then.
    EXPECT_EQ(background->optionsStrip()->getHeight(), 0.f);
    EXPECT_TRUE(animationTimerWasSet);

    struct Case {
        const char* page;
        // A pointer to a member function, so that both pages can be checked by the same loop.
        void (CQuorvanSetupDlg::*show)();
        int visible;
    };
    for (const Case& c : {Case{"installing", &CQuorvanSetupDlg::showInstallingPicture, 4},
                          Case{"finished", &CQuorvanSetupDlg::showFinishedPicture, 3}}) {
        (background.get()->*c.show)();
        // Looks at all four pictures, so one left visible from the page before is noticed too. The
        // installing page shows picture 4 and the finished page picture 3.
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(background->findImage(id)->visible, id == c.visible) << c.page << " image " << id;
    }
}

TEST_F(SetupTest, ControlDialogStartsOnTheStartPage)
{
    openDialogs();
    EXPECT_TRUE(control->button(CCtrlDlg::ID_AGREE)->checked());
    for (int id : {CCtrlDlg::ID_CLOSE, CCtrlDlg::ID_CUSTOM, CCtrlDlg::ID_INSTALL, CCtrlDlg::ID_AGREE,
                   CCtrlDlg::ID_LICENCE})
        EXPECT_TRUE(control->isShown(id)) << id;
    for (int id : {CCtrlDlg::ID_COLLAPSE, CCtrlDlg::ID_PATH, CCtrlDlg::ID_DESKTOP_ICON, CCtrlDlg::ID_BROWSE,
                   CCtrlDlg::ID_PROGRESS, CCtrlDlg::ID_FINISH, CCtrlDlg::ID_RUN})
        EXPECT_FALSE(control->isShown(id)) << id;
    // The path box is filled with the default folder although it is still hidden, so an
    // installation without a visit to the options has a target.
    EXPECT_EQ(dynamic_cast<CSkinEdit*>(control->control(CCtrlDlg::ID_PATH))->text(),
              os::userDataFolder() + "/Tessal/Quorvan");
    EXPECT_FALSE(control->findString(CCtrlDlg::ID_INSTALLING_TEXT)->visible);
}

TEST_F(SetupTest, AgreementBoxEnablesTheInstallButton)
{
    openDialogs();
    CSkinButton* install = control->button(CCtrlDlg::ID_INSTALL);
    clickControl(CCtrlDlg::ID_AGREE);
    EXPECT_FALSE(control->button(CCtrlDlg::ID_AGREE)->checked());
    // Two things have to change together: the window stops taking input, and the button draws its
    // disabled picture. The second click has to undo both.
    EXPECT_FALSE(install->window->isEnabled());
    EXPECT_TRUE(install->disabledLook);
    clickControl(CCtrlDlg::ID_AGREE);
    EXPECT_TRUE(install->window->isEnabled());
    EXPECT_FALSE(install->disabledLook);
}

TEST_F(SetupTest, CustomOptionsAppearOnTheEighthTickAndBothWindowsGrow)
{
    openDialogs();
    clickControl(CCtrlDlg::ID_CUSTOM);
    settleBoth();
    // Both windows have their full height before the first tick; what the ticks animate is the
    // strip inside the background.
    EXPECT_EQ(control->skinWindow()->clientHeight(), CCtrlDlg::HEIGHT_WITH_OPTIONS);
    EXPECT_EQ(background->skinWindow()->clientHeight(), CCtrlDlg::HEIGHT_WITH_OPTIONS);
    EXPECT_TRUE(control->isShown(CCtrlDlg::ID_COLLAPSE));
    EXPECT_FALSE(control->isShown(CCtrlDlg::ID_CUSTOM));
    // Seven ticks must not be enough. The controls appear with the eighth, when the strip has
    // reached its full height and has room for them.
    tick(7);
    EXPECT_FALSE(control->isShown(CCtrlDlg::ID_PATH));
    tick(1);
    for (int id : {CCtrlDlg::ID_PATH, CCtrlDlg::ID_DESKTOP_ICON, CCtrlDlg::ID_BROWSE})
        EXPECT_TRUE(control->isShown(id)) << id;
    EXPECT_FLOAT_EQ(background->optionsStrip()->getHeight(), CQuorvanSetupDlg::STRIP_HEIGHT);

    control->OnCommand(CCtrlDlg::ID_COLLAPSE);
    EXPECT_FALSE(control->isShown(CCtrlDlg::ID_PATH)) << "the options hide as the collapse starts";
    // On the way back the order is reversed: the controls go at once, the strip shrinks over eight
    // ticks, and the windows are small again once it is closed.
    tick(8);
    settleBoth();
    EXPECT_EQ(control->skinWindow()->clientHeight(), CCtrlDlg::HEIGHT);
    EXPECT_EQ(background->skinWindow()->clientHeight(), CCtrlDlg::HEIGHT);
    EXPECT_FLOAT_EQ(background->optionsStrip()->getHeight(), 0.f);
}

TEST_F(SetupTest, CollapseBeforeTheExpansionEndsKeepsTheOptionsHidden)
{
    openDialogs();
    control->OnCommand(CCtrlDlg::ID_CUSTOM);
    // Three ticks are too few for the options to have appeared. The 20 that follow go well past
    // the eighth, where a collapse that failed to cancel the expansion would still show them.
    tick(3);
    control->OnCommand(CCtrlDlg::ID_COLLAPSE);
    tick(20);
    for (int id : {CCtrlDlg::ID_PATH, CCtrlDlg::ID_DESKTOP_ICON, CCtrlDlg::ID_BROWSE})
        EXPECT_FALSE(control->isShown(id)) << id;
    settleBoth();
    EXPECT_EQ(control->skinWindow()->clientHeight(), CCtrlDlg::HEIGHT);
}

TEST_F(SetupTest, CloseAsksFirst)
{
    openDialogs();
    // With No, the question is asked and neither the answer nor the press may end the dialog. With
    // Yes, the background has to end along with it.
    answers = {MessageAnswer::No};
    clickControl(CCtrlDlg::ID_CLOSE);
    ASSERT_EQ(asked, std::vector<std::string>{"您确定要退出Quorvan安装程序？"});
    EXPECT_FALSE(control->ended());
    answers = {MessageAnswer::Yes};
    clickControl(CCtrlDlg::ID_CLOSE);
    EXPECT_TRUE(control->ended());
    EXPECT_TRUE(background->ended());
}

TEST_F(SetupTest, ClosingTheControlWindowClosesBoth)
{
    openDialogs();
    // Builds the message that a window manager sends when the user closes a window: WM_PROTOCOLS
    // as the type, WM_DELETE_WINDOW as the first of its 32-bit values.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(control->skinWindow()->nativeHandle());
    e.xclient.message_type = XInternAtom(display(), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display(), "WM_DELETE_WINDOW", False));
    // With an empty event mask the message goes to the client that created the window, which is
    // this process. It waits in the queue until settleBoth lets the windows handle it.
    XSendEvent(display(), e.xclient.window, False, NoEventMask, &e);
    settleBoth();
    EXPECT_TRUE(control->ended());
    EXPECT_TRUE(background->ended());
}

TEST_F(SetupTest, BrowseFillsThePathBoxOnlyWithAChosenFolder)
{
    openDialogs();
    const std::string before = dynamic_cast<CSkinEdit*>(control->control(CCtrlDlg::ID_PATH))->text();
    std::vector<std::string> startedAt;
    // Stands in for the folder chooser and returns an empty string, as when the user cancels; the
    // path box then has to keep its text.
    control->chooseFolder = [&](const std::string& start) {
        startedAt.push_back(start);
        return std::string();
    };
    control->OnCommand(CCtrlDlg::ID_BROWSE);
    EXPECT_EQ(dynamic_cast<CSkinEdit*>(control->control(CCtrlDlg::ID_PATH))->text(), before);
    EXPECT_EQ(startedAt, std::vector<std::string>{control->installFolder()}) << "the chooser opens at the folder";
    control->chooseFolder = [](const std::string&) { return std::string("/media/disk/apps"); };
    control->OnCommand(CCtrlDlg::ID_BROWSE);
    EXPECT_EQ(dynamic_cast<CSkinEdit*>(control->control(CCtrlDlg::ID_PATH))->text(), "/media/disk/apps");
    // The box and the stored folder may differ until the install button is pressed, so code that
    // needs the target must not take the box's text for it earlier.
    EXPECT_EQ(control->installFolder(), before) << "the folder is taken only when installing";
}

TEST_F(SetupTest, LicenceOpensTheUnpackedPage)
{
    openDialogs();
    std::vector<std::string> opened;
    // Replaces the desktop's opener and reports success, so no browser starts and no message may
    // follow.
    control->openFile = [&](const std::string& file) {
        opened.push_back(file);
        return true;
    };
    clickControl(CCtrlDlg::ID_LICENCE);
    EXPECT_EQ(opened, std::vector<std::string>{files.scratchFolder + "/Quorvan.html"});
    EXPECT_TRUE(asked.empty());
}

TEST_F(SetupTest, LicenceWithoutAnOpenerTellsTheUser)
{
    openDialogs();
    // The desktop's own opener, on a search path that holds none.
    TempFolder empty;
    // Declared after the empty folder, so the search path is restored before that folder is
    // deleted.
    ScopedEnv path("PATH", empty.path().c_str());
    clickControl(CCtrlDlg::ID_LICENCE);
    EXPECT_EQ(asked, std::vector<std::string>{
                         "无法打开安装许可协议：没有找到打开网页的程序（xdg-open），请安装xdg-utils后重试。"});
}

TEST_F(SetupTest, DraggingTheControlDialogMovesTheBackground)
{
    openDialogs();
    const SkinRect at = control->skinWindow()->rect();
    // A point on the bare surface counts as the title bar, which is what lets the user drag a
    // window without a frame.
    EXPECT_EQ(control->onHitTest(at.left + 300, at.top + 200), SkinWindow::HIT_CAPTION);
    // Moves the window as a drag would: the corner goes to 40, 30 and the size stays 615 by 415,
    // so only the position changes.
    control->skinWindow()->setRect(SkinRect{40, 30, 40 + 615, 30 + 415});
    settleBoth();
    // A second round, because the background moves in answer to the control window's own move and
    // then has to take up its new place.
    settleBoth();
    const SkinRect moved = background->skinWindow()->rect();
    EXPECT_EQ(moved.left, 40);
    EXPECT_EQ(moved.top, 30);
}

TEST_F(SetupTest, AFolderThatCannotTakeTheInstallationLeavesThePageAsItWas)
{
    openDialogs();
    // A relative path would depend on the folder the setup was started from, so it is refused
    // before anything is written.
    setPath("relative/folder");
    clickControl(CCtrlDlg::ID_INSTALL);
    EXPECT_EQ(asked, std::vector<std::string>{"所选目录无法安装，请选择其他目录"});
    EXPECT_TRUE(control->isShown(CCtrlDlg::ID_INSTALL));
    EXPECT_FALSE(control->isShown(CCtrlDlg::ID_PROGRESS));
    EXPECT_FALSE(exists(files.recordPath));
}

TEST_F(SetupTest, InstallPressInstallsIntoTheChosenFolderAndShowsTheFinishedPage)
{
    openDialogs();
    const std::string target = folder.path("apps/Quorvan");
    control->OnCommand(CCtrlDlg::ID_CUSTOM);
    // Opens the options completely, so the press on the install button finds them open and has to
    // close them first.
    tick(8);
    setPath(target);
    control->button(CCtrlDlg::ID_DESKTOP_ICON)->setCheck(false);
    clickControl(CCtrlDlg::ID_INSTALL);
    EXPECT_FALSE(exists(target + "/Quorvan")) << "the installation waits for the collapse";
    // The eighth tick ends the collapse and runs the installation within it, so its result can be
    // checked right after this call.
    tick(8);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_TRUE(control->installSucceeded());
    for (const char* name : {"Quorvan", "res.ext", "QuorvanFloater", "ExtractFile.txt", "uninstall"})
        EXPECT_TRUE(exists(target + "/" + name)) << name;
    EXPECT_FALSE(exists(target + "/Main.zip"));
    installer::InstallRecord record;
    ASSERT_TRUE(record.read(files.recordPath));
    EXPECT_EQ(record.value("InstDir"), target);
    EXPECT_FALSE(exists(os::desktopFolder() + "/Quorvan.desktop"));
    // The two menu entries are recorded; with the desktop box cleared there is no third.
    EXPECT_EQ(record.values("Entry").size(), 2u);

    for (int id : {CCtrlDlg::ID_FINISH, CCtrlDlg::ID_RUN})
        EXPECT_TRUE(control->isShown(id)) << id;
    for (int id : {CCtrlDlg::ID_CLOSE, CCtrlDlg::ID_INSTALL, CCtrlDlg::ID_AGREE, CCtrlDlg::ID_PROGRESS,
                   CCtrlDlg::ID_CUSTOM, CCtrlDlg::ID_COLLAPSE})
        EXPECT_FALSE(control->isShown(id)) << id;
    EXPECT_FALSE(control->findString(CCtrlDlg::ID_INSTALLING_TEXT)->visible);
    EXPECT_TRUE(background->findImage(3)->visible);
    EXPECT_FLOAT_EQ(installer::installProgress(), 1.f);

    std::vector<std::string> started;
    // Replaced before the press, so the button reports the program's path here and does not start
    // the test payload.
    control->startProgram = [&](const std::string& program) {
        started.push_back(program);
        return true;
    };
    // Running the program also finishes the setup: both dialogs end after the start has succeeded.
    clickControl(CCtrlDlg::ID_RUN);
    EXPECT_EQ(started, std::vector<std::string>{target + "/Quorvan"});
    EXPECT_TRUE(control->ended());
    EXPECT_TRUE(background->ended());
}

TEST_F(SetupTest, FailedExtractionToldThenTheInstallerCloses)
{
    // Damages the payload before the dialogs open. The scratch folder and the skin are not
    // affected, so the failure comes at the extraction.
    std::ofstream(files.resourceFolder + "Main.zip", std::ios::trunc) << "damaged";
    openDialogs();
    const std::string target = folder.path("apps/Quorvan");
    setPath(target);
    // The options are closed here, so there is no collapse to wait for and the installation runs
    // inside this call, without a tick.
    control->OnCommand(CCtrlDlg::ID_INSTALL);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "安装包已损坏，解压失败，错误代码101，请重新下载安装程序!");
    EXPECT_FALSE(control->installSucceeded());
    EXPECT_TRUE(control->installFailed());
    EXPECT_FALSE(exists(target)) << "nothing of the attempt is left";
    EXPECT_FALSE(exists(files.recordPath));
    EXPECT_FALSE(control->isShown(CCtrlDlg::ID_FINISH));
    // After a failed installation the setup does not return to the start page; both windows close
    // once the message has been answered.
    EXPECT_TRUE(control->ended());
    EXPECT_TRUE(background->ended());
}

TEST_F(SetupTest, EarlierInstallationIsReplacedOnlyAfterOk)
{
    openDialogs();
    const std::string old = folder.path("old");
    std::filesystem::create_directories(old);
    installer::InstallRecord record;
    // A record that names the folder is what makes the setup see an earlier installation; the
    // folder itself is empty.
    record.add("InstDir", old);
    std::filesystem::create_directories(folder.path("config"));
    ASSERT_TRUE(record.write(files.recordPath));
    const std::string target = folder.path("new");
    setPath(target);
    // Cancel leaves the page as it was, so the same button can be pressed again and the question
    // comes a second time.
    answers = {MessageAnswer::Cancel};
    control->OnCommand(CCtrlDlg::ID_INSTALL);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "已经安装了其他版本，必须先卸载才能继续安装当前版本？");
    EXPECT_FALSE(exists(target + "/Quorvan"));
    EXPECT_TRUE(control->isShown(CCtrlDlg::ID_INSTALL));

    answers = {MessageAnswer::Ok};
    control->OnCommand(CCtrlDlg::ID_INSTALL);
    EXPECT_TRUE(control->removeOldInstallation());
    EXPECT_EQ(control->oldInstallFolder(), old);
    EXPECT_TRUE(exists(target + "/Quorvan"));
    // Reads the record into a fresh object, so that the folder compared is the one on disk and not
    // the old value written above.
    installer::InstallRecord now;
    ASSERT_TRUE(now.read(files.recordPath));
    EXPECT_EQ(now.value("InstDir"), target);
}

}  // namespace
}  // namespace setuptest
