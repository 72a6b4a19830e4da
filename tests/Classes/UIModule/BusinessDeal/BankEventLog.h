/*
 * Turns the named engine events that reach two windows into plain strings a test can compare. The
 * constructor sets up both views and registers one listener per name and view; each delivery then
 * adds one entry to that view's log, until the destructor removes the listeners and the further
 * window. The listeners write into the object's own vectors, so it must stay in place while they
 * are registered.
 */
#pragma once

#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/director/EngineFixture.h"
#include "support/FakeGLView.h"

#include <cstdint>
#include <string>
#include <vector>

// The bank's custom events as the main window and a further window receive
// them, by name, in order. "updateBOrder", "onRefreshOrder" and
// "onSecondClassVerificationSucess" are followed by the kind, value and flag
// of their BankOrderEvent, "onBusinessLoginSuccess" by its flag byte.
class BankEventLog {
public:
    BankEventLog() : m_window(fakeView(3))
    {
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(fakeView(0));
        director->addSubWindow(&m_window);
        for (const char* name : kNames) {
            listen(fakeView(0), name, main);
            listen(fakeView(3), name, further);
        }
    }
    ~BankEventLog()
    {
        engine::Director* director = engine::Director::getInstance();
        // The listeners hold references to the two logs, so they have to go before the members do;
        // a later event would otherwise write to a destroyed vector.
        for (engine::EventListener* listener : m_listeners)
            director->getEventDispatcher()->removeEventListener(listener);
        director->removeSubWindow(&m_window);
    }
    // A copy would hold the same listeners, which still write to the source's logs, and would
    // remove them a second time.
    BankEventLog(const BankEventLog&) = delete;
    BankEventLog& operator=(const BankEventLog&) = delete;

    void clear()
    {
        main.clear();
        further.clear();
    }

    std::vector<std::string> main;
    std::vector<std::string> further;

private:
    static constexpr const char* kNames[] = {
        "onBusinessLoginSuccess", "onBusinessLogout",        "updateBusinessStatus", "onUpdateBusinessCustomerStatus",
        "onResetTransaction",     "switchBusiness",          "updateBOrder",         "updateProfitAndLoss",
        "discrepancyInfoCall",    "updateBusinessBalance",   "updateElectronic",     "bindElectronic",
        "updateContract",         "updateBusinessCrashFlow", "updateBusinessDaily",  "onHideBusinessLogin",
        "onHideTransactionInfo",  "onShowBusinessLogin",     "clearDataCache",       "getElectronicCard",
        "onRefreshOrder",         "onBusinessPwdModify0",    "onBusinessPwdModify1", "onOpenAccountSuccess",
        "onUpdateBusinessOpenStatus", "onSecondClassDataSucess", "onSecondClassVerificationSucess",
    };

    void listen(engine::GLView* view, const std::string& name, std::vector<std::string>& log)
    {
        // The name is captured by value because the constructor passes a temporary string that
        // ends with the call; the log is a member and can be held by reference.
        auto* listener = engine::EventListenerCustom::create(view, name, [name, &log](engine::EventCustom* event) {
            std::string entry = name;
            const bool orderEvent = name == "updateBOrder" || name == "onRefreshOrder" ||
                                    name == "onSecondClassVerificationSucess";
            if (orderEvent && event->getUserData() != nullptr) {
                // The cast relies on these three names being sent with a BankOrderEvent. The texts
                // follow the flag without a space: flag 0 with texts "a" and "b" ends the entry in
                // "0ab".
                const auto* order = static_cast<const BankOrderEvent*>(event->getUserData());
                entry += " " + std::to_string(order->kind) + " " + std::to_string(order->value) + " " +
                         std::to_string(order->flag) + order->firstText + order->secondText;
            } else if (name == "onBusinessLoginSuccess") {
                const auto* flag = static_cast<const uint8_t*>(event->getUserData());
                // The byte is printed as a number, so 1 gives "onBusinessLoginSuccess 1"; an event
                // without data gives "onBusinessLoginSuccess none".
                entry += flag != nullptr ? " " + std::to_string(*flag) : " none";
            }
            log.push_back(entry);
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(view, listener, 1);
        m_listeners.push_back(listener);
    }

    FakeSubWindow m_window;
    std::vector<engine::EventListener*> m_listeners;
};
