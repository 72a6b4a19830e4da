/*
 * Photographs a chart at set times after past data releases and reports the pictures to a web
 * service. A launch adds one tool node to the running scene, reads the task file and requests the
 * release list. From then on a scheduled tick drives the run: it brings the wanted bar into view,
 * saves the picture, starts its upload and moves to the next shot, while replies update the stored
 * records. When no shot is left and no upload is pending, the result list is posted and its reply
 * ends the run. Failures along the way lead to the same ending, which removes the node.
 */
#include "Classes/CaptureKline.h"

#include "Classes/CapturePane.h"
#include "Classes/CaptureReleases.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/SortedJsonText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/DesktopPath.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/SignedPut.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/WorldNeighbours.h"
#include "engine/core/FileUtils.h"
#include "engine/director/CaptureNode.h"
#include "engine/director/Director.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLViewImpl.h"
#include "os/MessageBox.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <ctime>

using namespace engine;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

CaptureKline* CaptureKline::s_running = nullptr;

namespace {

// Already holds a query, so LoadCode goes on with "&id=" and not with "?".
constexpr const char* kDataPath = "/open/getDataByIndId?&release=1";
constexpr const char* kTokenPath = "/applyUploadToken/image_upload?";
constexpr const char* kResultPath = "/marketData/add?";
constexpr const char* kDataTag = "non-form";
constexpr const char* kResultTag = "postJson";
constexpr const char* kImageType = "image/png";
constexpr float kVipRight = 80;
constexpr float kVipBottom = 60;
constexpr uint8_t kVipOpacity = 180;
constexpr float kVipScale = 0.3f;
constexpr float kTitleFontSize = 28;
constexpr float kVerdictFontSize = 20;
constexpr float kTitleY = 480;
constexpr float kTickTitleY = 450;
constexpr float kVerdictX = 200;
constexpr float kVerdictY = 80;
// Successful jumps to the bar that are needed before the shot: the first hides the view buttons,
// the third takes the picture, which leaves the chart ticks in between to settle.
constexpr int kCaptureTick = 3;

// Local time, so the dates in titles and file names follow the time zone of the machine.
std::tm localParts(uint32_t stamp)
{
    const std::time_t time = stamp;
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

std::string serviceUrl(const char* key, const char* path)
{
    return ConfigDataBase::getString(key, Quorvan::MakerWebSite) + path;
}

// A missing member and one that is not a string both give an empty text. The value must be a JSON
// object, because FindMember may not be called on anything else.
std::string memberText(const rapidjson::Value& object, const char* key)
{
    const auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsString()
               ? std::string(member->value.GetString(), member->value.GetStringLength())
               : std::string();
}

// Whether the JSON reply says "status" 200 and "message" "OK".
bool repliedOk(const rapidjson::Document& json)
{
    if (!json.IsObject())
        return false;
    const auto status = json.FindMember("status");
    return status != json.MemberEnd() && status->value.IsInt() && status->value.GetInt() == 200 &&
           memberText(json, "message") == "OK";
}

// A code as one folder name.
std::string folderOfCode(const std::string& code)
{
    std::string folder = code;
    for (char& c : folder) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    // The two dot names would point at the folder itself or its parent. Slashes are already
    // replaced, so "A/B" becomes "A_B" and stays a single level.
    return folder == "." || folder == ".." ? "_" : folder;
}

}  // namespace

// The flag lives exactly as long as the tool. Network and capture callbacks hold a weak pointer to
// it and touch the tool only if lock() still succeeds, since a reply can arrive after the node is
// gone.
CaptureKline::CaptureKline() : m_alive(std::make_shared<bool>(true)) {}

CaptureKline::~CaptureKline()
{
    // Covers a tool that is destroyed with its scene, without passing through CaptureEnd;
    // otherwise launch would go on refusing new runs.
    if (s_running == this)
        s_running = nullptr;
    APPLOG(applog::LOG_LEVEL_INFO, "capture end.................");
}

std::string CaptureKline::configPath()
{
    return FileUtils::getInstance()->getWritablePath() + CaptureConfig::kFileName;
}

CaptureKline* CaptureKline::running()
{
    return s_running;
}

// The tool does not take over this pane: it keeps a plain pointer, so the pane has to outlive the
// run.
CaptureKline* CaptureKline::launch(CapturePane* pane)
{
    return launch(pane, nullptr);
}

CaptureKline* CaptureKline::launchOnSelectedPane()
{
    std::unique_ptr<CapturePane> pane = selectedPane ? selectedPane() : nullptr;
    // The pointer is read before the move, because the order in which call arguments are evaluated
    // is not fixed. Without a selected pane the launch still goes ahead, and start reports the
    // missing chart.
    CapturePane* selected = pane.get();
    return launch(selected, std::move(pane));
}

// Only one run at a time. Null comes back when a run is active, the task file is absent or no
// scene is running, and also when the run fails while it starts. An owned pane is handed to the
// tool, or destroyed on an early return.
CaptureKline* CaptureKline::launch(CapturePane* pane, std::unique_ptr<CapturePane> owned)
{
    if (s_running) {
        APPLOG(applog::LOG_LEVEL_WARN, "a capture is running already");
        return nullptr;
    }
    if (!FileUtils::getInstance()->isFileExist(configPath()))
        return nullptr;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    auto* tool = new CaptureKline();
    tool->init();
    tool->m_ownedPane = std::move(owned);
    scene->addChild(tool);
    // Gives up the reference from new, so the scene is the only owner and removing the node
    // destroys it.
    tool->release();
    // Has to be set before start, which can fail at once and go through CaptureEnd. In that case
    // the tool is already destroyed and s_running is null again, which is why the return below
    // uses s_running and not the local pointer.
    s_running = tool;
    tool->start(pane);
    return s_running;
}

void CaptureKline::start(CapturePane* pane)
{
    m_pane = pane;
    if (!pane) {
        fail("Chart windows is null..");
        return;
    }
    LoadCode(configPath());
}

// Ends the run, and CaptureEnd may destroy this object. Callers must return straight afterwards
// without touching a member.
void CaptureKline::fail(const std::string& text)
{
    MessageBoxExW::getInstance()->showFramedMessage(text, Color3B::WHITE, kToastSeconds);
    CaptureEnd(false);
}

std::vector<std::string> CaptureKline::headers(const char* version) const
{
    return {
        "Content-Type: application/json; charset=utf-8",
        std::string("x-version: ") + version,
        "x-app-id: " + ConfigDataBase::getString(kAppIdKey, kDefaultAppId),
    };
}

void CaptureKline::LoadCode(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        fail("load non-farm config failed:" + path);
        return;
    }
    std::string error;
    // A true result guarantees four tips, three post parts and at least one minutes value; the
    // code from here on relies on that.
    if (!m_config.parse(files->getStringFromFile(path), error)) {
        fail(error);
        return;
    }
    // The skin is switched before anything is drawn, since buildOverlay takes its text colour from
    // the current skin.
    SkinDataBase::getInstance()->setCurSkin(m_config.color);
    SkinNode::applySkinToAll();
    // New drawings take the colour of the task's skin.
    if (WorldNeighbours::resetDrawingColour)
        WorldNeighbours::resetDrawingColour();

