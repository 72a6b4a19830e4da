/*
 * Collects a date range and a market, posts them to the export service and saves the reply's bytes
 * as a file. The form's picks pass through onDatePicked() and selectMarket(); okCallback() checks
 * them, builds the JSON and posts it. From there on the work is done by static methods that use
 * only what they are handed: exportHistorycalOrdersCall() takes the reply and asks for a folder, a
 * pool task writes the file, and onExportSaved() reports the result. The waiting view is switched
 * on after a successful post and off again when the reply is handled.
 */
#include "Classes/UIModule/Transaction/BankStatements/BusinessExportHistory.h"

#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/SortedJsonText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/FolderChooser.h"
#include "Classes/NetModule/BankSideChannel.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "engine/core/AsyncTaskPool.h"
#include "engine/network/HttpResponse.h"

#include <rapidjson/document.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace BankPanelKit;

// Empty by default, in which case the reply handler falls back to chooseFolder().
BusinessExportHistory::FolderChooser BusinessExportHistory::s_folderChooser;
// The position matters beyond the list: requestText() sends index + 1 as the order type, so
// reordering the keys would change what is exported.
const std::array<const char*, 2> BusinessExportHistory::kMarketKeys = {"market_id_0", "market_id_1"};

namespace {

// The service's address when the configuration names none.
constexpr const char* kDefaultUrl = "https://www.quorvan.example:8080/delegate/export";

} // namespace

void BusinessExportHistory::openPanel()
{
    openOne<BusinessExportHistory>();
}

BusinessExportHistory* BusinessExportHistory::create()
{
    auto* popup = new BusinessExportHistory();
    return autoreleasedIf(popup, popup->init());
}

void BusinessExportHistory::setFolderChooser(const FolderChooser& chooser)
{
    s_folderChooser = chooser;
}

bool BusinessExportHistory::init()
{
    const float scale = Quorvan::UIScale;
    const auto onPress = [this](PanelButton* button) { onButton(button); };
    if (!initDateForm(Size(300 * scale, 260 * scale), "exportHistorycalOrders", kCloseTag, 110, 205, onPress))
        return false;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    m_marketList =
        DropList::create(skinColour(6), Size(w - 40 * scale, 30 * scale), [this](int index) { selectMarket(index); });
    if (m_marketList == nullptr)
        return false;
    m_marketList->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_marketList->setPosition(w / 2, h - 70 * scale);
    m_marketList->setTextMargin(117 * scale);
    // Added in the order of the array, so that the index the list reports is also the index into
    // kMarketKeys.
    for (const char* key : kMarketKeys)
        m_marketList->addItem(key);
    addChildButton(m_marketList);
    addChild(m_marketList, kMarketListZ);
    // Needs m_marketList to exist, as selectMarket() uses it unchecked. m_marketIndex is still -1
    // here, so index 1 counts as a change and is shown.
    selectMarket(1);
    applySkin();
    return true;
}

void BusinessExportHistory::selectMarket(int index)
{
    // Choosing the market already shown changes nothing, and an index outside the key array is
    // dropped before it can be used to read from it.
    if (index == m_marketIndex || index < 0 || size_t(index) >= kMarketKeys.size())
        return;
    m_marketIndex = index;
    m_marketList->setShowItem(kMarketKeys[size_t(index)], DropList::kAlignLeft, "");
}

void BusinessExportHistory::onButton(PanelButton* sender)
{
    if (!takePress(sender))
        return;
    switch (sender->getTag()) {
    case kBeginTag:
    case kEndTag:
        openDatePicker(sender->getTag());
        break;
    case kConfirmTag:
        okCallback();
        break;
    case kCloseTag:
        hidePanel();
        break;
    default:
        break;
    }
}

// A pick that would put the end before the begin is refused at once.
void BusinessExportHistory::onDatePicked(SelectOrderTime2Panel* picker)
{
    // While a request is waiting the dates stay as they are, so a pick made then is ignored.
    if (picker == nullptr || BusinessManager::isLoadingShown())
        return;
    const CalendarDate& day = CalendarData::getInstance()->selectedDate;
    const std::string text = dayText(day.year, day.month, day.day);
    const int tag = picker->getTag();
    if (tag != kBeginTag && tag != kEndTag)
        return;
    const bool begin = tag == kBeginTag;
    // The picked day is checked against the opposite end; while that is empty, any day is taken.
    // With an end of 10 May, a begin of 12 May is refused with a notice, and the earlier begin
    // stays both stored and shown.
    const std::string& other = begin ? m_end : m_begin;
    if (!other.empty() && !(begin ? isOrdered(text, other) : isOrdered(other, text))) {
        notice("jusgeTimeEnd");
        return;
    }
    (begin ? m_begin : m_end) = text;
    showDateValue(tag, text);
}

