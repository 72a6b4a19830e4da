/*
 * Offers a newer package in a popup, fetches it, unpacks it and restarts the program. Control
 * passes from a click, or from init when the update is forced, to startDownload and
 * requestDownload; the reply goes through downloadCallback to downLoadFinished, which lets
 * unzipFileOneByOne handle one zip entry per tick. A failed transfer goes to retryLater and back
 * to requestDownload, while a failed install ends in installFailed. The bar spans both stages: the
 * transfer fills it to 0.8 and the unpacking does the rest. install makes the panel available to
 * the connecting stage.
 */
#include "Classes/UIModule/Setting/UpdatePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/ShellServices/FloaterControl.h"
#include "Classes/ShellServices/ProgramRestart.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Login/ConnectingLayer.h"
#include "Classes/UIModule/Login/UpdateOffer.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/Setting/PackageInstaller.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpDownloadProgress.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr int kZ = 2;
constexpr uint8_t kBackgroundOpacity = 200;
constexpr float kBarHeight = 15;
constexpr float kBarLength = 330;
constexpr float kNoteWidth = 300;
constexpr float kNotesHeight = 220;
constexpr float kNoteHeight = 30;
// Marks the pending retry, so that a new one can stop it before it is started itself.
constexpr int kRetryActionTag = 41077;
constexpr const char* kClickSound = "res/audio/mouseHover.mp3";
const Color3B kGrey(166, 166, 166);
const Color3B kBarColour(48, 131, 255);
const Color3B kFailureRed(255, 0, 0);
const Color3B kTransferRed(240, 10, 10);
// Longer than any wait in practice: the retry message is meant to stay until downLoadFinished
// closes it.
constexpr float kToastForever = 999999;
constexpr float kToastSeconds = 99;

// What the connecting stage asks of the updater.
class Offer : public UpdateOffer {
public:
    Node* createUpdatePanel(const Color3B& background, const std::vector<std::string>& lines,
                            const std::string& packageUrl, int packageSize, bool forced) override
    {
        return UpdatePanel::create(background, lines, packageUrl, packageSize, forced);
    }
};

void toast(const std::string& key, const Color3B& colour, float seconds)
{
    MessageBoxExW::getInstance()->showMessage(key, colour, seconds);
}

}  // namespace

UpdatePanel::UpdatePanel() = default;

// Defined here, where PackageInstaller is a complete type, because the unique pointer in
// m_installer needs that to delete its object.
UpdatePanel::~UpdatePanel() = default;

UpdatePanel* UpdatePanel::create(const Color3B& colour, const std::vector<std::string>& notes,
                                 const std::string& packageUrl, int fileSize, bool forced)
{
    auto* panel = new UpdatePanel();
    return autoreleasedIf(panel, panel->init(colour, notes, packageUrl, fileSize, forced));
}

// The offer is static because ConnectingLayer is given only its address, which must stay valid
// after this method returns.
void UpdatePanel::install()
{
    static Offer offer;
    ConnectingLayer::setUpdateOffer(&offer);
}

std::string UpdatePanel::packagePath() { return FileUtils::getInstance()->getWritablePath() + kPackageName; }

bool UpdatePanel::init(const Color3B& colour, const std::vector<std::string>& notes, const std::string& packageUrl,
                       int fileSize, bool forced)
{
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    if (!initPanel(colour, window, false))
        return false;
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    getBackground()->setOpacity(kBackgroundOpacity);
    m_packageUrl = packageUrl;
    m_fileSize = fileSize;
    m_forced = forced;
    const float s = Quorvan::UIScale;
    // The popup's own origin is its lower-left corner.
    const Vec2 centre(window.width / 2, window.height / 2);

    if (Sprite* picture = Sprite::create("res/bg/update_bg.png")) {
        picture->setPosition(centre);
        picture->setScale(0.5f * s * Director::getInstance()->getContentScaleFactor());
        addChild(picture, kZ);
    }
    m_titleLabel = LangLabelTTF::create("versionUpdate", Quorvan::MainFontFile, kFontSize * s);
    if (m_titleLabel == nullptr)
        return false;
    m_titleLabel->setColor(Color3B::BLACK);
    m_titleLabel->setPosition(centre.x, centre.y + 65 * s);
    addChild(m_titleLabel, kZ);
    if (!notes.empty() && !addNotes(notes, centre))
        return false;
    m_updateButton = addButton(kUpdateTag, "update", Vec2(centre.x + 90 * s, centre.y - 220 * s),
                               SkinDataBase::getCurColor(0));
    // Exit and skip share one tag; buttonCallback tells them apart by m_forced.
    m_skipButton = addButton(kSkipTag, forced ? "exit" : "skip", Vec2(centre.x - 90 * s, centre.y - 220 * s), kGrey);
    if (m_updateButton == nullptr || m_skipButton == nullptr)
        return false;
    m_baseLine = Sprite::create();
    if (m_baseLine == nullptr)
        return false;
    m_baseLine->setTextureRect(Rect(0, 0, kBarLength * s, s));
    m_baseLine->setColor(kGrey);
    m_baseLine->setPosition(centre.x, centre.y - 190 * s);
    addChild(m_baseLine, kZ);
    showPanel();
    // A forced update does not wait for a click. What startDownload uses, such as the title and
    // the two buttons, has to be in place by now.
    if (forced)
        startDownload();
    return true;
}