    // The three post parts become the query in order: "7|12|2020-01-31" gives
    // "&id=7&limit=12&date_lte=2020-01-31".
    const std::string url = serviceUrl(kDataHostKey, kDataPath) + "&id=" + m_config.post[0] +
                            "&limit=" + m_config.post[1] + "&date_lte=" + m_config.post[2];
    APPLOG(applog::LOG_LEVEL_INFO, "%s, code:%s, color:%d", m_config.title.c_str(), m_config.code.c_str(),
           m_config.color);
    std::weak_ptr<bool> alive = m_alive;
    NetClient::sendGetWithHeaders(
        url, kDataTag,
        [this, alive](HttpClient* client, HttpResponse* response) {
            if (alive.lock())
                onRequestData(client, response);
        },
        headers("1.0.0"));
}

void CaptureKline::onRequestData(HttpClient*, HttpResponse* response)
{
    std::string body;
    if (!NetClient::RequestToString(response, body)) {
        fail("onRequestData RequestToString failed.");
        return;
    }
    std::string error;
    if (!CaptureReleases::parse(body, m_config.code, m_releases, error)) {
        fail(error);
        return;
    }
    startCapture();
}

// Sets up the window, the pane and the counters, then starts the tick. The overlay must exist
// before NextCapture, which writes into its labels, and NextCapture must have chosen a target
// before the first tick looks for one.
void CaptureKline::startCapture()
{
    if (auto* window = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView()))
        window->resizeCentered(kWindowWidth, kWindowHeight, true);
    SettingData::getInstance()->codeOrName.set(true);
    m_pane->prepareForCapture();
    // The first NextCapture starts the first minutes value.
    m_releaseIndex = m_releases.size();
    m_minutesIndex = 0;
    // Zero means that no minutes value has been started. It cannot clash with a real one, because
    // the task file's parser keeps only positive numbers.
    m_minutes = 0;
    if (!m_pane->showSymbol(m_config.code)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "capture stock failed! stock not found:%s", m_config.code.c_str());
        fail("capture stock failed, stock not found" + m_config.code);
        return;
    }
    m_pane->setHorizontalScale(kHorizontalScale);
    APPLOG(applog::LOG_LEVEL_INFO, "capture code:%s", m_config.code.c_str());
    m_phase = kWaiting;
    buildOverlay();
    NextCapture();
    schedule(scheduleSelector(&CaptureKline::captureTick), kTickSeconds);
}