// Static and fed by arguments alone, so the text does not depend on an open popup. The strings are
// copied into the document's allocator, and the members are written out by SortedJsonText().
std::string BusinessExportHistory::requestText(const std::string& begin, const std::string& end, int64_t clientId,
                                               int marketIndex)
{
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Document::AllocatorType& allocator = document.GetAllocator();
    document.AddMember("beginDate", rapidjson::Value(begin.c_str(), allocator), allocator);
    // As the whole number it is: through a double, ids above 2^53 change.
    document.AddMember("clientId", rapidjson::Value(clientId), allocator);
    document.AddMember("endDate", rapidjson::Value(end.c_str(), allocator), allocator);
    // The service counts from 1 here: index 0 is sent as 1 and index 1 as 2.
    document.AddMember("orderType", marketIndex + 1, allocator);
    return SortedJsonText(document);
}

// The dates go in unchanged, so they must not contain a slash: in the path it would be read as a
// folder.
std::string BusinessExportHistory::fileName(const std::string& begin, const std::string& end)
{
    return "quorvan_order_" + begin + "_" + end + ".xls";
}

void BusinessExportHistory::okCallback()
{
    if (BusinessManager::isLoadingShown())
        return;
    if (m_begin.empty() || m_end.empty()) {
        notice("businessOpen_err_0");
        return;
    }
    // onDatePicked() already refuses a reversed pick, but the range is checked once more before
    // anything is sent.
    if (!isOrdered(m_begin, m_end)) {
        notice("jusgeTimeEnd");
        return;
    }
    const std::string text =
        requestText(m_begin, m_end, BusinessManager::getInstance()->getClientId(), m_marketIndex);
    const std::string url = ConfigDataBase::getString("exportHistorycalUrl", kDefaultUrl);
    // Copies for the reply's lambda, which captures no "this": the popup may be closed and
    // destroyed before the reply arrives.
    const std::string begin = m_begin;
    const std::string end = m_end;
    if (BankSideChannel::post(url, text, [begin, end](network::HttpClient*, network::HttpResponse* response) {
            exportHistorycalOrdersCall(begin, end, response);
        }) == nullptr) {
        // Nothing went out (no side-channel key, no connection pool).
        exportHistorycalOrdersCall(begin, end, nullptr);
        return;
    }
    // Reached only when the request went out; after a failed post no reply would come to switch
    // the view off.
    WaitingView::getInstance()->switchLoading(true, kWaitSeconds, false);
}

void BusinessExportHistory::exportHistorycalOrdersCall(const std::string& begin, const std::string& end,
                                                       network::HttpResponse* response)
{
    // Done before anything can return, so that a failed reply also ends the waiting.
    if (WaitingView::exists())
        WaitingView::getInstance()->switchLoading(false, 0, false);
    const char* data = nullptr;
    size_t length = 0;
    const bool received = NetClient::RequestToData(response, data, length);
    if (!received || length == 0) {
        APPLOG(applog::LOG_LEVEL_ERROR, "BusinessLayer::exportHistorycalOrdersCall error");
        // The error buffer is read only if a response exists but could not be taken as data. A
        // null response or an empty body gives the notice with an empty detail.
        noticeWith("export_data_err_2", !received && response != nullptr ? response->getErrorBuffer() : "");
        return;
    }
    // The body is copied because the file is written later on another thread, when the response
    // may be gone. Shared ownership keeps the copy alive until the task has run.
    auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + length);
    std::string folder;
    const bool chosen = s_folderChooser ? s_folderChooser(folder) : chooseFolder(folder);
    // Without a chosen folder nothing is written anywhere.
    if (!chosen || folder.empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "history export: no folder chosen, nothing saved");
        return;
    }
    // back() needs a non-empty folder, which the check above ensures. "/home/docs" becomes
    // "/home/docs/", while a folder that already ends in a slash is kept.
    if (folder.back() != '/')
        folder += '/';
    const std::string path = folder + fileName(begin, end);
    // Carries the result from the writing task to the completion; both lambdas hold it, so it
    // outlives this function.
    auto saved = std::make_shared<bool>(false);
    // The completion comes first in the argument list but runs after the last lambda, which does
    // the writing.
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_OTHER, [path, saved](void*) { onExportSaved(path, *saved); }, nullptr,
        [path, bytes, saved]() mutable {
            *saved = BinaryReader::SaveFile(path, bytes->data(), bytes->size());
            // Frees the file's bytes as soon as they are written instead of when the task object
            // goes; changing the captured pointer is why the lambda is mutable.
            bytes.reset();
        });
}

void BusinessExportHistory::onExportSaved(const std::string& path, bool saved)
{
    if (!saved) {
        notice("export_data_err_1");
        return;
    }
    // With no notice service registered, a successful save passes silently. The path is filled
    // into the translated text.
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showTextNotice(FillTextValue(LanguageDataBase::getText("export_data_err_0"), path), kNoticeSeconds,
                                false);
}
