#include "floater/data/StockInfo.h"

namespace floater {

StockInfo::StockInfo(const std::string& exchange, const std::string& name, const std::string& code, int position)
    : m_exchange(exchange), m_name(name), m_code(code), m_position(position)
{
}

std::string StockInfo::getPriceFormat() const
{
    if (m_decimals > 8)
        return "%g";
    return "%." + std::to_string(m_decimals) + "f";
}

} // namespace floater
