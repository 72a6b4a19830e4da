#pragma once

#include <cstdint>
#include <string>

class MsgPacket;

// One demo order as the trade gateway reports it (in order reports, history
// pages and order lists), fields in wire order.
struct DemoOrderReport {
    // Statuses.
    static constexpr uint8_t kNew = '0';
    static constexpr uint8_t kFilled = '2';
    static constexpr uint8_t kCanceled = '4';
    static constexpr uint8_t kRejected = '5';
    static constexpr uint8_t kClosed = '6';

    std::string orderId;
    std::string clientOrderId;
    std::string code;
    std::string exchange;
    double price = 0;
    // For quantity-rule type 1 a count with 5 implied decimals.
    int64_t hands = 0;
    // '0' market, anything else limit.
    uint8_t orderKind = '0';
    // 'B' buy, anything else sell.
    uint8_t side = 'B';
    int64_t valueA = 0;
    int64_t valueB = 0;
    // Milliseconds since 1970; 0 or less means now.
    int64_t orderTime = 0;
    int64_t valueC = 0;
    int64_t valueD = 0;
    double price2 = 0;
    uint8_t status = kNew;
    double price3 = 0;
    // Milliseconds since 1970; shown only when above 0.
    int64_t closeTime = 0;
    double profit = 0;
    // 0 none, else the notification "orderError_%d".
    uint16_t errorCode = 0;
    double stopLoss = 0;
    double takeProfit = 0;
    double valueE = 0;

    // Reads one report at the message's read position; false when the
    // message ended before the report did.
    bool read(MsgPacket& message);
};
