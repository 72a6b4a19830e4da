#pragma once

#include "Classes/DataBase/StoreNotices.h"

#include <string>
#include <utility>
#include <vector>

// The notices as the gateway, sign-in and trading messages ask for them:
// the stores' notices and the toasts and dialogs beyond them. The notices
// register one object with NetNeighbours::setNotices when they exist; until
// then the messages go without them.
class NetNotices : public StoreNotices {
public:
    // A toast of the language key's text, or of the key itself when the
    // table has none.
    virtual void showMessage(const std::string& keyOrText, const engine::Color3B& colour, float seconds) = 0;
    virtual void showFramedMessage(const std::string& text, const engine::Color3B& colour, float seconds) = 0;
    // The one-button confirmation of the language key.
    virtual void showConfirm(const std::string& key) = 0;
    // A one-button dialog of the language key, centred in the main window,
    // of the given size in points.
    virtual void showCentered(const std::string& key, float width, float height) = 0;
    // An order's result for 5 seconds: kind 0 went through (title, message
    // and up to three rows of a label key and its value), 1 failed (title
    // and message); other kinds show nothing.
    virtual void showTradeResult(int kind, const std::string& title, const std::string& message,
                                 const std::vector<std::pair<std::string, std::string>>& rows) = 0;
};
