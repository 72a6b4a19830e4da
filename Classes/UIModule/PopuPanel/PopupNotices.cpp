/*
 * Forwards notice requests from the data stores and network handlers to the popup widgets through
 * the NetNotices interface. Tips and trade results go to a notification stack and are dropped
 * while there is none; messages and dialogs go to MessageBoxExW or MessagePanel. install must run
 * before the stores and handlers can reach this object.
 */
#include "Classes/UIModule/PopuPanel/PopupNotices.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/MiniRemindManagerPanel.h"

namespace {

// The mini window's stack when asked for and there is one, else the main
// window's; null before any scene runs.
RemindManagerPanel* stack(bool mini)
{
    RemindManagerPanel* miniStack = mini ? MiniRemindManagerPanel::getInstance() : nullptr;
    return miniStack ? miniStack : RemindManagerPanel::getInstance();
}

}  // namespace

void PopupNotices::showTextNotice(const std::string& text, float seconds, bool mini)
{
    if (RemindManagerPanel* notices = stack(mini))
        notices->showTipText(text, seconds);
}

void PopupNotices::showKeyNotice(const std::string& key, float seconds, bool mini)
{
    if (RemindManagerPanel* notices = stack(mini))
        notices->showTip(key, seconds);
}

// The interface carries one colour, which is handed over twice: once after the text and once after
// the link's key.
void PopupNotices::showMessageWithButton(const std::string& text, const engine::Color3B& colour,
                                         const std::string& linkKey, const std::function<void()>& onLink, float seconds)
{
    MessageBoxExW::getInstance()->showMessageWithButton(text, colour, linkKey, colour, onLink, seconds);
}

void PopupNotices::closeMessage()
{
    MessageBoxExW::getInstance()->closeMessage();
}

void PopupNotices::showMessage(const std::string& keyOrText, const engine::Color3B& colour, float seconds)
{
    MessageBoxExW::getInstance()->showMessage(keyOrText, colour, seconds);
}

void PopupNotices::showFramedMessage(const std::string& text, const engine::Color3B& colour, float seconds)
{
    MessageBoxExW::getInstance()->showFramedMessage(text, colour, seconds);
}

void PopupNotices::showConfirm(const std::string& key)
{
    MessageBoxExW::getInstance()->showConfirm(key);
}

void PopupNotices::showCentered(const std::string& key, float width, float height)
{
    MessagePanel::showCentered(key, engine::Size(width, height));
}

// Uses the main window's stack, and fits the rows to its three label and value pairs: a single row
// leaves pairs two and three empty, and a fourth row is ignored.
void PopupNotices::showTradeResult(int kind, const std::string& title, const std::string& message,
                                   const std::vector<std::pair<std::string, std::string>>& rows)
{
    RemindManagerPanel* notices = stack(false);
    if (!notices)
        return;
    // Returns the pair by value; the temporaries last until the call below has returned, so its
    // reference parameters stay valid.
    const auto row = [&rows](size_t i) { return i < rows.size() ? rows[i] : std::pair<std::string, std::string>(); };
    notices->showTradeResult(kind, title, message, row(0).first, row(0).second, row(1).first, row(1).second,
                             row(2).first, row(2).second);
}

void PopupNotices::install()
{
    // A function-local static, so the pointers handed out below stay valid until the program
    // exits, and a second call registers the same object again.
    static PopupNotices notices;
    FavoritesData::getInstance()->setNotices(&notices);
    SettingData::getInstance()->setNotices(&notices);
    NetNeighbours::setNotices(&notices);
}
