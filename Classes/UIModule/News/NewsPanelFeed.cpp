// The items of the news flash: live pushes and history pages become rows.

#include "Classes/Common/JsonParse.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/News/NewsNetManager.h"
#include "Classes/UIModule/News/NewsPanel.h"
#include "Classes/UIModule/News/NewsScrollView.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Sequence.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// The channels hold 1 or 5: an item for this client.
bool forThisClient(const rapidjson::Value& item)
{
    // A missing channel list, or one that is no array, drops the item rather than showing it.
    auto channel = item.FindMember("channel");
    if (channel == item.MemberEnd() || !channel->value.IsArray())
        return false;
    for (const rapidjson::Value& entry : channel->value.GetArray()) {
        // Compared as doubles, so 1 and 1.0 both match; an entry sent as text, such as "5", does
        // not count.
        if (entry.IsNumber() && (entry.GetDouble() == 1 || entry.GetDouble() == 5))
            return true;
    }
    return false;
}

// Null unless "data" is an object, so a caller that has tested the pointer can look up members in
// it. It points into the item's document and is valid only as long as that is.
const rapidjson::Value* dataOf(const rapidjson::Value& item)
{
    auto data = item.FindMember("data");
    return data != item.MemberEnd() && data->value.IsObject() ? &data->value : nullptr;
}

// The item's "remark" member; a null value when it has none.
const rapidjson::Value& remarkOf(const rapidjson::Value& item)
{
    // Static because the function returns a reference, so the null value has to outlive the call.
    static const rapidjson::Value none;
    auto remark = item.FindMember("remark");
    return remark != item.MemberEnd() ? remark->value : none;
}

// Four decimals, halves going up: 1.23456 becomes 12345.6, plus 0.5 and floored 12346, so 1.2346.
// This drops floating-point noise before makeDataFields compares two values.
double rounded(double value) { return std::floor(value * 10000 + 0.5) / 10000; }

// The text between the first two double quotes from `from`, trimmed; "" without two.
std::string firstQuoted(const std::string& text, size_t from)
{
    const size_t open = text.find('"', from);
    if (open == std::string::npos)
        return std::string();
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
        return std::string();
    return TrimSpaces(text.substr(open + 1, close - open - 1));
}

// A web address from an attribute: protocol-relative ones get "http:";
// anything that is not then an http or https address is dropped, so that
// no other scheme is ever opened or loaded.
std::string webAddressOf(std::string address)
{
    if (address.compare(0, 2, "//") == 0)
        address = "http:" + address;
    return IsWebAddress(address) ? address : std::string();
}

// The search goes on behind the inserted text, so a replacement that holds `from` is not replaced
// again. `from` must not be empty: it would be found at every position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void markReleasesOnCharts()
{
    if (WorldScene::exists())
        ChartWindowManager::getInstance()->markDataReleaseOnCharts();
}

}  // namespace

int32_t NewsPanel::parseNewsTime(const std::string& time) { return int32_t(CalendarNet::parsePubTime(time)); }

// A data id of 0 means the release has none and skips the calendar lookup. The pushed parts are
// joined without separators, so any spacing has to come with them.
std::string NewsPanel::releaseTitle(int dataId, const PushedTitle& pushed)
{
    if (const CalendarDataItem* stored = dataId != 0 ? CalendarData::getInstance()->findDataItem(dataId) : nullptr)
        return stored->title;
    std::string title = CountryFlagTable::getInstance()->areaName(pushed.area) + pushed.period + pushed.name;
    // "%" stays out of the title because makeDataFields puts it behind the values instead; another
    // unit appears only here.
    if (!pushed.unit.empty() && pushed.unit != "%")
        title += "(" + pushed.unit + ")";
    return title;
}

// Uses the same key as the release's entry in m_items, which is how retitleReleases pairs the two.
// A second call for a key replaces the parts, as a rewritten release needs.
void NewsPanel::keepPushedTitle(const std::string& key, const rapidjson::Value& data)
{
    m_pushedTitles[key] = {jsonText(data, "country"), jsonText(data, "time_period"), jsonText(data, "name"),
                           jsonText(data, "unit")};
}

