#pragma once

#include "Classes/Common/LivingInstance.h"
#include "Classes/UIModule/Transaction/BankStatements/BankStatementPage.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
}

// The bank account's daily statement: nine amounts of the statement of one
// trading day (4003). It opens on the last settled day by the exchange's
// clock (the day before until 20:00 in UTC+8, that day from then on); a day
// picked in the date button's picker is asked at once. One page at a time.
// Main thread only.
class BusinessDailyState : public BankStatementPage {
public:
    static constexpr int kDateTag = 5;
    static constexpr int kAmountTag = 1;
    // The row keys and the statement's amounts they show, in their order.
    static constexpr int kRowCount = 9;
    static const char* const kRowKeys[kRowCount];
    static const char* const kRowFields[kRowCount];

    // Opens the page centred on the popup layer; nothing while one exists.
    static void openPanel();
    static BusinessDailyState* create();
    static BusinessDailyState* getInstance() { return LivingInstance<BusinessDailyState>::get(); }
    // The day the page opens on at that server time (seconds since 1970).
    static std::string firstDate(int64_t serverTime);

    virtual engine::Size getPanelSize() const;
    virtual void onDateButton(PanelButton* sender);
    void onDatePicked(SelectOrderTime2Panel* picker) override;
    // The rows again from the bank account's statement; the date label
    // takes the day asked last.
    void onDailyUpdate();

    const std::string& getStatementDate() const { return m_date; }
    engine::Label* getDateLabel() const { return m_dateLabel; }
    PanelButton* getDateButton() const { return m_dateButton; }

protected:
    BusinessDailyState() = default;

    bool init() override;

private:
    LivingInstance<BusinessDailyState> m_living{this};
    bool addDateButton();
    void addRow(const std::string& key, const std::string& text);
    void ask(const std::string& date);

    PanelButton* m_dateButton = nullptr;
    engine::Label* m_dateLabel = nullptr;
    std::string m_date;
};
