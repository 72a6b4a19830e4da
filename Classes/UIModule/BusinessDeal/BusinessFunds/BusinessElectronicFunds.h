#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessFunds/ElectronicPopup.h"

#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine
class BankAccountSelect;
class MessagePanel;

// The popup that moves money into the electronic account (direction 0,
// 4022) or out of it (direction 1, 4023) from one of the bound electronic
// accounts: a drop-down of them when there are two or more, the amount (two
// decimals), confirmed in a dialog. The drop-down closes and goes with the
// popup. Account numbers never reach a log line. Main thread only.
class BusinessElectronicFunds : public ElectronicPopup {
public:
    static constexpr int kAmountRowTag = 1;
    static constexpr int kSubmitTag = 3;
    static constexpr int kAccountButtonTag = 5;
    static constexpr int kCloseTag = 11;

    // Made, centred on the popup layer and shown; null when it cannot be.
    static BusinessElectronicFunds* showPanel(const engine::Color3B& colour, const engine::Size& size, int direction);
    // Autoreleased; null when it cannot be made.
    static BusinessElectronicFunds* create(const engine::Color3B& colour, const engine::Size& size, int direction);

    // The dialog's answer: 2 ("yesTrade") sends the pending amount; any
    // answer clears it.
    virtual void onConfirm(MessagePanel* dialog, int button);
    void onButton(engine::Node* sender) override;
    // Uses the account and shows it masked; nothing for an empty one.
    void setAccount(const std::string& account);
    // The drop-down's choice: null when it closed without one.
    void selectType(const std::string* account);

    // The drop-down closes and goes too; the popup goes in the next frame.
    void hidePanel() override;

    int getDirection() const { return m_direction; }
    const std::string& getSelectedAccount() const { return m_selectedAccount; }
    const std::string& getPendingAmount() const { return m_pendingAmount; }
    engine::Label* getDetailLabel() const { return m_detailLabel; }
    engine::Label* getAccountLabel() const { return m_accountLabel; }
    engine::Node* getAccountButton() const { return m_accountButton; }
    BankAccountSelect* getAccountSelect() const { return m_select; }

protected:
    explicit BusinessElectronicFunds(int direction) : m_direction(direction) {}
    ~BusinessElectronicFunds() override;

    using ElectronicPopup::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    bool addAccountButton(float width, float height, float offset);
    bool addSubmitButton(float width);
    void openAccountSelect();
    void submit();
    void dropAccountSelect();

    int m_direction = 0;
    BankAccountSelect* m_select = nullptr;
    engine::Label* m_detailLabel = nullptr;
    engine::Label* m_accountLabel = nullptr;
    engine::Node* m_accountButton = nullptr;
    std::string m_selectedAccount;
    std::string m_pendingAmount;
};
