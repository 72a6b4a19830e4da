// The self-updater against the market peer: the offer, the download and its
// retries, the install one entry per frame into a program folder of the
// test's, the restart, and a package that cannot be installed.

#include "SettingFixture.h"

#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/Setting/UpdatePanel.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Label.h"
#include "installer/ZipFixture.h"
#include "peers/market/UserCenterService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Opened in binary mode because it also reads zip packages, whose bytes must arrive unchanged. A
// file that isn't there reads as an empty string, which differs from each of the program texts
// expected below.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// An updater over the running main scene, installing into a folder of the
// test's that holds the running version.
class UpdatePanelTest : public SettingPeerTest {
protected:
    void SetUp() override
    {
        SettingPeerTest::SetUp();
        MainScene* scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
        scheduler()->update(0);
        m_program = m_app.path() + "/";
        // Has to be set before a panel is opened, so that the install replaces the files written
        // here and not those of the program that runs the tests. Both files hold old text, which
        // lets a test tell a replaced file from an untouched one.
        UpdatePanel::setProgramFolder(m_program);
        writeProgram("Quorvan", "old program", 0755);
        writeProgram("res/res.ext", "old pack", 0644);
        fs::remove(packagePath());
    }

    void TearDown() override
    {
        // A panel that a test left open would stay in the main scene. Animation is switched off
        // first, so that hiding doesn't depend on further frames, which no one runs at this point.
        for (engine::Node* child : MainScene::getInstance()->getChildren())
            if (auto* panel = dynamic_cast<UpdatePanel*>(child); panel != nullptr && panel->isVisible()) {
                panel->setHideAnimated(false);
                panel->hidePanel();
            }
        // The folder is a static setting and outlives the test, while m_app is removed with it.
        // Without this line the setting would go on naming a folder that no longer exists.
        UpdatePanel::setProgramFolder("");
        fs::remove(packagePath());
        SettingPeerTest::TearDown();
    }

    static std::string packagePath() { return engine::FileUtils::getInstance()->getWritablePath() + "update.zip"; }

    // Creates the parent folders first, since a stream doesn't make them. The unnamed stream is
    // closed at the end of its statement, so the text is complete before the mode is set. An exact
    // mode is needed because a new file gets its bits from the umask.
    void writeProgram(const std::string& name, const std::string& text, unsigned mode)
    {
        const std::string path = m_program + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
        fs::permissions(path, fs::perms(mode));
    }

    std::string program(const std::string& name) const { return readFile(m_program + name); }

    // The peer serves a package of the entries.
    void offer(const std::vector<ZipEntry>& entries, bool forced)
    {
        // The zip is built in the scratch folder, away from the program folder that the tests
        // inspect. A fatal failure in here only leaves this helper, so the callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE as well.
        const std::string zip = m_scratch.path() + "/update.zip";
        ASSERT_NO_FATAL_FAILURE(writeZip(zip, entries));
        m_peer.userCenter().setUpdatePackage(readFile(zip), forced);
    }

    UpdatePanel* open(bool forced)
    {
        UpdatePanel* panel = UpdatePanel::create(engine::Color3B(20, 20, 20), {"Faster charts", "Fixes"},
                                                 m_peer.webAddress(peers::UserCenterService::kUpdatePath), 100,
                                                 forced);
        // An ASSERT can't be used in a function that returns a value, so a failed creation is only
        // recorded here. The callers assert on the returned pointer before they use it.
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr)
            MainScene::getInstance()->addChild(panel);
        return panel;
    }

    size_t downloads() { return m_peer.script().requests("update").size(); }

    static std::string toast()
    {
        FrameLabel* shown = MessageBoxExW::getInstance()->getCurrentToast();
        return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : std::string();
    }

    static std::string text(const char* key) { return LanguageDataBase::getText(key); }

    // The first two entries replace files that SetUp has written, and the third brings a file the
    // folder doesn't have yet. Both kinds of entry are thus part of each full install.
    const std::vector<ZipEntry> m_entries = {{"Quorvan", "new program", 0755},
                                             {"res/res.ext", "new pack", 0644},
                                             {"QuorvanFloater", "new floater", 0755}};
    TempFolder m_app;
    TempFolder m_scratch;
    std::string m_program;
};