void CaptureKline::buildOverlay()
{
    const float s = Quorvan::UIScale;
    Node* pane = m_pane->getNode();
    const float width = pane->getContentSize().width;
    const Color3B& text = SkinDataBase::getCurColor(5);
    m_overlay = Node::create();
    // Attached to the pane's node and not to this tool, because captureImage photographs that node
    // and the title and logo have to be in the picture.
    pane->addChild(m_overlay, kOverlayZ);
    if (Sprite* vip = Sprite::create("res/tessalvip.png")) {
        vip->setAnchorPoint(Vec2(1, 0));
        vip->setPosition(width - kVipRight * s, kVipBottom * s);
        vip->setOpacity(kVipOpacity);
        vip->setScale(kVipScale);
        m_overlay->addChild(vip);
    }
    m_titleLabel = Label::create("", Quorvan::MainFontFile, kTitleFontSize * s);
    m_titleLabel->setPosition(width / 2, kTitleY);
    m_titleLabel->setColor(text);
    m_overlay->addChild(m_titleLabel);
    m_verdictLabel = Label::create("", Quorvan::MainFontFile, kVerdictFontSize * s);
    m_verdictLabel->setPosition(kVerdictX, kVerdictY);
    m_verdictLabel->setColor(text);
    m_verdictLabel->setOpacity(1);
    m_overlay->addChild(m_verdictLabel);
}

// Translates minutes into the pane's period number. Values other than 15 and 30 share the default,
// so 60 and 240 both give 2.
int CaptureKline::periodOfMinutes(int minutes)
{
    switch (minutes) {
    case 15:
        return 14;
    case 30:
        return 3;
    default:
        return 2;
    }
}

// Clamps the state to the four texts: -1 takes the first and 7 the last.
const std::string& CaptureKline::tipOf(int state) const
{
    return m_config.tips[size_t(state < 0 ? 0 : state > 3 ? 3 : state)];
}

