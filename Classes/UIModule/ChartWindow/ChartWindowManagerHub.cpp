/*
 * Passes events from the quote and trade gateways, the user-data replies, alerts, settings and
 * keys on to the panes they concern. A handler picks its panes by code, in places also by period
 * or pane id, and leaves the work to the pane, its decorations or its drawing tools. Some handlers
 * walk ChartWindow::registry() and others m_shown or the pool, so the list chosen decides which
 * panes an event reaches. Drawings take the longest path: a server reply can start a download, the
 * downloaded copy is loaded into the tools, the set goes up again, and the upload reply brings
 * back a version.
 */
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"

#include "Classes/BackgroundLayer.h"
#include "Classes/Common/SortedJsonText.h"
#include "Classes/DataBase/CandleColour.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/UserDataNet.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartCsvExport.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/DrawingFileName.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <rapidjson/document.h>

#include <cstdio>

namespace {

// Engine key codes of the digits and of the letters with the five codes
// after them, and the first tool id of each run.
constexpr int kFirstDigitKey = 76;
constexpr int kLastDigitKey = 85;
constexpr int kFirstLetterKey = 124;
constexpr int kLastLetterKey = 154;
// Taken off a key code to get the tool id: 76 - 75 = 1 for the first digit key and 85 - 75 = 10
// for the last.
constexpr int kDigitToolOffset = 75;
// Continues where the digits stop: 124 - 113 = 11 for the first key of the run.
constexpr int kLetterToolOffset = 113;
constexpr float kCaptureScale = 0.4f;
// Kinds of the drawing-download reply.
constexpr int kServerList = 1;
// For this kind the drawings in the reply are not used; the panes load their local file.
constexpr int kLocalCurrent = 2;
// Nothing is loaded from this reply itself; a separate GET brings the copy.
constexpr int kFetchServerCopy = 3;

// The period key of a pane's drawings: 1 when all periods share them.
int periodKeyOf(const ChartWindow* pane)
{
    // The view's bar length is preferred, and the pane's own is used only while there is no view.
    // Uploads send this key and replies are checked against it, so both sides have to take it from
    // here.
    return DrawingFileName::periodKey(pane->getKLineView() != nullptr ? pane->getKLineView()->getMinutesPerBar()
                                                                     : pane->getMinutesPerBar());
}

// The tag travels with the GET and comes back with its response, so the reply can be matched to a
// pane. For code ABC.X and key 5 it holds codeMarket "ABC.X" and timeValue 5;
// onDrawingDownloadReply() looks for these names and types, so the two must change together.
std::string drawingsTag(const std::string& code, int periodKey)
{
    rapidjson::Document tag(rapidjson::kObjectType);
    rapidjson::Value text;
    // This overload copies the characters into the document's allocator. AddMember() then moves
    // the value out of text, which is left null.
    text.SetString(code.c_str(), rapidjson::SizeType(code.size()), tag.GetAllocator());
    tag.AddMember("codeMarket", text, tag.GetAllocator());
    tag.AddMember("timeValue", periodKey, tag.GetAllocator());
    return SortedJsonText(tag);
}

}  // namespace

// ---- the quote gateway

void ChartWindowManager::onKLinePush(const std::string& code, const KLineBar& bar, uint32_t period)
{
    // Each matching pane gets the bar, so two panes on the same code and period both move.
    for (ChartWindow* pane : ChartWindow::registry())
        if (pane->isInUse() && pane->getCode() == code && uint32_t(pane->getDataPeriod()) == period)
            pane->onKLinePush(bar);
}

void ChartWindowManager::onKLineList(const std::string& code, std::vector<KLineBar> bars, uint8_t period)
{
    // A pane that already has its list skips a later one, so a reply asked for by one pane does
    // not reload another. The bars are passed on without a move because several panes may match.
    for (ChartWindow* pane : ChartWindow::registry())
        if (pane->getCode() == code && pane->getDataPeriod() == int(period) && !pane->isKLineListReceived())
            pane->onKLineList(bars);
}

