// The version stage of the connecting layer: the version file, the updater
// or the finish with the world scene and the sign-in.
#include "Classes/UIModule/Login/ConnectingLayer.h"

#include "Classes/Actions/EXDelayFuncB.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/HttpsAddress.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ClientInfo.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MiniWindow.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/Login/UpdateOffer.h"
#include "Classes/WorldScene.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace engine;

namespace {

// Set through setUpdateOffer and used in offerUpdate. This code does not own it, so an updater
// that goes away first has to be replaced with null, or offerUpdate would call into a destroyed
// object.
UpdateOffer* s_updateOffer = nullptr;

constexpr const char* kVersionPath = "/ver3000/win32ver.file";
constexpr const char* kOldFileSuffix = "._old_";
constexpr int kDebugMarkZOrder = 999999;

// A non-empty HTTPS address of the member, else empty (logged when refused):
// a version file read over a broken path cannot send sign-ins or packages
// elsewhere in the clear.
std::string httpsMember(const rapidjson::Value& json, const char* key)
{
    // A missing member and a refused address both come back as empty text; the log line tells them
    // apart.
    const std::string address = getJsonString(json, key);
    if (address.empty() || isHttpsAddress(address))
        return address;
    APPLOG(applog::LOG_LEVEL_WARN, "version file: \"%s\" is not https, ignored", key);
    return std::string();
}

}  // namespace

void ConnectingLayer::setUpdateOffer(UpdateOffer* offer) { s_updateOffer = offer; }

// With checkUpdate unset no request goes out: the stage finishes after half a second, and the
// version file's members are not applied. With it set, the request starts after a tenth of a
// second.
void ConnectingLayer::startCheck()
{
    if (ConfigDataBase::getBool("checkUpdate", false)) {
        runAction(Sequence::create(DelayTime::create(kCheckDelay), CallFunc::create([this] { checkForUpdate(); })));
        return;
    }
    runAction(EXDelayFuncB::create(kNoCheckDelay, &ConnectingLayer::checkForUpdateFinished, false));
}

void ConnectingLayer::checkForUpdate()
{
    // The chart scrolls for the first request; a repeated check leaves it where it is.
    if (m_firstRequest) {
        m_firstRequest = false;
        if (m_candleView != nullptr)
            m_candleView->scrollToFraction(kNewestBarFraction);
    }
    // A stored kUpdateCheckKey replaces the whole address, path included, not just the host.
    const std::string address = ConfigDataBase::getString(ConfigDataBase::kUpdateCheckKey,
                                                          std::string(Quorvan::UpdateHost) + kVersionPath);
    // The reply may come after the layer went: it then finds no one.
    NetClient::sendGet(address, "", [this](NetClient::HttpClient* client, NetClient::HttpResponse* response) {
        // exists() has to come first: getInstance() makes a layer when there is none, so a late
        // reply would create a new stage. The comparison with this then turns away a reply meant
        // for an earlier instance without touching that one.
        if (exists() && getInstance() == this)
            checkForUpdateCallback(client, response);
    });
}

void ConnectingLayer::checkForUpdateCallback(network::HttpClient* /*client*/, network::HttpResponse* response)
{
    APPLOG(applog::LOG_LEVEL_INFO, "CheckForUpdateCallback------");
    rapidjson::Document json;
    // Valid JSON that is not an object, such as a list, counts as a failure too, because the
    // members are looked up by name below.
    if (!NetClient::RequestToJson(response, json) || !json.IsObject()) {
        // One attempt: the start goes on as without an update.
        ++m_failures;
        APPLOG(applog::LOG_LEVEL_ERROR, "Check for update failed for %d times!!", m_failures);
        checkForUpdateFinished(false);
        return;
    }
    // update.zip goes when the version file was read and offers nothing newer. After an unreadable
    // reply, or with a newer build on offer, it is left in place.
    if (!applyVersionFile(json)) {
        FileUtils* files = FileUtils::getInstance();
        files->removeFile(files->getWritablePath() + "update.zip");
        checkForUpdateFinished(false);
        return;
    }
    offerUpdate(json);
}

// The settings are applied before the versions are compared, so they hold for this start even when
// the updater comes up. Missing members fall back to the defaults given here, for example
// reporting off and version 0.
bool ConnectingLayer::applyVersionFile(const rapidjson::Document& json)
{
    applog::getLogManager()->setLoggerEnabled(0, jsonGetBool(json, "debugLog", false));
    ConfigDataBase::setHistoryFileOss(httpsMember(json, "oss"));
    const std::string ipv6 = getJsonString(json, "ipv6", Quorvan::Ipv6HostName);
    ConfigDataBase::setIpv6Url(ipv6);
    APPLOG(applog::LOG_LEVEL_DEBUG, "ipv6:%s", ipv6.c_str());
    ConfigDataBase::setLoginUrl(httpsMember(json, "login"));
    ConfigDataBase::setUserDataUrl(httpsMember(json, "userdata"));
    UserData::getInstance()->setVisitorLimit(jsonGetBool(json, "limit_visitor", false) ? 1 : 0);
    const int session = getJsonNumber(json, "userSession", 0);
    // Zero and negative numbers turn the reports off.
    SessionMgr::getInstance()->setReporting(session > 0);
    APPLOG(applog::LOG_LEVEL_INFO, "cache session:%d", session);
    const int serverVersion = getJsonNumber(json, "ver", 0);
    APPLOG(applog::LOG_LEVEL_INFO, "server ver:%d, local ver:%d", serverVersion, getAppVersionCode());
    // Strictly greater: ver 12 against a local 11 offers the update, 12 against 12 does not.
    return serverVersion > getAppVersionCode();
}