bool UpdatePanel::addNotes(const std::vector<std::string>& notes, const Vec2& centre)
{
    const float s = Quorvan::UIScale;
    m_notesList = MyScrollView::create(Size(kNoteWidth, kNotesHeight), unsigned(int(kNoteHeight * s)));
    if (m_notesList == nullptr)
        return false;
    m_notesList->setDirection(MyScrollView::Direction::VERTICAL);
    m_notesList->setItemSize(Size(kNoteWidth, kNoteHeight));
    m_notesList->createScrollBar("slider.png", Size(4, 25));
    m_notesList->setAnchorPoint(Vec2(0, 0));
    m_notesList->setPosition(centre.x - 160 * s, centre.y - 185 * s);
    addChild(m_notesList, kZ);
    for (const std::string& note : notes) {
        ScrollViewItem* row = ScrollViewItem::createWithColor(Size(kNoteWidth, kNoteHeight), Color3B::WHITE);
        Label* text = Label::createWithTTF(note, Quorvan::MainFontFile, kFontSize * s);
        if (row == nullptr || text == nullptr)
            return false;
        row->setOpacity(0);
        row->setClickable(false);
        row->setAnchorPoint(Vec2(0, 0.5f));
        row->setPositionX(0);
        text->setColor(Color3B::BLACK);
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(0, kNoteHeight / 2);
        row->addChild(text);
        m_notesList->addItem(row);
    }
    m_notesList->relayout(false);
    m_notesList->setContentOffset(Vec2(0, m_notesList->minContainerOffset().y), false);
    return true;
}

PanelButton* UpdatePanel::addButton(int tag, const std::string& key, const Vec2& at, const Color3B& colour)
{
    const float s = Quorvan::UIScale;
    PanelButton* button = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(150 * s, 40 * s));
    LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * s);
    if (button == nullptr || caption == nullptr)
        return nullptr;
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(at);
    button->setTag(tag);
    button->setImageColor(colour);
    button->clickCallback = [this](PanelButton* pressed) { buttonCallback(pressed); };
    caption->setColor(Color3B::WHITE);
    caption->setPosition(75 * s, 20 * s);
    button->addChild(caption, 5);
    addChild(button, kZ);
    addChildButton(button);
    return button;
}

// Any tag other than kUpdateTag counts as a refusal. Refusing a forced update ends the program;
// otherwise the connecting stage, if there is one, is told to go on and the panel shrinks away.
void UpdatePanel::buttonCallback(Node* button)
{
    playEffectIfEnabled(kClickSound);
    if (button == nullptr)
        return;
    if (button->getTag() == kUpdateTag) {
        startDownload();
        return;
    }
    // Blocks a second click while the closing animation runs, which lasts 0.07 + 0.2 seconds.
    for (PanelButton* each : {m_updateButton, m_skipButton})
        if (each != nullptr)
            each->setTouchEnabled(false);
    if (m_forced) {
        APPLOG(applog::LOG_LEVEL_INFO, "user selected exit when force update!!");
        Director::getInstance()->end();
        return;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "user selected skip when need update!!");
    if (ConnectingLayer::exists())
        ConnectingLayer::getInstance()->checkForUpdateFinished(true);
    runAction(Sequence::create(ScaleTo::create(0.07f, 1.25f), ScaleTo::create(0.2f, 0),
                               CallFunc::create([this] { leave(); }), nullptr));
}

