#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessFunds/ElectronicPopup.h"

namespace engine {
class EventListenerCustom;
class Node;
} // namespace engine

// The popup that binds an electronic account to the bank account: the user
// types its number or fetches it from the bank (4048) and submits it
// (4024); "skipSettings" goes back to the funds page, as does a binding the
// bank accepts. Main thread only.
class BusinessElectronic : public ElectronicPopup {
public:
    static constexpr int kCardRowTag = 1;
    static constexpr int kFindTag = 2;
    static constexpr int kSubmitTag = 3;
    static constexpr int kSkipTag = 4;
    static constexpr int kCloseTag = 11;

    // Made, centred on the popup layer and shown; null when it cannot be.
    static BusinessElectronic* showPanel(const engine::Color3B& colour, const engine::Size& size);
    // Autoreleased; null when it cannot be made.
    static BusinessElectronic* create(const engine::Color3B& colour, const engine::Size& size);

    // The card number the bank sent into the row (nothing for an empty one).
    virtual void fillCardNumber();
    void onButton(engine::Node* sender) override;

    // The plain popup show; the binding and card events are heard from now.
    void showPanel() override;
    // The events are no longer heard; the popup goes in the next frame.
    void hidePanel() override;

protected:
    BusinessElectronic() = default;
    ~BusinessElectronic() override;

    using ElectronicPopup::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    bool addSkipLink();
    void removeListeners();

    engine::EventListenerCustom* m_cardListener = nullptr;
    engine::EventListenerCustom* m_bindListener = nullptr;
};