void NewsPanel::retitleReleases()
{
    bool changed = false;
    // The key of a release row is its data id as text, so atoi gives back the number releaseTitle
    // looks up. Rows without kept parts keep the title they have.
    for (const auto& [key, row] : m_items) {
        const auto pushed = m_pushedTitles.find(key);
        // The call stands before `|| changed`; the other way round, the first changed row would
        // short-circuit the rest and leave them in the old language.
        if (row->getItemType() == NewsScrollView::kDataRow && pushed != m_pushedTitles.end())
            changed = m_list->retitleDataItem(row, releaseTitle(std::atoi(key.c_str()), pushed->second)) || changed;
    }
    if (changed) {
        m_list->stackFromBottom(false);
        m_list->updateScrollBar();
    }
}

// Turns a release into texts whose positions are a contract: the notice reads 2 to 5, the row's
// key is 10, and addDataNews and updateDataNews refuse a list that does not reach 12. A new text
// must not shift these. `data` must be an object.
void NewsPanel::makeDataFields(const rapidjson::Value& data, int type, int important, const std::string& time,
                               const std::string& /*id*/, std::vector<std::string>& fields)
{
    const std::string unit = jsonText(data, "unit");
    const std::string previous = jsonText(data, "previous");
    const std::string consensus = jsonText(data, "consensus");
    const std::string suffix = unit == "%" ? unit : std::string();
    const std::string title = releaseTitle(
        jsonInt(data, "data_id"), {jsonText(data, "country"), jsonText(data, "time_period"), jsonText(data, "name"), unit});

    // The number is taken when "actual" is one; at 0 the member is read again as text, which
    // covers a value sent as a string.
    double actual = 0;
    auto member = data.FindMember("actual");
    if (member != data.MemberEnd() && member->value.IsNumber())
        actual = member->value.GetDouble();
    if (actual == 0)
        actual = std::atof(jsonText(data, "actual").c_str());
    actual = rounded(actual);
    // The consensus is the yardstick, then the previous value. With neither, the reference stays
    // the actual value itself and the result is 3, no difference.
    double reference = actual;
    if (!consensus.empty())
        reference = rounded(std::atof(consensus.c_str()));
    else if (!previous.empty())
        reference = rounded(std::atof(previous.c_str()));
    // A value that is no finite number ("nan", "inf") compares as none.
    int result = !std::isfinite(actual) ? 3 : actual > reference ? 1 : actual < reference ? 2 : 3;
    // An "affect" of 1 turns the direction round: 3 - 1 is 2 and 3 - 2 is 1. For example, actual
    // 2.5 against consensus 2.1 gives 1, which becomes 2 here. A result of 3 must be left out, as
    // it would become 0 and index before the start of kEffectKeys.
    if (jsonInt(data, "affect") == 1 && result != 3)
        result = 3 - result;
    static const char* const kEffectKeys[] = {"riliLiDuo", "riliLiKong", "riliYinXiangX"};

    // The hundredths decide between one and two decimals; a value whose
    // hundredths leave the int range, or no finite value, shows as missing.
    char value[64] = "--";
    // 2.25 gives 225, whose last digit 5 asks for two decimals: "2.25". 2.5 gives 250, last digit
    // 0, so "2.5". The range test has to come before the int conversion, which is undefined for a
    // double that does not fit.
    const double hundredths = actual * 100;
    if (std::isfinite(hundredths) && std::fabs(hundredths) < 2147483648.0) {
        const char* format = int(hundredths) % 10 != 0 ? "%0.2f%s" : "%0.1f%s";
        std::snprintf(value, sizeof(value), format, actual, suffix.c_str());
    }

    // Cleared first, so that a caller's vector can be used again without the positions moving.
    fields.clear();
    fields.push_back(std::to_string(type));
    fields.push_back(std::to_string(important));
    fields.push_back(title);
    fields.push_back(previous + suffix);
    fields.push_back(consensus.empty() ? "--" : consensus + suffix);
    fields.push_back(value);
    fields.push_back(std::to_string(jsonInt(data, "star")));
    fields.push_back(LanguageDataBase::getText(kEffectKeys[result - 1]));
    fields.push_back(time);
    fields.push_back(jsonText(data, "country"));
    fields.push_back(std::to_string(jsonInt(data, "data_id")));
    fields.push_back(std::to_string(jsonInt(data, "indicator_id")));
    // The number behind the effect text at 7, for readers that need the direction and not its
    // wording.
    fields.push_back(std::to_string(result));
    // Fills positions 13 to 15, which a flash item has no values for, to make up the sixteen.
    fields.insert(fields.end(), 3, "--");
}