// Chooses the next shot, with the releases as the inner loop and the minutes values as the outer
// one. With two releases and "15|30" the calls give 15 for the first release, 15 for the second,
// 30 for the first and 30 for the second; the fifth call sets m_finished. The period changes only
// when a new minutes value begins.
void CaptureKline::NextCapture()
{
    m_ticks = 0;
    if (m_releaseIndex >= m_releases.size()) {
        m_releaseIndex = 0;
        // The first call starts at the first value, every later one moves on.
        if (m_minutes != 0)
            ++m_minutesIndex;
        // An empty release list finishes on the first call, before m_releases is indexed.
        if (m_releases.empty() || m_minutesIndex >= m_config.kline.size()) {
            m_finished = true;
            APPLOG(applog::LOG_LEVEL_INFO, "capture stock finished, now post json!");
            MessageBoxExW::getInstance()->showFramedMessage("capture stock finished, now post json!",
                                                            Color3B::WHITE, kToastSeconds);
            return;
        }
        m_minutes = m_config.kline[m_minutesIndex];
        const int period = periodOfMinutes(m_minutes);
        m_pane->changePeriod(period);
        APPLOG(applog::LOG_LEVEL_INFO, "capture time:%d->%d", period, m_minutes);
    }
    const CaptureRecord& release = m_releases[m_releaseIndex++];
    // Starts from a blank record, so that no value, image path or status of the previous shot
    // carries over.
    m_current = CaptureRecord();
    // The target lies the given minutes after the release: a stamp of 1000000 with 15 minutes
    // becomes 1000900. The title below therefore shows the day of the target, which can be the day
    // after the release.
    m_current.stamp = release.stamp + uint32_t(m_minutes) * 60;
    m_current.state = release.state;
    const std::tm date = localParts(m_current.stamp);
    char title[512];
    std::snprintf(title, sizeof title, "%s %04d-%02d-%02d", m_config.title.c_str(), date.tm_year + 1900,
                  date.tm_mon + 1, date.tm_mday);
    m_current.title = title;
    m_titleLabel->setString(title);
    m_verdictLabel->setString(tipOf(m_current.state));
}

// One step of the run. While shots remain it works towards the current one; once m_finished is set
// it only polls checkFinished.
void CaptureKline::captureTick(float)
{
    if (m_finished) {
        checkFinished();
        return;
    }
    // Centred anew on each tick, so the title follows the pane when its width changes.
    m_titleLabel->setPosition(m_pane->getNode()->getContentSize().width / 2, kTickTitleY);
    if (m_current.stamp != 0) {
        m_pane->requestHistoryFileOfTime(m_current.stamp);
        CaptureBar bar;
        // The jump comes first in the condition, so the chart is kept on the bar even while a
        // picture is being taken. A tick that does not find the bar counts nothing, and the next
        // one asks for the history and tries again.
        if (m_pane->jumpToTime(m_current.stamp, bar) && m_phase == kWaiting) {
            ++m_ticks;
            if (m_ticks == 1)
                m_pane->hideViewButtons();
            if (m_ticks >= kCaptureTick) {
                m_current.value = CaptureReleases::verdictValue(bar.open, bar.close, m_current.state);
                // Set before the capture is requested. It stops later ticks from asking for a
                // second picture, and it cannot overwrite the kCaptured that the callback sets.
                m_phase = kCapturing;
                m_pane->markBar(m_current.stamp);
                captureImage(m_config.code, m_current.stamp);
            }
        }
    }
    if (m_phase == kCaptured) {
        m_phase = kWaiting;
        m_current.img = m_imagePath;
        m_current.kline = m_minutes;
        // The record must be stored before the upload starts, because the reply finds it by its
        // image path, and before NextCapture replaces m_current. Uploads then run alongside the
        // following shots.
        m_captures.push_back(m_current);
        postImage(m_imagePath);
        NextCapture();
    }
}

// Falls back to the writable folder when there is no desktop path. Trailing slashes are cut there
// so that joining does not double them; the result itself ends with a slash.
std::string CaptureKline::imageFolder()
{
    std::string desktop;
    if (!getDesktopPath(desktop)) {
        desktop = FileUtils::getInstance()->getWritablePath();
        while (!desktop.empty() && desktop.back() == '/')
            desktop.pop_back();
    }
    return desktop + "/" + kFolderName + "/";
}

