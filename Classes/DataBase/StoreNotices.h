#pragma once

#include "engine/core/Color3B.h"

#include <functional>
#include <string>

// The notification stacks and the toast box as the stores ask for them (and,
// through NetNotices, the gateway handlers). The notices register one object
// with each store that uses it (FavoritesData::setNotices,
// SettingData::setNotices) when they exist; until then the stores go without
// them.
class StoreNotices {
public:
    virtual ~StoreNotices() = default;
    // A tip of the text as it is (two of the same text replace each other);
    // seconds -1 keeps it until the user closes it. mini: the mini window's
    // stack, else the main window's.
    virtual void showTextNotice(const std::string& text, float seconds, bool mini) = 0;
    // The same with the text of the language key.
    virtual void showKeyNotice(const std::string& key, float seconds, bool mini) = 0;
    // A toast with a link (the text of the language key) at its right end in
    // the toast's colour; pressing the link calls onLink.
    virtual void showMessageWithButton(const std::string& text, const engine::Color3B& colour,
                                       const std::string& linkKey, const std::function<void()>& onLink,
                                       float seconds) = 0;
    // The newest toast goes.
    virtual void closeMessage() = 0;
};