TEST_F(UpdatePanelTest, APackageInstallsOneEntryPerFrameThenTheProgramRestarts)
{
    ASSERT_NO_FATAL_FAILURE(offer(m_entries, false));
    UpdatePanel* panel = open(false);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getNotesList(), nullptr);
    EXPECT_EQ(panel->getNotesList()->getItems().size(), 2u);
    EXPECT_EQ(downloads(), 0u) << "an update that is not forced waits for the button";
    panel->buttonCallback(panel->getUpdateButton());
    EXPECT_EQ(panel->getTitle()->getString(), text("downloading"));
    ASSERT_TRUE(framesUntil([&] { return panel->getEntryCount() == 3; }));
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(panel->getTitle()->getString(), text("writingNewFile"));

    // One entry a frame, the bar from 80 % to the whole.
    ASSERT_TRUE(framesUntil([&] { return panel->getEntryIndex() > 0; }, 0.02f));
    for (int installed = 1; installed <= 3; ++installed) {
        if (installed > 1)
            scheduler()->update(0.02f);
        EXPECT_EQ(panel->getEntryIndex(), installed);
        // The last fifth of the bar is shared out among the entries. With three of them it stands
        // at about 0.867, then 0.933, then 1.
        EXPECT_NEAR(panel->getProgress(), 0.8f + 0.2f * float(installed) / 3, 1e-5) << installed;
        EXPECT_EQ(program("Quorvan"), "old program") << "nothing replaced before the last entry";
    }
    // The frame after the last entry puts the new files in place. Until then the folder holds the
    // old version in full, so an install that stops halfway leaves a program that still runs.
    scheduler()->update(0.02f);
    EXPECT_EQ(program("Quorvan"), "new program");
    EXPECT_EQ(program("res/res.ext"), "new pack");
    EXPECT_EQ(program("QuorvanFloater"), "new floater");
    struct stat info {};
    ASSERT_EQ(::stat((m_program + "Quorvan").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "the program stays executable";
    EXPECT_FALSE(fs::exists(packagePath()));
    EXPECT_EQ(toast(), text("updateSuccess"));
    EXPECT_FALSE(ProgramRestart::isRequested());
    scheduler()->update(0.02f);
    // The restart follows the success message after a pause, so it is checked as not requested
    // before these two frames and as requested after them.
    scheduler()->update(1.6f);
    EXPECT_TRUE(ProgramRestart::isRequested()) << "the new version starts once this one has ended";
}

TEST_F(UpdatePanelTest, AForcedUpdateDownloadsAtOnceAndItsButtonsGoInTheNextFrame)
{
    ASSERT_NO_FATAL_FAILURE(offer(m_entries, true));
    UpdatePanel* panel = open(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isForced());
    EXPECT_EQ(panel->getUpdateButton(), nullptr);
    size_t buttons = 0;
    // The cast is null for a child of another kind, and the comparison adds 1 or 0. The buttons
    // may not go within the call that starts the download, so they are counted once right away and
    // again after two frames.
    for (engine::Node* child : panel->getChildren())
        buttons += dynamic_cast<PanelButton*>(child) != nullptr;
    EXPECT_EQ(buttons, 2u) << "still there in the frame of the start";
    scheduler()->update(0);
    scheduler()->update(0);
    buttons = 0;
    for (engine::Node* child : panel->getChildren())
        buttons += dynamic_cast<PanelButton*>(child) != nullptr;
    EXPECT_EQ(buttons, 0u);
    ASSERT_TRUE(framesUntil([&] { return downloads() == 1 && panel->getEntryCount() == 3; }));
}

TEST_F(UpdatePanelTest, AFailedTransferIsTriedAgainAfterThreeSecondsThenLater)
{
    ASSERT_NO_FATAL_FAILURE(offer(m_entries, false));
    peers::ScriptedAnswer error;
    error.fault = peers::ScriptedAnswer::HttpError;
    peers::ScriptedAnswer cut;
    cut.fault = peers::ScriptedAnswer::ShortBody;
    // The peer hands out queued answers in order, one per request. The first try thus gets an HTTP
    // error, the second a body that is cut short, and the third finds the queue empty and receives
    // the package.
    m_peer.script().queueAnswer("update", error);
    m_peer.script().queueAnswer("update", cut);
    UpdatePanel* panel = open(false);
    ASSERT_NE(panel, nullptr);
    panel->buttonCallback(panel->getUpdateButton());
    // The value read here is already the delay for the failure after this one. It doubles each
    // time: after the first failure the panel waits 3 seconds and shows 6, after the second it
    // waits 6 and shows 12.
    ASSERT_TRUE(framesUntil([&] { return panel->getRetryDelay() == 6; }));
    EXPECT_EQ(toast(), text("downloadFailed"));
    EXPECT_EQ(downloads(), 1u);
    // The wait starts with the next frame.
    scheduler()->update(0);
    // 2.9 seconds fall just short of the wait, and a further 0.2 bring it to 3.1. The second wait
    // is bracketed the same way further down, with 5.9 and 6.1.
    scheduler()->update(2.9f);
    EXPECT_EQ(downloads(), 1u) << "not before three seconds";
    scheduler()->update(0.2f);
    ASSERT_TRUE(framesUntil([&] { return panel->getRetryDelay() == 12; })) << "the cut body failed too";
    EXPECT_EQ(downloads(), 2u);
    EXPECT_FALSE(fs::exists(packagePath()));
    scheduler()->update(0);
    scheduler()->update(5.9f);
    EXPECT_EQ(downloads(), 2u) << "the second try waits six seconds";
    scheduler()->update(0.2f);
    ASSERT_TRUE(framesUntil([&] { return panel->getEntryCount() == 3; }));
    EXPECT_EQ(downloads(), 3u);
}

TEST_F(UpdatePanelTest, APackageThatCannotBeInstalledKeepsTheRunningVersion)
{
    enum Damage { kNone, kNoZip, kDamagedEntry, kFolderNotWritable };
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        Damage damage;
    };
    const std::vector<Case> cases = {
        {"an entry leaving the folder", {{"Quorvan", "new program", 0755}, {"../outside", "x", 0644}}, kNone},
        {"no zip at all", {}, kNoZip},
        {"a damaged entry", m_entries, kDamagedEntry},
        {"a folder that cannot be written", m_entries, kFolderNotWritable},
    };
    for (const Case& c : cases) {
        // Each case ends in the same message. A toast left over from the case before would satisfy
        // the wait below at once, before the new package had even been tried.
        MessageBoxExW::getInstance()->closeMessage();
        if (c.damage == kNoZip) {
            m_peer.userCenter().setUpdatePackage("this is not a zip file", false);
        } else {
            const std::string zip = m_scratch.path() + "/update.zip";
            ASSERT_NO_FATAL_FAILURE(writeZip(zip, c.entries));
            std::string bytes = readFile(zip);
            if (c.damage == kDamagedEntry) {
                // A byte in the middle of the first entry's packed data.
                const size_t data = 30 + size_t(uint8_t(bytes[26]) | uint8_t(bytes[27]) << 8) +
                                    size_t(uint8_t(bytes[28]) | uint8_t(bytes[29]) << 8);
                // A zip entry starts with a header of 30 bytes, then its name and an extra field,
                // whose lengths stand at bytes 26 and 28 with the low byte first. For the name
                // Quorvan, 7 bytes long, and no extra field, the data starts at 37 and byte 39 is
                // changed. An XOR with a value other than 0 always alters the byte.
                bytes[data + 2] = char(bytes[data + 2] ^ 0x5a);
            }
            m_peer.userCenter().setUpdatePackage(bytes, false);
        }
        // This case has to stay the last one. It leaves res as a plain file, and the program
        // folder is not set up again between the cases.
        if (c.damage == kFolderNotWritable) {
            // A file where the package wants a folder: nothing goes under it.
            fs::remove_all(m_program + "res");
            writeProgram("res", "a file", 0644);
        }
        UpdatePanel* panel = open(false);
        ASSERT_NE(panel, nullptr);
        // The scene lets go of the panel when it closes. The extra reference keeps the object
        // alive so that its parent can still be read below, and it is given back by the release
        // after that check.
        panel->retain();
        PanelButton* update = panel->getUpdateButton();
        update->clickCallback(update);
        ASSERT_TRUE(framesUntil([&] { return toast() == text("saveNewFileFailed"); }, 0.02f)) << c.what;
        // Five frames of half a second are 2.5 seconds, longer than the pause before the restart
        // in the successful case. A restart that was wrongly asked for would have shown itself by
        // then.
        for (int frame = 0; frame < 5; ++frame)
            scheduler()->update(0.5f);
        EXPECT_EQ(program("Quorvan"), "old program") << c.what;
        EXPECT_FALSE(fs::exists(m_app.path() + "/../outside")) << c.what;
        EXPECT_FALSE(fs::exists(packagePath())) << c.what;
        EXPECT_FALSE(ProgramRestart::isRequested()) << c.what;
        EXPECT_EQ(panel->getParent(), nullptr) << c.what << ": the start goes on without the updater";
        panel->release();
        // New files carry ._new_ in their names until they are put in place. After a failure none
        // may be left anywhere in the program folder, including the entries that had unpacked well
        // before the failing one.
        size_t leftovers = 0;
        for (const auto& entry : fs::recursive_directory_iterator(m_app.path()))
            leftovers += entry.path().filename().string().find("._new_") != std::string::npos;
        EXPECT_EQ(leftovers, 0u) << c.what;
    }
}

TEST_F(UpdatePanelTest, SkippingLetsTheStartGoOnWithoutAnyDownload)
{
    ASSERT_NO_FATAL_FAILURE(offer(m_entries, false));
    UpdatePanel* panel = open(false);
    ASSERT_NE(panel, nullptr);
    panel->retain();
    panel->buttonCallback(panel->getSkipButton());
    // Ten frames give the panel half a second to close and leave the scene. The same stretch would
    // also let an unwanted download show up in the peer's count of requests.
    for (int frame = 0; frame < 10; ++frame)
        scheduler()->update(0.05f);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
    EXPECT_EQ(downloads(), 0u);
    EXPECT_EQ(program("Quorvan"), "old program");
}

}  // namespace