void ChartWindowManager::onGetHistoryFileName(const std::string& code, uint8_t period, uint16_t paneId,
                                              uint64_t time, uint8_t marker, const std::vector<std::string>& names,
                                              bool noFile)
{
    // The search ends at the first pane with the id, so pane ids have to be unique. An id that no
    // pane has drops the reply without a log line.
    for (ChartWindow* pane : ChartWindow::registry()) {
        if (pane->getPaneId() != paneId)
            continue;
        if (pane->getCode() != code || pane->getDataPeriod() != int(period)) {
            APPLOG(applog::LOG_LEVEL_INFO, "history files of %s,%d come after the pane moved to %s,%d: dropped",
                   code.c_str(), int(period), pane->getCode().c_str(), pane->getDataPeriod());
            return;
        }
        pane->onGetHistoryFileName(names, noFile, time, marker);
        return;
    }
}

void ChartWindowManager::collectKLineSubscriptions(std::vector<std::pair<std::string, uint16_t>>& panes)
{
    // Starts from an empty list, while collectPaneSymbols() appends to what the caller passes.
    panes.clear();
    for (ChartWindow* pane : m_shown) {
        if (!pane->isInUse())
            continue;
        panes.emplace_back(pane->getCode(), uint16_t(pane->getDataPeriod()));
        // The superimposed charts of a pane follow its own entry. A code and period shown in two
        // panes are listed twice.
        pane->collectSuperimposedSubscriptions(panes);
    }
}

// With panes 2 and 5 both in use on one code and data period, asking for pane 2 gives true because
// of pane 5. Superimposed charts are not looked at.
bool ChartWindowManager::isShownElsewhere(int paneId, const std::string& code, uint16_t period)
{
    for (const ChartWindow* pane : ChartWindow::registry())
        if (pane->getPaneId() != paneId && pane->isInUse() && pane->getCode() == code &&
            pane->getDataPeriod() == int(period))
            return true;
    return false;
}

void ChartWindowManager::collectPaneSymbols(std::vector<std::string>& codes)
{
    for (const ChartWindow* pane : m_shown)
        if (pane->isInUse() && !pane->getCode().empty())
            codes.push_back(pane->getCode());
}

// Pooled panes have no symbol in use, so only shown ones ask.
void ChartWindowManager::requestAllLatestHistory()
{
    for (ChartWindow* pane : m_shown)
        if (pane->isInUse())
            pane->requestLatestHistoryFile();
}

// ---- the trade gateway

void ChartWindowManager::sendOpenCodesToTradeServer()
{
    // Built afresh from the shown panes on each call, so callers change m_shown first. With no
    // suitable pane the request is still made, with an empty list.
    std::vector<std::string> codes;
    collectGaugeCodes(codes);
    CHandleTransactionMsg::getInstance()->requestSymbolStats(codes);
}

void ChartWindowManager::setLongShortRatio(const std::string& key, uint32_t first, uint32_t second)
{
    for (ChartWindow* pane : m_shown)
        if (pane->isInUse() && pane->getCode() == key)
            pane->setLongShortRatio(first, second);
}

void ChartWindowManager::refreshTradeState()
{
    for (ChartWindow* pane : ChartWindow::registry())
        pane->refreshTradeState();
    // Runs after the panes, so the callback finds them already refreshed. Calling an empty
    // std::function would throw, hence the test.
    if (m_tradeStateCallback)
        m_tradeStateCallback();
}

// ---- drawings

