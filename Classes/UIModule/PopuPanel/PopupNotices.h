#pragma once

#include "Classes/NetModule/NetNotices.h"

// The notification stacks, the toast box and the message dialog as the
// stores and the gateway handlers below them ask for them: registered once
// at start-up with every store and registry that uses them.
class PopupNotices : public NetNotices {
public:
    void showTextNotice(const std::string& text, float seconds, bool mini) override;
    void showKeyNotice(const std::string& key, float seconds, bool mini) override;
    void showMessageWithButton(const std::string& text, const engine::Color3B& colour, const std::string& linkKey,
                               const std::function<void()>& onLink, float seconds) override;
    void closeMessage() override;
    void showMessage(const std::string& keyOrText, const engine::Color3B& colour, float seconds) override;
    void showFramedMessage(const std::string& text, const engine::Color3B& colour, float seconds) override;
    void showConfirm(const std::string& key) override;
    void showCentered(const std::string& key, float width, float height) override;
    void showTradeResult(int kind, const std::string& title, const std::string& message,
                         const std::vector<std::pair<std::string, std::string>>& rows) override;

    // Registers the one instance with the favourites and settings stores and
    // with the gateway handlers' registry.
    static void install();
};
