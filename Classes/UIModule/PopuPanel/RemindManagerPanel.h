#pragma once

#include "engine/core/Color3B.h"
#include "engine/scene/Layer.h"

#include <optional>
#include <string>
#include <vector>

class ReconnectPanel;
class RemindPanel;
class StockInfo;

// The notification stack of the main window: notifications pile up from its
// lower left corner, each for a number of seconds (counted from the moment it
// reached its place) or, given -1, until it is closed. A newcomer pops in at
// the top, one with the key of a shown one replaces it, and the rest close
// the gap when one leaves. It also holds the one notice of a lost gateway
// link. One per window (the mini window has its own), made on first use in
// the window's scene. Main thread only.
class RemindManagerPanel : public engine::Layer {
public:
    static constexpr int kZOrder = 9990;

    // The main window's stack, made on first use in its running scene; null
    // while there is none.
    static RemindManagerPanel* getInstance();
    static bool exists() { return s_instance != nullptr; }

    virtual void showLayer();
    virtual void hideLayer();
    // At the lower left of the window.
    virtual void placeInWindow();
    // The notification at the index leaves the stack, animated; nothing for
    // an index outside it.
    virtual void removeRemindAt(int index);
    // A text 300 points of the interface scale wide, for the seconds.
    virtual void showText(const std::string& text, float seconds);
    // The same for 5 seconds.
    virtual void showShortText(const std::string& text);
    // "<name>(<full code>)   <last price>" for 5 seconds.
    virtual void showQuoteRemind(const StockInfo& symbol);
    // An order result for 5 seconds: kind 0 went through (the rows of label
    // keys and values shown), 1 failed; other kinds show nothing.
    virtual void showTradeResult(int kind, const std::string& title, const std::string& message,
                                 const std::string& key1, const std::string& value1, const std::string& key2,
                                 const std::string& value2, const std::string& key3, const std::string& value3);
    // The lost-link notice, staying until hideReconnect; the one shown when
    // there is one.
    virtual ReconnectPanel* showReconnect();
    virtual void hideReconnect();
    // A tip of a plain text, which is also its key.
    virtual void showTipText(const std::string& text, float seconds);
    // A tip of a language key, which is also its key.
    virtual void showTip(const std::string& key, float seconds);
    // As showTipText, the text in the colour.
    void showTipTextInColor(const std::string& text, float seconds, const engine::Color3B& colour);
    // Where every notification is anchored: the middle of its bottom edge.
    virtual engine::Vec2 getRemindAnchor() const;

    // Adds the notification for the seconds (more than 0, or -1 to keep it);
    // nothing for other times or one already in the stack.
    void addRemind(RemindPanel* remind, float seconds);
    // Moves every notification to its place, popping in the new ones.
    void layoutReminds();
    void removeRemind(RemindPanel* remind);

    const std::vector<RemindPanel*>& getReminds() const { return m_reminds; }
    float getRemainingSeconds(size_t index) const { return m_seconds.at(index); }
    float getStackHeight() const { return m_stackHeight; }
    ReconnectPanel* getReconnectPanel() const { return m_reconnect; }

    // Counts down the placed notifications that are not kept and removes
    // those whose time is up or that were closed.
    void update(float delta) override;
    // Seconds until update has one to remove: the soonest count-down's end;
    // infinity while none counts down.
    float secondsUntilWork() const;

protected:
    RemindManagerPanel() = default;
    ~RemindManagerPanel() override;

    bool init() override;
    // Adds the stack to the scene and places it; false without a scene.
    bool attachTo(engine::Scene* scene);
    // The stack made and put into the scene for the window's instance
    // pointer; null without a scene.
    template <class Stack>
    static Stack* instanceIn(Stack*& instance, engine::Scene* scene);

private:
    // A tip titled "rili_show_tip" whose key is its text, its text in the
    // skin's colour unless given one.
    void addTip(const std::string& text, bool isKey, float seconds,
                const std::optional<engine::Color3B>& colour = std::nullopt);

    static RemindManagerPanel* s_instance;

    std::vector<RemindPanel*> m_reminds;
    std::vector<float> m_seconds;
    float m_stackHeight = 0;
    ReconnectPanel* m_reconnect = nullptr;
};

template <class Stack>
Stack* RemindManagerPanel::instanceIn(Stack*& instance, engine::Scene* scene)
{
    if (instance || !scene)
        return instance;
    auto* stack = new Stack();
    if (!stack->init()) {
        stack->release();
        return nullptr;
    }
    instance = stack;
    stack->attachTo(scene);
    stack->release();
    return instance;
}
