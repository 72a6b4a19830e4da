#pragma once

#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include <functional>
#include <vector>

class PanelButton;
class SettingSubScrollView;

// The advert strip at the bottom of the settings dialog's general section:
// two app-download pictures that take turns every 9 seconds while the
// strip shows. Only the shown page's button answers a press, which goes to
// the owner's click callback with the page's tag (202 or 204). Main thread
// only.
class AdvertPagePanel : public CPanelBase {
public:
    using Callback = std::function<void(PanelButton* button)>;
    static constexpr int kPages = 2;
    static constexpr int kFirstPageTag = 202;
    static constexpr int kSecondPageTag = 204;
    // The page turns on this many seconds' tick after the last turn.
    static constexpr int kTurnTicks = 9;

    // Autoreleased; null when it cannot be made.
    static AdvertPagePanel* create(const engine::Color3B& colour, float width, float height,
                                   const Callback& callback);

    // Shown: the pages turn; hidden: they stop.
    void onShow() override;
    void onHide() override;
    // Once a second while shown.
    void onTick(float elapsed);
    void applySkin() override;

    SettingSubScrollView* getPageView() const { return m_pageView; }
    const std::vector<PanelButton*>& getPageButtons() const { return m_pageButtons; }
    int getTickCount() const { return m_tickCount; }

protected:
    AdvertPagePanel() = default;
    using CPanelBase::init;
    bool init(const engine::Color3B& colour, float width, float height, const Callback& callback);

private:
    void setPageViewInput(bool on);

    Callback m_callback;
    SettingSubScrollView* m_pageView = nullptr;
    int m_tickCount = 0;
    std::vector<PanelButton*> m_pageButtons;
};