void CaptureKline::captureImage(const std::string& code, uint32_t stamp)
{
    const std::string folder = imageFolder() + folderOfCode(code) + "/";
    const std::tm date = localParts(stamp);
    // The day keeps the captures of two releases in one month apart.
    char name[64];
    // Indicator 7, 15 minutes and 31 January 2020 give "7_15_20200131.png".
    std::snprintf(name, sizeof name, "%d_%d_%04d%02d%02d.png", m_config.indicatorId(), m_minutes,
                  date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    m_imagePath = folder + name;
    FileUtils::getInstance()->createDirectory(folder);
    std::weak_ptr<bool> alive = m_alive;
    const std::string path = m_imagePath;
    // A failed capture also moves the phase to kCaptured, so the run goes on to the next shot. If
    // there is no image file, onPostImage later marks the record as failed. The callback logs from
    // its own copy of the path, since the tool may be gone by then.
    utils::captureNode(
        m_pane->getNode(), 1.0f,
        [this, alive, path](bool succeed, const std::string&) {
            APPLOG(succeed ? applog::LOG_LEVEL_INFO : applog::LOG_LEVEL_ERROR,
                   succeed ? "capture success:%s" : "capture failed:%s", path.c_str());
            if (alive.lock())
                m_phase = kCaptured;
        },
        m_imagePath);
}

// Asks for an upload target, not yet sending the picture. The image path travels as the request's
// tag, which is how the replies are matched to their record.
void CaptureKline::postImage(const std::string& path)
{
    const std::string body = "{\"path\": \"Chartsnapshots\", \"suffix\": \"png\"}";
    std::weak_ptr<bool> alive = m_alive;
    NetClient::sendPostWithHeaders(
        body.data(), body.size(), serviceUrl(kTokenHostKey, kTokenPath), path,
        [this, alive](HttpClient* client, HttpResponse* response) {
            if (alive.lock())
                onPostImage(client, response);
        },
        headers("1.0"));
}

// Searches from the newest record and skips settled ones. The pointer goes into m_captures, so it
// must not be kept across a later push_back.
CaptureRecord* CaptureKline::captureOfImage(const std::string& path)
{
    for (auto capture = m_captures.rbegin(); capture != m_captures.rend(); ++capture) {
        if (capture->img == path && capture->status == CaptureRecord::kPending)
            return &*capture;
    }
    return nullptr;
}

void CaptureKline::onPostImage(HttpClient*, HttpResponse* response)
{
    HttpRequest* request = response->getHttpRequest();
    const std::string path = request->getTag();
    // A request that fails is retried until its attempts are used up, and then the whole run ends.
    // An unusable reply further down costs only this one picture.
    if (!response->isSucceed() || response->getResponseCode() != 200) {
        APPLOG(applog::LOG_LEVEL_ERROR, "post image failed:%s", response->getErrorBuffer());
        if (request->getCustomValue() + 1 < kMaxAttempts) {
            APPLOG(applog::LOG_LEVEL_WARN, "falied to post image, retry it.");
            NetClient::retryRequest(request);
            return;
        }
        APPLOG(applog::LOG_LEVEL_ERROR, "post image failed and retry > %d", kMaxAttempts - 1);
        fail("post image failed and retry > 5");
        return;
    }
    CaptureRecord* capture = captureOfImage(path);
    if (!capture)
        return;
    std::string body;
    rapidjson::Document json;
    NetClient::RequestToString(response, body);
    if (!NetClient::RequestToJson(response, json) || !repliedOk(json)) {
        // The body may hold the credentials: only its size goes to the log.
        if (json.IsObject())
            APPLOG(applog::LOG_LEVEL_ERROR, "request non-farm data failed.");
        else
            APPLOG(applog::LOG_LEVEL_ERROR, "parse data failed:%u bytes", unsigned(body.size()));
        // Each exit that gives up on the picture has to settle the record; one left pending would
        // keep checkFinished waiting.
        capture->status = CaptureRecord::kUploadFailed;
        return;
    }
    const auto data = json.FindMember("data");
    if (data == json.MemberEnd() || !data->value.IsObject()) {
        capture->status = CaptureRecord::kUploadFailed;
        return;
    }
    const rapidjson::Value& target = data->value;
    SignedPut put;
    put.accessKeyId = memberText(target, "AccessKeyId");
    put.accessKeySecret = memberText(target, "AccessKeySecret");
    put.securityToken = memberText(target, "SecurityToken");
    put.bucket = memberText(target, "Bucket");
    put.name = memberText(target, "Name");
    const Data image = FileUtils::getInstance()->getDataFromFile(path);
    // Bucket and object name come from the reply, so they are checked before a URL is built from
    // them.
    if (!put.isSafeTarget() || image.isNull()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "upload image faile:%s\n%s",
               image.isNull() ? "no image" : "bad object name", path.c_str());
        capture->status = CaptureRecord::kUploadFailed;
        return;
    }
    // Stored before the upload is sent, because onUploaded reads the address from here; the
    // upload's own reply is not searched for it.
    m_uploadAddresses[path] = memberText(target, "Url");
    std::weak_ptr<bool> alive = m_alive;
    if (NetClient::sendPutWithHeaders(
            reinterpret_cast<const char*>(image.getBytes()), size_t(image.getSize()),
            put.url(ConfigDataBase::getString(kStoreHostKey, Quorvan::MakerWebSite)), path,
            [this, alive](HttpClient* client, HttpResponse* reply) {
                if (alive.lock())
                    onUploaded(client, reply);
            },
            put.headers(kImageType, std::time(nullptr))) == nullptr) {
        // No request was made, so onUploaded will not run for this path. The address and the
        // status have to be settled here.
        m_uploadAddresses.erase(path);
        capture->status = CaptureRecord::kUploadFailed;
    }
}