// Looks at the first image only. An anchor that quotes L around an image that quotes P gives P as
// the picture and L as the link; an address that is not a web one leaves its output empty, and
// callers add no row without a picture.
void NewsPanel::parseImgContent(const std::string& content, std::string& imageUrl, std::string& link)
{
    imageUrl.clear();
    link.clear();
    const size_t image = content.find("<img");
    if (image == std::string::npos)
        return;
    // The tag is cut at its closing bracket so that a quoted text further on is not taken for the
    // picture's address. The first quoted value in the tag counts, whichever attribute it belongs
    // to.
    const size_t end = content.find('>', image);
    const std::string tag = content.substr(image, end == std::string::npos ? std::string::npos : end - image + 1);
    imageUrl = webAddressOf(firstQuoted(tag, 0));
    const size_t anchor = content.find("<a");
    const size_t anchorEnd = content.find("</a>");
    // The link counts only when the image stands between the first anchor's start and end; an
    // anchor before or after the picture has nothing to do with it.
    if (anchor != std::string::npos && anchorEnd != std::string::npos && anchor < image && image < anchorEnd)
        link = webAddressOf(firstQuoted(content, anchor));
}

ScrollViewItem* NewsPanel::getNews(const std::string& id) const
{
    // News rows are found directly, their key being the item id. A release needs the walk below,
    // because pushes that rewrite or remove it name the item id and not the data id.
    const auto found = m_items.find(id);
    if (found != m_items.end())
        return found->second;
    // Releases are kept by their data id; their item id is the row's.
    for (const auto& [key, row] : m_items) {
        if (row->getItemType() == NewsScrollView::kDataRow && row->getSubText() == id)
            return row;
    }
    return nullptr;
}

// ---- adding rows

void NewsPanel::enterRow(const std::string& key, ScrollViewItem* row, bool isHistory, bool wasAtTop)
{
    // The map only refers to the row, which the list made; removeNews has to take the entry out
    // before the list erases the row.
    m_items[key] = row;
    // addHistoryNews stacks the rows once after the whole page, so doing it here for each row
    // would be wasted, and scrolling would move the reader.
    if (isHistory)
        return;
    m_list->stackFromBottom(false);
    m_list->updateScrollBar();
    // A reader who has scrolled down to older rows is not pulled back by a new item.
    if (wasAtTop)
        m_list->scrollToTop();
}

bool NewsPanel::addNews(const std::string& id, const std::string& time, const std::string& text, bool important,
                        bool isHistory, const std::string& link, const std::string& pic,
                        const rapidjson::Value& remark, bool hasBold)
{
    // An id already shown is refused, so an item that came live and comes again in a history page
    // keeps its one row. The false result tells addHistoryNews that nothing was added.
    if (m_items.count(id) != 0) {
        APPLOG(applog::LOG_LEVEL_ERROR, "error add news :%s", text.c_str());
        return false;
    }
    // Asked before the row is made, since a new row changes the list that the answer depends on.
    const bool wasAtTop = m_list->isAtTop();
    ScrollViewItem* row =
        m_list->createTextItem(important, time, text, isHistory, webAddressOf(pic), remark, id, hasBold);
    // The row's text carries the address to open, and its subtext the item id; without a link of
    // its own the item leads to its detail page.
    row->setText(link.empty() ? NewsNetManager::detailUrl(id) : link);
    row->setSubText(id);
    row->setHoverEnabled(false);
    enterRow(id, row, isHistory, wasAtTop);
    return true;
}

