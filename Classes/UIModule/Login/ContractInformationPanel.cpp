/*
 * Shows a contract's details as a scrolling list of name and value rows. requestInformation maps
 * exchange and code to the service's spelling and tries the cached copy; if that is absent or
 * unreadable, fetch asks the service, and onReply checks the answer, shows it and saves it. Cache
 * and reply both pass through readRows, and showRows then builds the rows and has layoutRows fit
 * the panel to them. The mapped pair in m_exchange and m_code is shared by all these steps: it
 * names the cache file, drives the refresh and decides whether a reply still belongs to the
 * current symbol.
 */
#include "Classes/UIModule/Login/ContractInformationPanel.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/DataBaseFiles.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/core/FileUtils.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <cctype>

using namespace engine;

namespace {

constexpr float kTitleHeight = 30;
constexpr float kFontSize = 14;
// Shares of the list's width. In a view 300 wide at scale 1, names end at 96, and values start at
// 101 and wrap after 180, so they end at 281.
constexpr float kNameShare = 0.32f;
constexpr float kValueShare = 0.6f;
constexpr uint8_t kNameOpacity = 140;
constexpr float kRefreshSeconds = 0.5f;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters that go into an address as they are; others as %XX.
std::string escapedForPath(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The unsigned char matters: a negative value would be outside what isalnum accepts and
        // would index kHex out of range. A space becomes %20, a percent sign %25.
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The configured address with its first two "%s" replaced by the exchange
// and the code; nothing else in it is read as a format.
std::string contractUrl(const std::string& exchange, const std::string& code)
{
    // In the escaped parts each % is followed by two hex digits, so the second search cannot land
    // inside the exchange just inserted. With the default pattern, NYM and CL give "NYM/CL".
    std::string url = ConfigDataBase::getString("contractUrl", "%s/%s");
    for (const std::string& part : {escapedForPath(exchange), escapedForPath(code)}) {
        const size_t at = url.find("%s");
        if (at == std::string::npos)
            break;
        url.replace(at, 2, part);
    }
    return url;
}

bool namesNoFile(const std::string& part)
{
    // The parts become a folder and a file name, so separators and ".." could lead out of the
    // cache folder. The cast keeps bytes from 0x80 up from counting as below 0x20.
    return part.empty() || part.find_first_of("/\\") != std::string::npos || part.find("..") != std::string::npos ||
           std::any_of(part.begin(), part.end(), [](char c) { return uint8_t(c) < 0x20 || c == 0x7f; });
}

void showTip(const char* key)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, ContractInformationPanel::kTipSeconds);
}

}  // namespace

ContractInformationPanel::ContractInformationPanel() { setSwallowMode(kSwallowAll); }

// The lambda in fetch holds a raw this; the flag and its weak pointer stop a late reply from
// reaching a destroyed panel.
ContractInformationPanel::~ContractInformationPanel() { *m_alive = false; }

ContractInformationPanel* ContractInformationPanel::create(const Color3B& colour, float width, float height)
{
    auto* panel = new ContractInformationPanel();
    return autoreleasedIf(panel, panel->initPopup(colour, width, height));
}

bool ContractInformationPanel::initPopup(const Color3B& colour, float width, float height)
{
    const float s = Quorvan::UIScale;
    if (!initPanel(colour, Size(width, height), true))
        return false;
    m_room = Size(width, height);
    addTitle(Size(width, kTitleHeight * s), "basicData", true, kFontSize * s);
    m_refresh = PanelButton::create("transactionRefresh.png", "transactionRefresh_sel.png");
    // The 42 scaled units are 30 for the title, 8 below the list and 4 between them. layoutRows
    // repeats this figure and the refresh button's position, so they have to change together.
    m_list = MyScrollView::create(Size(width - 20 * s, height - 42 * s), unsigned(45 * s));
    if (addCloseButton([this](PanelButton*) { onClose(); }, kCloseTag) == nullptr || m_refresh == nullptr ||
        m_list == nullptr)
        return false;
    m_refresh->setImageSize(Size(30 * s, 30 * s));
    m_refresh->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_refresh->setTipsInfo("QRCodeR", true);
    m_refresh->clickCallback = [this](PanelButton*) { onRefresh(); };
    m_refresh->setPosition(width - 60 * s, height - kTitleHeight * s / 2);
    addChild(m_refresh, 10);
    m_list->setDirection(extension::ScrollView::Direction::VERTICAL);
    m_list->setPosition(0, 8 * s);
    m_list->createScrollBar("slider.png", Size(4 * s, 30 * s));
    addChild(m_list);
    applySkin();
    return true;
}

