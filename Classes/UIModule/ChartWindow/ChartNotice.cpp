/*
 * Hands chart messages to the shared notification stack. When RemindManagerPanel gives no instance
 * the message is dropped without a sign, so callers need no check of their own.
 */
#include "Classes/UIModule/ChartWindow/ChartNotice.h"

#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"

namespace {

constexpr float kNoticeSeconds = 5;

}  // namespace

void showChartNotice(const std::string& key)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kNoticeSeconds);
}

void showChartNotice(const std::string& text, float seconds, const engine::Color3B& colour)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTipTextInColor(text, seconds, colour);
}