void ChartWindowManager::downloadDrawings(const std::string& code, int periodKey)
{
    // An empty name means there is no address to ask, so no request goes out and no reply will
    // come.
    const std::string name = DrawingFileName::forUrl(code, periodKey);
    if (name.empty()) {
        APPLOG(applog::LOG_LEVEL_WARN, "no server copy of the drawings of [%s]", code.c_str());
        return;
    }
    // The lambda captures the manager and not a pane, because a pane can close or change its
    // symbol before the reply arrives. The tag says which chart was meant.
    NetClient::sendGet(UserData::getInstance()->getSettingUrl() + name, drawingsTag(code, periodKey),
                       [this](NetClient::HttpClient*, NetClient::HttpResponse* response) {
                           // Without the request there is no tag, and so no way to tell which pane
                           // the reply is for.
                           if (response == nullptr || response->getHttpRequest() == nullptr)
                               return;
                           const char* data = nullptr;
                           size_t length = 0;
                           // A failed download is passed on with an empty body, so the drawing
                           // tools still hear of it. The string is built with its length, since
                           // the data need not end in a zero.
                           const bool received = NetClient::RequestToData(response, data, length);
                           onDrawingDownloadReply(response->getHttpRequest()->getTag(), received,
                                                  received && data != nullptr ? std::string(data, length)
                                                                              : std::string());
                       });
}

void ChartWindowManager::onDrawingDownloadReply(const std::string& tag, bool succeeded, const std::string& body)
{
    // The tag is checked member by member because rapidjson asserts when a missing member is read
    // or a value is fetched as the wrong type.
    rapidjson::Document parsed;
    parsed.Parse(tag.c_str(), tag.size());
    if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember("codeMarket") ||
        !parsed["codeMarket"].IsString() || !parsed.HasMember("timeValue") || !parsed["timeValue"].IsInt())
        return;
    // The pane is looked up only now. If it has changed its symbol or period since the request,
    // the reply is dropped, which keeps the old chart's drawings off the new one.
    ChartWindow* pane = findWindowByCode(parsed["codeMarket"].GetString());
    if (pane == nullptr || periodKeyOf(pane) != parsed["timeValue"].GetInt())
        return;
    KLineDrawingTools* tools = pane->getDrawingToolManager();
    if (tools == nullptr)
        return;
    // Without a copy the pane loads its local file; either way the whole set
    // goes up.
    tools->onServerFileResponse(succeeded, body);
    uploadChangedDrawings(pane);
}

// Sends the whole set that the tools write out, with its count. A null pane, or one without
// drawing tools, is ignored.
void ChartWindowManager::uploadChangedDrawings(ChartWindow* pane)
{
    KLineDrawingTools* tools = pane != nullptr ? pane->getDrawingToolManager() : nullptr;
    if (tools == nullptr)
        return;
    std::string stream;
    // With a count of 0 nothing is sent, so an empty set does not go up.
    const int count = tools->writeTools(stream);
    if (count > 0)
        UserDataNet::getInstance()->requestDrawingUpload(pane->getCode(), uint32_t(periodKeyOf(pane)),
                                                         uint32_t(count), stream);
}

void ChartWindowManager::onDrawingServerReply(int kind, const std::string& code, uint32_t periodKey,
                                              uint32_t version, const std::map<uint64_t, std::string>& drawings)
{
    // Handled before the loop because it needs no pane yet; one is looked up when the download
    // comes back.
    if (kind == kFetchServerCopy) {
        downloadDrawings(code, int(periodKey));
        return;
    }
    if (kind != kServerList && kind != kLocalCurrent)
        return;
    // With sameDrawTool on, the period key is not compared. For a reply with key 5 and two panes
    // of the code whose keys are 5 and 60, both load when it is on and only the first when it is
    // off.
    const bool shared = SettingData::getInstance()->sameDrawTool.get();
    for (ChartWindow* pane : m_shown) {
        KLineDrawingTools* tools = pane->getDrawingToolManager();
        if (!pane->isInUse() || pane->getCode() != code || tools == nullptr ||
            (!shared && periodKeyOf(pane) != int(periodKey)))
            continue;
        if (kind == kServerList)
            tools->loadServerList(version, drawings);
        else
            tools->loadLocalFile();
    }
}