// Like addNews, but without a detail page to fall back on: an empty link makes the row
// unclickable. The link is opened as given, so callers must pass one already filtered, as
// parseImgContent's is.
bool NewsPanel::addImgNews(const std::string& id, const std::string& time, const std::string& imageUrl,
                           bool important, bool isHistory, const std::string& link)
{
    if (m_items.count(id) != 0) {
        APPLOG(applog::LOG_LEVEL_INFO, "addImgNews getNews(strID) != nullptr");
        return false;
    }
    const bool wasAtTop = m_list->isAtTop();
    ScrollViewItem* row = m_list->addImgNewsList(important, time, imageUrl, isHistory);
    row->setText(link);
    row->setSubText(id);
    if (link.empty()) {
        row->setClickable(false);
    } else {
        row->setClickCallback([this](ScrollViewItem* clicked) {
            // Both texts are copied out of the row, because the opening runs later and the row may
            // have been removed by then.
            const std::string address = clicked->getText();
            const std::string newsId = clicked->getSubText();
            auto open = [address, newsId] {
                if (ApplicationProtocol* application = ApplicationProtocol::getRunning())
                    application->openURL(address);
                SessionMgr::getInstance()->addNewsEvent(newsId);
            };
            // The short delay lets the click callback return before the browser is opened. The
            // action runs on the panel and not on the row, so it does not depend on the row
            // staying.
            runAction(Sequence::createWithTwoActions(DelayTime::create(0.01f), CallFunc::create(open)));
        });
    }
    enterRow(id, row, isHistory, wasAtTop);
    // Sets the items' enabled state from the page's visibility again, as this row may have arrived
    // while the page is hidden.
    m_list->setItemsEnabled(isShown());
    return true;
}

// Here `key` is the data id and `id` the item id: the map uses the first, the row's subtext keeps
// the second for getNews. A release with a data id already present is refused, even under another
// item id.
bool NewsPanel::addDataNews(const std::string& id, const std::string& key, const std::vector<std::string>& fields,
                            bool isHistory, const std::string& link)
{
    if (fields.size() < 13 || m_items.count(key) != 0)
        return false;
    const bool wasAtTop = m_list->isAtTop();
    // Filled in by createDataItem, and then handed to the symbol store with the texts.
    int64_t time = 0;
    ScrollViewItem* row = m_list->createDataItem(fields, isHistory, time);
    row->setText(link.empty() ? NewsNetManager::detailUrl(id) : link);
    row->setSubText(id);
    row->setHoverEnabled(false);
    // Entered before the store and the calendar are told, so that anything they set off in this
    // panel already finds the row. enterRow sets the same entry again.
    m_items[key] = row;
    StockData::getInstance()->addDataNewsFromFlash(time, fields);
    // Done in each page that adds the release, live or from history; the `tell` of applyPush holds
    // back only the charts and the notice.
    if (WorldScene::exists()) {
        if (CalendarPage* calendar = WorldScene::getInstance()->getCalendarPanel())
            calendar->updateDataItemFromNews(fields);
    }
    enterRow(key, row, isHistory, wasAtTop);
    return true;
}

// ---- rewriting and removing rows

void NewsPanel::updateNews(const std::string& id, const std::string& text, bool important,
                           const rapidjson::Value& remark, const std::string& pic)
{
    // An unknown id is ignored and makes no row. The type test keeps picture rows and releases
    // out, since updateTextItem is for text rows.
    ScrollViewItem* row = getNews(id);
    if (row != nullptr && row->getItemType() == NewsScrollView::kTextRow)
        m_list->updateTextItem(row, text, important, remark, webAddressOf(pic), id);
}

void NewsPanel::updateDataNews(const std::string& id, const std::vector<std::string>& fields)
{
    // The same bound as in addDataNews: position 12, the result, has to exist.
    if (fields.size() <= 12)
        return;
    ScrollViewItem* row = getNews(id);
    if (row != nullptr && row->getItemType() == NewsScrollView::kDataRow) {
        m_list->updateDataItem(row, fields);
        // The rewritten texts may give the row another height, so the rows are stacked again.
        m_list->stackFromBottom(false);
        m_list->updateScrollBar();
    }
}

void NewsPanel::removeNews(const std::string& id)
{
    ScrollViewItem* row = getNews(id);
    if (row == nullptr)
        return;
    // Searched by row and not by id, since a release's key is its data id: with item id "77" and
    // data id "12", erasing "77" would miss the entry and leave a pointer to an erased row.
    for (auto entry = m_items.begin(); entry != m_items.end(); ++entry) {
        if (entry->second == row) {
            m_items.erase(entry);
            break;
        }
    }
    // Forgotten before the list erases the row, for the same reason as the map entry.
    if (m_topRow == row)
        m_topRow = nullptr;
    m_list->eraseItem(row);
    m_list->updateScrollBar();
    // Unlike a new row, a removal brings the list to its top wherever the reader was.
    m_list->scrollToTop();
}