void CaptureKline::onUploaded(HttpClient*, HttpResponse* response)
{
    const std::string path = response->getHttpRequest()->getTag();
    CaptureRecord* capture = captureOfImage(path);
    const std::string address = m_uploadAddresses[path];
    m_uploadAddresses.erase(path);
    if (!capture)
        return;
    if (!response->isSucceed()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "upload image faile:%s\n%s", response->getErrorBuffer(), path.c_str());
        capture->status = CaptureRecord::kUploadFailed;
        return;
    }
    // The public address replaces the local path, and this is what the posted list carries as
    // "img".
    capture->img = address;
    capture->status = CaptureRecord::kUploaded;
}

// Waits until no record is pending, whether uploaded or failed. The tick is unscheduled before
// posting, so the result goes out once. With no captures at all it passes at once and an empty
// list is posted.
bool CaptureKline::checkFinished()
{
    for (const CaptureRecord& capture : m_captures) {
        if (capture.status == CaptureRecord::kPending)
            return false;
    }
    unschedule(scheduleSelector(&CaptureKline::captureTick));
    APPLOG(applog::LOG_LEVEL_INFO, "check finished true ****************");
    postResult();
    return true;
}

namespace {

// Shared by the posted list and the text copy, so both use the same member names. The strings are
// copied into the allocator and do not depend on the records afterwards.
void addCaptureMembers(rapidjson::Value& object, const CaptureRecord& capture, const CaptureConfig& config,
                       rapidjson::Document::AllocatorType& allocator)
{
    object.AddMember("stamp", capture.stamp, allocator);
    object.AddMember("type", config.indicatorId(), allocator);
    object.AddMember("value", capture.value, allocator);
    object.AddMember("code", rapidjson::Value(config.code.c_str(), allocator), allocator);
    object.AddMember("title", rapidjson::Value(capture.title.c_str(), allocator), allocator);
    object.AddMember("kline", capture.kline, allocator);
    object.AddMember("img", rapidjson::Value(capture.img.c_str(), allocator), allocator);
}

}  // namespace

void CaptureKline::postResult()
{
    rapidjson::Document result(rapidjson::kObjectType);
    auto& allocator = result.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    // A capture whose upload failed has no address to post.
    for (const CaptureRecord& capture : m_captures) {
        if (capture.status != CaptureRecord::kUploaded)
            continue;
        // PushBack moves the value out and leaves it null, so each record needs a fresh object.
        rapidjson::Value item(rapidjson::kObjectType);
        addCaptureMembers(item, capture, m_config, allocator);
        list.PushBack(item, allocator);
    }
    result.AddMember("list", list, allocator);
    const std::string body = SortedJsonText(result);
    std::weak_ptr<bool> alive = m_alive;
    NetClient::sendPostWithHeaders(
        body.data(), body.size(), serviceUrl(kResultHostKey, kResultPath), kResultTag,
        [this, alive](HttpClient* client, HttpResponse* response) {
            if (alive.lock())
                onPostJson(client, response);
        },
        headers("1.0"));
    // Written without waiting for the reply, so the local copy does not depend on whether the
    // service accepts the list.
    writeTextCopy();
}