// Looks at the first shown pane in use with the code. The result is null when there is none, when
// its period key differs or when it has no drawing tools, so callers must test it.
KLineDrawingTools* ChartWindowManager::drawingsOf(const std::string& code, int periodKey) const
{
    ChartWindow* pane = findWindowByCode(code);
    return pane != nullptr && periodKeyOf(pane) == periodKey ? pane->getDrawingToolManager() : nullptr;
}

// Only result 1 reaches the tools, as with the modify and delete replies below. Any other result,
// or a chart that is no longer open, is ignored without a message.
void ChartWindowManager::onDrawingUploadReply(int result, uint64_t version, const std::string& code, uint32_t period)
{
    if (KLineDrawingTools* tools = result == 1 ? drawingsOf(code, int(period)) : nullptr)
        tools->onUploadReply(version);
}

void ChartWindowManager::onDrawingModifyReply(int result, uint64_t version, const std::string& code, uint32_t period)
{
    if (KLineDrawingTools* tools = result == 1 ? drawingsOf(code, int(period)) : nullptr)
        tools->onModifyDone(version);
}

void ChartWindowManager::onDrawingDeleteReply(int result, uint64_t version, const std::string& code, uint32_t period)
{
    if (KLineDrawingTools* tools = result == 1 ? drawingsOf(code, int(period)) : nullptr)
        tools->onDeleteReply(version);
}

void ChartWindowManager::saveAllDrawingTools()
{
    const bool visitor = UserData::getInstance()->getLoginType() == 1;
    for (ChartWindow* pane : m_shown)
        if (KLineDrawingTools* tools = pane->isInUse() ? pane->getDrawingToolManager() : nullptr)
            tools->saveDrawingTools(!visitor);
}

// Walks the registry itself, without the copy that callOnAllWindows() makes, so the call must not
// make or remove panes.
void ChartWindowManager::callOnAllDrawingToolManagers(const std::function<void(KLineDrawingTools&)>& call)
{
    for (ChartWindow* pane : ChartWindow::registry())
        if (KLineDrawingTools* tools = pane->getDrawingToolManager())
            call(*tools);
}

// ---- alerts and orders

void ChartWindowManager::onWarnTriggered(const WarnInfo& alert)
{
    for (ChartWindow* pane : m_shown) {
        if (pane->getCode() != alert.code)
            continue;
        // The pane flashes even when it has no drawing tools to mark the alert in.
        if (KLineDrawingTools* tools = pane->getDrawingToolManager())
            tools->triggerWarn(alert);
        pane->flashAlert();
    }
}

void ChartWindowManager::updateWarnLines(const WarnInfo& alert)
{
    for (ChartWindow* pane : m_shown)
        if (KLineDrawingTools* tools = pane->getCode() == alert.code ? pane->getDrawingToolManager() : nullptr)
            tools->updateWarn(alert);
}

void ChartWindowManager::removeWarnLines(const std::vector<uint32_t>& alertIds)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    for (uint32_t id : alertIds) {
        // The ids carry no symbol, so the alert is looked up to learn which panes to clear. An
        // unknown id is skipped entirely, including its row in the popup layer.
        WarnInfo* alert = favorites->findWarning(id);
        if (alert == nullptr)
            continue;
        for (ChartWindow* pane : m_shown)
            if (KLineDrawingTools* tools = pane->getCode() == alert->code ? pane->getDrawingToolManager() : nullptr)
                tools->removeWarn(id);
        if (PopupLayer::exists())
            PopupLayer::getInstance()->removeWarnRow(id);
        // Comes last because the loop above reads the code through this pointer; it is not used
        // again afterwards.
        favorites->removeWarning(alert);
    }
}

// Takes the alert tools off the charts only. The alerts in FavoritesData stay, unlike in
// removeWarnLines().
void ChartWindowManager::removeAllWarnLines()
{
    for (ChartWindow* pane : m_shown)
        if (KLineDrawingTools* tools = pane->getDrawingToolManager())
            tools->removeDrawToolByType(ChartWindow::kAlertTool);
}

