/*
 * Records store notices as text lines, in call order, so a test can compare what was shown, its
 * kind and its duration. The toast's colour and duration are not recorded.
 */
#pragma once

#include "Classes/DataBase/StoreNotices.h"

#include <functional>
#include <string>
#include <vector>

// The notices as the stores see them: each shown notice as a line, the last
// toast's link to press.
class FakeStoreNotices : public StoreNotices {
public:
    void showTextNotice(const std::string& text, float seconds, bool mini) override
    {
        // Seconds are cut to a whole number, so 5.0f is recorded as 5 and -1.0f as -1.
        shown.push_back((mini ? "mini text " : "text ") + text + " " + std::to_string(int(seconds)));
    }
    void showKeyNotice(const std::string& key, float seconds, bool mini) override
    {
        shown.push_back((mini ? "mini key " : "key ") + key + " " + std::to_string(int(seconds)));
    }
    void showMessageWithButton(const std::string& text, const engine::Color3B&, const std::string& linkKey,
                               const std::function<void()>& callback, float) override
    {
        shown.push_back("toast " + text + " link " + linkKey);
        link = callback;
    }
    void closeMessage() override { shown.push_back("closed"); }

    std::vector<std::string> shown;
    std::function<void()> link;
};
