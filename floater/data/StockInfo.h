#pragma once

#include <cstdint>
#include <string>

namespace floater {

// One symbol of a symbol source ("favorite.json" or "chart_window.json"):
// what the list needs to show it.
class StockInfo {
public:
    StockInfo(const std::string& exchange, const std::string& name, const std::string& code, int position);
    virtual ~StockInfo() = default;

    const std::string& getExchange() const { return m_exchange; }
    // The display name, UTF-8.
    const std::string& getName() const { return m_name; }
    const std::string& getCode() const { return m_code; }
    // Code, a dot and exchange.
    const std::string& getKey() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }
    uint8_t getDecimals() const { return m_decimals; }
    void setDecimals(uint8_t decimals) { m_decimals = decimals; }
    // The element's index in its file's array.
    int getPosition() const { return m_position; }

    // "%.0f" to "%.8f" for 0 to 8 decimals, "%g" for more.
    std::string getPriceFormat() const;

private:
    std::string m_exchange;
    std::string m_name;
    std::string m_code;
    std::string m_key;
    uint8_t m_decimals = 0;
    int m_position = 0;
};

} // namespace floater