// Writes one JSON object per line into a file beside the code's image folder, for example
// "ABC_2020_01.txt". Unlike the posted list it includes captures whose upload failed; these carry
// "postState" false and still have the local path as "img".
void CaptureKline::writeTextCopy()
{
    const std::tm now = localParts(uint32_t(std::time(nullptr)));
    char name[64];
    std::snprintf(name, sizeof name, "_%04d_%02d.txt", now.tm_year + 1900, now.tm_mon + 1);
    const std::string path = imageFolder() + folderOfCode(m_config.code) + name;
    std::string text;
    for (const CaptureRecord& capture : m_captures) {
        rapidjson::Document item(rapidjson::kObjectType);
        auto& allocator = item.GetAllocator();
        addCaptureMembers(item, capture, m_config, allocator);
        item.AddMember("state", capture.state, allocator);
        if (capture.status != CaptureRecord::kUploaded)
            item.AddMember("postState", false, allocator);
        text += SortedJsonText(item) + "\n";
    }
    FileUtils::getInstance()->createDirectory(imageFolder());
    if (FileUtils::getInstance()->writeStringToFile(text, path))
        APPLOG(applog::LOG_LEVEL_INFO, "save file success:%s", path.c_str());
    else
        APPLOG(applog::LOG_LEVEL_ERROR, "save file failed:%s", path.c_str());
}

// Decides how the run ends. A failed request is retried while attempts remain; a reply that is not
// a JSON object ends the run without a toast; otherwise only "status" 200 counts as success.
void CaptureKline::onPostJson(HttpClient*, HttpResponse* response)
{
    HttpRequest* request = response->getHttpRequest();
    if (!response->isSucceed() || response->getResponseCode() != 200) {
        APPLOG(applog::LOG_LEVEL_ERROR, "post json failed:%s", response->getErrorBuffer());
        if (request->getCustomValue() + 1 < kMaxAttempts) {
            APPLOG(applog::LOG_LEVEL_WARN, "falied to post json, retry it.");
            NetClient::retryRequest(request);
            return;
        }
        APPLOG(applog::LOG_LEVEL_ERROR, "post json failed and retry > %d", kMaxAttempts - 1);
        fail("post json failed and retry > 5");
        return;
    }
    std::string body;
    NetClient::RequestToString(response, body);
    rapidjson::Document json;
    if (!NetClient::RequestToJson(response, json) || !json.IsObject()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "parse post json result failed:%s", body.c_str());
        CaptureEnd(false);
        return;
    }
    APPLOG(applog::LOG_LEVEL_INFO, "parse post json result:%s", body.c_str());
    const auto status = json.FindMember("status");
    // A missing or non-integer status becomes 0 and so counts as a failure.
    const int state = status != json.MemberEnd() && status->value.IsInt() ? status->value.GetInt() : 0;
    if (state == 200) {
        APPLOG(applog::LOG_LEVEL_INFO, "=======post json success======");
        CaptureEnd(true);
        return;
    }
    APPLOG(applog::LOG_LEVEL_ERROR, "post json failed!state:%d", state);
    fail("post json failed.");
}

void CaptureKline::CaptureEnd(bool success)
{
    // Several requests can be under way and fail one after another; only the first ending takes
    // effect.
    if (m_ending)
        return;
    m_ending = true;
    unschedule(scheduleSelector(&CaptureKline::captureTick));
    if (m_overlay) {
        // The overlay belongs to the pane's node, so removing this tool would leave it on the
        // chart. The labels are its children and go with it, hence the cleared pointers.
        m_overlay->removeFromParent();
        m_overlay = nullptr;
        m_titleLabel = nullptr;
        m_verdictLabel = nullptr;
    }
    APPLOG(success ? applog::LOG_LEVEL_INFO : applog::LOG_LEVEL_ERROR,
           success ? "capture success......" : "capture failed!!!!!!");
    if (success)
        os::showMessageBox("capture success!", "capture success!");
    else
        os::showMessageBox("capture failed!", "capture failed! please do it again...");
    // Cleared before the node is removed, since that call may destroy this object and no member
    // may be used after it.
    if (s_running == this)
        s_running = nullptr;
    // The parent holds the last reference.
    removeFromParent();
}
