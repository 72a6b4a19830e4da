#pragma once

namespace engine {
class EventCustom;
class EventListenerCustom;
} // namespace engine

// The mix-in of everything that reacts to the bank account signing in or out
// ("onBusinessLoginSuccess" with a first byte of 1 in its data,
// "onBusinessLogout"): a node lists it as an extra base beside its node
// bases. Its listeners live exactly as long as the object, whether the node
// shows or not. Main thread only.
class BusinessEventControl {
public:
    virtual ~BusinessEventControl();
    BusinessEventControl(const BusinessEventControl&) = delete;
    BusinessEventControl& operator=(const BusinessEventControl&) = delete;

    // "onBusinessLogout" was dispatched; nothing here.
    virtual void onBusinessLogout(engine::EventCustom* event);
    // The bank account signed in; nothing here.
    virtual void onBusinessLoginSuccess();

protected:
    // Listens to both events in the main window.
    BusinessEventControl();

private:
    engine::EventListenerCustom* m_logoutListener = nullptr;
    engine::EventListenerCustom* m_loginListener = nullptr;
};