void UpdatePanel::leave()
{
    setHideAnimated(false);
    hidePanel();
    removeFromParent();
}

// ---- the download

void UpdatePanel::startDownload()
{
    for (PanelButton* button : {m_updateButton, m_skipButton}) {
        if (button == nullptr)
            continue;
        button->setTouchEnabled(false);
        // Gone in the next frame: the popup's hide must not reach it later.
        removeChildButton(button);
        // The click that led here may still be running inside the update button, so the button is
        // removed by an action and not at once.
        button->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr));
    }
    m_updateButton = nullptr;
    m_skipButton = nullptr;
    // Only the pointers are dropped here: the notes and the base line remain children of the panel
    // and stay on screen.
    m_notesList = nullptr;
    m_baseLine = nullptr;
    const float s = Quorvan::UIScale;
    m_barWidth = float(int(kBarLength * s));
    if (m_progressBar == nullptr) {
        m_progressBar = Sprite::create();
        if (m_progressBar != nullptr) {
            const Size window = getContentSize();
            m_progressBar->setColor(kBarColour);
            // Anchored by its left edge, so the bar grows to the right along the base line as
            // setProgress widens it.
            m_progressBar->setAnchorPoint(Vec2(0, 0.5f));
            m_progressBar->setPosition(window.width / 2 - m_barWidth / 2, window.height / 2 - 190 * s);
            addChild(m_progressBar, kZ);
        }
    }
    setProgress(0);
    m_titleLabel->setLangKey("downloading", true);
    requestDownload();
}

void UpdatePanel::requestDownload()
{
    // A retry comes through here again, so an earlier schedule is taken off before the new one is
    // set.
    unschedule(scheduleSelector(&UpdatePanel::onDownloadProgress));
    schedule(scheduleSelector(&UpdatePanel::onDownloadProgress));
    // The reply may come after the panel went: a weak hold finds it gone.
    retain();
    m_downloadClient = NetClient::sendGetPlain(
        m_packageUrl, kDownloadTag, [this](NetClient::HttpClient* client, NetClient::HttpResponse* response) {
            // The retain above counts as one. A count of 2 means that someone else still holds the
            // panel; a count of 1 means that only this request does, so the reply is dropped and
            // release destroys the panel.
            if (getReferenceCount() > 1)
                downloadCallback(client, response);
            release();
        });
    // No client means no request under way, so the hold is given back here instead of in the
    // reply.
    if (m_downloadClient == nullptr) {
        release();
        retryLater("downloadFailed");
    }
}

void UpdatePanel::onDownloadProgress(float /*elapsed*/)
{
    if (m_downloadClient == nullptr)
        return;
    network::HttpDownloadProgress record;
    // At most one record is taken per tick. One with another tag or without a known total is
    // dropped, and the bar stays where it is.
    if (!m_downloadClient->popDownloadProgress(record) || record.tag != kDownloadTag || record.total <= 0)
        return;
    // With half of the bytes received the bar stands at 0.5 * 0.8 = 0.4.
    setProgress(float(record.received) * 0.8f / float(record.total));
}

void UpdatePanel::setProgress(float fraction)
{
    m_progress = std::clamp(fraction, 0.0f, 1.0f);
    if (m_progressBar != nullptr)
        m_progressBar->setTextureRect(Rect(0, 0, m_barWidth * m_progress, kBarHeight * Quorvan::UIScale));
}

// Both ways of failing lead to a fresh download: the body is held only in memory, so a package
// that cannot be written has to be fetched again. The delay goes back to kFirstRetry only once the
// file is written.
void UpdatePanel::downloadCallback(network::HttpClient* /*client*/, network::HttpResponse* response)
{
    unschedule(scheduleSelector(&UpdatePanel::onDownloadProgress));
    std::string body;
    if (!NetClient::RequestToString(response, body)) {
        retryLater("downloadFailed");
        return;
    }
    const std::string path = packagePath();
    if (!FileUtils::getInstance()->writeStringToFile(body, path)) {
        retryLater("unableWriteFile");
        return;
    }
    m_retryDelay = kFirstRetry;
    downLoadFinished(path);
}