// ---- the two ways in

void NewsPanel::showReleaseNotice(const std::vector<std::string>& fields)
{
    RemindManagerPanel* notices = RemindManagerPanel::getInstance();
    if (notices == nullptr)
        return;
    // Three lines: the title, then the previous and expected values, then the actual one. The
    // texts already carry their "%" or "--" from makeDataFields.
    const std::string text = fields[2] + " " + LanguageDataBase::getText("riliLPub") + "\n" +
                              LanguageDataBase::getText("begin") + fields[3] + " " +
                              LanguageDataBase::getText("expect") + fields[4] + "\n" +
                              LanguageDataBase::getText("actual") + fields[5];
    notices->showTipTextInColor(text, kNoticeSeconds, Color3B(255, 255, 255));
}

void NewsPanel::recvNews(const std::string& json)
{
    // The data and remark handed on are references into this document, so it has to live until
    // every page has taken the item.
    rapidjson::Document item;
    item.Parse(json.c_str(), json.size());
    if (item.HasParseError()) {
        APPLOG(applog::LOG_LEVEL_WARN, "json Parse failed!!!");
        return;
    }
    if (!item.IsObject() || !forThisClient(item))
        return;
    // Both windows' pages show the item; the charts and the notice hear of
    // a release once.
    const std::vector<NewsPanel*> shown = pages();
    // A panel that is not among the pages takes the item for itself alone, and then has to do the
    // telling too.
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) {
        applyPush(item, true);
        return;
    }
    for (NewsPanel* page : shown)
        page->applyPush(item, page == shown.front());
}

// Action 1 adds, 2 rewrites and 3 removes; type 0 is news and any other type a release.
// Combinations that fit no branch change no row.
void NewsPanel::applyPush(const rapidjson::Value& item, bool tell)
{
    const int action = jsonInt(item, "action");
    const int type = jsonInt(item, "type");
    const int important = jsonInt(item, "important");
    const std::string id = jsonText(item, "id");
    const std::string time = jsonText(item, "time");
    const rapidjson::Value* data = dataOf(item);
    const std::string content = data != nullptr ? jsonText(*data, "content") : std::string();
    const std::string pic = data != nullptr ? jsonText(*data, "pic") : std::string();
    std::vector<std::string> fields;

    if (action == 1) {
        if (type == 0 && !content.empty()) {
            if (content.find("<img ") == std::string::npos) {
                // Bold is looked for in the raw content, before the line-break tags are replaced.
                // A break tag does not match, as its "b" is not followed by the closing bracket.
                addNews(id, time, ReplaceBrTags(content), important != 0, false, "", pic, remarkOf(item),
                        content.find("<b>") != std::string::npos);
            } else {
                std::string imageUrl, link;
                parseImgContent(content, imageUrl, link);
                if (!imageUrl.empty())
                    addImgNews(id, time, imageUrl, important != 0, false, link);
            }
        } else if (type != 0 && data != nullptr) {
            makeDataFields(*data, type, important, time, id, fields);
            const bool added = addDataNews(id, fields[10], fields, false, "");
            // Kept only for a row that was really added; a refused duplicate must not change the
            // parts of the row already there.
            if (added)
                keepPushedTitle(fields[10], *data);
            // A repeated push adds no row, so it neither marks the charts nor shows its notice a
            // second time.
            if (added && tell) {
                markReleasesOnCharts();
                showReleaseNotice(fields);
            }
        }
    } else if (action == 2) {
        if (type != 0 && data != nullptr) {
            makeDataFields(*data, type, important, time, id, fields);
            // The parts are renewed only when the release has a row here, so that a later language
            // switch titles it from the rewritten item and not from the first one.
            if (const ScrollViewItem* row = getNews(id); row != nullptr && row->getItemType() == NewsScrollView::kDataRow)
                keepPushedTitle(fields[10], *data);
            updateDataNews(id, fields);
        } else if (type == 0 && !content.empty()) {
            const std::string text = ReplaceBrTags(content);
            if (!id.empty() && !text.empty())
                updateNews(id, text, important != 0, remarkOf(item), pic);
        }
    } else if (action == 3) {
        removeNews(id);
    }
    // Follows the server's clock and not the item's own time, and runs after every action,
    // including those that changed nothing.
    updateDateHeader(int64_t(getServerTime()));
}