void ChartWindowManager::initWarnLines()
{
    for (ChartWindow* pane : m_shown)
        if (KLineDrawingTools* tools = pane->getDrawingToolManager())
            tools->initWarn();
}

void ChartWindowManager::refreshOrderMarkers()
{
    reloadOrderMarkers(false);
}

void ChartWindowManager::refreshBankOrderMarkers()
{
    reloadOrderMarkers(true);
}

void ChartWindowManager::onOrderRecord(const DemoOrderReport& order)
{
    if (!SettingData::getInstance()->showTradePoint.get())
        return;
    // Panes know their symbol as code and exchange joined by a dot, so code ABC on exchange X is
    // compared as ABC.X.
    const std::string code = order.code + "." + order.exchange;
    for (ChartWindow* pane : m_shown)
        if (KLineDecorations* decorations = pane->getViewDecorations(); decorations != nullptr && pane->getCode() == code)
            decorations->addDemoOrderMark(order);
}

void ChartWindowManager::reloadOrderMarkers(bool bankOnly)
{
    // With the setting off the charts are left as they are: markers are neither renewed nor taken
    // away here.
    if (!SettingData::getInstance()->showTradePoint.get())
        return;
    for (ChartWindow* pane : m_shown) {
        KLineDecorations* decorations = pane->getViewDecorations();
        if (!pane->isInUse() || decorations == nullptr)
            continue;
        // With bankOnly off, the exchange is not looked at and each shown pane in use that has
        // decorations is reloaded.
        if (!bankOnly || pane->getExchange() == ChartWindow::kBankExchange)
            decorations->initMarOrderInfo();
    }
}

// ---- settings, keys and the clipboard

void ChartWindowManager::callOnAllWindows(const std::function<void(ChartWindow&)>& call)
{
    // A copy: a call may make or remove panes.
    const std::vector<ChartWindow*> panes = ChartWindow::registry();
    for (ChartWindow* pane : panes)
        call(*pane);
}

void ChartWindowManager::refreshWindowTexts()
{
    // Pooled panes are included, so a pane reused later already has the new texts.
    std::vector<ChartWindow*> panes;
    getAllWindows(panes);
    for (ChartWindow* pane : panes)
        pane->refreshTexts();
}

void ChartWindowManager::setCandleColor(const engine::Color4F& colour, int index)
{
    // Converted once for all panes. A pane that has no view yet is passed over and does not get
    // the colour here.
    const engine::Color3B bytes = candleColourBytes(colour);
    for (auto pane = m_shown.rbegin(); pane != m_shown.rend(); ++pane)
        if ((*pane)->getKLineView() != nullptr)
            (*pane)->getKLineView()->setCandleColor(bytes, index);
    for (ChartWindow* pane : m_pool)
        if (pane->getKLineView() != nullptr)
            pane->getKLineView()->setCandleColor(bytes, index);
}

void ChartWindowManager::setTrackingCross(bool on)
{
    for (ChartWindow* pane : ChartWindow::registry())
        if (KLineDecorations* decorations = pane->getViewDecorations())
            decorations->setCrosshairEnabled(on);
}

// Does no more than renew the data-release marks, the same call as in markDataReleaseOnCharts()
// but from the last shown pane to the first.
void ChartWindowManager::refreshAllWindows()
{
    for (auto pane = m_shown.rbegin(); pane != m_shown.rend(); ++pane)
        if (KLineDecorations* decorations = (*pane)->getViewDecorations())
            decorations->addDataReleaseMark();
}

void ChartWindowManager::markDataReleaseOnCharts()
{
    for (ChartWindow* pane : m_shown)
        if (KLineDecorations* decorations = pane->getViewDecorations())
            decorations->addDataReleaseMark();
}

