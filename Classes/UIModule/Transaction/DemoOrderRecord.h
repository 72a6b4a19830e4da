#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The records of the demo account's order-record store (OrderRecordManager).

// Everything of a ticket beside its id. Times are milliseconds since 1970.
struct DemoOrderDetail {
    // Indexes of the display texts.
    enum Text {
        kIdText,
        kExchangeText,
        kNameText,
        kCodeText,
        kOpenTimeText,
        kHandsText,
        kOrderPriceText,
        kFillPriceText,
        kCloseTimeText,
        kClosePriceText,
        kProfitText,
        kStopLossText,
        kTakeProfitText,
        kStatusText,
        kSideText,
        kPriceKindText,
        kTextCount
    };

    uint8_t isBuy = 0;
    int64_t openTime = 0;
    int64_t extra = 0;
    // Code, a point, exchange.
    std::string key;
    uint8_t isNew = 0;
    char status = '0';
    int64_t filledHands = 0;
    double fillPrice = 0;
    int64_t closeTime = 0;
    // Written by the order lists, never by the store.
    uint8_t isGain = 0;
    double stopLoss = 0;
    double takeProfit = 0;
    double orderPrice = 0;
    // 0: no floating profit.
    double contractSize = 0;
    double closePrice = 0;
    std::string idText;
    std::string handsText;
    std::string profitText;
    double profit = 0;
    double floatProfit = 0;
    std::array<std::string, kTextCount> texts;
};

// One ticket, kept under its id.
struct DemoOrderRecord {
    int32_t rowIndex = -1;
    std::string id;
    DemoOrderDetail detail;
};

// A row of a list: its key and the ticket it shows (a placeholder for a
// date header or the history's last row).
struct OrderRow {
    std::string key;
    DemoOrderRecord* record = nullptr;
};

// The user data of "updateOrder": kind 0 positions, 1 history, 2 open
// tickets.
struct UpdateOrderEventData {
    int32_t kind = 0;
    std::string text;
    int32_t index = -1;
    uint8_t flag = 0;
    std::string secondText;
};

// A filter date: second, minute, hour, day, month 1 to 12, full year, then
// three zeros; a year of 0 means unset.
struct OrderFilterDate {
    int32_t second = 0;
    int32_t minute = 0;
    int32_t hour = 0;
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    int32_t weekday = 0;
    int32_t yearDay = 0;
    int32_t daylight = 0;
};