// Ends in one of two ways: without a panel the stage finishes at once; with one it stays
// unfinished until checkForUpdateFinished is called, so the world scene and the sign-in wait for
// the updater.
void ConnectingLayer::offerUpdate(const rapidjson::Document& json)
{
    const bool forced = jsonGetBool(json, "force", false);
    const int size = getJsonNumber(json, "fileSize", 0);
    const std::string package = httpsMember(json, "resurl");
    std::vector<std::string> lines;
    if (const rapidjson::Value* notes = findJsonMember(json, "msg"); notes != nullptr && notes->IsArray()) {
        for (const rapidjson::Value& line : notes->GetArray()) {
            // Null entries are dropped, while other entries that are not text keep their place as
            // blank lines: ["a", null, 5] gives "a" and "".
            if (!line.IsNull())
                lines.push_back(line.IsString() ? std::string(line.GetString(), line.GetStringLength()) : "");
        }
    }
    Node* panel = s_updateOffer != nullptr
                      ? s_updateOffer->createUpdatePanel(SkinDataBase::getInstance()->getSkinColor(0)[7], lines,
                                                         package, size, forced)
                      : nullptr;
    if (panel == nullptr) {
        // No updater to offer the build with: the start goes on with this one.
        APPLOG(applog::LOG_LEVEL_WARN, "a newer version is out, but no updater can offer it");
        checkForUpdateFinished(false);
        return;
    }
    if (m_loadingIcon != nullptr)
        m_loadingIcon->setVisible(false);
    if (m_connectingLabel != nullptr)
        m_connectingLabel->setVisible(false);
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    panel->setPosition(window.width * 0.5f, window.height * 0.5f);
    addChild(panel, kUpdatePanelZOrder);
    m_updatePanel = panel;
}

void ConnectingLayer::checkForUpdateFinished(bool fromUpdatePanel)
{
    // Comes before the m_finished test, so the panel pointer is dropped and the label returns even
    // when the stage has already finished.
    if (fromUpdatePanel) {
        m_updatePanel = nullptr;
        if (m_connectingLabel != nullptr)
            m_connectingLabel->setVisible(true);
    }
    // Once: a late reply or a second skip finds the stage finished.
    if (m_finished)
        return;
    // Set before the work below, so a call that comes back in from there returns at the test above
    // instead of signing in twice.
    m_finished = true;
    // In mini-window mode the mini window comes first: the world scene's
    // panels go into it as they are restored.
    if (WorldScene::isMiniWindowMode() && MiniWindow::getInstance() == nullptr)
        APPLOG(applog::LOG_LEVEL_WARN, "the mini window could not be made: the main window opens");
    // While the director runs no scene, the layer's parent may still be one. With neither, nothing
    // is added, but the sign-in starts all the same.
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr)
        scene = dynamic_cast<Scene*>(getParent());
    if (scene != nullptr) {
        // Both layers are shared instances that may already sit in a scene; the parent tests keep
        // them from being added twice.
        if (WorldScene* world = WorldScene::getInstance(); world != nullptr && world->getParent() == nullptr)
            scene->addChild(world);
        if (PopupLayer* popups = PopupLayer::getInstance(); popups != nullptr && popups->getParent() == nullptr)
            scene->addChild(popups);
    }
    APPLOG(applog::LOG_LEVEL_INFO, "connecting layer finished!!!");
    // Comes after the world scene is in place, because signIn opens the sign-in layer through it.
    signIn();
    if (scene != nullptr && CHandleMsg::getInstance()->isTestLoginServer()) {
        const float scale = Quorvan::UIScale;
        if (Label* mark = Label::createWithTTF("==DEBUG==", Quorvan::MainFontFile, 11 * scale)) {
            mark->setColor(Color3B(0, 180, 0));
            mark->setAnchorPoint(Vec2(0, 0));
            mark->setPosition(0, 11 * scale);
            scene->addChild(mark, kDebugMarkZOrder);
        }
    }
}

void ConnectingLayer::signIn()
{
    UserData* user = UserData::getInstance();
    if (user->loadAccount()) {
        CHandleMsg::getInstance()->loginWithSavedAccount();
        return;
    }
    user->setLoginType(1);
    if (WorldScene::exists())
        WorldScene::getInstance()->showLoginPanel();
}

void ConnectingLayer::deleteOldFile() { deleteOldFiles(FileUtils::getInstance()->getAppPath()); }

void ConnectingLayer::deleteOldFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    if (folder.empty())
        return;
    // Errors come back as codes, not exceptions: a folder that cannot be opened skips the loop,
    // and a failing step ends the walk with the rest left where it is.
    std::error_code error;
    // Links are neither followed into nor deleted: only what the updater
    // itself moved aside inside the program folder goes.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    const fs::recursive_directory_iterator end;
    for (; !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        // The length test comes first, since the subtraction would wrap around for a shorter name
        // and make compare throw. For "a.dll._old_", 11 characters long, the last 6 are compared
        // from position 5.
        if (name.size() < std::char_traits<char>::length(kOldFileSuffix) ||
            name.compare(name.size() - std::char_traits<char>::length(kOldFileSuffix), std::string::npos,
                         kOldFileSuffix) != 0)
            continue;
        std::error_code kind;
        // is_regular_file looks through links, so a link to a file would pass it; is_symlink is
        // what keeps links out.
        if (!entry.is_regular_file(kind) || entry.is_symlink(kind))
            continue;
        APPLOG(applog::LOG_LEVEL_INFO, "remove old file:%s", entry.path().c_str());
        std::error_code removed;
        // A file that cannot be deleted, for example because it is in use, stays, and the walk
        // goes on to the next one.
        fs::remove(entry.path(), removed);
    }
}
