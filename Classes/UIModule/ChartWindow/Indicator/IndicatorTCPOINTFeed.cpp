// The technical-analysis overlay's conversation with the feed.

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTCPOINT.h"

#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/TcPointData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/UIModule/ChartWindow/Indicator/TcFeedRequest.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <algorithm>

using engine::network::HttpClient;
using engine::network::HttpResponse;

void IndicatorTCPOINT::requestXml()
{
    if (m_productCode.empty()) {
        APPLOG(applog::LOG_LEVEL_INFO, "TcCode is empty");
        return;
    }
    // One request at a time: the reply of the one in flight comes first.
    if (m_pending != nullptr)
        return;
    const std::string host = ConfigDataBase::getString(TcFeedRequest::kHostKey, "");
    if (host.empty()) {
        APPLOG(applog::LOG_LEVEL_WARN, "the analysis feed has no address (%s)", TcFeedRequest::kHostKey);
        return;
    }
    const std::string address = host + TcFeedRequest::kPath;
    // The partner and the token stay out of the log.
    APPLOG(applog::LOG_LEVEL_INFO, "strUrl = %s", (address + TcFeedRequest::loggedQuery(m_productCode)).c_str());
    const std::string url = address + TcFeedRequest::query(m_productCode,
                                                           ConfigDataBase::getString(TcFeedRequest::kPartnerKey, ""),
                                                           ConfigDataBase::getString(TcFeedRequest::kTokenKey, ""));
    // A copy travels with the request, because setProductCode can change m_productCode before the
    // reply arrives; onReply compares the two.
    const std::string productCode = m_productCode;
    m_pending = NetClient::sendGet(url, "", [this, productCode](HttpClient*, HttpResponse* response) {
        onReply(productCode, response);
    });
    // No request means no callback will come, so the retry has to be started here.
    if (m_pending == nullptr)
        retryLater();
}

void IndicatorTCPOINT::onReply(const std::string& productCode, HttpResponse* response)
{
    // Cleared before anything else, since requestXml refuses to send while it is set and the next
    // retry would do nothing.
    m_pending = nullptr;
    std::string body;
    if (response == nullptr || !NetClient::RequestToString(response, body)) {
        APPLOG(applog::LOG_LEVEL_INFO, "Request fail");
        retryLater();
        return;
    }
    APPLOG(applog::LOG_LEVEL_DEBUG, "strData = %s", body.c_str());
    // The reply is kept under the code it was asked for.
    if (!TcPointData::getInstance()->readRequestXml(body, productCode)) {
        retryLater();
        return;
    }
    m_retryDelay = 0;
    // The poll may have brought this reply while a retry was still waiting; that retry is no
    // longer needed.
    unschedule(engine::scheduleSelector(&IndicatorTCPOINT::onRetry));
    // A reply for a former code is stored but leaves the levels on screen alone.
    if (productCode == m_productCode)
        updateLineInfo();
}

void IndicatorTCPOINT::retryLater()
{
    // Successive failures wait 5, 10, 20, 40, 80 and 160 s, then 300, where doubling would give
    // 320. A delay of 0 marks the first failure.
    m_retryDelay = m_retryDelay == 0 ? kFirstRetrySeconds : std::min(2 * m_retryDelay, kPollSeconds);
    scheduleOnce(engine::scheduleSelector(&IndicatorTCPOINT::onRetry), m_retryDelay);
}

void IndicatorTCPOINT::onRetry(float)
{
    requestXml();
}

void IndicatorTCPOINT::onPoll(float)
{
    requestXml();
}

void IndicatorTCPOINT::dropPending()
{
    // The request itself is not cancelled; it only loses its way back to this object. Clearing
    // m_pending then lets requestXml send a new one at once.
    if (m_pending != nullptr)
        m_pending->setResponseCallback(engine::network::ccHttpRequestCallback());
    m_pending = nullptr;
}
