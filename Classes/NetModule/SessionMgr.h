#pragma once

#include "Classes/DataBase/CalendarUsage.h"
#include "Classes/DataBase/FavoritesNeighbours.h"
#include "Classes/NetModule/NetNeighbours.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class MsgPacket;

// One usage event: what the user did, when (the low 32 bits of the local
// time in seconds) and its details as a JSON text.
struct SessionEvent {
    uint8_t type = 0;
    int32_t time = 0;
    std::string json;
};

// The reports to the quote/login gateway: what kind of client signed in (one
// session report, 12000, after every accepted gateway login) and what the
// user does (usage events, sent in batches, 12001). Both go on the quote
// link, which the gateway dispatcher hands over whenever it connects or
// disconnects.
//
// Events queue from the start, also before a sign-in and while the link is
// down; a batch leaves once five have gathered and a link takes it, and only
// what a link took leaves the queue. While no link takes them, at most
// kMaxQueued wait (the oldest give way). One process-wide instance, main
// thread only.
class SessionMgr : public SessionReporter, public CalendarUsage, public FavoriteUsage {
public:
    static constexpr size_t kBatchLimit = 5;
    static constexpr size_t kMaxQueued = 200;

    static SessionMgr* getInstance();
    SessionMgr() = default;

    // The quote/login link to report on; null while there is none.
    void setClient(ClientBase* client) override { m_client = client; }
    ClientBase* getClient() const { return m_client; }

    // Whether usage events and session reports are made at all (the version
    // file's "userSession" above 0); on until it says otherwise. Turning it
    // off drops what is queued.
    void setReporting(bool enabled);
    bool isReporting() const { return m_reporting; }
    // Queues one event (none while reporting is off); with kBatchLimit or
    // more queued, the queue goes out.
    void addEvent(uint8_t type, const std::string& json);
    // Hands the queued events, oldest first, to the link as 12001 messages
    // (as many per message as fit); gives how many the link took. The queue
    // stays as it is.
    size_t flushEvents();
    void clearEvents() { m_events.clear(); }
    const std::deque<SessionEvent>& queuedEvents() const { return m_events; }

    // The session report of the signed-in client; nothing (logged) while the
    // link is not connected.
    void sendUserSessionInfo(uint64_t userId, const std::string& installSource, const std::string& deviceType,
                             const std::string& systemVersion, const std::string& profileText) override;
    // The report's JSON text.
    static std::string sessionInfoText(uint64_t userId, const std::string& installSource,
                                       const std::string& deviceType, const std::string& systemVersion,
                                       const std::string& profileText);

    // The events, by type.
    void addRegisterEvent(const std::string& account) override;           // 1
    void addFuncEvent(const std::string& func);                           // 2
    void addNewsEvent(const std::string& news);                           // 3
    void addNewsEvent4(const std::string& news, const std::string& zhu);  // 4
    void addNewsEvent5(const std::string& news, const std::string& img);  // 5
    void addPeriodEvent(const std::string& code, int timeType);           // 6
    void addFavoriteEvent(const std::string& code, bool add) override;    // 7
    // The bounds as the alert holds them (price x 1,000,000).
    void addWarnEvent(const std::string& code, int64_t maxPrice, int64_t minPrice);                 // 8
    void addIndicatorEvent(const std::string& code, const std::string& name);                      // 9
    void addDrawingEvent(const std::string& code, int type);                                        // 10
    void addDrawingEvent2(const std::string& code, int type);                                       // 11
    void addClosePositionEvent(const std::string& code, const std::string& order, double handNum);  // 12
    void addOrderEvent(const std::string& code, const std::string& order, int tradeDirection);     // 13
    void addCancelOrderEvent(const std::string& code, const std::string& order);                   // 14
    void addCalendarEvent(const std::string& calendar);                                             // 15
    void addCalendarStateEvent(int state, const std::string& countryOrRegion) override;             // 16
    void addRemindEvent(const std::string& remind, int64_t addTime) override;                       // 17
    void addCalendarFilterEvent(bool firstList, int type1, int type2) override;                     // 18
    void addLiveEvent(const std::string& live);                                                     // 19
    void addKeyEvent(const std::string& key);                                                       // 20
    void addAdEvent(const std::string& adUrl);                                                      // 22

private:
    // A message of at most `limit` events from `first` on; gives how many
    // went in before one did not fit (the message is then marked failed).
    size_t writeBatch(MsgPacket& message, size_t first, size_t limit) const;

    std::deque<SessionEvent> m_events;
    ClientBase* m_client = nullptr;
    bool m_reporting = true;
};