// Changes both arguments in place: upper case, "+" to "_", then the exchange's own rule. NYM with
// cl08 gives CL, CF with if2406 gives IF, and NY$ becomes NYF with its code kept. A second run
// would cut again, NYM's CL to nothing, so it must get the unmapped pair.
void ContractInformationPanel::mapCodeForService(std::string& exchange, std::string& code)
{
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    BinaryReader::ReplaceAll(code, "+", "_");
    if (exchange == "NY$") {
        exchange = "NYF";
    } else if (exchange == "NYM" || exchange == "CMX") {
        code.resize(code.size() >= 2 ? code.size() - 2 : 0);
    } else if (exchange == "CF" || exchange == "CZC" || exchange == "DCE" || exchange == "SHF") {
        // Cuts from the first digit to the end, so letters behind the number go too; a code
        // without digits stays whole.
        code.erase(std::find_if(code.begin(), code.end(), isDigit), code.end());
    }
}

// An empty result means no caching: requestInformation goes straight to fetch, and onReply skips
// the saving.
std::string ContractInformationPanel::cachePath(const std::string& exchange, const std::string& code)
{
    if (namesNoFile(exchange) || namesNoFile(code))
        return "";
    return FileUtils::getInstance()->getWritablePath() + kCacheFolder + exchange + "/" + code + ".xc";
}