// Key 80 starts tool 80 - 75 = 5, and key 130 starts tool 130 - 113 = 17. Codes between the two
// runs, 86 to 123, and those outside them do nothing.
void ChartWindowManager::onDrawingToolKey(int keyCode)
{
    if (m_selected == nullptr)
        return;
    if (keyCode >= kFirstDigitKey && keyCode <= kLastDigitKey)
        m_selected->startDrawingToolWithSound(keyCode - kDigitToolOffset);
    else if (keyCode >= kFirstLetterKey && keyCode <= kLastLetterKey)
        m_selected->startDrawingToolWithSound(keyCode - kLetterToolOffset);
}

void ChartWindowManager::onKey(int keyCode, int flags)
{
    if (m_selected != nullptr)
        m_selected->onKey(keyCode, flags);
}

void ChartWindowManager::onViewAction(int action)
{
    // Keys move the view step by step, without the buttons' animation.
    if (m_selected != nullptr && m_selected->getKLineView() != nullptr)
        m_selected->getKLineView()->onViewAction(action, false);
}

// The pane is passed by reference, so the null test has to come before the call.
void ChartWindowManager::exportSelectedCsv()
{
    if (m_selected != nullptr)
        ChartCsvExport::exportPane(*m_selected);
}

ChartPane* ChartWindowManager::getShownWindow(int index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. Any index outside the list gives null.
    return index >= 0 && index < int(m_shown.size()) ? m_shown[size_t(index)] : nullptr;
}

void ChartWindowManager::captureSelectedWindow()
{
    if (m_selected != nullptr)
        if (BackgroundLayer* layer = BackgroundLayer::getInstance())
            layer->captureScreen(m_selected, kCaptureScale);
}

// Does nothing without a selected pane. The notices are optional: without the panel the text is
// still copied, just not reported.
void ChartWindowManager::copyChartInfo()
{
    if (m_selected == nullptr)
        return;
    const std::string& code = m_selected->getCode();
    RemindManagerPanel* notices = RemindManagerPanel::getInstance();
    // One buffer serves all the texts in turn. snprintf() stops at its size and ends the text with
    // a zero, so a long code is cut, not written past the end.
    char text[512];
    // Period 10 and above end in the notice alone, and the clipboard keeps what it had.
    if (m_selected->getChartPeriod() >= kFirstUncopiablePeriod) {
        std::snprintf(text, sizeof text,
                      "Copy [%s] info failed! Unsupported K-line period! \nOnly:1min,5min,30min,1hour,daily,weekly,"
                      "monthly,quarterly,annual",
                      code.c_str());
        if (notices != nullptr)
            notices->showTipText(text, kCopyFailedSeconds);
        return;
    }
    const DrawingKLine* view = m_selected->getKLineView();
    uint32_t start = 0;
    uint32_t end = 0;
    int period = m_selected->getChartPeriod();
    // The view's period and the times of its first and last visible bars are preferred. Without a
    // view the pane's chart period is used, and without visible bars start and end stay 0.
    if (view != nullptr) {
        period = view->getPeriod();
        const std::vector<KLineNode*>& visible = view->getVisibleNodes();
        if (!visible.empty()) {
            start = visible.front()->time;
            end = visible.back()->time;
        }
    }
    // For code ABC.X at period 5 with no visible bars this gives {"code":"ABC.X", "time":5,
    // "start":0, "end":0}.
    std::snprintf(text, sizeof text, "{\"code\":\"%s\", \"time\":%d, \"start\":%u, \"end\":%u}", code.c_str(), period,
                  start, end);
    // Has to come before the next snprintf(), which overwrites the same buffer with the notice.
    CCCursorTextField::setClipboardText(text);
    std::snprintf(text, sizeof text, "Code %s info copy to clipboard!", code.c_str());
    if (notices != nullptr)
        notices->showTipText(text, kCopiedSeconds);
}

// Both lists and the value go on unchanged to each shown pane in use with the code, so two panes
// on one symbol stay alike.
void ChartWindowManager::updateTickPanels(const std::string& code, const TickPanelList& first,
                                          const TickPanelList& second, uint32_t value)
{
    for (ChartWindow* pane : m_shown)
        if (pane->isInUse() && pane->getCode() == code)
            pane->updateTickPanel(first, second, value);
}
