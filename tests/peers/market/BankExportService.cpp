/*
 * Opens the body of a POST to JSON text, checks its fields and answers with the sheet the desk
 * returns for them. The text is stored before it is checked, so rejected requests also show up in
 * requests(). Handlers and requests() share m_requests under m_mutex, which is released before the
 * parsing and the desk call.
 */
#include "peers/market/BankExportService.h"

#include "peers/market/BankDesk.h"
#include "peers/market/SideChannelBody.h"

#include <httplib.h>
#include <rapidjson/document.h>

namespace peers {

namespace {

// Needs a JSON object, as FindMember asserts on other values. A missing or non-string member reads
// as "", which the route treats as absent.
std::string textOf(const rapidjson::Value& json, const char* key)
{
    const auto member = json.FindMember(key);
    return member != json.MemberEnd() && member->value.IsString() ? member->value.GetString() : "";
}

} // namespace

BankExportService::BankExportService(const BankDesk& desk) : m_desk(desk) {}

void BankExportService::addRoutes(httplib::Server& server)
{
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        const std::string text = SideChannelBody::open(request.body);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(text);
        }
        rapidjson::Document json;
        json.Parse(text.c_str(), text.size());
        const std::string begin = json.IsObject() ? textOf(json, "beginDate") : "";
        const std::string end = json.IsObject() ? textOf(json, "endDate") : "";
        // IsNumber lets integers and fractions through, so both values are read as doubles and cut
        // toward zero: an orderType of 2.0 becomes 2.
        const bool numbers = json.IsObject() && json.HasMember("clientId") && json["clientId"].IsNumber() &&
                             json.HasMember("orderType") && json["orderType"].IsNumber();
        if (begin.empty() || end.empty() || !numbers) {
            response.status = 400;
            return;
        }
        const auto sheet = m_desk.exportSheet(int64_t(json["clientId"].GetDouble()), begin, end,
                                              int(json["orderType"].GetDouble()));
        if (!sheet) {
            response.status = 404;
            return;
        }
        response.set_content(*sheet, "application/vnd.ms-excel");
    });
}

std::vector<std::string> BankExportService::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

} // namespace peers
