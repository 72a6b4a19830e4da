#pragma once

#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
class Node;
class Sprite;
}  // namespace engine
class DrawingView;
class PanelButton;
class TimeZoomPanel;

// The status bar along the bottom of the main window: on the left a ticker
// of nine market indices that shows one row of three at a time and moves on
// every 4 seconds while the window shows and something in it changed within
// the last full round (at rest it stands still, costing no frames); on the right the network state icon, the display time
// zone's city flag and clock, and the buttons of the mini window, screen
// capture, sound and settings. The clock shows the chosen zone's time every
// 0.5 s and announces a new day ("on_new_day"). Main thread only.
class BottomPanel : public CPanelBase {
public:
    // Button tags.
    enum Tag { kSupport = 1, kSound = 3, kSettings = 4, kTimeZone = 5, kCapture = 6, kMiniWindow = 11 };
    static constexpr int kTickerCount = 9;
    static constexpr int kTimeZoneCount = 7;
    static constexpr int kPickerZOrder = 8890;
    static constexpr float kClockSeconds = 1;
    static constexpr float kTickerSeconds = 4;
    static constexpr float kTickerMoveSeconds = 0.5f;
    static constexpr float kTipSeconds = 3;
    static constexpr const char* kNewDayEvent = "on_new_day";
    // The ticker's symbols, in their order.
    static const char* const kTickerSymbols[kTickerCount];

    // Null when it cannot be made.
    static BottomPanel* create(const engine::Color3B& colour, float width, float height);

    void setPanelSize(float width, float height) override;
    void applySkin() override;

    // The icon, tooltip and colour of the links' state: both up, one up
    // (signed-in users only), both down.
    void setNetState(bool quoteConnected, bool tradeConnected);
    // Nothing for an index above 6; else the setting, the flag and the
    // clock follow at once.
    void setTimeZone(int index);
    int getTimeZoneIndex() const { return m_zoneIndex; }
    void updateSoundIcon();
    void updateMiniWindowIcon();
    // The settings changed: the buttons follow them.
    void refresh();
    // Leaves full-monitor mode (false) or enters it (true).
    bool toggleFullScreen();
    // Appends the ticker's symbols.
    void collectSymbols(std::vector<std::string>& codes) const;

    void onButtonClicked(PanelButton* button);
    void onTimeZoneChosen(engine::Node* item);
    void onTickerItemClicked(PanelButton* item);
    // One clock tick: the chosen zone's time; a new day announced.
    void tickClock(float elapsed);
    // The ticker moves on by a row, unless the window does not show or a
    // whole round brought nothing new.
    void stepTicker(float elapsed);
    // The ticker's items, once the symbol list is there.
    void buildTicker();
    // Every ticker item shows its symbol's name in the language in force.
    void nameTicker();

    PanelButton* getTimeZoneButton() const { return m_zoneButton; }
    std::vector<PanelButton*> getButtons() const { return m_buttons; }
    PanelButton* getButton(int tag) const;
    engine::Label* getClockLabel() const { return m_clock; }
    engine::Sprite* getFlag() const { return m_flag; }
    PanelButton* getNetButton() const { return m_netButton; }
    DrawingView* getTicker() const { return m_ticker; }
    const std::vector<PanelButton*>& getTickerItems() const { return m_tickerItems; }
    TimeZoomPanel* getTimeZonePicker() const { return m_picker; }
    // The net icon's image and its tooltip key.
    const std::string& getNetImage() const { return m_netImage; }
    const std::string& getNetTip() const { return m_netTip; }

protected:
    BottomPanel() = default;
    ~BottomPanel() override;
    void initContent() override;

private:
    PanelButton* addButton(const std::string& image, int tag, const std::string& tip);
    void setButtonImage(PanelButton* button, const std::string& image);
    void showTimeZonePicker();
    void hideTimeZonePicker();
    void listenForSymbols();
    // The ticker's items at rest: three to a row within the band, the row
    // in view on the bar.
    void placeTickerItems();
    // The height of item `item` for the row in view, after the first step
    // or before it.
    float tickerRowY(int item, bool stepped) const;
    static void fitTickerLabels(PanelButton* item);
    // The item's name label, and its price and change labels after it.
    void nameTickerItem(PanelButton* item);

    int m_zoneIndex = 0;
    int m_lastDay = 0;
    engine::Sprite* m_flag = nullptr;
    engine::Label* m_clock = nullptr;
    engine::Sprite* m_topLine = nullptr;
    PanelButton* m_netButton = nullptr;
    PanelButton* m_zoneButton = nullptr;
    std::vector<PanelButton*> m_buttons;
    TimeZoomPanel* m_picker = nullptr;
    DrawingView* m_ticker = nullptr;
    std::vector<PanelButton*> m_tickerItems;
    // Every text of the ticker at its last step, and the steps since one
    // of them changed.
    std::string m_tickerTexts;
    int m_stepsWithoutNews = 0;
    // The row in view, and whether the ticker has moved since it was built.
    int m_tickerRow = 0;
    bool m_tickerStepped = false;
    std::vector<engine::EventListenerCustom*> m_listeners;
    std::string m_netImage;
    std::string m_netTip;
    int m_netColour = 5;
};
