#pragma once

#include "Classes/DataBase/FavoritesNeighbours.h"
#include "Classes/NetModule/QuoteMessageTypes.h"

#include <cstdint>
#include <vector>

class AlertViews;
class MsgPacket;
class WarnInfo;

// The price-alert messages of the quote/login gateway (10017): setting and
// deleting the user's alerts, which the server keeps and evaluates, and its
// replies: the alert list, set and delete results and triggered alerts. The
// alerts themselves are kept by the favourites store. One process-wide
// instance, main thread only.
class WarnMessages : public AlertRequests {
public:
    // Operations of a request.
    static constexpr uint16_t kSetAlert = 2;
    static constexpr uint16_t kDeleteAlerts = 3;
    static constexpr uint16_t kClearAlerts = 4;
    // Sub-types of the server's messages.
    static constexpr uint16_t kAlertList = 1;
    static constexpr uint16_t kSetResult = 2;
    static constexpr uint16_t kDeleted = 3;
    static constexpr uint16_t kClearResult = 4;
    static constexpr uint16_t kTriggered = 5;
    static constexpr uint16_t kUnknownUser = 50;
    static constexpr uint16_t kAlertsOff = 51;
    static constexpr float kNoticeSeconds = 5.0f;

    static WarnMessages* getInstance();
    WarnMessages() = default;

    // Where requests go; the quote dispatcher's link unless one is set.
    void setSender(QuoteSender sender) { m_sender = std::move(sender); }
    void setViews(AlertViews* views) { m_views = views; }
    void registerHandlers(const QuoteRegistrar& registrar);

    // Sets one alert (operation 2). Operation 4, with which the alert panel
    // deletes the last alert it shows, deletes only the alerts this client
    // knows: the record's own when it carries an id, else every alert of the
    // store, by id; never alerts the user has not seen. Visitors have no
    // alerts: they get the notice "noInformation" and nothing is sent.
    void warnOpeartion(const WarnInfo& alert, uint16_t operation);
    // Deletes the user's alerts of these ids (operation 3); nothing for none.
    void deleteWarns(uint32_t userId, const std::vector<uint32_t>& warnIds) override;

    void HandleWarn(MsgPacket& message);

private:
    void send(const MsgPacket& message);
    void keyNotice(const char* key);

    QuoteSender m_sender;
    AlertViews* m_views = nullptr;
};
