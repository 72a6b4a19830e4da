/*
 * Turns one element of a news item's remark into a record and supplies what its button needs: an
 * icon, a place and the action of a click. read() copies what it needs out of the JSON, so run()
 * works on the stored fields alone and the JSON need not live on. The type text steers everything:
 * which member holds the picture, whether a symbol and period are read, which icon shows and what
 * run() does. A type that run() does not know does nothing.
 */
#include "Classes/UIModule/News/NewsRemark.h"

#include "Classes/Common/JsonParse.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/WorldScene.h"
#include "engine/core/Vec2.h"
#include "engine/platform/ApplicationProtocol.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>

namespace {

std::string withoutChars(std::string text, const char* chars)
{
    const std::string drop(chars);
    text.erase(std::remove_if(text.begin(), text.end(),
                              [&drop](char c) { return drop.find(c) != std::string::npos; }),
               text.end());
    return text;
}

void showNote(const std::string& title, const std::string& picture, const std::string& text,
              const std::string& link)
{
    if (WorldScene::exists())
        WorldScene::getInstance()->showNoteDialog(title, picture, text, link);
}

// A pane already on the symbol comes into view at the period; else the
// symbol opens in a pane of its own. An unknown code opens nothing.
void openChart(const std::string& code, int period)
{
    ChartWindowManager* charts = ChartWindowManager::getInstance();
    std::vector<ChartWindow*> panes;
    charts->getAllWindows(panes);
    for (ChartWindow* pane : panes) {
        // Panes not in use are passed over even if they still hold the code.
        if (!pane->isInUse() || pane->getCode() != code)
            continue;
        if (WorldScene::exists())
            WorldScene::getInstance()->showChartWindow(pane, true);
        pane->showPeriod(0, period);
        return;
    }
    if (ChartWindow* pane = charts->addStock(StockData::getInstance()->getStockInfo(code), engine::Vec2::ZERO, true,
                                             nullptr, true))
        pane->showPeriod(0, period);
}

}  // namespace

NewsRemark NewsRemark::read(const rapidjson::Value& element)
{
    NewsRemark remark;
    // An element that is no object gives the record with its default values.
    if (!element.IsObject())
        return remark;
    remark.id = jsonInt(element, "id");
    remark.title = jsonText(element, "title");
    remark.type = jsonText(element, "type");
    remark.link = jsonText(element, "link");
    remark.content = jsonText(element, "content");
    // A video has its still picture under "cover"; the type must therefore be read before this
    // line.
    remark.pic = jsonText(element, remark.type == "video" ? "cover" : "pic");
    remark.vipLevel = jsonInt(element, "vip_level");
    if (remark.type == "market") {
        auto market = element.FindMember("market");
        if (market != element.MemberEnd())
            readMarket(dump(market->value), remark.code, remark.period);
    }
    return remark;
}

// Writing a string value as JSON puts a backslash before each quote inside it; readMarket relies
// on these as its separators.
std::string NewsRemark::dump(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Splits at the backslashes and goes by position, not by the inner names.
// "{\"code\":\"ABC\",\"period\":5}" gives seven pieces: the fourth, "ABC with its leading quote,
// becomes ABC, and the seventh, ":5}, becomes 5}, which atoi reads as 5. Too few pieces leave the
// code empty or the period 0.
void NewsRemark::readMarket(const std::string& dumped, std::string& code, int& period)
{
    std::vector<std::string> pieces;
    BinaryReader::SplitString(dumped, '\\', pieces);
    code = pieces.size() >= 4 ? withoutChars(pieces[3], "\"") : std::string();
    period = pieces.size() >= 7 ? std::atoi(withoutChars(pieces[6], "\":,").c_str()) : 0;
}

std::string NewsRemark::noteText(const std::string& content)
{
    std::string text = ReplaceBrTags(content);
    BinaryReader::ReplaceAll(text, "    ", "");
    return text;
}

// Two buttons to a line, and only the first of each line counts for the column width. Widths 80,
// 50 and 60 at scale 1 give a column width of 90 after the first line and 100 after the second, so
// the places are (30, 10), (130, 10) and (30, 40).
std::vector<engine::Vec2> NewsRemark::placeButtons(const std::vector<float>& widths, float scale, int& lines,
                                                   int& columnWidth)
{
    lines = 0;
    columnWidth = 0;
    for (size_t k = 0; k < widths.size(); k += 2) {
        // A new line: its first button may widen the first column.
        ++lines;
        columnWidth = int(std::max(widths[k], float(columnWidth)) + 10 * scale);
    }
    std::vector<engine::Vec2> places;
    for (size_t i = 0; i < widths.size(); ++i)
        places.emplace_back(30 * scale + float(i % 2) * float(columnWidth),
                            float(int(float(i / 2) * 30 * scale)) + 10 * scale);
    return places;
}

std::string NewsRemark::iconFrame() const
{
    static const struct {
        const char* type;
        const char* frame;
    } kIcons[] = {{"content", "notesContent.png"},
                  {"image-text", "notesImage.png"},
                  {"market", "notesMarket.png"},
                  {"video", "notesVideo.png"}};
    for (const auto& icon : kIcons) {
        if (type == icon.type)
            return icon.frame;
    }
    // Serves "link" and every type not in the table.
    return "notesLink.png";
}

void NewsRemark::run(const std::string& newsId) const
{
    SessionMgr* session = SessionMgr::getInstance();
    const std::string idText = std::to_string(id);
    if (type == "link") {
        // Only web addresses go to the browser; anything else does nothing.
        if (!IsWebAddress(link))
            return;
        // Reported only once the address has passed, so a refused link leaves no event.
        session->addNewsEvent4(newsId, idText);
        if (engine::ApplicationProtocol* application = engine::ApplicationProtocol::getRunning())
            application->openURL(link);
    } else if (type == "content" || type == "image-text") {
        if (content.empty())
            return;
        session->addNewsEvent4(newsId, idText);
        // Only "content" goes through noteText; an "image-text" body is handed over unchanged.
        showNote(title, pic, type == "content" ? noteText(content) : content, "");
    } else if (type == "video") {
        // Reported before the content is tested, unlike the two types above: a video without
        // content still counts as clicked but shows no note.
        session->addNewsEvent4(newsId, idText);
        if (!content.empty())
            showNote(title, pic, content, link);
    } else if (type == "market") {
        session->addNewsEvent4(newsId, idText);
        openChart(code, period);
    }
}
