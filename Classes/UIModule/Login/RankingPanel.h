#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/Login/SignInListeners.h"

#include <array>

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace engine
class LangLabelTTF;
class RankingScrollView;
class TabBgControl;

// The profit ranking popup: four period tabs (day, week, month, all time;
// tags 0 to 3 are the period indexes), the column titles, the list of the
// chosen period and the user's own row at the bottom. A period's list is
// asked for only while the store holds none of it; while the answer is
// awaited a spinner turns for at most 10 seconds, and the answer
// ("onUpdateRanking") redraws the list when it is of the shown period.
// Made by the popup layer on demand; hiding removes it on the next frame.
// At most one exists. Main thread only.
class RankingPanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 99;
    static constexpr int kLoadingTag = 55;
    static constexpr int kLoadingZOrder = 999;
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 760;
    static constexpr float kLoadingSeconds = 10;
    static constexpr int kAllTime = 3;

    // Autoreleased; null when it cannot be made.
    static RankingPanel* create(const engine::Color3B& colour, const engine::Size& size);
    static RankingPanel* getCurrent() { return s_current; }
    static bool exists() { return s_current != nullptr; }

    // Lays the panel out for the room (the window), never larger than
    // 600 x 760 x scale; the parts move only while it shows.
    void initLayout(float width, float height);
    // Shows the period (ignored above 3 or while loading), and asks for its
    // list when the store has none.
    void selectPeriod(int period, bool keepOffset);
    // Shows the list of the period (-1: the current one) and, when the store
    // has it, the own row (which ends the loading). With reset the list's
    // present offset is kept as the one to come back to, else that one is
    // restored.
    void showList(int period, bool resetOffset);
    void setLoading(bool on, float timeoutSeconds);
    bool isLoading() const { return m_loading; }
    // A list of the period (its character) arrived.
    void onUpdateRanking(char period);
    void onTabButton(PanelButton* button);

    int getCurrentPeriod() const { return m_period; }
    RankingScrollView* getList() const { return m_list; }
    TabBgControl* getTabs() const { return m_tabs; }
    const std::array<engine::Label*, 5>& getOwnLabels() const { return m_ownLabels; }
    engine::Sprite* getLoadingSprite() const { return m_loadingSprite; }

    // The room given: the panel takes as much of it as it may.
    void setContentSize(const engine::Size& room) override;
    void showPanel() override;
    void hidePanel() override;
    void applySkin() override;

protected:
    RankingPanel();
    ~RankingPanel() override;

private:
    bool initRanking(const engine::Color3B& colour, const engine::Size& size);
    void onButton(PanelButton* button);

    static RankingPanel* s_current;

    bool m_loading = false;
    int m_period = -1;
    RankingScrollView* m_list = nullptr;
    TabBgControl* m_tabs = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
    std::array<LangLabelTTF*, 5> m_titles{};
    engine::Scale9Sprite* m_ownFrame = nullptr;
    std::array<engine::Label*, 5> m_ownLabels{};
    engine::Sprite* m_separator = nullptr;
    engine::Sprite* m_loadingSprite = nullptr;
    engine::Vec2 m_savedOffset;
    SignInListeners m_listeners;
};
