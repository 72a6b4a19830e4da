/*
 * Builds the feed's query string; the full form only appends partner and token to the loggable
 * one, so the log shows the same leading keys.
 */
#include "Classes/UIModule/ChartWindow/Indicator/TcFeedRequest.h"

std::string TcFeedRequest::loggedQuery(const std::string& product)
{
    const std::string name = product == "USDX" ? "Dollar%20Index%20(ICE)" : product;
    return "?culture=zh-CN&type_product=null&product=" + name + "&term=null&days=1&last_ta=true";
}

std::string TcFeedRequest::query(const std::string& product, const std::string& partner, const std::string& token)
{
    return loggedQuery(product) + "&partner=" + partner + "&token=" + token;
}