// Tries again without a limit on attempts and doubles the wait after each failure, up to
// kLongestRetry. A wait of 5 seconds, for example, is followed by one of 10 unless the limit is
// lower.
void UpdatePanel::retryLater(const std::string& key)
{
    toast(key, kTransferRed, kToastForever);
    APPLOG(applog::LOG_LEVEL_ERROR, "auto update failed!, will try after %d seconds.", int(m_retryDelay));
    stopActionByTag(kRetryActionTag);
    Action* retry = Sequence::create(DelayTime::create(m_retryDelay), CallFunc::create([this] { requestDownload(); }),
                                     nullptr);
    retry->setTag(kRetryActionTag);
    runAction(retry);
    m_retryDelay = std::min(m_retryDelay * 2, kLongestRetry);
}

// ---- the install

void UpdatePanel::downLoadFinished(const std::string& path)
{
    unschedule(scheduleSelector(&UpdatePanel::onDownloadProgress));
    MessageBoxExW::getInstance()->closeMessage();
    m_titleLabel->setLangKey("writingNewFile", true);
    // The floater's program may be among the files: it goes first.
    floaterClose();
    APPLOG(applog::LOG_LEVEL_ERROR, "zfile:%s", path.c_str());
    m_entryIndex = 0;
    m_entryFailed = false;
    m_entryCount = FileUtils::getInstance()->openZip(path);
    // Made before the count is tested, so that installFailed has an installer to discard. The
    // target is s_programFolder when that is set, or else the application's own path.
    m_installer = std::make_unique<PackageInstaller>(
        s_programFolder.empty() ? FileUtils::getInstance()->getAppPath() : s_programFolder);
    if (m_entryCount < 0) {
        APPLOG(applog::LOG_LEVEL_ERROR, "update package cannot be opened: %s", path.c_str());
        installFailed();
        return;
    }
    // One entry per tick leaves time between entries for the bar to be drawn. A package with no
    // entries goes straight to commit on the first tick.
    schedule(scheduleSelector(&UpdatePanel::unzipFileOneByOne));
}

void UpdatePanel::unzipFileOneByOne(float /*elapsed*/)
{
    if (m_entryIndex >= m_entryCount) {
        unschedule(scheduleSelector(&UpdatePanel::unzipFileOneByOne));
        // Nothing is committed when an entry has failed: the test stops before commit is called.
        if (m_entryFailed || !m_installer->commit()) {
            installFailed();
            return;
        }
        FileUtils::getInstance()->removeFile(packagePath());
        toast("updateSuccess", Color3B::WHITE, kToastSeconds);
        runAction(Sequence::create(DelayTime::create(kRestartDelay), CallFunc::create([this] { restartProgram(); }),
                                   nullptr));
        return;
    }
    // Counted before the entry is read, so the bar includes it: the first of 4 entries gives 0.8 +
    // 0.2 * 1 / 4 = 0.85 and the last gives 1.
    const int index = m_entryIndex++;
    ptrdiff_t size = 0;
    std::string name;
    unsigned char* bytes = FileUtils::getInstance()->readNextZipEntry(&size, &name, m_entryCount, index);
    // Refers to the entry read last, so it has to be asked before another read.
    const unsigned mode = FileUtils::lastZipEntryMode();
    // Folders come with their files; an entry that cannot be read fails the
    // whole package rather than leave an old file among new ones.
    if (bytes != nullptr) {
        if (!m_installer->stage(name, bytes, size_t(size), mode))
            m_entryFailed = true;
    } else if (size < 0 && !name.empty() && name.back() != '/') {
        m_entryFailed = true;
    }
    // The bytes belong to this method, and stage must be finished with them by now. free also
    // accepts the null of an entry that gave no bytes.
    free(bytes);
    setProgress(0.8f + 0.2f * float(m_entryIndex) / float(m_entryCount));
}

// Drops both the staged files and the package, then lets the connecting stage go on with the
// present program unless the update is forced.
void UpdatePanel::installFailed()
{
    if (m_installer != nullptr)
        m_installer->discard();
    FileUtils::getInstance()->removeFile(packagePath());
    toast("saveNewFileFailed", kFailureRed, kToastSeconds);
    if (m_forced) {
        // A forced update that cannot be installed leaves nothing to run on.
        Director::getInstance()->end();
        return;
    }
    if (ConnectingLayer::exists())
        ConnectingLayer::getInstance()->checkForUpdateFinished(true);
    // Deferred, because leave removes the panel and this method is called from the panel's own
    // tick or from its download reply.
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { leave(); }), nullptr));
}

void UpdatePanel::restartProgram()
{
    // The new copy starts from the entry once this one has ended.
    ProgramRestart::request();
    Director::getInstance()->end();
}