// nullopt stands for bytes that could not be unpacked. An empty list is a valid answer and is
// shown like any other.
std::optional<std::vector<ContractRow>> ContractInformationPanel::readRows(const uint8_t* bytes, size_t length)
{
    std::unique_ptr<CCmdPacket> packet =
        BinaryReader::InflateToPacket(bytes, length, DataBaseFiles::kXorKey, length * kInflateFactor);
    if (packet == nullptr)
        return std::nullopt;
    std::vector<ContractRow> rows;
    const uint16_t count = packet->readUInt16();
    // A bad length reads as an empty text and the reading goes on; past the
    // end every text is empty.
    for (uint16_t i = 0; i < count; ++i) {
        ContractRow row;
        row.name = packet->readStringVar();
        row.value = packet->readStringVar();
        // Dropping nameless rows also discards the empty ones that come of reading past the end.
        if (!row.name.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

void ContractInformationPanel::requestInformation(const std::string& code, const std::string& exchange)
{
    UserNewsManager::getInstance()->setPopupValue(0);
    setInputEnabled(true);
    m_exchange = exchange;
    m_code = code;
    // From here on the members hold the service's spelling, which fetch, the cache path and the
    // comparison in onReply rely on.
    mapCodeForService(m_exchange, m_code);
    clearRows();
    const std::string path = cachePath(m_exchange, m_code);
    size_t size = 0;
    std::unique_ptr<uint8_t[]> cached = path.empty() ? nullptr : BinaryReader::ReadFileData(path, size);
    if (cached != nullptr && size > 0) {
        if (std::optional<std::vector<ContractRow>> rows = readRows(cached.get(), size)) {
            showRows(std::move(*rows));
            return;
        }
        // A damaged file would hide the symbol's details for good.
        APPLOG(applog::LOG_LEVEL_WARN, "contract cache unreadable, fetched again: %s", path.c_str());
        FileUtils::getInstance()->removeFile(path);
    }
    fetch();
}

void ContractInformationPanel::fetch()
{
    // The copies travel with the request, because the members may name another symbol by the time
    // the reply arrives.
    const std::string exchange = m_exchange;
    const std::string code = m_code;
    std::weak_ptr<bool> alive = m_alive;
    NetClient::sendGet(contractUrl(exchange, code), kRequestTag,
                       [this, alive, exchange, code](NetClient::HttpClient*, NetClient::HttpResponse* response) {
                           if (std::shared_ptr<bool> living = alive.lock(); living && *living)
                               onReply(exchange, code, response);
                       });
}

void ContractInformationPanel::onReply(const std::string& exchange, const std::string& code,
                                       NetClient::HttpResponse* response)
{
    // A reply for a symbol asked for earlier is kept but not shown.
    const bool shown = exchange == m_exchange && code == m_code;
    if (response == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "!!!!!!!!!!!!!!!!!!!response failed: response is null!");
        if (shown)
            fail("noData");
        return;
    }
    const long status = response->getResponseCode();
    const std::vector<char>& body = *response->getResponseData();
    if (status == 404) {
        if (shown)
            fail("noData");
        return;
    }
    // An empty body counts as a failure even with a good status, as there is nothing to unpack.
    if (!response->isSucceed() || status < 200 || status > 299 || body.empty()) {
        if (shown)
            fail("loadresContractFailed");
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    // Both branches decode the body, so only a readable reply gets saved. For the current symbol
    // parseBody also shows the rows; for another the decoding is just the test.
    const bool read = shown ? parseBody(bytes, body.size()) : readRows(bytes, body.size()).has_value();
    const std::string path = cachePath(exchange, code);
    // The bytes are saved as received, because requestInformation hands the file to readRows,
    // which unpacks it again.
    if (read && !path.empty())
        BinaryReader::SaveFile(path, bytes, body.size());
}

bool ContractInformationPanel::parseBody(const uint8_t* bytes, size_t length)
{
    std::optional<std::vector<ContractRow>> rows = readRows(bytes, length);
    if (!rows) {
        fail("loadresContractFailed");
        return false;
    }
    showRows(std::move(*rows));
    return true;
}

void ContractInformationPanel::showRows(std::vector<ContractRow> rows)
{
    const float s = Quorvan::UIScale;
    // layoutRows reads the current height, so it is reset from whatever the last symbol left. The
    // qualified call matters: this class's own setContentSize would take the size for the
    // available room and overwrite m_room.
    PopuPanelBase::setContentSize(Size(kWidth * s, kHeight * s));
    m_rows = std::move(rows);
    buildRows();
    layoutRows(int(std::min(kWidth * s, m_room.width)), int(std::min(kHeight * s, m_room.height)));
    if (!isVisible())
        PopuPanelBase::showPanel();
}

void ContractInformationPanel::fail(const char* key)
{
    showTip(key);
    hidePanel();
}

void ContractInformationPanel::clearRows()
{
    m_rows.clear();
    m_list->refreshView();
    m_list->relayout(false);
}

// Works from m_rows, so layoutRows can run it again when a new width makes the values wrap
// differently.
void ContractInformationPanel::buildRows()
{
    m_list->refreshView();
    const float s = Quorvan::UIScale;
    const float view = m_list->getViewSize().width;
    const Color3B colour = SkinDataBase::getCurColor(5);
    for (const ContractRow& row : m_rows) {
        // Height 0 lets the label grow with its wrapped lines, and the row takes its height from
        // it.
        Label* value = Label::create(row.value, Quorvan::MainFontFile, kFontSize * s, Size(view * kValueShare, 0));
        Label* name = Label::create(row.name + ":", Quorvan::MainFontFile, kFontSize * s);
        ScrollViewItem* item =
            value != nullptr ? ScrollViewItem::create(Size(view, value->getContentSize().height)) : nullptr;
        if (item == nullptr || name == nullptr)
            continue;
        const float height = value->getContentSize().height;
        item->setAnchorPoint(Vec2(0, 1));
        item->setOpacity(0);
        value->setAnchorPoint(Vec2(0, 1));
        value->setPosition(view * kNameShare + 5 * s, height);
        value->setColor(colour);
        name->setAnchorPoint(Vec2(1, 1));
        name->setPosition(view * kNameShare, height);
        name->setColor(colour);
        name->setOpacity(kNameOpacity);
        item->addChild(value);
        item->addChild(name);
        m_list->addItem(item);
    }
}

void ContractInformationPanel::layoutRows(int availableWidth, int availableHeight)
{
    const float s = Quorvan::UIScale;
    const float width = std::min(kWidth * s, float(availableWidth));
    const float room = float(availableHeight);
    const float current = getContentSize().height;
    // The view's width is set from this same expression, so an unchanged width compares equal and
    // the rows are kept.
    if (m_list->getViewSize().width != width - 20 * s) {
        m_list->setViewSize(Size(width - 20 * s, m_list->getViewSize().height));
        buildRows();
    }
    // Measured after the possible rebuild, since a narrower view can make rows taller.
    float content = 0;
    for (ScrollViewItem* item : m_list->getItems())
        content += item->getContentSize().height;
    float height = room;
    // The 60 scaled units are the 42 around the list and 18 to spare. At scale 1, rows of 200 in a
    // panel 300 high give a height of 260 and a list of 218, so they all fit; with a room of 180
    // the panel stops at 180 and the list at 138.
    if (current + 60 * s > content)
        height = content + 60 * s;
    else if (content > kHeight * s)
        height = kHeight * s;
    height = std::min(height, room);
    PopuPanelBase::setContentSize(Size(width, height));
    m_refresh->setPosition(width - 60 * s, height - kTitleHeight * s / 2);
    m_list->setViewSize(Size(width - 20 * s, std::max(height - 42 * s, 0.0f)));
    m_list->relayout(false);
    // Comes last, because the lowest offset depends on the view and content sizes settled above.
    m_list->setContentOffset(Vec2(0, m_list->minContainerOffset().y), false);
}

// The size passed in is the room available, not the panel's final size; layoutRows chooses within
// it, and m_room keeps it for the next showRows. Until the list exists, the size goes straight to
// the base.
void ContractInformationPanel::setContentSize(const Size& room)
{
    if (m_list == nullptr) {
        PopuPanelBase::setContentSize(room);
        return;
    }
    m_room = room;
    layoutRows(int(room.width), int(room.height));
}

void ContractInformationPanel::onRefresh()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // While the waiting view shows, further clicks send nothing.
    if (WaitingView::isShowing() || m_code.empty())
        return;
    WaitingView::getInstance()->showLoading(kRefreshSeconds, false);
    // Goes past the cache, and a readable reply replaces the cached copy. requestInformation would
    // not do here, as it would map the already mapped code once more.
    fetch();
}

void ContractInformationPanel::onClose()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    hidePanel();
}

void ContractInformationPanel::hidePanel()
{
    // After a failure the panel may not have been shown yet; the base hide is then skipped, but
    // rows and input are still reset.
    if (isVisible())
        PopuPanelBase::hidePanel();
    clearRows();
    setInputEnabled(false);
}

// Switched on by requestInformation and off by hidePanel, so the two calls have to stay paired.
void ContractInformationPanel::setInputEnabled(bool enabled)
{
    m_list->setTouchEnabled(enabled);
    m_list->setMouseEnabled(enabled);
    m_refresh->setEventsEnabled(enabled);
}

void ContractInformationPanel::applySkin()
{
    PopuPanelBase::applySkin();
    // Null until initPopup has made the button; initPopup calls applySkin at its end to colour it.
    if (m_refresh != nullptr)
        m_refresh->setImageColor(SkinDataBase::getCurColor(5));
}
