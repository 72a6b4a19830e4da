#pragma once

#include <cstdint>
#include <string>

class MsgPacket;

// One price alert, kept and evaluated by the server: the user's bounds on a
// symbol's price (wire prices, price x 1,000,000). A bound at kPriceUnset (the
// upper side) or -kPriceUnset (the lower side) means no bound there.
//
// On the wire, in this order: uint8 state, uint32 user id, uint32 warn id,
// string code, uint32 time, int64 more, int64 less.
class WarnInfo {
public:
    static constexpr int64_t kPriceUnset = 9999999999999999LL;

    // A new alert: every number 0, no code, no bounds, and the user id of the
    // signed-in user (its low 32 bits).
    WarnInfo();
    // An alert read from the message (readFrom).
    explicit WarnInfo(MsgPacket& message);

    // Reads the fields and works out the prices and flags; false when the
    // message ended before the record did (the record is then incomplete).
    bool readFrom(MsgPacket& message);
    // Writes the wire fields (the integers and the code).
    void writeTo(MsgPacket& message) const;

    // The displayed prices and the flags from more and less.
    void updatePrices();

    uint8_t state = 0;
    uint32_t warnId = 0;
    // 0 for a price alert; a time alert carries its time.
    uint32_t time = 0;
    uint32_t userId = 0;
    int64_t more = 0;
    int64_t less = 0;
    // The symbol's full key (code "." exchange).
    std::string code;
    // Where the record stands in the favourites store's list; not on the wire.
    uint32_t listPosition = 0;
    float morePrice = 0;
    float lessPrice = 0;
    bool hasMore = false;
    bool hasLess = false;
};