int32_t NewsPanel::addHistoryNews(const rapidjson::Value& reply)
{
    // The front item is the load-more row. It is put back to its idle look before the reply is
    // examined, so that an empty or malformed reply still lets the user ask again.
    if (!m_list->getItems().empty()) {
        ScrollViewItem* first = m_list->getItems().front();
        first->removeChildByName(kLoadingName);
        if (Node* button = first->getChildByName(NewsScrollView::kLoadMoreName))
            button->setVisible(true);
        first->setClickable(true);
    }
    // Taken before any row is added; the difference to the new height is what keeps the view in
    // place below.
    const float oldHeight = m_list->getContainer()->getContentSize().height;
    int32_t oldest = 0;
    bool anyAdded = false;
    int releases = 0;
    const rapidjson::Value* items = nullptr;
    if (reply.IsObject()) {
        auto data = reply.FindMember("data");
        if (data != reply.MemberEnd() && data->value.IsArray())
            items = &data->value;
    }
    // With no usable "data" array `items` is null and the loop is skipped, but the state at the
    // end is still brought up to date.
    for (rapidjson::SizeType i = 0; items != nullptr && i < items->Size(); ++i) {
        const rapidjson::Value& item = (*items)[i];
        if (!item.IsObject())
            continue;
        const std::string time = jsonText(item, "time");
        // The next page starts below the oldest item of this one, whether
        // or not it was shown.
        const int32_t itemTime = parseNewsTime(time);
        // 0 stands for "none yet", so times that did not parse to a positive value are left out:
        // 500, 300 and 0 give 300.
        if (itemTime > 0 && (oldest == 0 || itemTime < oldest))
            oldest = itemTime;
        if (!forThisClient(item))
            continue;
        const int type = jsonInt(item, "type");
        const int important = jsonInt(item, "important");
        const std::string id = jsonText(item, "id");
        const rapidjson::Value* data = dataOf(item);
        const std::string content = data != nullptr ? jsonText(*data, "content") : std::string();
        const std::string pic = data != nullptr ? jsonText(*data, "pic") : std::string();
        bool added = false;
        if (type == 0 && content.find("<img") == std::string::npos) {
            const std::string text = ReplaceBrTags(content);
            if (!text.empty())
                added = addNews(id, time, replaceAll(text, "???", " "), important != 0, true, "", pic,
                                remarkOf(item), content.find("<b>") != std::string::npos);
        } else if (type == 0) {
            std::string imageUrl, link;
            parseImgContent(content, imageUrl, link);
            if (!imageUrl.empty())
                added = addImgNews(id, time, imageUrl, important != 0, true, link);
        } else if (data != nullptr) {
            std::vector<std::string> fields;
            makeDataFields(*data, type, important, time, id, fields);
            added = addDataNews(id, fields[10], fields, true, "");
            if (added)
                keepPushedTitle(fields[10], *data);
            // Counted even when the row was refused as a duplicate; the charts are then marked
            // once after the loop instead of once per release.
            ++releases;
        }
        anyAdded = anyAdded || added;
    }
    if (anyAdded) {
        m_list->stackFromBottom(false);
        m_list->updateScrollBar();
        // The first page shows its newest item. Later pages add their rows below, so the container
        // is lowered by the growth: from 900 to 1500 high the offset is -600, and what was the
        // lowest row before is still at the bottom of the view.
        if (m_firstLoad)
            m_list->scrollToTop();
        else
            m_list->setContentOffset(Vec2(0, oldHeight - m_list->getContainer()->getContentSize().height), false);
    }
    if (releases > 0)
        markReleasesOnCharts();
    // Cleared by any reply, even an empty one, so only the first reply can scroll to the top.
    m_firstLoad = false;
    // The bound of the answered request gives way to 0; the oldest time goes back to the caller
    // and is not stored here.
    m_lastRequestedBound = 0;
    return oldest;
}
