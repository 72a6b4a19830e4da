#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// The custom-event listeners of one sign-in panel on the main window's
// dispatcher: added by name, all removed together (at the latest when the
// owner goes with this member). Main thread only.
class SignInListeners {
public:
    using Callback = std::function<void(engine::EventCustom* event)>;

    SignInListeners() = default;
    ~SignInListeners() { removeAll(); }
    SignInListeners(const SignInListeners&) = delete;
    SignInListeners& operator=(const SignInListeners&) = delete;

    void add(const std::string& name, const Callback& callback);
    void removeAll();
    bool empty() const { return m_listeners.empty(); }

private:
    std::vector<engine::EventListenerCustom*> m_listeners;
};
